/*
 * Holds a report table as a flat, row-by-row list of cells plus at most one block of list rows
 * that has no cells there. Reads go through cell(), which makes up a block cell from its column
 * format and the shared list. Writes go through at() or forEach(), which give the block stored
 * cells when a change does not fit one format per column. The page arithmetic at the end reads the
 * finished sizes, merges and header count and changes nothing in the table.
 */
#include "core/reports/report_table.h"

#include <algorithm>

// Starts the table afresh: old cells, merges and list rows go, while the header row count and page
// setup stay. Negative sizes count as zero.
void ReportTable::setSize(int rows, int columns) {
    rowCount_ = std::max(0, rows);
    columnCount_ = std::max(0, columns);
    cells_ = QList<Cell>(qsizetype(rowCount_) * columnCount_);
    rowHeights_ = QList<int>(rowCount_, defaultRowHeight);
    columnWidths_ = QList<int>(columnCount_, defaultColumnWidth);
    merges_.clear();
    list_ = {};
}

void ReportTable::appendRows(int count) {
    if (count <= 0)
        return;
    rowCount_ += count;
    // The list rows have no cells, so the stored size leaves them out: 2 stored rows, 100 list
    // rows and 1 new row make 103 rows but 3 stored ones. Earlier cells keep their places because
    // the row width is unchanged.
    cells_.resize(qsizetype(rowCount_ - list_.count) * columnCount_);
    rowHeights_.resize(rowCount_, defaultRowHeight);
}

void ReportTable::appendListRows(std::shared_ptr<const CellTable> rows, const QList<int>& columns) {
    const int count = rows ? static_cast<int>(rows->rowCount()) : 0;
    if (count == 0)
        return;
    // There is room for one block, so an earlier one must get its cells before list_ is
    // overwritten. This has to come before rowCount_ grows.
    storeListRows();
    list_.first = rowCount_ + 1;
    list_.count = count;
    list_.rows = std::move(rows);
    list_.columns.clear();
    // A column list shorter than the table gives -1 for the columns beyond its end, and those show
    // no text.
    for (int c = 0; c < columnCount_; ++c)
        list_.columns.append(columns.isEmpty() ? c : columns.value(c, -1));
    list_.format = QList<Cell>(columnCount_);
    rowCount_ += count;
    rowHeights_.resize(rowCount_, defaultRowHeight);
}

void ReportTable::insertColumns(int position, int count) {
    if (count <= 0)
        return;
    // Turns the 1-based position into a 0-based index; columnCount_ + 1 inserts behind the last
    // column, and positions further out are pulled in.
    const int at = std::clamp(position, 1, columnCount_ + 1) - 1;
    const int storedRows = rowCount_ - list_.count;
    // Widening the rows shifts the cells of later rows, so the list is rebuilt with the old width
    // still in columnCount_; the count is raised after that.
    QList<Cell> cells;
    cells.reserve(qsizetype(storedRows) * (columnCount_ + count));
    for (int r = 0; r < storedRows; ++r) {
        const Cell* row = cells_.constData() + qsizetype(r) * columnCount_;
        for (int c = 0; c < at; ++c)
            cells.append(row[c]);
        for (int i = 0; i < count; ++i)
            cells.append(Cell{});
        for (int c = at; c < columnCount_; ++c)
            cells.append(row[c]);
    }
    cells_ = std::move(cells);
    if (list_.count > 0) {
        list_.columns.insert(at, count, -1);
        list_.format.insert(at, count, Cell{});
    }
    columnWidths_.insert(at, count, defaultColumnWidth);
    columnCount_ += count;
    // With position 3, at is 2: a merge starting in column 3 moves right and one starting in
    // column 2 stays where it is.
    for (Range& m : merges_)
        if (m.column > at)
            m.column += count;
}

void ReportTable::merge(const Range& range) {
    if (range.rowCount < 1 || range.columnCount < 1)
        return;
    // A new merge replaces the ones it overlaps, as a merged area can only be one cell.
    merges_.removeIf([&](const Range& m) {
        return m.row <= range.lastRow() && range.row <= m.lastRow() &&
               m.column <= range.lastColumn() && range.column <= m.lastColumn();
    });
    // A single cell is not kept as a merge, so merging a 1 × 1 range just undoes the merge that
    // covered it.
    if (range.rowCount > 1 || range.columnCount > 1)
        merges_.append(range);
}

// merge() keeps the ranges from overlapping, so the first hit is the one answer. The search runs
// through the whole list of merges when nothing covers the cell.
std::optional<ReportTable::Range> ReportTable::mergeAt(int row, int column) const {
    for (const Range& m : merges_)
        if (m.contains(row, column))
            return m;
    return std::nullopt;
}

void ReportTable::setRowHeight(int row, int count, int height) {
    for (int r = std::max(row, 1); r < row + count && r <= rowCount_; ++r)
        rowHeights_[r - 1] = height;
}

