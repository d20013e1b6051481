/*
 * Tests the table that reports are laid out in, its division into pages, and the common list
 * layout built on it. Rows and columns count from 1, and a Range reads first row, first column,
 * number of rows, number of columns. The earlier slots set lines, merges, sizes or content on a
 * small table and read the result back. The last pair has framedList build the same table twice,
 * with cells of their own and with rows read from a shared TextTable, applies one change to both
 * and demands equal cells, so the two forms must be indistinguishable.
 */
#include "core/reports/list_report.h"
#include "core/reports/report_table.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using Range = ReportTable::Range;

// The last two slots rely on Change and framedList, which are defined further down; the
// declarations here name neither, so that order compiles.
class TestReportTable : public QObject {
    Q_OBJECT
private slots:
    void linesOverARange_data();
    void linesOverARange();
    void insertedColumnsShiftMergesAndCells();
    void pagesRepeatHeadersAndFitTheWidth();
    void pagesKeepATallMergeTogether();
    void listShape_data();
    void listShape();
    void listRowsReadAsCellsOfTheirOwn_data();
    void listRowsReadAsCellsOfTheirOwn();
};

void TestReportTable::linesOverARange_data() {
    // A 2 × 2 range at (2, 2) of a 3 × 3 table; the borders of its four cells and of (1, 1).
    QTest::addColumn<int>("flags");
    QTest::addColumn<QList<int>>("borders"); // (2,2) (2,3) (3,2) (3,3)
    const int L = ReportTable::LeftEdge, T = ReportTable::TopEdge, R = ReportTable::RightEdge,
              B = ReportTable::BottomEdge;
    // 63 is all six flags: 15 for the four outer edges, 16 between rows and 32 between columns.
    QTest::newRow("full grid") << 63
                               << QList<int>{L | T | R | B, L | T | R | B, L | T | R | B,
                                             L | T | R | B};
    // An outline gives a cell only the sides that lie on the edge of the range, so the top left
    // cell gets left and top.
    QTest::newRow("outline") << 15 << QList<int>{L | T, T | R, L | B, R | B};
    // An inner line is recorded on both cells it parts: as the bottom of the upper one and the top
    // of the lower one.
    QTest::newRow("between rows") << 16 << QList<int>{B, B, T, T};
    QTest::newRow("between columns") << 32 << QList<int>{R, L, R, L};
}

void TestReportTable::linesOverARange() {
    QFETCH(int, flags);
    QFETCH(QList<int>, borders);
    ReportTable t;
    t.setSize(3, 3);
    t.addLines({2, 2, 2, 2}, flags);
    QCOMPARE((QList<int>{t.cell(2, 2).borders, t.cell(2, 3).borders, t.cell(3, 2).borders,
                         t.cell(3, 3).borders}),
             borders);
    // This cell meets the range only at a corner and must stay without borders.
    QCOMPARE(t.cell(1, 1).borders, 0);
}

void TestReportTable::insertedColumnsShiftMergesAndCells() {
    ReportTable t;
    t.setSize(0, 0);
    t.appendRows(2);
    // The table has two rows but no columns yet; inserting at 1 must give both rows three empty
    // cells.
    t.insertColumns(1, 3);
    t.setText(1, 1, u"a"_s);
    t.setText(2, 3, u"c"_s);
    // Covers rows 1 to 2 and columns 2 to 3. The insertion at its first column moves it to columns
    // 3 to 4 rather than widening it, so the new (1, 2) belongs to no merge. The text c moves
    // along from column 3 to 4.
    t.merge({1, 2, 2, 2});
    t.insertColumns(2, 1);
    QCOMPARE(t.columnCount(), 4);
    QCOMPARE(t.rowTexts(1), (QStringList{u"a"_s, {}, {}, {}}));
    QCOMPARE(t.rowTexts(2), (QStringList{{}, {}, {}, u"c"_s}));
    QCOMPARE(t.mergeAt(2, 4), std::optional<Range>(Range{1, 3, 2, 2}));
    QVERIFY(!t.mergeAt(1, 2));
}

