/*
 * Writes workbooks from two kinds of input: plain rows under a title and headers, or a laid-out
 * ReportTable with its merges, formats and sizes. Both check the row limit, open a Workbook on a
 * temporary file beside the target, and fill the sheet from top to bottom while reporting
 * progress. They end with finish(), which puts the file in place, or discard() on cancelling; on
 * an early return the Workbook destructor cleans up. The remaining functions prepare sheet names,
 * file names and messages for the user.
 */
#include "core/reports/spreadsheet_export.h"

#include "core/reports/report_table.h"
#include "core/reports/xlsx_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace SpreadsheetExport {

namespace {

// Progress, and with it the chance to cancel, comes once per this many rows.
constexpr qsizetype progressStep = 1000;

// The workbook is written beside the wanted file and takes its name only when complete.
QString partPath(const QString& path) {
    // "out/a.xlsx" becomes "out/.a.xlsx.part". Staying in the same folder lets the final step be a
    // plain rename.
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".part"));
}

// Owns the library's workbook and the temporary file. book_ is non-null while the workbook still
// has to be closed, and closed_ tells the destructor that no temporary file is left to remove.
class Workbook {
public:
    Workbook(const QString& path, bool constantMemory)
        : path_(path), part_(partPath(path)), encodedPart_(QFile::encodeName(part_)),
          lxw_(XlsxLibrary::get()) {
        // Without the library book_ stays null, addSheet() then returns null, and the caller
        // reports a failure.
        if (!lxw_)
            return;
        lxw_workbook_options options{};
        // In this mode the library writes a row out once a later one is begun, so cells must
        // arrive in row order.
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        options.use_zip64 = LXW_TRUE;
        book_ = lxw_->workbook_new_opt(encodedPart_.constData(), &options);
    }
    ~Workbook() {
        if (book_) // never closed: an early return; close frees it, then the part goes
            lxw_->workbook_close(book_);
        if (!closed_)
            QFile::remove(part_);
    }

    lxw_workbook* book() const { return book_; }
    // Valid once addSheet has given a sheet.
    const XlsxLibrary& library() const { return *lxw_; }

    lxw_worksheet* addSheet(const QString& name) {
        if (!book_)
            return nullptr;
        const QByteArray utf8 = sheetName(name).toUtf8();
        return lxw_->workbook_add_worksheet(book_, utf8.constData());
    }

    // Closes the workbook and gives it its name; false when anything failed.
    bool finish() {
        if (!book_)
            return false;
        // Closing writes the file and also frees the workbook, even on an error. The pointer is
        // therefore cleared at once, or the destructor would close it a second time.
        const lxw_error error = lxw_->workbook_close(book_);
        book_ = nullptr;
        if (error != LXW_NO_ERROR) {
            QFile::remove(part_);
            return false;
        }
        // QFile::rename does not overwrite, so an existing target has to go first. That happens
        // only after the new workbook was written without error.
        if (QFile::exists(path_) && !QFile::remove(path_)) {
            QFile::remove(part_);
            return false;
        }
        if (!QFile::rename(part_, path_)) {
            QFile::remove(part_);
            return false;
        }
        closed_ = true;
        return true;
    }

    // Cancelled: the workbook is freed and nothing is kept.
    void discard() {
        // Closing is how the library frees a workbook, but it also writes the file, so the removal
        // must follow it.
        if (book_)
            lxw_->workbook_close(book_);
        book_ = nullptr;
        QFile::remove(part_);
        closed_ = true;
    }

private:
    QString path_;
    QString part_;
    // Must stay declared after part_: members are initialised in declaration order, and this one
    // is made from part_.
    QByteArray encodedPart_;
    const XlsxLibrary* lxw_;
    lxw_workbook* book_ = nullptr;
    bool closed_ = false;
};

void writeText(const XlsxLibrary& lxw, lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column,
               const QString& text, lxw_format* format) {
    // A blank cell still carries its format, so empty cells of a table keep their borders and
    // fill.
    if (text.isEmpty()) {
        lxw.worksheet_write_blank(sheet, row, column, format);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    lxw.worksheet_write_string(sheet, row, column, utf8.constData(), format);
}

// "@" is Excel's text format: a code such as "0012" keeps its zeros even when the user edits the
// cell. The format belongs to the workbook and is freed with it.
lxw_format* textFormat(const XlsxLibrary& lxw, lxw_workbook* book) {
    lxw_format* format = lxw.workbook_add_format(book);
    lxw.format_set_num_format(format, "@");
    return format;
}

} // namespace

// Makes a name Excel accepts: forbidden characters become underscores, at most 31 characters
// remain, and no apostrophe stands at either end. "a/b" becomes "a_b". Shortening comes before the
// apostrophe checks because the cut can leave an apostrophe at the end.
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
    if (cleaned.endsWith(QLatin1Char('\'')))
        cleaned[cleaned.size() - 1] = QLatin1Char('_');
    // Trimming is just for the test: a name of spaces alone is replaced, while other names keep
    // their outer spaces.
    return cleaned.trimmed().isEmpty() ? QStringLiteral("Sheet1") : cleaned;
}

