/*
 * Paints a paginated report with any QPainter and sends it to the printer, whose module is loaded
 * on first use. PageRenderer fixes page breaks and scale when it is made; its paint() gathers the
 * header rows and the rows of one page, lets PagePainter draw them and adds the page number.
 * print() runs that over the range chosen on the printer. Lengths in a report are tenths of a
 * millimetre; multiplied by the unit, and inside the table also by the scale factor, they become
 * device pixels.
 */
#include "ui/reports/report_printer.h"

#include "core/app/library_functions.h"
#include "ui/reports/printer_device.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QLibrary>
#include <QPainter>

#include <memory>

namespace ReportPrinter {

namespace {

// Codes run row by row from 1, top left, to 9, bottom right: 6 gives index 5, so 5 % 3 = 2 is
// right and 5 / 3 = 1 is the middle. Codes outside are clamped, 0 to 1 and 12 to 9.
Qt::Alignment alignmentOf(int code) {
    const int index = std::clamp(code, 1, 9) - 1;
    const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[index % 3] | vertical[index / 3];
}

class PagePainter {
public:
    PagePainter(const ReportTable& table, QPainter& painter, double unit)
        : table_(table), painter_(painter), unit_(unit) {
        // Column edges in report units, from the left margin.
        double x = 0;
        // Holds one edge more than there are columns: widths 100 and 250 give 0, 100, 350. The
        // right edge of the last column can thus be asked for as x(columnCount + 1).
        columnX_.append(0);
        for (int c = 1; c <= table.columnCount(); ++c) {
            x += table.columnWidth(c);
            columnX_.append(x);
        }
    }

    // Paints the rows in order from the top of the printable area.
    void paint(const QList<int>& rows, double left, double top, double factor) {
        left_ = left;
        factor_ = factor;
        // Gives the top of each row and also tells which rows are on this page. It is filled
        // before painting starts, because a merged cell needs the bottom of rows further down.
        QHash<int, double> rowTop;
        double y = top;
        for (const int r : rows) {
            rowTop.insert(r, y);
            y += table_.rowHeight(r) * factor_ * unit_;
        }
        auto bottomOf = [&](int r) {
            return rowTop.value(r) + table_.rowHeight(r) * factor_ * unit_;
        };

        for (const int r : rows) {
            for (int c = 1; c <= table_.columnCount(); ++c) {
                const std::optional<ReportTable::Range> merge = table_.mergeAt(r, c);
                int lastRow = r;
                int lastColumn = c;
                int anchorRow = r;
                if (merge) {
                    // A merge is painted once per page, from its first row on the page.
                    const bool firstOnPage =
                        merge->row == r || (!rowTop.contains(r - 1) || !merge->contains(r - 1, c));
                    if (c != merge->column || !firstOnPage)
                        continue;
                    // Text and colours come from the merge's first row even if that is on an
                    // earlier page. For a merge of rows 10 to 14 and a page starting at 12, row 11
                    // is absent, so row 12 paints the cell with the content of row 10.
                    anchorRow = merge->row;
                    lastColumn = merge->lastColumn();
                    // Stops at the page's end: if the page above ended with row 11, its part of
                    // that merge covers rows 10 and 11.
                    while (lastRow < merge->lastRow() && rowTop.contains(lastRow + 1))
                        ++lastRow;
                }
                const QRectF rect(QPointF(x(c), rowTop.value(r)),
                                  QPointF(x(lastColumn + 1), bottomOf(lastRow)));
                const ReportTable::Cell& cell = table_.cell(anchorRow, merge ? merge->column : c);
                int borders = cell.borders;
                // The outer edges of a merge belong to different cells: left and top to its first,
                // right to the last column, bottom to the last row. A merge split between pages
                // gets the same edges on each part, so each is closed.
                if (merge)
                    borders =
                        (borders & (ReportTable::LeftEdge | ReportTable::TopEdge)) |
                        (table_.cell(anchorRow, lastColumn).borders & ReportTable::RightEdge) |
                        (table_.cell(merge->lastRow(), merge->column).borders &
                         ReportTable::BottomEdge);
                paintCell(cell, rect, borders);
            }
        }
    }

private:
    // Columns count from 1; the result is the left edge in device pixels.
    double x(int column) const { return left_ + columnX_.value(column - 1) * factor_ * unit_; }

