/*
 * Checks the stock report queries on small databases that the tests fill themselves. Fixtures add
 * reagents, makers, suppliers and lots, StockQuery::run turns a view into rows, colours and a
 * total, and the tests compare cells by column number. The day comes from the test data's clock
 * and is passed to run, so lots dated relative to it keep their place on either side of a limit.
 * The summary and layout tests need no database: they work on a hand-made result or on the view
 * alone.
 */
#include "core/reports/stock_query.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QTest>

using StockFixture::Lot;
using StockQuery::RowColour;
using StockQuery::View;

namespace {

// Collects one column from top to bottom, so a single comparison covers the order, the number of
// rows and the cell texts. An empty result gives an empty list, since the table is not touched
// when size() is 0.
QStringList column(const StockQuery::Result& result, int c) {
    QStringList texts;
    for (qsizetype row = 0; row < result.size(); ++row)
        texts.append(result.rows->text(row, c));
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot ending in _data first to
// fill the rows of its namesake. Tests that need a database build their own TestData, so none
// depends on rows left by another.
class StockQueryTest : public QObject {
    Q_OBJECT
private slots:
    void expiryViewsAndColours_data();
    void expiryViewsAndColours();
    void limitViews_data();
    void limitViews();
    void zeroStock();
    void lotCellsOrderAndTotal();
    void detailViews();
    void detailChildren();
    void summaries();
    void rightsAndLayouts();
};

// With a reminder of 60 days a lot is near expiry while 0 <= days < 60, and expired below 0. The
// rows sit on both edges: -1 and 0 part expired from near, 59 and 60 part near from plain.
void StockQueryTest::expiryViewsAndColours_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("near");
    QTest::addColumn<bool>("expired");
    QTest::addColumn<int>("colour");
    QTest::newRow("yesterday") << -1 << false << true << int(RowColour::Red);
    QTest::newRow("today: near, not expired") << 0 << true << false << int(RowColour::Blue);
    QTest::newRow("today + 59") << 59 << true << false << int(RowColour::Blue);
    // Day 60 is already outside the reminder window, so the lot is in neither view and stays
    // uncoloured in the full list.
    QTest::newRow("today + 60") << 60 << false << false << int(RowColour::Plain);
}

void StockQueryTest::expiryViewsAndColours() {
    QFETCH(int, days);
    QFETCH(bool, near);
    QFETCH(bool, expired);
    QFETCH(int, colour);
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    const qint64 maker = StockFixture::addManufacturer(db, "甲厂");
    const qint64 reagent = StockFixture::addReagent(db, "葡萄糖", "PTT", maker);
    StockFixture::addLot(db, {reagent, today.addDays(days), 2, 3});
    const int reminderDays = 60;
    const auto all = StockQuery::run(db, View::AllStock, today, reminderDays);
    // QCOMPARE leaves the test on a mismatch, so this size check must stay ahead of colours[0],
    // which would otherwise index an empty list.
    QCOMPARE(all.size(), 1);
    QCOMPARE(int(all.colours[0]), colour);
    const auto nearLots = StockQuery::run(db, View::NearExpiry, today, reminderDays);
    // The same lot goes through both narrow views, so a lot that turned up in the wrong one fails
    // here even when its colour in the full list is right.
    QCOMPARE(nearLots.size(), near ? 1 : 0);
    const auto expiredLots = StockQuery::run(db, View::Expired, today, reminderDays);
    QCOMPARE(expiredLots.size(), expired ? 1 : 0);
    // The two views colour every row, whatever the date.
    if (near)
        QCOMPARE(nearLots.colours[0], RowColour::Blue);
    if (expired)
        QCOMPARE(expiredLots.colours[0], RowColour::Red);
}

// Stock is 6 wherever lots are added. Both limits are strict: lower 7 reports the reagent because
// 6 < 7, while lower 6 does not because 6 < 6 is false.
void StockQueryTest::limitViews_data() {
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<bool>("lots");
    QTest::addColumn<int>("below");
    QTest::addColumn<int>("above");
    // An upper limit of 0 means no limit. Compared as a plain number, 6 > 0 would report the
    // reagent as overstocked.
    QTest::newRow("upper 0, stock 6: no upper limit") << 0.0 << 0.0 << true << 0 << 0;
    QTest::newRow("upper 5, stock 6") << 0.0 << 5.0 << true << 0 << 1;
    QTest::newRow("lower 7, stock 6") << 7.0 << 0.0 << true << 1 << 0;
    QTest::newRow("lower 6, stock 6") << 6.0 << 0.0 << true << 0 << 0;
    // Without lots there is no stock figure to hold against the lower limit of 7, so the reagent
    // stays out of the below view.
    QTest::newRow("no lot at all is never below") << 7.0 << 5.0 << false << 0 << 0;
}

void StockQueryTest::limitViews() {
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(bool, lots);
    QFETCH(int, below);
    QFETCH(int, above);
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    const qint64 reagent = StockFixture::addReagent(db, "葡萄糖", "PTT", 1, {}, "生化", "0");
    // No WHERE clause is needed, as the limits may go on every reagent; the test looks at one. The
    // row's lower and upper values are bound in the order of the placeholders.
    QVERIFY(db.execute("UPDATE 试剂信息表 SET 下限 = ?, 上限 = ?", {lower, upper}));
    if (lots) {
        // Expired lots count too; the limit views ignore 停用.
        StockFixture::addLot(db, {reagent, today.addDays(-5), 2.5, 1});
        // Together with the expired 2.5 this makes 6. Were the expired lot left out, stock would
        // be 3.5, and the cases for upper 5 and lower 6 would both fail.
        StockFixture::addLot(db, {reagent, today.addDays(90), 3.5, 1});
    }
    const auto b = StockQuery::run(db, View::BelowLower, today, 30);
    const auto a = StockQuery::run(db, View::AboveUpper, today, 30);
    QCOMPARE(b.size(), below);
    QCOMPARE(a.size(), above);
    if (below) {
        // The quantity cell is the sum over the reagent's lots, 2.5 + 3.5, shown without decimals.
        // Column 7 holds the limit that was crossed: the lower one in this view, the upper one in
        // the other.
        QCOMPARE(b.rows->text(0, 4), QStringLiteral("6"));
        QCOMPARE(b.rows->text(0, 7), QStringLiteral("7"));
        QCOMPARE(b.rows->row(0).mid(1, 2), (QStringList{"葡萄糖", "100T"}));
        QCOMPARE(b.rows->row(0).mid(5, 2), (QStringList{"盒", "生化"}));
        QCOMPARE(b.colours[0], RowColour::Red);
    }
    if (above)
        QCOMPARE(a.rows->text(0, 7), QStringLiteral("5"));
}

// A reagent belongs here when it is in use and has no lot. Four are added: one with a lot and one
// out of use must drop out, and the other two must stay.
void StockQueryTest::zeroStock() {
    TestData data;
    ReagentDatabase& db = data.db();
    const qint64 maker = StockFixture::addManufacturer(db, "甲厂");
    StockFixture::addReagent(db, "乙试剂", "YSJ", maker);
    // Manufacturer 999 has no record. The reagent must still be listed, with an empty maker cell,
    // so a lookup that drops unmatched rows would lose it.
    StockFixture::addReagent(db, "甲试剂", "JSJ", 999); // its manufacturer is gone
    StockFixture::addReagent(db, "停用的", "TYD", maker, {}, "生化", "0");
    const qint64 stocked = StockFixture::addReagent(db, "有库存", "YKC", maker);
    StockFixture::addLot(db, {stocked, QDate(2016, 1, 1)});
    QVERIFY(db.execute("UPDATE 试剂信息表 SET 批准文号 = '国械注准1' WHERE 拼音代码 = 'YSJ'"));
    const auto result = StockQuery::run(db, View::ZeroStock, data.clock().today(), 30);
    // The second row is 乙试剂 although it was added first: rows follow the pinyin code, and JSJ
    // sorts before YSJ. The first cell is the row number counted from 1, hence "2".
    QCOMPARE(result.rows->row(1),
             (QStringList{"2", "乙试剂", "100T", "甲厂", "0", "盒", "生化", "国械注准1"}));
    QCOMPARE(column(result, 1), (QStringList{"甲试剂", "乙试剂"}));
    QCOMPARE(column(result, 3), (QStringList{"", "甲厂"}));
    QCOMPARE(column(result, 4), (QStringList{"0", "0"}));
    QCOMPARE(result.colours, (QList<RowColour>{RowColour::Plain, RowColour::Plain}));
}

// Lots are added out of order on purpose. BDB sorts before PTT, and within BDB January comes
// before September, so neither insertion order nor expiry alone gives the expected list.
void StockQueryTest::lotCellsOrderAndTotal() {
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    const qint64 maker = StockFixture::addManufacturer(db, "甲厂");
    const qint64 supplier = StockFixture::addSupplier(db, "华东供应");
    const qint64 b = StockFixture::addReagent(db, "白蛋白", "BDB", maker);
    const qint64 p = StockFixture::addReagent(db, "葡萄糖", "PTT", maker);
    StockFixture::addLot(db, {p, QDate(2016, 3, 5), 1, 1, supplier, "冰箱"});
    StockFixture::addLot(db, {b, QDate(2016, 9, 1), 2, 1234.5, 0, "冰箱"});
    StockFixture::addLot(db, {b, QDate(2016, 1, 1), 1.5, 0.1, supplier, "柜子"});
    const auto result = StockQuery::run(db, View::AllStock, today, 30);
    // By pinyin code, then expiry.
    QCOMPARE(column(result, 4), (QStringList{"2016年1月1日", "2016年9月1日", "2016年3月5日"}));
    // Row 1 is the September lot, added second: quantity 2 at 1234.5 with supplier 0. Its amount
    // is 2 x 1234.5 = 2469, shown with a thousands separator and two decimals.
    const QStringList row = result.rows->row(1);
    QCOMPARE(row.size(), 14);
    QCOMPARE(row[1], QStringLiteral("白蛋白"));
    QCOMPARE(row[5], QStringLiteral("甲厂"));
    QCOMPARE(row[7], QStringLiteral("2"));
    QCOMPARE(row[8], QStringLiteral("1,234.50"));
    QCOMPARE(row[10], QStringLiteral("￥2,469.00"));
    QCOMPARE(row[13], QString()); // no such supplier
    QCOMPARE(result.rows->text(0, 13), QStringLiteral("华东供应"));
    // The total of the raw values, not of the rounded cells.
    QCOMPARE(result.total, 2469.0 + 0.15 + 1);
}

// The two lots cost 10 and 20 with quantity 1, so the total alone tells which came back: 30 would
// mean the choice did not filter, 0 that nothing matched. The first lot expired yesterday and
// still counts.
void StockQueryTest::detailViews() {
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    const qint64 makerA = StockFixture::addManufacturer(db, "甲厂");
    const qint64 makerB = StockFixture::addManufacturer(db, "乙厂");
    const qint64 supplier = StockFixture::addSupplier(db, "华东供应");
    // The apostrophe in the group, and in the storage place below, would end a quoted SQL string
    // early if the chosen text were pasted into the statement.
    const qint64 quoted = StockFixture::addReagent(db, "白蛋白", "BDB", makerA, {}, "O'Brien组");
    const qint64 other = StockFixture::addReagent(db, "葡萄糖", "PTT", makerB, {}, "生化");
    StockFixture::addLot(db, {quoted, today.addDays(-1), 1, 10, supplier, "冰箱"});
    StockFixture::addLot(db, {other, today.addDays(400), 1, 20, 0, "O'Brien柜"});
    // A choice pairs a key with a text. Reagent, supplier and manufacturer are chosen with an id,
    // group and storage place by text with key 0.
    const auto total = [&](View view, StockQuery::Choice child) {
        return StockQuery::run(db, view, today, 30, child).total;
    };
    QCOMPARE(total(View::ByReagent, {other, "葡萄糖"}), 20.0);
    QCOMPARE(total(View::ByGroup, {0, "O'Brien组"}), 10.0);
    QCOMPARE(total(View::ByStoragePlace, {0, "O'Brien柜"}), 20.0);
    QCOMPARE(total(View::BySupplier, {supplier, "华东供应"}), 10.0);
    QCOMPARE(total(View::ByManufacturer, {makerB, "乙厂"}), 20.0);
    // Detail views colour each lot by its own expiry.
    QCOMPARE(StockQuery::run(db, View::BySupplier, today, 30, {supplier, ""}).colours,
             QList<RowColour>{RowColour::Red});
}

// Names are added against the expected order. Reagents come back by pinyin code, AQSJ before SHSJ,
// and 无库存 is missing because it has no lot.
void StockQueryTest::detailChildren() {
    TestData data;
    ReagentDatabase& db = data.db();
    const qint64 s = StockFixture::addReagent(db, "生化试剂", "SHSJ", 1);
    const qint64 a = StockFixture::addReagent(db, "安全试剂", "AQSJ", 1);
    StockFixture::addReagent(db, "无库存", "WKC", 1);
    StockFixture::addLot(db, {s, QDate(2016, 1, 1), 1, 1, 0, "冷藏室"});
    StockFixture::addLot(db, {a, QDate(2016, 1, 1), 1, 1, 0, "常温柜"});
    StockFixture::addLot(db, {a, QDate(2016, 2, 1), 1, 1, 0, "常温柜"});
    const auto texts = [&](View category) {
        return StockQuery::children(db, category).texts.toStringList();
    };
    QCOMPARE(texts(View::ByReagent), (QStringList{"安全试剂", "生化试剂"}));
    // Keys run parallel to the texts, so both must be sorted alike; otherwise picking a name would
    // open another reagent's lots.
    QCOMPARE(StockQuery::children(db, View::ByReagent).keys, (QList<qint64>{a, s}));
    // 常温柜 holds two lots but is listed once. The order is neither that of insertion nor of code
    // points, which would both put 冷藏室 first.
    QCOMPARE(texts(View::ByStoragePlace), (QStringList{"常温柜", "冷藏室"}));
    StockFixture::addBaseEntry(db, 3, "生化", 2);
    StockFixture::addBaseEntry(db, 3, "免疫", 1);
    // 免疫 is listed through its base entry, though no reagent here was put in that group. It was
    // added second, but with the lower last argument, and comes first.
    QCOMPARE(texts(View::ByGroup), (QStringList{"免疫", "生化"}));
}

void StockQueryTest::summaries() {
    StockQuery::Result lots;
    // Two blank rows are enough, because the sentences use the number of rows and the total, never
    // a cell.
    lots.rows = std::make_shared<TextTable>(QList<QStringList>{{}, {}}, 14);
    lots.total = 1234.5;
    QCOMPARE(StockQuery::summary(View::AllStock, {}, lots),
             QStringLiteral("  〖全部库存〗试剂共有2条库存记录,合计金额：￥1,234.50"));
    // A default-built result must read as 0 records and ￥0.00.
    QCOMPARE(StockQuery::summary(View::NearExpiry, {}, {}),
             QStringLiteral("  〖将要过期〗的试剂共有0条库存记录,合计金额：￥0.00"));
    QCOMPARE(StockQuery::summary(View::ByStoragePlace, "冰箱", lots),
             QStringLiteral("  〖冰箱〗还有2条库存记录,合计金额：￥1,234.50"));
    QCOMPARE(StockQuery::summary(View::BySupplier, "华东", lots),
             QStringLiteral("  由〖华东〗供应的试剂共有2条库存记录,合计金额：￥1,234.50"));
    // The total is still 1234.5 here, but the zero-stock and limit sentences leave the amount out.
    // They also end in different stops, 。 and a plain full stop, and the whole text is compared.
    QCOMPARE(StockQuery::summary(View::ZeroStock, {}, lots),
             QStringLiteral("  〖零库存试剂〗共有2条库存记录。"));
    QCOMPARE(StockQuery::summary(View::AboveUpper, {}, lots),
             QStringLiteral("  〖高于库存上限的试剂〗共有2条库存记录."));
}

void StockQueryTest::rightsAndLayouts() {
    QCOMPARE(StockQuery::requiredWording(View::AllStock), QStringLiteral("使用本功能"));
    QCOMPARE(StockQuery::requiredWording(View::Expired), QStringLiteral("使用本功能"));
    QCOMPARE(StockQuery::requiredWording(View::BelowLower), QStringLiteral("库存查询"));
    // These views return no wording at all, which differs from an empty text.
    QVERIFY(!StockQuery::requiredWording(View::ZeroStock));
    QVERIFY(!StockQuery::requiredWording(View::ByGroup));
    QCOMPARE(StockQuery::headers(View::BelowLower).last(), QStringLiteral("报警下限值"));
    QCOMPARE(StockQuery::headers(View::ZeroStock)[4], QStringLiteral("数量"));
    // The key goes with the layout, not the view: AboveUpper gets the key ending in 零库存, while
    // ByGroup gets the plain one.
    QCOMPARE(StockQuery::listKey(StockQuery::layout(View::AboveUpper)),
             QStringLiteral("库存查询列表零库存"));
    QCOMPARE(StockQuery::listKey(StockQuery::layout(View::ByGroup)),
             QStringLiteral("库存查询列表"));
}

// The macro starts the tests without a GUI application. The moc include after it is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(StockQueryTest)
#include "test_stock_query.moc"
