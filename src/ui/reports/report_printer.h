#pragma once

#include "core/reports/report_table.h"

#include <functional>

class QPrinter;

// Renders a ReportTable on a printer: the print preview, a real printer or a PDF file.
//
// One QPrinter is kept for the whole run. Each report sets its page (landscape A4, margins)
// on it and leaves every other choice of the user — printer, copies, page range, output
// file — as the preview's dialogs left it, so those choices carry over to the next report.
namespace ReportPrinter {

// The printer of the run, made on first use.
QPrinter& printer();

// Paper, orientation and margins of the report's page, nothing else.
void applyPageSetup(QPrinter& printer, const ReportTable::PageSetup& page);

// Called before each page with the page (from 1) and the pages to paint; false cancels.
using Progress = std::function<bool(int page, int pages)>;

// Paints the pages of the table within the printer's page range: the header rows on every
// page, the report fitted to the paper width, page numbers where the page setup puts them.
// False when cancelled.
bool print(const ReportTable& table, QPrinter& printer, const Progress& progress = {});

} // namespace ReportPrinter