void ReportTable::setColumnWidth(int column, int count, int width) {
    for (int c = std::max(column, 1); c < column + count && c <= columnCount_; ++c)
        columnWidths_[c - 1] = width;
}

int ReportTable::totalWidth() const {
    int total = 0;
    for (const int w : columnWidths_)
        total += w;
    return total;
}

// Works for rows outside the list block; callers check that first. Rows below the block move up by
// its length: with 4 columns and a block of 100 rows from row 3, cell (103, 2) has index 2 * 4 + 1
// = 9.
qsizetype ReportTable::storedIndex(int row, int column) const {
    int stored = row - 1;
    if (list_.count > 0 && row >= list_.first + list_.count)
        stored -= list_.count;
    return qsizetype(stored) * columnCount_ + (column - 1);
}

// Expects a cell inside the table. Asking for a list row turns the whole block into stored cells,
// so code that merely reads should use cell(). The reference lasts until cells_ is next resized or
// replaced.
ReportTable::Cell& ReportTable::at(int row, int column) {
    if (list_.contains(row))
        storeListRows();
    return cells_[storedIndex(row, column)];
}

ReportTable::Cell ReportTable::cell(int row, int column) const {
    if (row < 1 || row > rowCount_ || column < 1 || column > columnCount_)
        return {};
    if (!list_.contains(row))
        return cells_[storedIndex(row, column)];
    // The column's format supplies everything but the text, which is fetched from the list at each
    // read.
    Cell made = list_.format[column - 1];
    if (const int source = list_.columns[column - 1]; source >= 0)
        made.text = list_.rows->text(row - list_.first, source);
    return made;
}

// cell() still needs list_ and the old cells_ while the copies are made, so both are replaced at
// the very end. Row numbers, heights and merges are unaffected.
void ReportTable::storeListRows() {
    if (list_.count == 0)
        return;
    const qsizetype before = qsizetype(list_.first - 1) * columnCount_;
    QList<Cell> cells;
    cells.reserve(qsizetype(rowCount_) * columnCount_);
    cells.append(cells_.mid(0, before));
    for (int r = list_.first; r < list_.first + list_.count; ++r)
        for (int c = 1; c <= columnCount_; ++c)
            cells.append(cell(r, c));
    cells.append(cells_.mid(before));
    cells_ = std::move(cells);
    list_ = {};
}

void ReportTable::setText(int row, int column, const QString& text) {
    if (row >= 1 && row <= rowCount_ && column >= 1 && column <= columnCount_)
        at(row, column).text = text;
}

// Calls apply for the cells of the range that lie in the table. It passes real row and column
// numbers, so a callback can compare them with the range as given, before clipping.
template <class F> void ReportTable::forEach(const Range& range, F apply) {
    const int firstRow = std::max(range.row, 1);
    const int lastRow = std::min(range.lastRow(), rowCount_);
    const int firstColumn = std::max(range.column, 1);
    const int lastColumn = std::min(range.lastColumn(), columnCount_);
    if (firstRow > lastRow || firstColumn > lastColumn)
        return;
    const int listLast = list_.first + list_.count - 1;
    if (list_.count > 0 && firstRow <= listLast && lastRow >= list_.first) {
        // The list rows keep one format per column when the change is the same for each of
        // them: tried on the first, a middle and the last row, which are all a range tells
        // apart (its edges and what lies between).
        bool same = firstRow <= list_.first && lastRow >= listLast;
        // The trial runs on a copy, so when the rows turn out to differ the block is stored with
        // its former format and changed below.
        QList<Cell> format = list_.format;
        for (int c = firstColumn; same && c <= lastColumn; ++c) {
            Cell first = format[c - 1];
            Cell middle = first;
            Cell last = first;
            apply(first, list_.first, c);
            // The second row stands for all inner rows; in a block of one row it is that row
            // again.
            apply(middle, list_.first + std::min(1, list_.count - 1), c);
            apply(last, listLast, c);
            same = first == middle && first == last;
            format[c - 1] = first;
        }
        if (same)
            list_.format = std::move(format);
        else
            storeListRows();
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        // True when the column formats already took the change. After storeListRows() the block is
        // empty, and its former rows are changed here like the others.
        if (list_.contains(r))
            continue;
        for (int c = firstColumn; c <= lastColumn; ++c)
            apply(cells_[storedIndex(r, c)], r, c);
    }
}

void ReportTable::setFontHeight(const Range& range, int height) {
    forEach(range, [&](Cell& cell, int, int) { cell.fontHeight = height; });
}

void ReportTable::setFontAttributes(const Range& range, int flags) {
    forEach(range, [&](Cell& cell, int, int) { cell.bold = (flags & Bold) != 0; });
}

void ReportTable::setAlignment(const Range& range, int code) {
    forEach(range, [&](Cell& cell, int, int) { cell.alignment = code; });
}

// Masking keeps the colour to 24 bits. White is stored as a colour too, which differs from having
// no background.
void ReportTable::setBackground(const Range& range, unsigned rgb) {
    forEach(range, [&](Cell& cell, int, int) { cell.background = rgb & 0xFFFFFFu; });
}

