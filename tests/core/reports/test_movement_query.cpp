/*
 * Checks the stock movement queries against a small database that each test needing one builds
 * anew. Store fills it through StockFixture with six receipts worth 1, 2, 4, 8, 16 and 32, one
 * issue and two scrap lines, and keeps the ids the tests filter by. stockIn turns a period kind
 * into query conditions, to which a test adds its filters before it compares the total, the cells
 * or the wording of the answer. The limit parser, the summaries and the rights are checked without
 * a database.
 */
#include "core/app/rights.h"
#include "core/reports/movement_query.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QTest>

using MovementQuery::Choice;
using StockFixture::Line;

namespace {

// A small store: two manufacturers, two suppliers, three reagents, lines across the years
// around the fixed today (2015-06-30). Each stock-in line has its own value, so a total
// tells which lines a query found.
struct Store {
    // The TestData must be declared before the Store and outlive it, because only a reference to
    // its database is kept. The id members hold nothing until the body has filled them; makers and
    // suppliers go in first, since reagents and lines need their ids.
    explicit Store(TestData& data) : db(data.db()) {
        makerA = StockFixture::addManufacturer(db, QStringLiteral("甲厂"));
        makerB = StockFixture::addManufacturer(db, QStringLiteral("乙厂"));
        supplierA =
            StockFixture::addSupplier(db, QStringLiteral("华东供应"), QStringLiteral("HDGY"));
        supplierB =
            StockFixture::addSupplier(db, QStringLiteral("安信供应"), QStringLiteral("AXGY"));
        glucose = StockFixture::addReagent(db, QStringLiteral("葡萄糖"), QStringLiteral("PTT"),
                                           makerA, {}, QStringLiteral("生化"));
        // The apostrophe in this group name would end a quoted SQL literal early, so the group
        // filter works only if the name reaches the statement bound or escaped.
        albumin = StockFixture::addReagent(db, QStringLiteral("白蛋白"), QStringLiteral("BDB"),
                                           makerB, {}, QStringLiteral("O'Brien组"));
        // The last argument "0" puts the reagent out of use. The underscore in its name and code
        // matters to the search test, because SQL LIKE takes it as a wildcard.
        retired = StockFixture::addReagent(db, QStringLiteral("停用试剂_X"), QStringLiteral("TY_X"),
                                           makerA, {}, QStringLiteral("生化"), QStringLiteral("0"));
        StockFixture::addReagent(db, QStringLiteral("从未变动"), QStringLiteral("CWBD"), makerA);
        // The values are powers of two, so no two sets of lines share a sum: 13 can only be 1 + 4
        // + 8. The order matters too, because the invoice numbers below follow the position in the
        // list.
        const QList<std::tuple<QDate, double, qint64, qint64>> stockIn = {
            {{2015, 6, 30}, 1, glucose, supplierA},   // today
            {{2015, 6, 1}, 2, albumin, supplierB},    // this month
            {{2015, 5, 31}, 4, glucose, supplierA},   // last month
            {{2015, 1, 1}, 8, glucose, supplierA},    // this year
            {{2014, 12, 31}, 16, retired, supplierB}, // last year
            {{2013, 3, 3}, 32, albumin, supplierA},   // long ago
        };
        int n = 0;
        for (const auto& [date, value, reagent, supplier] : stockIn) {
            Line l;
            l.number = QStringLiteral("[入]%1-001").arg(date.toString("yyyyMMdd"));
            l.date = date;
            l.reagent = reagent;
            // The quantity stays at the fixture's default of 1, so the price, the line's amount
            // and its value in the table are the same number.
            l.price = value;
            l.supplier = supplier;
            // The line keeps the manufacturer of its day: the old albumin line names 甲厂.
            l.manufacturer = reagent == albumin && value < 32 ? makerB : makerA;
            // Odd positions get an invoice, even ones none: FP-1, FP-3 and FP-5 go to the lines
            // worth 1, 4 and 16, while those worth 2, 8 and 32 stay blank.
            l.invoice = ++n % 2 ? QStringLiteral("FP-%1").arg(n) : QString();
            StockFixture::addLine(db, l);
        }
        // The issue and scrap lines are priced 100, 200 and 400, so one that slips into a receipt
        // query lifts its total past 63, the sum of all receipts.
        Line out;
        out.flag = QStringLiteral("2");
        out.number = QStringLiteral("[出]20150630-001");
        out.date = {2015, 6, 30};
        out.reagent = glucose;
        out.price = 100;
        out.person = QStringLiteral("张三");
        StockFixture::addLine(db, out);
        Line scrap = out;
        scrap.flag = QStringLiteral("3");
        scrap.number = QStringLiteral("[损]20150630-001");
        scrap.reason = QStringLiteral("试剂破损");
        scrap.price = 200;
        StockFixture::addLine(db, scrap);
        scrap.reason = QStringLiteral("试剂过期");
        scrap.price = 400;
        StockFixture::addLine(db, scrap);
    }
    ReagentDatabase& db;
    qint64 makerA, makerB, supplierA, supplierB, glucose, albumin, retired;
};

// The movement kind is left at its default, which has to be stock-in for the expected totals to
// hold. The date takes the place of the clock, so the ranges do not shift with the day the tests
// run.
MovementQuery::Conditions stockIn(Periods::Kind kind, const QDate& today = {2015, 6, 30}) {
    MovementQuery::Conditions c;
    c.period = kind == Periods::Kind::Custom ? Periods::Period{} : Periods::of(kind, today);
    return c;
}

} // namespace

