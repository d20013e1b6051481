#pragma once

#include "core/app/cell_table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A printed report as a rectangle of cells, built by the report builders and rendered by the
// printer and the preview of the window layer (or written to a workbook) without either half
// knowing the other.
//
// Rows and columns count from 1. Lengths — row heights, column widths, font heights,
// margins — are in tenths of a millimetre. Alignment codes 1 to 9 place the text in a 3 × 3
// grid: 1 top-left, 2 top-centre, 3 top-right, 4 to 6 middle, 7 to 9 bottom. Lines are drawn
// over a range with the flags of Lines. A merged range shows the text and format of its
// top-left cell. The first headerRowCount() rows repeat at the top of every printed page.
class ReportTable {
public:
    enum Lines : int {
        LeftEdge = 1,
        TopEdge = 2,
        RightEdge = 4,
        BottomEdge = 8,
        BetweenRows = 16,
        BetweenColumns = 32,
        FullGrid = 63,
    };
    enum FontFlags : int { Bold = 1 };

    // Start row, start column, number of rows, number of columns.
    struct Range {
        int row = 1;
        int column = 1;
        int rowCount = 1;
        int columnCount = 1;
        int lastRow() const { return row + rowCount - 1; }
        int lastColumn() const { return column + columnCount - 1; }
        bool contains(int r, int c) const {
            return r >= row && r <= lastRow() && c >= column && c <= lastColumn();
        }
        bool operator==(const Range&) const = default;
    };

    struct Cell {
        QString text;
        int fontHeight = defaultFontHeight;
        bool bold = false;
        int alignment = 5;
        std::optional<unsigned> background; // 0xRRGGBB; none: not painted
        int borders = 0; // LeftEdge | TopEdge | RightEdge | BottomEdge of this cell
        bool operator==(const Cell&) const = default;
    };

    // The page of the printed report. The printer keeps every other choice of the user
    // (copies, range, printer, output file) from one report to the next.
    struct PageSetup {
        bool landscape = true;
        int paper = 2; // 2: A4 (the only paper the reports ask for)
        int leftMargin = 160;
        int topMargin = 150;
        int rightMargin = 160;
        int bottomMargin = 200;
        // 0 none, 1 top left, 2 top centre, 3 top right, 4 bottom left, 5 bottom centre,
        // 6 bottom right.
        int pageNumberPosition = 6;
        // −1 fit to the paper width, −2 shrink to the paper width only when wider, 0 and
        // above a percentage.
        int scale = -1;
        int rowsPerPage = 0; // 0: as many as fit
        bool repeatLastRow = false;
    };

    static constexpr int defaultFontHeight = 25;
    static constexpr int defaultRowHeight = 50;
    static constexpr int defaultColumnWidth = 150;

    void setSize(int rows, int columns);
    void appendRows(int count = 1);
    // Rows after the present ones whose texts are made from the rows of a list when a cell is
    // read, printed or written: a report of a hundred thousand lines keeps no cell of its own
    // for them. Column c shows the list's column columns[c − 1], or with no columns given the
    // list's column c − 1. A format set over all of these rows holds for each of them; a
    // format for some of them, a text set in one of them, or a second such block turns them
    // into cells of their own first. At most one block: a table never has two.
    void appendListRows(std::shared_ptr<const CellTable> rows, const QList<int>& columns);
    void insertColumns(int position, int count);
    int rowCount() const { return rowCount_; }
    int columnCount() const { return columnCount_; }

    void merge(const Range& range);
    const QList<Range>& merges() const { return merges_; }
    // The merged range covering the cell, if any.
    std::optional<Range> mergeAt(int row, int column) const;

    void setRowHeight(int row, int count, int height);
    void setColumnWidth(int column, int count, int width);
    int rowHeight(int row) const { return rowHeights_.value(row - 1); }
    int columnWidth(int column) const { return columnWidths_.value(column - 1); }
    int totalWidth() const;

    void setText(int row, int column, const QString& text);
    QString text(int row, int column) const { return cell(row, column).text; }
    Cell cell(int row, int column) const;

    void setFontHeight(const Range& range, int height);
    void setFontAttributes(const Range& range, int flags);
    void setAlignment(const Range& range, int code);
    void setBackground(const Range& range, unsigned rgb);
    // Draws the lines the flags name over the range (added to the lines already there).
    void addLines(const Range& range, int flags);

    void setHeaderRowCount(int count) { headerRows_ = count; }
    int headerRowCount() const { return headerRows_; }

    const PageSetup& pageSetup() const { return page_; }
    void setPageSetup(const PageSetup& page) { page_ = page; }

    // Every text of a row, column 1 first: what a reader of the printed row sees.
    QStringList rowTexts(int row) const;

private:
    // The rows of appendListRows: rows first … first + count − 1 of the table.
    struct ListRows {
        int first = 0;
        int count = 0;
        std::shared_ptr<const CellTable> rows;
        QList<int> columns; // per table column; −1: no text
        QList<Cell> format; // per table column, without text
        bool contains(int row) const { return count > 0 && row >= first && row < first + count; }
    };

    Cell& at(int row, int column);
    qsizetype storedIndex(int row, int column) const;
    // Gives the list rows cells of their own.
    void storeListRows();
    template <class F> void forEach(const Range& range, F apply);

    int rowCount_ = 0;
    int columnCount_ = 0;
    QList<Cell> cells_; // row by row, the list rows left out
    ListRows list_;
    QList<int> rowHeights_;
    QList<int> columnWidths_;
    QList<Range> merges_;
    int headerRows_ = 0;
    PageSetup page_;
};

// How a report falls into pages: the scale that fits it to the paper and the rows of each
// page below the repeated header rows. Pure arithmetic in tenths of a millimetre, so the
// printer, the preview and the tests agree.
namespace ReportPages {

struct Page {
    int firstRow = 0; // body rows, inclusive
    int lastRow = 0;
};

// The factor that turns report lengths into paper lengths, by the page setup's scale.
double scale(const ReportTable& table, double printableWidth);
// The paper's printable width and height for the page setup (A4, orientation, margins).
double printableWidth(const ReportTable::PageSetup& page);
double printableHeight(const ReportTable::PageSetup& page);
// The pages of the table on a printable area; a report of header rows only is one page.
// A vertical merge is kept on one page when it fits on one.
QList<Page> paginate(const ReportTable& table, double printableWidth, double printableHeight);
inline QList<Page> paginate(const ReportTable& table) {
    return paginate(table, printableWidth(table.pageSetup()), printableHeight(table.pageSetup()));
}

} // namespace ReportPages
