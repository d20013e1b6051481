/*
 * Checks the money and count figures of the Statistics functions against small databases whose
 * contents the tests write themselves. The usual path is reagents and lots through StockFixture,
 * movement lines through move(), then compute(), breakdown(), byGroup() or monthsOfYear() for a
 * given day, and a comparison with totals worked out by hand. The amounts are chosen so that a
 * wrong total tells which line was counted or lost. The tests share no data: each builds its own
 * TestData, so a dropped table or an added line does not reach the next.
 */
#include "core/alerts/statistics.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QTest>

using Statistics::Figure;
using Statistics::Kind;
using Statistics::Span;
using StockFixture::Line;
using StockFixture::Lot;

namespace {

// Stores one movement line worth amount. With the quantity fixed at 1 the price alone is the
// line's value, so the expected totals below are plain sums of the amounts. The kinds shown use
// flag "1" for in, "2" for out and "3" for scrap.
void move(ReagentDatabase& db, const QString& flag, const QDate& date, qint64 reagent,
          double amount) {
    Line line;
    line.flag = flag;
    line.number = "N";
    line.date = date;
    line.reagent = reagent;
    line.quantity = 1;
    line.price = amount;
    StockFixture::addLine(db, line);
}

// Collects a kind's five figures in the order of the Span values, from the widest to the
// narrowest: everything, year, quarter, month, today.
QStringList row(const Statistics::Overview& o, Kind kind) {
    QStringList texts;
    for (int span = 0; span < 5; ++span)
        texts.append(o.movements[int(kind)][span]);
    return texts;
}

} // namespace

class StatisticsTest : public QObject {
    Q_OBJECT
private slots:
    void emptyDatabase();
    void movementPeriods();
    void quarterTurns_data();
    void quarterTurns();
    void stockValuesPerLot();
    void breakdownByGroup();
    void monthsAndGroupsForCharts();
    void failedQueryIsAnError();
};

// A figure with nothing behind it is an empty string, not "0", for movements and stock values
// alike, while the reagent and warning counts are integers and do come out as 0.
void StatisticsTest::emptyDatabase() {
    TestData data;
    const Statistics::Overview o = Statistics::compute(data.db(), data.clock().today(), 30);
    QVERIFY(o.ok);
    for (Kind kind : Statistics::kinds())
        QCOMPARE(row(o, kind), QStringList(5, QString()));
    for (const QString& value : o.stock)
        QCOMPARE(value, QString());
    QCOMPARE(QList<int>({o.reagents[0], o.reagents[1], o.reagents[2]}), QList<int>({0, 0, 0}));
    QCOMPARE(o.warnings, QList<int>({0, 0, 0, 0, 0}));
}

// Each "1" amount sits in its own decimal place, so a total reads as a list of the lines counted:
// the quarter's 116 is 100 + 10 + 6, and the line of 31 March first joins in the year's 1116. The
// spans follow the calendar, not a number of days back.
void StatisticsTest::movementPeriods() {
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today(); // 30 June 2015
    const qint64 r = StockFixture::addReagent(db, "葡萄糖", "PTT", 0);
    move(db, "1", today, r, 6);
    move(db, "1", QDate(2015, 6, 1), r, 10);
    move(db, "1", QDate(2015, 4, 1), r, 100);
    move(db, "1", QDate(2015, 3, 31), r, 1000);
    move(db, "1", QDate(2014, 12, 31), 999, 10000); // no reagent row: still in the totals
    move(db, "2", today, r, 0.5);
    move(db, "4", today, r, 7); // not a kind the overview shows
    move(db, "3", QDate(2014, 1, 2), r, 5); // a kind seen only in an earlier year
    const Statistics::Overview o = Statistics::compute(db, today, 30);
    QVERIFY(o.ok);
    QCOMPARE(row(o, Kind::In), QStringList({"11116", "1116", "116", "16", "6"}));
    QCOMPARE(row(o, Kind::Out), QStringList(5, "0.5"));
    QCOMPARE(row(o, Kind::Scrap), QStringList({"5", "", "", "", ""}));
}

void StatisticsTest::quarterTurns_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("quarter");
    QTest::addColumn<QString>("month");
    // Lines of 1, 2 and 4 lie on 1 January, 31 March and 1 April. Seen from 31 March the quarter
    // is 1 + 2 = 3 and the month 2; one day later both hold just the 4.
    QTest::newRow("31 March") << QDate(2015, 3, 31) << "3"
                              << "2";
    QTest::newRow("1 April") << QDate(2015, 4, 1) << "4"
                             << "4";
    QTest::newRow("31 December") << QDate(2015, 12, 31) << ""
                                 << "";
}