class MovementQueryTest : public QObject {
    Q_OBJECT
private slots:
    void timeRanges_data();
    void timeRanges();
    void lastMonthInJanuary();
    void filters_data();
    void filters();
    void rowCells();
    void linesOfDeletedReagentsDropOut();
    void numberInvoiceAndReason();
    void numberLists();
    void listLimit_data();
    void listLimit();
    void reagentFilterList();
    void summaries();
    void rightsByKind();
};

void MovementQueryTest::timeRanges_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("total");
    using K = Periods::Kind;
    QTest::newRow("今天") << int(K::Today) << 1.0;
    // The month holds 1 + 2 and the year 1 + 2 + 4 + 8. The lines of 31 May and 31 December 2014
    // lie one day outside them, so a start that is off by a day changes the total.
    QTest::newRow("本月") << int(K::ThisMonth) << 3.0;
    QTest::newRow("上月") << int(K::LastMonth) << 4.0;
    QTest::newRow("今年") << int(K::ThisYear) << 15.0;
    QTest::newRow("去年") << int(K::LastYear) << 16.0;
    QTest::newRow("不限时间") << int(K::All) << 63.0;
}

void MovementQueryTest::timeRanges() {
    QFETCH(int, kind);
    QFETCH(double, total);
    TestData data;
    Store store(data);
    const auto result = MovementQuery::byConditions(data.db(), stockIn(Periods::Kind(kind)));
    QCOMPARE(result.total, total);
    // Date order, running number from 1.
    for (qsizetype i = 0; i < result.size(); ++i)
        QCOMPARE(result.lines->text(i, 0), QString::number(i + 1));
}

void MovementQueryTest::lastMonthInJanuary() {
    TestData data;
    Store store(data);
    // Seen from January, the month before lies in the previous year: December 2014, which holds
    // only the line worth 16.
    auto c = stockIn(Periods::Kind::LastMonth, {2015, 1, 15});
    const auto result = MovementQuery::byConditions(data.db(), c);
    QCOMPARE(result.total, 16.0);
    QCOMPARE(MovementQuery::conditionText(c), QStringLiteral("〖2014年12月〗入库"));
    // Custom ranges include both ends; reversed ones find nothing.
    c.period = Periods::custom({2015, 5, 31}, {2015, 6, 1});
    QCOMPARE(MovementQuery::byConditions(data.db(), c).total, 6.0);
    c.period = Periods::custom({2015, 6, 1}, {2015, 5, 31});
    QCOMPARE(MovementQuery::byConditions(data.db(), c).size(), 0);
}

