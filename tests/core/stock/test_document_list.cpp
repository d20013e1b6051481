/*
 * Checks how stock movements are listed as documents, either by their number or by year, month and
 * a grouping such as supplier, invoice or person. The database tests build the same History and
 * ask DocumentList for years, months and leaves; a leaf is one distinct value of the grouping
 * within a month, and ofLeaf turns it back into lines. Lines hold the display cells and the
 * movement ids, and the summary texts are made from them. The kind of movement decides which
 * columns, groupings and wordings apply.
 */
#include "core/stock/document_list.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace DocumentList;
using StockFixture::Line;

Q_DECLARE_METATYPE(MovementKind)
Q_DECLARE_METATYPE(DocumentList::Grouping)

namespace {

// Two suppliers, one reagent, and lines of every kind over three months of two years.
struct History {
    // The first field of a line sets its kind: "1" is stock-in, "2" stock-out and "3" scrap. The
    // ids kept in the members let tests name a row without assuming its key.
    explicit History(ReagentDatabase& db) {
        const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
        reagent = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker);
        east = StockFixture::addSupplier(db, u"华东医药"_s, u"HDYY"_s);
        state = StockFixture::addSupplier(db, u"国药控股"_s, u"GYKG"_s);
        const auto in = [&](const QString& number, QDate date, qint64 supplier,
                            const QString& invoice, double quantity, double price) {
            return StockFixture::addLine(
                db, {u"1"_s, number, date, reagent, quantity, price, supplier, invoice});
        };
        // Goes in before the line of 4 January, so a list sorted by date must swap the two, and
        // one left in insertion order fails.
        second = in(u"[入]20150105-001"_s, {2015, 1, 5}, east, u"FP2"_s, 2, 1234.5);
        first = in(u"[入]20150105-001"_s, {2015, 1, 4}, state, u"FP1"_s, 1, 10);
        in(u"[入]20150120-002"_s, {2015, 1, 20}, east, u""_s, 3, 1);
        in(u"[入]20150301-001"_s, {2015, 3, 1}, east, u"FP3"_s, 1, 1);
        in(u"[入]20141231-001"_s, {2014, 12, 31}, state, u"FP0"_s, 1, 1);
        StockFixture::addLine(db, {u"2"_s,
                                   u"[出]20150105-001"_s,
                                   {2015, 1, 5},
                                   reagent,
                                   1,
                                   10,
                                   east,
                                   u""_s,
                                   u"检验科"_s,
                                   u"张三"_s});
        StockFixture::addLine(db, {u"2"_s,
                                   u"[出]20150109-001"_s,
                                   {2015, 1, 9},
                                   reagent,
                                   1,
                                   10,
                                   east,
                                   u""_s,
                                   u"检验科"_s,
                                   u"李四"_s});
        StockFixture::addLine(db, {u"3"_s,
                                   u"[报]20160202-001"_s,
                                   {2016, 2, 2},
                                   reagent,
                                   1,
                                   10,
                                   east,
                                   u""_s,
                                   u"检验科"_s,
                                   u"李四"_s,
                                   u"试剂过期"_s});
        // A line whose reagent no longer exists still lists, with empty reagent cells.
        StockFixture::addLine(db, {u"1"_s, u"[入]20150105-001"_s, {2015, 1, 6}, 999, 1, 1, east});
    }
    qint64 reagent, east, state, first, second;
};

// value() gives an empty string for a column past the end of a row, so a short row fails the
// compare instead of stopping the run.
QStringList column(const Lines& lines, int c) {
    QStringList texts;
    for (const QStringList& row : lines.rows)
        texts.append(row.value(c));
    return texts;
}

QStringList texts(const QList<Leaf>& leaves) {
    QStringList result;
    for (const Leaf& leaf : leaves)
        result.append(leaf.text);
    return result;
}

} // namespace

class TestDocumentList : public QObject {
    Q_OBJECT
private slots:
    void linesOfNumber();
    void otherKinds();
    void emptyNumber();
    void yearsAndMonths();
    void leaves_data();
    void leaves();
    void leafLines();
    void texts_data();
    void texts();
};