void StatisticsTest::quarterTurns() {
    QFETCH(QDate, today);
    QFETCH(QString, quarter);
    QFETCH(QString, month);
    TestData data;
    ReagentDatabase& db = data.db();
    const qint64 r = StockFixture::addReagent(db, "葡萄糖", "PTT", 0);
    move(db, "3", QDate(2015, 1, 1), r, 1);
    move(db, "3", QDate(2015, 3, 31), r, 2);
    move(db, "3", QDate(2015, 4, 1), r, 4);
    const Statistics::Overview o = Statistics::compute(db, today, 30);
    QCOMPARE(o.movements[int(Kind::Scrap)][int(Span::Quarter)], quarter);
    QCOMPARE(o.movements[int(Kind::Scrap)][int(Span::Month)], month);
    // The year is 1 + 2 + 4 = 7 for all three days, even on 31 March, when the line of 1 April
    // still lies ahead: the span is the whole calendar year and is not cut off at today.
    QCOMPARE(o.movements[int(Kind::Scrap)][int(Span::Year)], QString("7"));
}

// A lot's value is quantity times price. The stock values judge the limits lot by lot, whereas the
// warnings judge a reagent's total. The first figure is 6 + 20 + 400 + 3 + 9000 + 0.5 = 9429.5,
// with the lot whose reagent is gone included.
void StatisticsTest::stockValuesPerLot() {
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    const qint64 limited = StockFixture::addReagent(db, "尿酸", "NS", 0);
    const qint64 unlimited = StockFixture::addReagent(db, "血糖", "XT", 0, {}, "生化", "0");
    db.execute("UPDATE 试剂信息表 SET 下限 = 3, 上限 = 5 WHERE 试剂ID = ?", {limited});
    StockFixture::addLot(db, Lot{limited, today.addDays(-1), 6, 1});             // expired, over 5
    StockFixture::addLot(db, Lot{limited, today, 2, 10});                        // near, under 3
    StockFixture::addLot(db, Lot{limited, today.addDays(100), 4, 100});          // within
    StockFixture::addLot(db, Lot{limited, today.addDays(100), 2.9999999999, 1}); // tolerance
    StockFixture::addLot(db, Lot{unlimited, today.addDays(400), 9000, 1}); // 上限 0: no limit
    StockFixture::addLot(db, Lot{999, today.addDays(400), 1, 0.5});        // reagent gone
    const Statistics::Overview o = Statistics::compute(db, today, 30);
    QVERIFY(o.ok);
    // The 6 appears twice because the first lot is both expired and over 5, the 20 twice because
    // the second is both near expiry and under 3. If 2.9999999999 counted as under 3, the value
    // below the limit would be 23.
    QCOMPARE(QStringList(std::begin(o.stock), std::end(o.stock)),
             QStringList({"9429.5", "6", "20", "6", "20"}));
    QCOMPARE(QList<int>({o.reagents[0], o.reagents[1], o.reagents[2]}), QList<int>({2, 1, 1}));
    // The warnings compare the total of 15 with the limits: above 5, not below 3.
    QCOMPARE(o.warnings, QList<int>({1, 1, 0, 1, 0}));
}