void TestReportTable::pagesRepeatHeadersAndFitTheWidth() {
    // 12 columns of 200 on a printable width of 1200: scale 0.5. Header rows 100 high (50 on
    // paper) and body rows 200 (100 on paper) on a printable height of 500: 4 rows a page.
    ReportTable t;
    t.setSize(2 + 10, 12);
    t.setColumnWidth(1, 12, 200);
    t.setRowHeight(1, 2, 100);
    t.setRowHeight(3, 10, 200);
    t.setHeaderRowCount(2);
    QCOMPARE(ReportPages::scale(t, 1200), 0.5);
    QList<std::pair<int, int>> pages;
    // A page names body rows only. The two header rows are repeated, so they take 100 of the 500
    // on every page, not just on the first.
    for (const ReportPages::Page& p : ReportPages::paginate(t, 1200, 500))
        pages.append({p.firstRow, p.lastRow});
    QCOMPARE(pages, (QList<std::pair<int, int>>{{3, 6}, {7, 10}, {11, 12}}));

    ReportTable::PageSetup fixed;
    // A fixed count takes the place of the fit by height and leaves the headers out: 10 body rows
    // make pages of 3, 3, 3 and 1.
    fixed.rowsPerPage = 3;
    t.setPageSetup(fixed);
    QCOMPARE(ReportPages::paginate(t, 1200, 500).size(), 4);
}

void TestReportTable::pagesKeepATallMergeTogether() {
    ReportTable t;
    t.setSize(1 + 6, 2);
    t.setHeaderRowCount(1);
    t.setColumnWidth(1, 2, 100); // scale 1 on a width of 200
    t.merge({4, 1, 3, 1});       // rows 4–6
    // Rows of 50 on a height of 50 + 200: four body rows fit, but the merge would be cut
    // after row 5, so the first page ends at row 3.
    const QList<ReportPages::Page> pages = ReportPages::paginate(t, 200, 250);
    // The second page takes rows 4 to 7: four rows of 50 fill the 200 left under the repeated
    // header, so there is no third page.
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].lastRow, 3);
    QCOMPARE(pages[1].firstRow, 4);
}

// The closing row is split in three: a label over 2 columns, the amount in words, and the figures
// over the last 3. The middle part takes what remains: 12 - 5 = 7 columns, or 8 - 5 = 3.
void TestReportTable::listShape_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<Range>>("closingMerges");
    QTest::newRow("twelve columns")
        << 12 << QList<Range>{{5, 1, 1, 2}, {5, 3, 1, 7}, {5, 10, 1, 3}};
    QTest::newRow("eight columns") << 8 << QList<Range>{{5, 1, 1, 2}, {5, 3, 1, 3}, {5, 6, 1, 3}};
}

void TestReportTable::listShape() {
    QFETCH(int, columns);
    QFETCH(QList<Range>, closingMerges);
    ListReport::Content c;
    c.title = u"标题"_s;
    c.conditionLine = u"条件"_s;
    for (int i = 0; i < columns; ++i)
        c.headers.append(QString::number(i));
    c.rows = std::make_shared<TextTable>(QList<QStringList>{QStringList(columns, u"x"_s)}, columns);
    c.total = 1234.5;
    const ReportTable t = ListReport::build(c);
    QCOMPARE(t.rowCount(), 5);
    QCOMPARE(t.headerRowCount(), 3);
    // Asked at its last column, mergeAt must still return the whole merge, starting at column 1.
    QCOMPARE(t.mergeAt(1, columns), std::optional<Range>(Range{1, 1, 1, columns}));
    QCOMPARE(t.mergeAt(2, columns), std::optional<Range>(Range{2, 1, 1, columns}));
    for (const Range& m : closingMerges) {
        QCOMPARE(t.mergeAt(m.row, m.column), std::optional<Range>(m));
    }
    QCOMPARE(t.text(5, 1), u"金额（大写）："_s);
    QCOMPARE(t.text(5, 3), u"人民币：壹仟贰佰叁拾肆元伍角整"_s);
    // The text of a merge sits in its first cell: column 10 of twelve, column 6 of eight.
    QCOMPARE(t.text(5, closingMerges[2].column), u"￥1,234.50"_s);
    // Fonts and lines as the report is formatted.
    QCOMPARE(t.cell(1, 1).fontHeight, 35);
    QVERIFY(t.cell(1, 1).bold);
    QCOMPARE(t.cell(3, 1).fontHeight, 27);
    QVERIFY(t.cell(3, 1).bold);
    QCOMPARE(t.cell(4, 1).fontHeight, 25);
    QVERIFY(!t.cell(4, 1).bold);
    QCOMPARE(t.cell(5, 1).fontHeight, 30);
    QCOMPARE(t.rowHeight(5), 60);
    // The condition line has no borders, a list cell all four: 15 is the sum of the edge flags.
    QCOMPARE(t.cell(2, 1).borders, 0);
    QCOMPARE(t.cell(4, 2).borders, 15);
    QCOMPARE(t.pageSetup().scale, -1);
    QVERIFY(t.pageSetup().landscape);
}