// A line between two cells is recorded on both: BetweenColumns over columns 2 and 3 gives cell 2 a
// right edge and cell 3 a left edge. FullGrid gives list rows the same four edges, so they need no
// cells of their own.
void ReportTable::addLines(const Range& range, int flags) {
    const int lastRow = range.lastRow();
    const int lastColumn = range.lastColumn();
    forEach(range, [&](Cell& cell, int r, int c) {
        if ((c == range.column && (flags & LeftEdge)) ||
            (c > range.column && (flags & BetweenColumns)))
            cell.borders |= LeftEdge;
        if ((r == range.row && (flags & TopEdge)) || (r > range.row && (flags & BetweenRows)))
            cell.borders |= TopEdge;
        if ((c == lastColumn && (flags & RightEdge)) ||
            (c < lastColumn && (flags & BetweenColumns)))
            cell.borders |= RightEdge;
        if ((r == lastRow && (flags & BottomEdge)) || (r < lastRow && (flags & BetweenRows)))
            cell.borders |= BottomEdge;
    });
}

QStringList ReportTable::rowTexts(int row) const {
    QStringList texts;
    for (int c = 1; c <= columnCount_; ++c)
        texts.append(text(row, c));
    return texts;
}

namespace ReportPages {

namespace {

// A4 in tenths of a millimetre.
constexpr double a4Short = 2100;
constexpr double a4Long = 2970;

} // namespace

// The default landscape page gives 2970 - 160 - 160 = 2650.
double printableWidth(const ReportTable::PageSetup& page) {
    return (page.landscape ? a4Long : a4Short) - page.leftMargin - page.rightMargin;
}

double printableHeight(const ReportTable::PageSetup& page) {
    return (page.landscape ? a4Short : a4Long) - page.topMargin - page.bottomMargin;
}

double scale(const ReportTable& table, double width) {
    const int scale = table.pageSetup().scale;
    // A table without width would divide by zero, so it gets factor 1. For width 2650, a table
    // 5300 wide gives 0.5, and one 1325 wide gives 2, which setting -2 holds at 1.
    const double fit = table.totalWidth() > 0 ? width / table.totalWidth() : 1.0;
    if (scale == -1)
        return fit;
    if (scale == -2)
        return std::min(1.0, fit);
    return scale > 0 ? scale / 100.0 : 1.0;
}

QList<Page> paginate(const ReportTable& table, double width, double height) {
    const double factor = scale(table, width);
    const int headers = std::min(table.headerRowCount(), table.rowCount());
    double headerHeight = 0;
    for (int r = 1; r <= headers; ++r)
        headerHeight += table.rowHeight(r) * factor;
    // The headers repeat on every page, so the same room is left for body rows each time.
    const double room = height - headerHeight;
    const int rowsPerPage = table.pageSetup().rowsPerPage;

    // The last row a vertical merge starting at or above the row reaches.
    QList<int> mergeEnd(table.rowCount() + 2, 0);
    // Entries are indexed by the row where a merge starts, 0 meaning none. Merges starting in the
    // header rows do not affect page breaks.
    for (const ReportTable::Range& m : table.merges())
        if (m.rowCount > 1 && m.row > headers)
            mergeEnd[m.row] = std::max(mergeEnd[m.row], m.lastRow());

    QList<Page> pages;
    int row = headers + 1;
    while (row <= table.rowCount()) {
        Page page{row, row};
        // The first row is taken even when it is taller than the room, so every page moves forward
        // and the loop ends.
        double used = table.rowHeight(row) * factor;
        int reach = std::max(row, mergeEnd[row]);
        int next = row + 1;
        while (next <= table.rowCount()) {
            const double h = table.rowHeight(next) * factor;
            // The small allowance keeps rounding in the sums from pushing out a row that fits
            // exactly.
            if (used + h > room + 1e-6)
                break;
            if (rowsPerPage > 0 && next - page.firstRow >= rowsPerPage)
                break;
            used += h;
            reach = std::max(reach, mergeEnd[next]);
            page.lastRow = next;
            ++next;
        }
        // Do not cut a merged block when the rows before it fill a page of their own.
        if (reach > page.lastRow && next <= table.rowCount()) {
            // Walks back to the row where the far-reaching merge starts and ends the page above
            // it. If rows 1 to 10 fit and a merge covers 8 to 12, the page ends at 7 and the next
            // starts at 8. A merge starting on the page's first row is cut, as moving it would
            // leave the page empty.
            int start = page.lastRow;
            while (start > page.firstRow && mergeEnd[start] < reach)
                --start;
            if (start > page.firstRow && mergeEnd[start] >= reach)
                page.lastRow = start - 1;
        }
        pages.append(page);
        row = page.lastRow + 1;
    }
    if (pages.isEmpty())
        pages.append(Page{headers + 1, headers}); // header rows only
    return pages;
}

} // namespace ReportPages