void MovementQueryTest::filters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("supplier") << "supplier" << 45.0 << "〖所有时间〗由华东供应提供的入库";
    // Both albumin lines belong to a reagent of makerB, but the one worth 32 names makerA itself,
    // so a filter on the line's own manufacturer finds only 2.
    QTest::newRow("manufacturer (the line's own)")
        << "maker" << 2.0 << "〖所有时间〗乙厂生产的入库";
    QTest::newRow("reagent") << "reagent" << 13.0 << "〖所有时间〗葡萄糖入库";
    QTest::newRow("group with a quote") << "group" << 34.0 << "〖所有时间〗O'Brien组入库";
    // The filters must hold together: the group alone gives 2 + 32, and supplier B or manufacturer
    // B cuts that to 2. The wording names supplier, manufacturer, group and reagent in that order.
    QTest::newRow("all four") << "all" << 2.0
                              << "〖所有时间〗由安信供应提供的乙厂生产的O'Brien组白蛋白入库";
}

void MovementQueryTest::filters() {
    QFETCH(QString, filter);
    QFETCH(double, total);
    QFETCH(QString, text);
    TestData data;
    Store store(data);
    auto c = stockIn(Periods::Kind::All);
    const bool all = filter == "all";
    if (filter == "supplier")
        c.supplier = Choice{store.supplierA, "华东供应"};
    if (all)
        c.supplier = Choice{store.supplierB, "安信供应"};
    if (filter == "maker" || all)
        c.manufacturer = Choice{store.makerB, "乙厂"};
    if (filter == "reagent")
        c.reagent = Choice{store.glucose, "葡萄糖"};
    if (all)
        c.reagent = Choice{store.albumin, "白蛋白"};
    if (filter == "group" || all)
        c.group = QStringLiteral("O'Brien组");
    QCOMPARE(MovementQuery::byConditions(data.db(), c).total, total);
    // conditionText gets no database, so the names it words have to come from the Choice texts set
    // above.
    QCOMPARE(MovementQuery::conditionText(c), text);
}

void MovementQueryTest::rowCells() {
    TestData data;
    Store store(data);
    // The flag limits the change to the day's receipt, since the issue and scrap lines share its
    // date. With quantity 2 and price 1,234.5 the amount becomes 2,469, which is also the total.
    QVERIFY(data.db().execute("UPDATE 试剂变动 SET 数量 = 2, 单价 = 1234.5 WHERE 登记日期 = ?"
                              " AND 变动标志 = '1'",
                              {"2015-06-30"}));
    auto today = stockIn(Periods::Kind::Today);
    auto result = MovementQuery::byConditions(data.db(), today);
    QCOMPARE(result.size(), 1);
    const QStringList row = result.lines->row(0);
    QCOMPARE(row.size(), 18);
    QCOMPARE(row[1], QStringLiteral("2015年6月30日"));
    QCOMPARE(row[2], QStringLiteral("葡萄糖"));
    QCOMPARE(row[5], QStringLiteral("甲厂")); // the reagent's manufacturer, by its text key
    QCOMPARE(row[6], QStringLiteral("2"));
    QCOMPARE(row[7], QStringLiteral("1,234.50"));
    QCOMPARE(row[9], QStringLiteral("2,469.00"));
    QCOMPARE(row[10], QStringLiteral("2016年6月30日"));
    QCOMPARE(row[13], QStringLiteral("华东供应"));
    QCOMPARE(row[17], QStringLiteral("管理员")); // stock-in: the operator
    QCOMPARE(result.total, 2469.0);

    today.kind = MovementKind::StockOut;
    result = MovementQuery::byConditions(data.db(), today);
    QCOMPARE(result.size(), 1);
    QCOMPARE(result.lines->text(0, 17), QStringLiteral("张三")); // stock-out: the receiver
    QCOMPARE(result.lines->text(0, 13), QString());              // no such supplier: empty cell
}