// An empty path stays empty instead of becoming a file called ".xlsx". "a.XLSX" is left alone, and
// "a.xls" becomes "a.xls.xlsx".
QString withExtension(const QString& path) {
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

// The limit in the text comes from the same maxRows that write() checks, so the two agree.
Message tooManyRowsMessage(qsizetype rows) {
    return {QStringLiteral("报表共有") + QString::number(rows) +
                QStringLiteral("行，超过了一张Excel工作表所能容纳的行数（") +
                QString::number(maxRows) + QStringLiteral("行），请缩小查询范围后再导出！"),
            MessageIcon::Exclamation, Titles::friendlyFullWidth};
}

// The widest row sets the column count. It has to be found before the texts are moved into the
// table.
void Sheet::setRows(QList<QStringList> texts) {
    int columns = 0;
    for (const QStringList& row : texts)
        columns = std::max(columns, static_cast<int>(row.size()));
    rows = std::make_shared<TextTable>(std::move(texts), columns);
}

// Needs sheet.rows to be set. The headers decide how many columns are written, so list columns
// beyond them are left out.
Status write(const QString& path, const Sheet& sheet, const Progress& progress) {
    const qsizetype total = sheet.rows->rowCount();
    // The title and the header row take two rows, so a list of maxRows - 2 rows just fits.
    if (total + 2 > maxRows)
        return Status::TooManyRows;
    const int columns = static_cast<int>(sheet.headers.size());
    Workbook workbook(path, total >= constantMemoryRows);
    lxw_worksheet* ws = workbook.addSheet(sheet.name);
    if (!ws)
        return Status::Failed;
    lxw_workbook* book = workbook.book();
    const XlsxLibrary& lxw = workbook.library();

    lxw_format* title = textFormat(lxw, book);
    lxw.format_set_bold(title);
    lxw.format_set_align(title, LXW_ALIGN_CENTER);
    lxw_format* cell = textFormat(lxw, book);
    lxw.format_set_border(cell, LXW_BORDER_THIN);
    lxw.format_set_border_color(cell, LXW_COLOR_BLACK);

    const QByteArray titleText = sheet.title.toUtf8();
    // The library refuses to merge a single cell, so a title over one column is written as an
    // ordinary cell.
    if (columns > 1)
        lxw.worksheet_merge_range(ws, 0, 0, 0, lxw_col_t(columns - 1), titleText.constData(),
                                  title);
    else
        writeText(lxw, ws, 0, 0, sheet.title, title);
    for (int c = 0; c < columns; ++c)
        writeText(lxw, ws, 1, lxw_col_t(c), sheet.headers[c], cell);
    for (qsizetype r = 0; r < total; ++r) {
        for (int c = 0; c < columns; ++c)
            writeText(lxw, ws, lxw_row_t(r + 2), lxw_col_t(c), sheet.rows->text(r, c), cell);
        // Returning false from the callback cancels. The first call comes after row 1000, so a
        // shorter list cannot be cancelled.
        if (progress && (r + 1) % progressStep == 0 && !progress(r + 1, total)) {
            workbook.discard();
            return Status::Cancelled;
        }
    }
    // Brings the display to the end; the answer is ignored here, and the file is still finished.
    if (progress)
        progress(total, total);
    return workbook.finish() ? Status::Written : Status::Failed;
}

Status write(const QString& path, const QString& name, const ReportTable& table,
             const Progress& progress) {
    const int rows = table.rowCount();
    const int columns = table.columnCount();
    // The table's own title and header rows are already in its row count, so nothing is added.
    if (rows > maxRows)
        return Status::TooManyRows;
    // A merge over rows 5 to 7 writes cells of row 7 while row 5 is still being filled, which the
    // row-by-row mode cannot do.
    bool tallMerge = false;
    for (const ReportTable::Range& m : table.merges())
        tallMerge = tallMerge || m.rowCount > 1;
    // One row at a time is only possible when no merge reaches into a later row.
    Workbook workbook(path, rows >= constantMemoryRows && !tallMerge);
    lxw_worksheet* ws = workbook.addSheet(name);
    if (!ws)
        return Status::Failed;
    lxw_workbook* book = workbook.book();
    const XlsxLibrary& lxw = workbook.library();

    // Lengths in tenths of a millimetre become points and character widths at the size a
    // printed page is read, a little larger than on paper.
    constexpr double enlarge = 1.4;
    // A point is 0.3528 mm, so a font height of 25 gives 2.5 * 1.4 / 0.3528, about 9.9 points. Row
    // heights use the same conversion.
    auto points = [](int tenths) {
        return tenths / 10.0 * enlarge / 0.3528;
    };
    // Goes from millimetres to pixels at 96 per inch, then to characters of 7 pixels: a width of
    // 150 is 15 mm, enlarged to 21 mm, about 79 pixels or 11.3 characters.
    for (int c = 1; c <= columns; ++c)
        lxw.worksheet_set_column(ws, lxw_col_t(c - 1), lxw_col_t(c - 1),
                                 table.columnWidth(c) / 10.0 * enlarge * 96 / 25.4 / 7.0, nullptr);

    // Cells that look alike share one format, so the workbook does not gain a new one per cell.
    // The key must name every property used below, or differing cells would get the same look.
    QHash<QString, lxw_format*> formats;
    auto formatOf = [&](const ReportTable::Cell& cell) {
        const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                                .arg(cell.fontHeight)
                                .arg(cell.bold)
                                .arg(cell.alignment)
                                .arg(cell.background ? qint64(*cell.background) : -1)
                                .arg(cell.borders);
        auto found = formats.constFind(key);
        if (found != formats.constEnd())
            return *found;
        lxw_format* f = textFormat(lxw, book);
        lxw.format_set_font_size(f, points(cell.fontHeight));
        if (cell.bold)
            lxw.format_set_bold(f);
        // Code 6 gives (6 - 1) % 3 = 2, right, and (6 - 1) / 3 = 1, the middle line.
        const int column = (cell.alignment - 1) % 3;
        const int line = (cell.alignment - 1) / 3;
        lxw.format_set_align(f, column == 0   ? LXW_ALIGN_LEFT
                                : column == 1 ? LXW_ALIGN_CENTER
                                              : LXW_ALIGN_RIGHT);
        lxw.format_set_align(f, line == 0   ? LXW_ALIGN_VERTICAL_TOP
                                : line == 1 ? LXW_ALIGN_VERTICAL_CENTER
                                            : LXW_ALIGN_VERTICAL_BOTTOM);
        lxw.format_set_text_wrap(f);
        // White counts as no fill, so such cells keep the sheet's gridlines.
        if (cell.background && *cell.background != 0xFFFFFF)
            lxw.format_set_bg_color(f, lxw_color_t(*cell.background));
        if (cell.borders & ReportTable::LeftEdge)
            lxw.format_set_left(f, LXW_BORDER_THIN);
        if (cell.borders & ReportTable::TopEdge)
            lxw.format_set_top(f, LXW_BORDER_THIN);
        if (cell.borders & ReportTable::RightEdge)
            lxw.format_set_right(f, LXW_BORDER_THIN);
        if (cell.borders & ReportTable::BottomEdge)
            lxw.format_set_bottom(f, LXW_BORDER_THIN);
        formats.insert(key, f);
        return f;
    };

    // Rows go in ascending order, as the low-memory mode requires; table rows count from 1 and
    // sheet rows from 0.
    for (int r = 1; r <= rows; ++r) {
        lxw.worksheet_set_row(ws, lxw_row_t(r - 1), points(table.rowHeight(r)), nullptr);
        for (int c = 1; c <= columns; ++c) {
            const std::optional<ReportTable::Range> merge = table.mergeAt(r, c);
            if (merge && (merge->row != r || merge->column != c))
                continue; // written with its merge
            ReportTable::Cell cell = table.cell(r, c);
            if (merge) {
                // The merged area's outline is drawn from its corner cells.
                const int lastRow = merge->lastRow();
                const int lastColumn = merge->lastColumn();
                // One format serves the whole merged area, so the right edge is taken from its
                // top-right cell and the bottom edge from its bottom-left one. For columns 2 to 4
                // of row 3 the right edge comes from cell (3, 4).
                cell.borders = (cell.borders & (ReportTable::LeftEdge | ReportTable::TopEdge)) |
                               (table.cell(r, lastColumn).borders & ReportTable::RightEdge) |
                               (table.cell(lastRow, c).borders & ReportTable::BottomEdge);
                const QByteArray utf8 = cell.text.toUtf8();
                // The area has at least two cells, since ReportTable::merge() keeps no single-cell
                // merge, which the library would refuse.
                lxw.worksheet_merge_range(ws, lxw_row_t(r - 1), lxw_col_t(c - 1),
                                          lxw_row_t(lastRow - 1), lxw_col_t(lastColumn - 1),
                                          utf8.constData(), formatOf(cell));
                continue;
            }
            writeText(lxw, ws, lxw_row_t(r - 1), lxw_col_t(c - 1), cell.text, formatOf(cell));
        }
        if (progress && r % progressStep == 0 && !progress(r, rows)) {
            workbook.discard();
            return Status::Cancelled;
        }
    }
    if (progress)
        progress(rows, rows);
    return workbook.finish() ? Status::Written : Status::Failed;
}

} // namespace SpreadsheetExport
