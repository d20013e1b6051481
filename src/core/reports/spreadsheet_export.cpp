/*
 * Writes a list or a printed report to a workbook with one sheet. Both write() overloads first
 * refuse a table that exceeds maxRows, then open an Output on a part file, pass rows to its
 * XlsxWorkbook as blocks of markup and end with Output::finish(), which gives the file its wanted
 * name. Any earlier return leaves an existing target untouched, because the destructor of Output
 * removes the part file. The list overload has its blocks made on the thread pool, while the
 * report overload makes them on the calling thread. The small functions around them prepare sheet
 * names, file names and messages.
 */
#include "core/reports/spreadsheet_export.h"

#include "core/reports/report_table.h"
#include "core/reports/xlsx_workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace SpreadsheetExport {

namespace {

// Serves both overloads: the number of list rows in one deferred block, and the number of report
// rows between two progress calls.
constexpr qsizetype progressStep = 1000;
// Markup handed on to be compressed once a block of a report's rows reaches this size.
constexpr qsizetype blockBytes = 1 << 20;

// The workbook is written beside the wanted file and takes its name only when complete.
QString partPath(const QString& path) {
    // Staying in the same folder keeps the final rename within one file system. For report.xlsx
    // the name is .report.xlsx.part.
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".part"));
}

// A workbook being written to its part file, which is removed unless the workbook is
// finished and has taken the wanted name.
class Output {
public:
    Output(const QString& path, const QString& sheet, qsizetype rows, int columns,
           const QList<double>& columnWidths = {})
        : path_(path), part_(partPath(path)), book_(part_, sheet, rows, columns, columnWidths) {}
    // Covers a cancelled export as well as a failed one. The book is abandoned before its file is
    // removed, since book_ itself is destroyed only after this body has run.
    ~Output() {
        if (!published_) {
            book_.abandon();
            QFile::remove(part_);
        }
    }

    XlsxWorkbook& book() { return book_; }

    // To be called once, after the last rows are handed over. On failure published_ stays false,
    // and the destructor clears up.
    Status finish() {
        if (!book_.finish())
            return Status::Failed;
        // One step that replaces the old file: were it removed first, a failed rename would
        // leave neither.
        std::error_code error;
        // The error_code form reports a failure as a value instead of throwing. Paths are passed
        // as UTF-16 so that Chinese names do not depend on the system's narrow encoding.
        std::filesystem::rename(std::filesystem::path(part_.toStdU16String()),
                                std::filesystem::path(path_.toStdU16String()), error);
        if (error)
            return Status::Failed;
        published_ = true;
        return Status::Written;
    }

private:
    QString path_;
    QString part_;
    // Declared after part_, because members are initialised in this order and the book is opened
    // with that path.
    XlsxWorkbook book_;
    bool published_ = false;
};

// Lengths of a report are in tenths of a millimetre; a workbook shows them at the size a
// printed page is read, a little larger than on paper.
constexpr double enlarge = 1.4;

double points(int tenths) {
    return tenths / 10.0 * enlarge / 0.3528;
}

// Millimetres become pixels at 96 to the inch, then characters of 7 pixels. The default width of
// 150 is 21 mm after enlarging, about 79 pixels or 11.3 characters.
double characters(int tenths) {
    return tenths / 10.0 * enlarge * 96 / 25.4 / 7.0;
}

// The report's edge flags are the workbook's.
static_assert(int(ReportTable::LeftEdge) == int(XlsxWorkbook::LeftEdge) &&
              int(ReportTable::TopEdge) == int(XlsxWorkbook::TopEdge) &&
              int(ReportTable::RightEdge) == int(XlsxWorkbook::RightEdge) &&
              int(ReportTable::BottomEdge) == int(XlsxWorkbook::BottomEdge));

XlsxWorkbook::Style reportStyle(const ReportTable::Cell& cell) {
    XlsxWorkbook::Style s;
    s.fontPoints = points(cell.fontHeight);
    s.bold = cell.bold;
    // The codes 1 to 9 run along the grid row by row, so the remainder gives the column and the
    // quotient the line. Code 6 gives 5 % 3 = 2 and 5 / 3 = 1: right, middle.
    const int column = (cell.alignment - 1) % 3;
    const int line = (cell.alignment - 1) / 3;
    s.horizontal = column == 0   ? XlsxWorkbook::Horizontal::Left
                   : column == 1 ? XlsxWorkbook::Horizontal::Center
                                 : XlsxWorkbook::Horizontal::Right;
    s.vertical = line == 0   ? XlsxWorkbook::Vertical::Top
                 : line == 1 ? XlsxWorkbook::Vertical::Center
                             : XlsxWorkbook::Vertical::Bottom;
    s.wrap = true;
    // White counts as no fill, like a cell without a background.
    if (cell.background && *cell.background != 0xFFFFFF)
        s.fill = *cell.background;
    s.borders = cell.borders & (ReportTable::LeftEdge | ReportTable::TopEdge |
                                ReportTable::RightEdge | ReportTable::BottomEdge);
    return s;
}

} // namespace