// No application object is created. The macro needs just the class declaration, so the slots
// defined after it are linked in as usual.
QTEST_APPLESS_MAIN(TestReportTable)
#include "test_report_table.moc"

namespace {

using Change = std::function<void(ReportTable&)>;

// A title row, five rows of a list shown by its columns 2, 0 and 1, and a closing row, framed
// and formatted as the list reports are. The list rows are either cells of their own or the
// list's rows, made when read.
ReportTable framedList(bool asListRows) {
    // The order differs from the source, so mixing up the two would show: the first list row reads
    // 丙0, 甲0, 乙0.
    const QList<int> columns{2, 0, 1};
    QList<QStringList> texts;
    for (int r = 0; r < 5; ++r)
        texts.append({u"甲%1"_s.arg(r), u"乙%1"_s.arg(r), u"丙%1"_s.arg(r)});
    auto rows = std::make_shared<TextTable>(texts, 3);
    ReportTable t;
    t.setSize(1, 3);
    t.setText(1, 1, u"标题"_s);
    if (asListRows) {
        // Appended below the title, the five rows become table rows 2 to 6.
        t.appendListRows(rows, columns);
    } else {
        // The same content written cell by cell: source indexes count from 0, so source row 0
        // lands on table row 2 and columns[c] on table column c + 1.
        t.appendRows(5);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                t.setText(r + 2, c + 1, rows->text(r, columns[c]));
    }
    // Comes after the list in both forms, so list rows have ordinary rows above and below them.
    t.appendRows(1);
    t.setText(7, 1, u"合计"_s);
    // Columns ruled; rows not yet, so an outline added later shows on its edge rows only.
    t.addLines({1, 1, 7, 3},
               ReportTable::LeftEdge | ReportTable::BetweenColumns | ReportTable::RightEdge);
    // Six rows from row 2 take in the closing row 7 but leave the title out.
    t.setFontHeight({2, 1, 6, 3}, 25);
    t.setAlignment({1, 1, 7, 3}, 4);
    return t;
}

} // namespace

// Changes are kept as functions because each has to run on two tables.
void TestReportTable::listRowsReadAsCellsOfTheirOwn_data() {
    QTest::addColumn<Change>("change");
    QTest::newRow("as built") << Change([](ReportTable&) {});
    QTest::newRow("a format over all of them") << Change([](ReportTable& t) {
        t.setBackground({2, 2, 5, 1}, 0xFFA8FF);
    });
    // Row 4 alone is coloured, so the list rows no longer share one format.
    QTest::newRow("a format over some of them") << Change([](ReportTable& t) {
        t.setBackground({4, 1, 1, 3}, 0xFFA8FF);
    });
    // The range is rows 2 to 7: its top edge falls on row 2 alone and its bottom edge on the
    // closing row, so the first list row comes to differ from those under it.
    QTest::newRow("an outline starting on the first of them") << Change([](ReportTable& t) {
        t.addLines({2, 1, 6, 3}, 15);
    });
    // Row 3 is the second list row; the new text must replace the one from the list there and
    // leave its neighbours alone.
    QTest::newRow("a text set in one") << Change([](ReportTable& t) { t.setText(3, 2, u"改"_s); });
    // The new column 2 has no source column behind it, yet must accept a text inside a list row.
    // The old columns 2 and 3 become 3 and 4, hence a font range four wide.
    QTest::newRow("a column inserted") << Change([](ReportTable& t) {
        t.insertColumns(2, 1);
        t.setText(3, 2, u"新"_s);
        t.setFontAttributes({1, 1, 7, 4}, ReportTable::Bold);
    });
}

// The table with cells of its own is the yardstick. Sizes are compared first, since the loops take
// their bounds from it and read the other table at the same places.
void TestReportTable::listRowsReadAsCellsOfTheirOwn() {
    QFETCH(Change, change);
    ReportTable own = framedList(false);
    ReportTable list = framedList(true);
    change(own);
    change(list);
    QCOMPARE(list.rowCount(), own.rowCount());
    QCOMPARE(list.columnCount(), own.columnCount());
    for (int r = 1; r <= own.rowCount(); ++r) {
        QCOMPARE(list.rowTexts(r), own.rowTexts(r));
        for (int c = 1; c <= own.columnCount(); ++c)
            QVERIFY2(list.cell(r, c) == own.cell(r, c), qPrintable(u"(%1, %2)"_s.arg(r).arg(c)));
    }
}