void MovementQueryTest::linesOfDeletedReagentsDropOut() {
    TestData data;
    Store store(data);
    // A deleted reagent takes its line out of the result, 63 − 16 = 47, whereas a deleted
    // manufacturer only blanks a cell.
    QVERIFY(data.db().execute("DELETE FROM 试剂信息表 WHERE 试剂ID = ?", {store.retired}));
    QVERIFY(data.db().execute("DELETE FROM 厂商 WHERE 厂商ID = ?", {store.makerB}));
    const auto result = MovementQuery::byConditions(data.db(), stockIn(Periods::Kind::All));
    QCOMPARE(result.total, 47.0);
    // Row 0 is the oldest line, from 2013. It names makerA itself, so the blank shows that this
    // column follows the reagent's manufacturer, which was makerB.
    QCOMPARE(result.lines->text(0, 5), QString()); // its manufacturer is gone
}

void MovementQueryTest::numberInvoiceAndReason() {
    TestData data;
    Store store(data);
    // The same number under another kind is not listed.
    Line other;
    // This issue line carries the number, the invoice and the reason that the queries below look
    // for, so each of them would pick it up if it did not also test the movement kind.
    other.flag = QStringLiteral("2");
    other.number = QStringLiteral("[入]20150630-001");
    other.date = {2015, 6, 30};
    other.reagent = store.glucose;
    other.invoice = QStringLiteral("FP-1");
    other.reason = QStringLiteral("试剂破损");
    StockFixture::addLine(data.db(), other);
    QCOMPARE(MovementQuery::byNumber(data.db(), MovementKind::StockIn, "[入]20150630-001").total,
             1.0);
    // Invoices: only stock-in lines; an empty invoice finds '' and NULL alike.
    QCOMPARE(MovementQuery::byInvoice(data.db(), "FP-1").total, 1.0);
    QVERIFY(data.db().execute("UPDATE 试剂变动 SET 发票号 = NULL WHERE 单价 = 2"));
    QCOMPARE(MovementQuery::byInvoice(data.db(), QString()).total, 2.0 + 8 + 32);
    // Reasons: only scrap lines; the empty entry lists every scrap line.
    QCOMPARE(MovementQuery::byReason(data.db(), "试剂破损").total, 200.0);
    QCOMPARE(MovementQuery::byReason(data.db(), QString()).total, 600.0);
}

void MovementQueryTest::numberLists() {
    TestData data;
    Store store(data);
    QVERIFY(data.db().execute("UPDATE 试剂变动 SET 发票号 = NULL WHERE 单价 = 2"));
    // '' and NULL are one entry.
    QCOMPARE(MovementQuery::invoices(data.db(), 0).size(), 4);
    QCOMPARE(MovementQuery::invoices(data.db(), 0).toStringList().count(QString()), 1);
    // A limit of 0 gives all entries: FP-1, FP-3, FP-5 and the blank one. A limit of 1 keeps FP-5,
    // whose line is dated before the other two, so the latest movement date does not decide what
    // is kept.
    QCOMPARE(MovementQuery::invoices(data.db(), 1).toStringList(), QStringList{"FP-5"});
    QCOMPARE(MovementQuery::reasons(data.db()), (QStringList{"试剂过期", "试剂破损"}));
}

// Text that is not a positive whole number gives 0, which invoices() takes as no limit, so such
// input widens the list instead of emptying it. 2.5 is not rounded.
void MovementQueryTest::listLimit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::newRow("positive") << "20" << 20;
    QTest::newRow("blanks around") << " 5 " << 5;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative") << "-3" << 0;
    QTest::newRow("fraction") << "2.5" << 0;
    QTest::newRow("text") << "abc" << 0;
}