QString sheetName(const QString& wanted) {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    QString cleaned;
    for (const QChar ch : wanted)
        cleaned += forbidden.contains(ch) ? QChar(u'_') : ch;
    // Characters, not UTF-16 units: a character outside the basic plane is one of the 31.
    QList<uint> points = cleaned.toUcs4();
    if (points.size() > 31)
        points.resize(31);
    cleaned =
        QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
    if (cleaned.startsWith(QLatin1Char('\'')))
        cleaned[0] = QLatin1Char('_');
    // Checked after the cut to 31 characters, which can itself bring an apostrophe to the end.
    // Excel accepts none at either end of a sheet name.
    if (cleaned.endsWith(QLatin1Char('\'')))
        cleaned[cleaned.size() - 1] = QLatin1Char('_');
    return cleaned.trimmed().isEmpty() ? QStringLiteral("Sheet1") : cleaned;
}

QString withExtension(const QString& path) {
    // An empty path stays empty instead of turning into a bare extension.
    if (path.isEmpty() || path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".xlsx");
}

QString fileFilter() {
    return QStringLiteral("Excel 工作簿 (*.xlsx)");
}

Message successMessage(const QString& what) {
    return {what + QStringLiteral("导出成功!"), MessageIcon::Information, Titles::friendlyAscii};
}

Message failureMessage(const QString& path) {
    return {
        QStringLiteral("报表导出失败！文件〖") + QDir::toNativeSeparators(path) +
            QStringLiteral("〗无法写入，请确认文件夹可以写入、文件没有被其他程序打开，然后再试。"),
        MessageIcon::Stop, Titles::failure};
}

Message tooManyRowsMessage(qsizetype rows) {
    return {QStringLiteral("报表共有") + QString::number(rows) +
                QStringLiteral("行，超过了一张Excel工作表所能容纳的行数（") +
                QString::number(maxRows) + QStringLiteral("行），请缩小查询范围后再导出！"),
            MessageIcon::Exclamation, Titles::friendlyFullWidth};
}

// The widest row sets the column count, which must be found before the texts are moved away.
void Sheet::setRows(QList<QStringList> texts) {
    int columns = 0;
    for (const QStringList& row : texts)
        columns = std::max(columns, static_cast<int>(row.size()));
    rows = std::make_shared<TextTable>(std::move(texts), columns);
}