    // The fill comes first, so that text and borders lie on top of it.
    void paintCell(const ReportTable::Cell& cell, const QRectF& rect, int borders) {
        if (cell.background) {
            // The colour is packed as 0xRRGGBB: 0xFFA8FF gives 255, 168, 255.
            const unsigned rgb = *cell.background;
            painter_.fillRect(rect, QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        }
        if (!cell.text.isEmpty()) {
            const double padding = 8 * factor_ * unit_; // 0.8 mm
            const QRectF inner = rect.adjusted(padding, 0, -padding, 0);
            // Takes over the painter's font family; weight and size are set anew for each cell, so
            // nothing carries over from the cell before.
            QFont font = painter_.font();
            font.setBold(cell.bold);
            double size = std::max(1.0, cell.fontHeight * factor_ * unit_);
            const int flags = int(alignmentOf(cell.alignment)) | Qt::TextWordWrap;
            // A text too long for its cell is made smaller rather than cut.
            for (int tries = 0; tries < 12; ++tries) {
                font.setPixelSize(std::max(1, qRound(size)));
                // Measured for the device being painted on, with the same flags as the drawing, so
                // lines wrap alike in both. Half a pixel of rounding is allowed.
                const QRectF needed =
                    QFontMetricsF(font, painter_.device()).boundingRect(inner, flags, cell.text);
                if (needed.height() <= rect.height() + 0.5 && needed.width() <= inner.width() + 0.5)
                    break;
                // A size of 40 goes to 35.2, then to about 31. The twelfth and last try is at
                // roughly a quarter of the first size, and the text is drawn at that even if it
                // still does not fit.
                size *= 0.88;
            }
            painter_.setFont(font);
            painter_.setPen(Qt::black);
            painter_.drawText(inner, flags, cell.text);
        }
        if (borders) {
            QPen pen(Qt::black);
            // Not multiplied by the scale factor: a report shrunk to fit the paper keeps its line
            // width, and a coarse device still gets one pixel.
            pen.setWidthF(std::max(1.0, 2 * unit_)); // 0.2 mm
            painter_.setPen(pen);
            if (borders & ReportTable::LeftEdge)
                painter_.drawLine(rect.topLeft(), rect.bottomLeft());
            if (borders & ReportTable::TopEdge)
                painter_.drawLine(rect.topLeft(), rect.topRight());
            if (borders & ReportTable::RightEdge)
                painter_.drawLine(rect.topRight(), rect.bottomRight());
            if (borders & ReportTable::BottomEdge)
                painter_.drawLine(rect.bottomLeft(), rect.bottomRight());
        }
    }

    const ReportTable& table_;
    QPainter& painter_;
    double unit_; // device pixels per tenth of a millimetre
    double factor_ = 1;
    double left_ = 0;
    QList<double> columnX_;
};

QString& moduleFolder() {
    static QString folder;
    return folder;
}

// The module's places: the one a test or benchmark names, the installed one (given relative
// to the program's folder, so an installation moved as a whole still finds it), and the
// program's own folder, where a build leaves it.
std::unique_ptr<PrinterDevice> loadPrinter() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList folders{programFolder + QStringLiteral("/" MARLOWEN_PRINTING_MODULE_FROM_PROGRAM),
                        programFolder};
    if (!moduleFolder().isEmpty())
        folders.prepend(moduleFolder());
    for (const QString& folder : folders) {
        // Kept loaded for the rest of the run: the printer's code is the module's.
        QLibrary module(folder + QStringLiteral("/marlowen-printing.so"));
        // A folder without a loadable module is passed over for the next one.
        if (!module.load())
            continue;
        FunctionTable table(module);
        PrinterDeviceFactory make = nullptr;
        table.take(make, printerDeviceFactoryName);
        // A module that lacks the entry function is passed over as well; the first that has it
        // supplies the printer, which the caller owns.
        if (table.complete())
            return std::unique_ptr<PrinterDevice>(make());
    }
    return nullptr;
}

} // namespace

PrinterDevice* printer() {
    // The search runs once, on the first call, and its result is kept, a null one too. The static
    // owns the printer, so callers must not delete it.
    static const std::unique_ptr<PrinterDevice> shared = loadPrinter();
    return shared.get();
}

// Takes effect only before the first call of printer(), which keeps what it found.
void setModuleFolder(const QString& folder) {
    moduleFolder() = folder;
}

void applyPageSetup(PrinterDevice& printer, const ReportTable::PageSetup& page) {
    // Page margins are in tenths of a millimetre and setSheet() wants millimetres: 150 becomes
    // 15.0.
    printer.setSheet(page.landscape, QMarginsF(page.leftMargin / 10.0, page.topMargin / 10.0,
                                               page.rightMargin / 10.0, page.bottomMargin / 10.0));
}

PageRenderer::PageRenderer(const ReportTable& table)
    : table_(table), pages_(ReportPages::paginate(table)),
      factor_(ReportPages::scale(table, ReportPages::printableWidth(table.pageSetup()))) {
    // A table may have fewer rows than its header count; with two header rows declared and one row
    // present, only row 1 is repeated.
    for (int r = 1; r <= std::min(table.headerRowCount(), table.rowCount()); ++r)
        headers_.append(r);
}

// In tenths of a millimetre, the printable area with its margins added back; paint() multiplies it
// by the unit.
QSizeF PageRenderer::paperSize() const {
    const ReportTable::PageSetup& page = table_.pageSetup();
    return {ReportPages::printableWidth(page) + page.leftMargin + page.rightMargin,
            ReportPages::printableHeight(page) + page.topMargin + page.bottomMargin};
}

// Pages count from 1, and n must lie within the page count, as it is not checked.
void PageRenderer::paint(int n, QPainter& painter, double unit) const {
    const ReportTable::PageSetup& page = table_.pageSetup();
    const double left = page.leftMargin * unit;
    const double top = page.topMargin * unit;
    // The header rows lead each page; the page's own rows follow directly below them.
    QList<int> rows = headers_;
    for (int r = pages_[n - 1].firstRow; r <= pages_[n - 1].lastRow; ++r)
        rows.append(r);
    PagePainter(table_, painter, unit).paint(rows, left, top, factor_);

    // Positions 1 to 3 are left, centre and right at the top, 4 to 6 the same at the bottom; other
    // values mean no page number. Position 5 gives (5 - 1) % 3 = 1, the centre, at the bottom.
    if (page.pageNumberPosition < 1 || page.pageNumberPosition > 6)
        return;
    const QSizeF paper = paperSize() * unit;
    QFont font = painter.font();
    // The painter still has the font of the last cell painted, which may be bold.
    font.setBold(false);
    font.setPixelSize(std::max(1, qRound(25 * unit)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const bool atTop = page.pageNumberPosition <= 3;
    const int place = (page.pageNumberPosition - 1) % 3;
    const double width = paper.width() - left - page.rightMargin * unit;
    // The number stands inside the top or bottom margin, centred in its height, and so stays clear
    // of the rows.
    const QRectF band = atTop ? QRectF(left, 0, width, top)
                              : QRectF(left, paper.height() - page.bottomMargin * unit, width,
                                       page.bottomMargin * unit);
    const Qt::Alignment align = (place == 0   ? Qt::AlignLeft
                                 : place == 1 ? Qt::AlignHCenter
                                              : Qt::AlignRight) |
                                Qt::AlignVCenter;
    painter.drawText(band, int(align), QStringLiteral("第%1页 / 共%2页").arg(n).arg(pageCount()));
}

bool print(const ReportTable& table, PrinterDevice& printer, const Progress& progress) {
    const PageRenderer renderer(table);
    // When the first page is beyond the last, the loop below paints nothing.
    const int first = printer.firstPage(renderer.pageCount());
    const int last = printer.lastPage(renderer.pageCount());

    QPainter painter;
    if (!painter.begin(printer.paintDevice()))
        return false;
    const double unit = printer.unit();
    bool completed = true;
    for (int n = first; n <= last; ++n) {
        // Counts within the range, not within the report: pages 3 to 5 report 1, 2 and 3 of 3. It
        // is asked before each page, and false ends the printing there.
        if (progress && !progress(n - first + 1, last - first + 1)) {
            completed = false;
            break;
        }
        // begin() already provides the first sheet, so a new one is needed only from the second
        // page on.
        if (n > first && !printer.newPage()) {
            completed = false;
            break;
        }
        renderer.paint(n, painter, unit);
    }
    // end() stands first so that it also runs after a cancelled or failed page; the other order
    // would skip it.
    return painter.end() && completed;
}

} // namespace ReportPrinter