void MovementQueryTest::listLimit() {
    QFETCH(QString, text);
    QFETCH(int, limit);
    QCOMPARE(MovementQuery::listLimit(text), limit);
}

void MovementQueryTest::reagentFilterList() {
    TestData data;
    Store store(data);
    const auto names = [](const QList<Choice>& choices) {
        QStringList result;
        for (const Choice& c : choices)
            result.append(c.text);
        return result;
    };
    // Moved reagents only, in pinyin order, retired ones too.
    QCOMPARE(names(MovementQuery::movedReagents(data.db())),
             (QStringList{"白蛋白", "葡萄糖", "停用试剂_X"}));
    // The search ignores case, leaves retired reagents out unless asked, and "_" is itself.
    QCOMPARE(names(MovementQuery::searchMovedReagents(data.db(), "t", false)),
             QStringList{"葡萄糖"});
    QCOMPARE(names(MovementQuery::searchMovedReagents(data.db(), "t", true)),
             (QStringList{"葡萄糖", "停用试剂_X"}));
    // The code TY_X contains "Y_" literally. "T_" in the next check finds nothing, though as a
    // LIKE pattern it would hit both PTT and TY_X, where another character follows a T.
    QCOMPARE(names(MovementQuery::searchMovedReagents(data.db(), "y_", true)),
             QStringList{"停用试剂_X"});
    QCOMPARE(names(MovementQuery::searchMovedReagents(data.db(), "T_", true)), QStringList{});
}

void MovementQueryTest::summaries() {
    MovementQuery::Result result;
    result.lines = std::make_shared<TextTable>(QList<QStringList>(2), 18);
    result.total = 1234.5;
    QCOMPARE(MovementQuery::conditionsSummary("〖2015年6月〗入库", result),
             QStringLiteral("  〖2015年6月〗入库试剂记录共：2条，合计金额：￥1,234.50"));
    QCOMPARE(MovementQuery::numberSummary(MovementKind::Scrap, "[损]1", result),
             QStringLiteral("  报损单号为〖[损]1〗试剂记录共：2条，合计金额：￥1,234.50"));
    // The invoice summary writes the total plainly, 1234.5 with 元 after it, where the other
    // summaries group the thousands and show two decimals.
    QCOMPARE(MovementQuery::invoiceSummary("FP-1", result),
             QStringLiteral("  发票号为〖FP-1〗的入库试剂记录共：2条，合计金额：￥1234.5元。"));
    QCOMPARE(MovementQuery::reasonSummary("试剂过期", {}),
             QStringLiteral("  报损原因为〖试剂过期〗的试剂记录共：0条，合计金额：￥0.00"));
    QCOMPARE(MovementQuery::invoiceSummary("", {}),
             QStringLiteral("  发票号为〖〗的入库试剂记录共：0条，合计金额：￥0元。"));
    QCOMPARE(MovementQuery::headers(MovementKind::StockOut).last(), QStringLiteral("领取人员"));
    QCOMPARE(MovementQuery::headers(MovementKind::Scrap).last(), QStringLiteral("报损人员"));
}

void MovementQueryTest::rightsByKind() {
    QCOMPARE(int(MovementQuery::right(MovementKind::StockIn)), 13);
    QCOMPARE(int(MovementQuery::right(MovementKind::StockOut)), 14);
    QCOMPARE(int(MovementQuery::right(MovementKind::Scrap)), 15);
    QCOMPARE(
        Rights::denial("李四", MovementQuery::rightWording(MovementKind::Scrap)).text,
        QStringLiteral("用户〖李四〗目前没有报损查询的权限，如果要使用本功能请与管理员联系！"));
}

// Runs on a core application without a GUI, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(MovementQueryTest)
#include "test_movement_query.moc"