Status write(const QString& path, const Sheet& sheet, const Progress& progress) {
    const qsizetype total = sheet.rows->rowCount();
    // The two extra rows are the title and the headers, so a list may have at most maxRows - 2
    // rows of its own.
    if (total + 2 > maxRows)
        return Status::TooManyRows;
    // The headers decide the width: list columns beyond them are not written.
    const int columns = static_cast<int>(sheet.headers.size());
    Output output(path, sheetName(sheet.name), total + 2, columns);
    XlsxWorkbook& book = output.book();
    XlsxWorkbook::Style titleStyle;
    titleStyle.bold = true;
    titleStyle.horizontal = XlsxWorkbook::Horizontal::Center;
    const int title = book.style(titleStyle);
    XlsxWorkbook::Style cellStyle;
    cellStyle.borders = XlsxWorkbook::LeftEdge | XlsxWorkbook::TopEdge | XlsxWorkbook::RightEdge |
                        XlsxWorkbook::BottomEdge;
    const int cell = book.style(cellStyle);

    QByteArray head;
    XlsxWorkbook::rowStart(head, 0);
    XlsxWorkbook::cell(head, 0, 0, sheet.title, title);
    for (int c = 1; c < columns; ++c)
        XlsxWorkbook::cell(head, 0, c, {}, title);
    XlsxWorkbook::rowEnd(head);
    if (columns > 1)
        book.merge(0, 0, 0, columns - 1);
    XlsxWorkbook::rowStart(head, 1);
    for (int c = 0; c < columns; ++c)
        XlsxWorkbook::cell(head, 1, c, sheet.headers[c], cell);
    XlsxWorkbook::rowEnd(head);
    // Handed over before the list's blocks, because these two rows come first in the sheet.
    book.appendRows(std::move(head));

    // Blocks of rows are made on the thread pool: the table's texts are made from values
    // that nobody changes, so its cells may be asked for from several threads at once.
    for (qsizetype first = 0; first < total; first += progressStep) {
        const qsizetype last = std::min(total, first + progressStep);
        // Everything is captured by value: the loop variables change before the block is made, and
        // the shared pointer keeps the table alive until then.
        book.appendRowsLater([rows = sheet.rows, first, last, columns, cell] {
            QByteArray markup;
            markup.reserve((last - first) * columns * 64);
            for (qsizetype r = first; r < last; ++r) {
                // List row 0 goes to sheet row 2, below title and headers.
                XlsxWorkbook::rowStart(markup, r + 2);
                for (int c = 0; c < columns; ++c)
                    XlsxWorkbook::cell(markup, r + 2, c, rows->text(r, c), cell);
                XlsxWorkbook::rowEnd(markup);
            }
            return markup;
        });
        // Counts rows handed over. The last block is left to the call after the loop, whose answer
        // is ignored: 2500 rows report 1000, 2000 and then 2500, and only the first two can
        // cancel.
        if (progress && last < total && !progress(last, total))
            return Status::Cancelled;
    }
    if (progress)
        progress(total, total);
    return output.finish();
}

Status write(const QString& path, const QString& name, const ReportTable& table,
             const Progress& progress) {
    const int rows = table.rowCount();
    const int columns = table.columnCount();
    if (rows > maxRows)
        return Status::TooManyRows;
    // Collected first because the workbook takes its column widths when it is opened.
    QList<double> widths;
    for (int c = 1; c <= columns; ++c)
        widths.append(characters(table.columnWidth(c)));
    Output output(path, sheetName(name), rows, columns, widths);
    XlsxWorkbook& book = output.book();
    // The report counts from 1 and the workbook from 0, with inclusive ends: row 2, columns 1 to 3
    // becomes 1, 0, 1, 2.
    for (const ReportTable::Range& m : table.merges())
        book.merge(m.row - 1, m.column - 1, m.lastRow() - 1, m.lastColumn() - 1);

    // The cell as the workbook shows it.
    auto shownCell = [&](int r, int c) {
        const std::optional<ReportTable::Range> merge = table.mergeAt(r, c);
        if (!merge)
            return table.cell(r, c);
        // A merged area shows its top-left cell, outlined as its corner cells are.
        ReportTable::Cell cell = table.cell(merge->row, merge->column);
        // Left and top edges come from the top-left cell, the right edge from the top-right one
        // and the bottom edge from the bottom-left one. Each cell of the area gets this same
        // format.
        cell.borders =
            (cell.borders & (ReportTable::LeftEdge | ReportTable::TopEdge)) |
            (table.cell(merge->row, merge->lastColumn()).borders & ReportTable::RightEdge) |
            (table.cell(merge->lastRow(), merge->column).borders & ReportTable::BottomEdge);
        // Only the top-left cell keeps the text, so it is not repeated in cells hidden by the
        // merge.
        if (merge->row != r || merge->column != c)
            cell.text.clear();
        return cell;
    };

    QByteArray markup;
    for (int r = 1; r <= rows; ++r) {
        XlsxWorkbook::rowStart(markup, r - 1, points(table.rowHeight(r)));
        for (int c = 1; c <= columns; ++c) {
            const ReportTable::Cell cell = shownCell(r, c);
            XlsxWorkbook::cell(markup, r - 1, c - 1, cell.text, book.style(reportStyle(cell)));
        }
        XlsxWorkbook::rowEnd(markup);
        // The exchange passes the block on and leaves an empty buffer for the next row. A block
        // ends only between rows, so it may run somewhat over blockBytes.
        if (markup.size() >= blockBytes)
            book.appendRows(std::exchange(markup, {}));
        if (progress && r % progressStep == 0 && !progress(r, rows))
            return Status::Cancelled;
    }
    // The rows since the last full block, which must be in the book before it is finished.
    book.appendRows(std::move(markup));
    if (progress)
        progress(rows, rows);
    return output.finish();
}

} // namespace SpreadsheetExport
