#pragma once

#include "core/reports/report_table.h"

#include <QList>
#include <QSizeF>

#include <functional>

class PrinterDevice;
class QPainter;
class QString;

// Renders a ReportTable on a printer: the print preview, a real printer or a PDF file.
//
// One printer is kept for the whole run. Each report sets its page (landscape A4, margins)
// on it and leaves every other choice of the user — printer, copies, page range, output
// file — as the preview's dialogs left it, so those choices carry over to the next report.
namespace ReportPrinter {

// The printer of the run, made on first use from the printing module; null when the module
// is missing or is not the program's (a broken installation).
PrinterDevice* printer();
// Where the module is looked for before the installed place and the program's own folder:
// for programs that run from elsewhere in the build folder (tests, benchmarks). Set before
// the first printer() call.
void setModuleFolder(const QString& folder);

// Paper, orientation and margins of the report's page, nothing else.
void applyPageSetup(PrinterDevice& printer, const ReportTable::PageSetup& page);

// Paints the pages of a table one at a time, on a printer or on the preview's page images:
// the header rows on every page, the report fitted to the paper width, page numbers where
// the page setup puts them. The table must outlive the renderer.
class PageRenderer {
public:
    explicit PageRenderer(const ReportTable& table);

    int pageCount() const { return int(pages_.size()); }
    // The sheet in tenths of a millimetre (A4 in the report's orientation).
    QSizeF paperSize() const;
    // Paints page n (from 1) on a painter whose coordinates are `unit` pixels per tenth of
    // a millimetre from the sheet's top left corner.
    void paint(int n, QPainter& painter, double unit) const;

private:
    const ReportTable& table_;
    QList<ReportPages::Page> pages_;
    double factor_;
    QList<int> headers_;
};

// Called before each page with the page (from 1) and the pages to paint; false cancels.
using Progress = std::function<bool(int page, int pages)>;

// Paints the pages of the table within the printer's page range. False when cancelled.
bool print(const ReportTable& table, PrinterDevice& printer, const Progress& progress = {});

} // namespace ReportPrinter