void StatisticsTest::breakdownByGroup() {
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    const qint64 a = StockFixture::addReagent(db, "甲", "J", 0, {}, "生化");
    const qint64 b = StockFixture::addReagent(db, "乙", "Y", 0, {}, "耗材");
    const qint64 c = StockFixture::addReagent(db, "丙", "B", 0, {}, "生化", "0");
    move(db, "2", today, a, 5);
    move(db, "2", today, c, 1.5);
    move(db, "2", today.addYears(-1), b, 2);
    move(db, "2", today, 999, 100); // no reagent: in no group
    Figure figure;
    figure.kind = Kind::Out;
    figure.span = Span::Today;
    // Today's lines in 生化 are 5 + 1.5 = 6.5: the state "0" of 丙 does not take its movements out of
    // the amounts. 耗材 has no line today and is left out instead of being shown with 0.
    Statistics::Breakdown out = Statistics::breakdown(db, figure, today, 30);
    QVERIFY(out.ok);
    QCOMPARE(out.text, QString("试剂出库按组别统计金额:\n———————————\n1、生化:6.5元\n———————————"));
    figure.span = Span::All;
    QCOMPARE(Statistics::breakdown(db, figure, today, 30).text,
             QString("试剂出库按组别统计金额:\n———————————\n1、耗材:2元\n2、生化:6.5元\n"
                     "———————————"));
    // This figure counts reagents, not money. 丙 drops out because of its state "0", which leaves
    // one in 生化. The groups tie at 1, so the values cannot be what puts 耗材 first.
    Figure reagents;
    reagents.of = Figure::Of::Reagents;
    reagents.reagents = Statistics::Reagents::InUse;
    QCOMPARE(Statistics::breakdown(db, reagents, today, 30).text,
             QString("按组别统计试剂使用情况:\n———————————\n1、耗材:1 种\n2、生化:1 种\n"
                     "———————————"));
    StockFixture::addLot(db, Lot{a, today.addDays(-2), 2, 3});
    Figure expired;
    expired.of = Figure::Of::Stock;
    expired.stock = Statistics::Stock::Expired;
    QCOMPARE(Statistics::breakdown(db, expired, today, 30).text,
             QString("库存试剂按组别统计金额:\n———————————\n1、生化:6元\n———————————"));
}

void StatisticsTest::monthsAndGroupsForCharts() {
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today(); // 30 June 2015
    const qint64 a = StockFixture::addReagent(db, "甲", "J", 0, {}, "生化");
    const qint64 b = StockFixture::addReagent(db, "乙", "Y", 0, {}, "耗材");
    move(db, "1", QDate(2015, 1, 1), a, 5);
    move(db, "1", QDate(2015, 1, 31), a, 1);
    move(db, "2", QDate(2015, 12, 31), b, 2);
    move(db, "3", QDate(2014, 12, 31), b, 100); // last year: not shown
    move(db, "3", QDate(2016, 1, 1), b, 100);   // next year: not shown
    // From the daily totals, then from the lines as where the totals could not be made.
    for (const bool daily : {true, false}) {
        // The first pass has the daily totals; dropping them makes the second take the same
        // figures from the lines, so both sources must agree. The table stays gone for the rest of
        // the test, which does not disturb byGroup() on stock.
        if (!daily)
            QVERIFY(db.execute("DROP TABLE 试剂变动日汇总"));
        const Statistics::Year year = Statistics::monthsOfYear(db, today);
        QVERIFY2(year.ok, qPrintable(year.error));
        // Index 0 is January, with 5 + 1 from its first and last day. Index 11 is December,
        // counted although it lies after today. A month without lines is 0.0, not a gap.
        QCOMPARE(year.values[int(Kind::In)][0], 6.0);
        QCOMPARE(year.values[int(Kind::In)][1], 0.0);
        QCOMPARE(year.values[int(Kind::Out)][11], 2.0);
        for (double value : year.values[int(Kind::Scrap)])
            QCOMPARE(value, 0.0);
    }
    // The lots are worth 2 × 3 = 6 and 1 × 4 = 4. The one that expired ten days ago counts too, as
    // the figure keeps its default choice of stock.
    StockFixture::addLot(db, Lot{a, today.addDays(10), 2, 3});
    StockFixture::addLot(db, Lot{b, today.addDays(-10), 1, 4});
    Figure stock;
    stock.of = Figure::Of::Stock;
    const Statistics::Groups groups = Statistics::byGroup(db, stock, today, 30);
    QVERIFY(groups.ok);
    QCOMPARE(groups.values, (QList<std::pair<QString, double>>{{"耗材", 4.0}, {"生化", 6.0}}));
}

// Both tables have to go: with just the daily totals missing, monthsOfYear() falls back on the
// lines and succeeds. The failure must come back as ok being false, so that a caller can tell it
// from an empty database, where ok is true and the figures are blank.
void StatisticsTest::failedQueryIsAnError() {
    TestData data;
    QVERIFY(data.db().execute("DROP TABLE 试剂变动"));
    QVERIFY(data.db().execute("DROP TABLE 试剂变动日汇总"));
    QVERIFY(!Statistics::compute(data.db(), data.clock().today(), 30).ok);
    QVERIFY(!Statistics::breakdown(data.db(), Figure{}, data.clock().today(), 30).ok);
    QVERIFY(!Statistics::monthsOfYear(data.db(), data.clock().today()).ok);
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it;
// without that the program does not link.
QTEST_GUILESS_MAIN(StatisticsTest)
#include "test_statistics.moc"