void TestDocumentList::linesOfNumber() {
    TestData data;
    History h(data.db());
    const Lines lines = ofNumber(data.db(), MovementKind::StockIn, u"[入]20150105-001"_s);
    // The lines of 4, 5 and 6 January share this number, though they come from two suppliers and
    // one has no reagent row.
    QCOMPARE(lines.rows.size(), 3);
    // By date, then 变动ID.
    QCOMPARE(lines.movementIds.first(), h.first);
    QCOMPARE(column(lines, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(column(lines, 1),
             (QStringList{u"2015年1月4日"_s, u"2015年1月5日"_s, u"2015年1月6日"_s}));
    const QStringList second = lines.rows[1];
    // Of the 20 cells, index 10 is the amount, 2 × 1,234.50, and the last one is the 变动ID.
    QCOMPARE(second.size(), 20);
    QCOMPARE(second[2], u"谷丙转氨酶"_s);
    QCOMPARE(second[5], u"2016年1月5日"_s);
    QCOMPARE(second[6], u"罗氏诊断"_s);
    QCOMPARE(second[7], u"2"_s);
    QCOMPARE(second[8], u"1,234.50"_s);
    QCOMPARE(second[9], u"盒"_s);
    QCOMPARE(second[10], u"2,469.00"_s);
    QCOMPARE(second[12], u"管理员"_s);
    QCOMPARE(second[14], u"华东医药"_s);
    QCOMPARE(second[16], u"[入]20150105-001"_s);
    QCOMPARE(second[17], u"FP2"_s);
    QCOMPARE(second[19], QString::number(h.second));
    // The line with the missing reagent 999 keeps its place with an empty name, and its amount of
    // 1 is counted in the total: 10 + 2,469 + 1 = 2,480.
    QCOMPARE(lines.rows[2][2], QString());
    QCOMPARE(numberSummary(MovementKind::StockIn, u"[入]20150105-001"_s, lines),
             u"入库单号〖[入]20150105-001〗共有3条试剂信息,金额总计：￥2,480.00"_s);
}

void TestDocumentList::otherKinds() {
    TestData data;
    History h(data.db());
    const Lines out = ofNumber(data.db(), MovementKind::StockOut, u"[出]20150105-001"_s);
    QCOMPARE(out.rows.size(), 1);
    QCOMPARE(out.rows[0].size(), headers(MovementKind::StockOut).size());
    QCOMPARE(out.rows[0].mid(5, 2), (QStringList{u"检验科"_s, u"张三"_s}));
    QCOMPARE(out.rows[0][13], u"[出]20150105-001"_s);
    const Lines scrap = ofNumber(data.db(), MovementKind::Scrap, u"[报]20160202-001"_s);
    QCOMPARE(scrap.rows[0].size(), headers(MovementKind::Scrap).size());
    // Index 13 is the reason in a scrap row but the number in a stock-out row: column positions
    // depend on the kind.
    QCOMPARE(scrap.rows[0][13], u"试剂过期"_s);
    QCOMPARE(numberSummary(MovementKind::Scrap, u"[报]20160202-001"_s, scrap),
             u"报损单号〖[报]20160202-001〗共有1条试剂信息,金额总计：￥10.00"_s);
}

void TestDocumentList::emptyNumber() {
    TestData data;
    History h(data.db());
    // An unknown number is no error: it gives no rows and a total of 0.00.
    const Lines none = ofNumber(data.db(), MovementKind::StockIn, u"[入]20990101-001"_s);
    QVERIFY(none.rows.isEmpty());
    QCOMPARE(numberSummary(MovementKind::StockIn, u"[入]20990101-001"_s, none),
             u"入库单号〖[入]20990101-001〗共有0条试剂信息,金额总计：￥0.00"_s);
}

void TestDocumentList::yearsAndMonths() {
    TestData data;
    History h(data.db());
    // The 2014 line was added after those of 2015, so the years have to be sorted, and each
    // appears once. The scrap line of 2016 counts for its own kind only.
    QCOMPARE(years(data.db(), MovementKind::StockIn), (QList<int>{2014, 2015}));
    QCOMPARE(years(data.db(), MovementKind::Scrap), (QList<int>{2016}));
    // February is missing because months without lines are left out.
    QCOMPARE(months(data.db(), MovementKind::StockIn, 2015), (QList<int>{1, 3}));
    QCOMPARE(months(data.db(), MovementKind::StockIn, 2016), QList<int>{});
    // Months of one and two digits, and December, where the next month is in the next year.
    for (const QDate day : {QDate(2014, 8, 15), QDate(2014, 9, 30), QDate(2014, 10, 1)})
        StockFixture::addLine(data.db(), {u"1"_s, u"[入]2014-001"_s, day, h.reagent, 1, 1, h.east});
    // Sorted as numbers: as text, 10 and 12 would come before 8. 30 September and 1 October lie on
    // either side of a month's end, and 31 December must still count as 2014.
    QCOMPARE(months(data.db(), MovementKind::StockIn, 2014), (QList<int>{8, 9, 10, 12}));
    QCOMPARE(years(data.db(), MovementKind::StockIn), (QList<int>{2014, 2015}));
}

void TestDocumentList::leaves_data() {
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<Grouping>("grouping");
    QTest::addColumn<QStringList>("expected");
    // All rows here are asked for January 2015. [入]20150105-001 has three lines in that month and
    // yields one leaf.
    QTest::newRow("numbers, each once")
        << MovementKind::StockIn << Grouping::Number
        << QStringList{u"[入]20150105-001"_s, u"[入]20150120-002"_s};
    // 国药控股 comes before 华东医药 by pinyin, guo before hua, which is the reverse of their code points.
    QTest::newRow("suppliers, each once, by name")
        << MovementKind::StockIn << Grouping::Supplier << QStringList{u"国药控股"_s, u"华东医药"_s};
    QTest::newRow("invoices, empty one too")
        << MovementKind::StockIn << Grouping::Invoice << QStringList{u""_s, u"FP1"_s, u"FP2"_s};
    QTest::newRow("departments") << MovementKind::StockOut << Grouping::Department
                                 << QStringList{u"检验科"_s};
    QTest::newRow("persons, in pinyin order")
        << MovementKind::StockOut << Grouping::Person << QStringList{u"李四"_s, u"张三"_s};
}

void TestDocumentList::leaves() {
    QFETCH(MovementKind, kind);
    QFETCH(Grouping, grouping);
    QFETCH(QStringList, expected);
    TestData data;
    History h(data.db());
    // The qualifiers are needed: inside the class, leaves and texts name the test slots, which
    // hide the free functions of the same name.
    QCOMPARE(::texts(DocumentList::leaves(data.db(), kind, grouping, 2015, 1)), expected);
}

void TestDocumentList::leafLines() {
    TestData data;
    History h(data.db());
    const QList<Leaf> suppliers =
        DocumentList::leaves(data.db(), MovementKind::StockIn, Grouping::Supplier, 2015, 1);
    QCOMPARE(suppliers[1].value, h.east);
    const Lines east =
        ofLeaf(data.db(), MovementKind::StockIn, Grouping::Supplier, 2015, 1, suppliers[1]);
    // These are the supplier's lines of 5, 6 and 20 January in date order; the one of 1 March
    // stays out. Their amounts give 2,469 + 1 + 3 = 2,473.
    QCOMPARE(column(east, 17), (QStringList{u"FP2"_s, u""_s, u""_s}));
    QCOMPARE(leafSummary(MovementKind::StockIn, Grouping::Supplier, 2015, 1, u"华东医药"_s, east),
             u"2015年1月供应商〖华东医药〗共有3条试剂信息,金额总计：￥2,473.00"_s);
    // An invoice leaf is found by its text and has 0 as its value. This one gathers the lines of 6
    // and 20 January, which stand under different numbers.
    const Lines noInvoice =
        ofLeaf(data.db(), MovementKind::StockIn, Grouping::Invoice, 2015, 1, {u""_s, 0});
    QCOMPARE(column(noInvoice, 16), (QStringList{u"[入]20150105-001"_s, u"[入]20150120-002"_s}));
}

void TestDocumentList::texts_data() {
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<QString>("firstLeafLabel");
    // The wording differs between kinds and is compared exactly: stock-in has no 为 before the
    // number, and its invoice item says 发票号码 while the root says 发票号.
    QTest::newRow("stock-in") << MovementKind::StockIn
                              << QStringList{u"按入库单号"_s, u"按供应商"_s, u"按发票号码"_s}
                              << QStringList{u"按入库单号组织查询"_s, u"按供应商组织查询"_s,
                                             u"按发票号组织查询"_s}
                              << u"2015年6月入库单号〖X〗共有0条试剂信息,金额总计：￥0.00"_s;
    QTest::newRow("stock-out") << MovementKind::StockOut
                               << QStringList{u"按出库单号"_s, u"按领取部门"_s, u"按领取人员"_s}
                               << QStringList{u"按出库单号组织查询"_s, u"按领取部门组织查询"_s,
                                              u"按领取人员组织查询"_s}
                               << u"2015年6月出库单号为〖X〗共有0条试剂信息,金额总计：￥0.00"_s;
    QTest::newRow("scrap") << MovementKind::Scrap
                           << QStringList{u"按报损单号"_s, u"按报损部门"_s, u"按报损人员"_s,
                                          u"按报损原因"_s}
                           << QStringList{u"按报损单号组织查询"_s, u"按报损部门组织查询"_s,
                                          u"按报损人员组织查询"_s, u"按报损原因组织查询"_s}
                           << u"2015年6月报损单号为〖X〗共有0条试剂信息,金额总计：￥0.00"_s;
}

void TestDocumentList::texts() {
    QFETCH(MovementKind, kind);
    QFETCH(QStringList, items);
    QFETCH(QStringList, roots);
    QFETCH(QString, firstLeafLabel);
    QStringList gotItems, gotRoots;
    for (Grouping g : groupings(kind)) {
        gotItems.append(groupingItem(kind, g));
        gotRoots.append(rootText(kind, g));
    }
    QCOMPARE(gotItems, items);
    QCOMPARE(gotRoots, roots);
    QCOMPARE(leafSummary(kind, Grouping::Number, 2015, 6, u"X"_s, {}), firstLeafLabel);
    // The default widths are one comma-separated text with an entry per column, so adding a header
    // means adding a width there too.
    QCOMPARE(headers(kind).size(), defaultWidths(kind).split(u',').size());
}

QTEST_GUILESS_MAIN(TestDocumentList)
#include "test_document_list.moc"
