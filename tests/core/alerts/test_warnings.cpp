/*
 * Pins down which lots and reagents the Warnings functions report, mainly at the edges: the day of
 * expiry, the reminder period, the stock limits and lots whose reagent is gone. Many checks go
 * through listed(), which runs list() and counts() for the same day and period and stops the
 * program when they differ, so a rule changed in one but not the other is caught. The start-up
 * check is tested separately, as it takes no reminder period and answers with an optional instead
 * of a list.
 */
#include "core/alerts/warnings.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QTest>

#include <numeric>

using StockFixture::Lot;
using Warnings::Category;

namespace {

// Adds the reagent, then sets its limits in a second statement by the id just returned. state is
// "1" for a reagent in use and "0" for a retired one; an upper limit of 0 means no limit.
qint64 reagentWithLimits(ReagentDatabase& db, const QString& name, const QString& pinyin,
                         double lower, double upper, const QString& state = "1") {
    const qint64 id = StockFixture::addReagent(db, name, pinyin, 0, {}, "生化", state);
    db.execute("UPDATE 试剂信息表 SET 下限 = ?, 上限 = ? WHERE 试剂ID = ?", {lower, upper, id});
    return id;
}

// The names a category lists, and checks its count agrees with them.
QStringList listed(ReagentDatabase& db, Category category, const QDate& today, int days) {
    const Warnings::List list = Warnings::list(db, category, today, days);
    const Warnings::Counts counts = Warnings::counts(db, today, days);
    // QVERIFY leaves a function with a bare return, which does not fit a helper that returns a
    // list, so a failure here ends the whole run through qFatal.
    if (!list.ok || !counts.ok)
        qFatal("query failed");
    QStringList names;
    // Column 0 holds the running number, column 1 the reagent's name.
    for (qsizetype row = 0; row < list.rows->rowCount(); ++row)
        names.append(list.rows->text(row, 1));
    // Categories are numbered from 1 and the counts from 0, hence the minus one: Expired is
    // values[0]. value() gives 0 for an index past the end, so a missing count disagrees with any
    // list that has rows.
    if (counts.values.value(int(category) - 1) != names.size())
        qFatal("count %d disagrees with its list of %lld", counts.values.value(int(category) - 1),
               qlonglong(names.size()));
    return names;
}

} // namespace

class WarningsTest : public QObject {
    Q_OBJECT
private slots:
    void expiryEdges_data();
    void expiryEdges();
    void lotRowsOrderAndOrphans();
    void limits_data();
    void limits();
    void zeroStock();
    void startupPending_data();
    void startupPending();
    void failedQueryIsAnError();
};

// Expired means an expiry before today; near means from today up to, but not including, today + N.
// With today at 30 June and N = 10 the last near day is 9 July, and a lot of 10 July is in neither
// list. N = 0 leaves no day at all.
void WarningsTest::expiryEdges_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("reminder");
    QTest::addColumn<int>("category"); // 0: in neither
    QTest::newRow("yesterday") << -1 << 10 << 1;
    QTest::newRow("today is near, not gone") << 0 << 10 << 2;
    QTest::newRow("today + N - 1") << 9 << 10 << 2;
    QTest::newRow("today + N") << 10 << 10 << 0;
    QTest::newRow("far ahead") << 400 << 10 << 0;
    QTest::newRow("reminder 0: near is empty") << 0 << 0 << 0;
}

void WarningsTest::expiryEdges() {
    QFETCH(int, days);
    QFETCH(int, reminder);
    QFETCH(int, category);
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    const qint64 r = StockFixture::addReagent(db, "葡萄糖", "PTT", 0);
    StockFixture::addLot(db, Lot{r, today.addDays(days), 2, 3});
    // Both lists are checked for every row, so a lot that lands in two categories, or in the wrong
    // one, fails.
    QCOMPARE(listed(db, Category::Expired, today, reminder).size(), category == 1 ? 1 : 0);
    QCOMPARE(listed(db, Category::NearExpiry, today, reminder).size(), category == 2 ? 1 : 0);
}

void WarningsTest::lotRowsOrderAndOrphans() {
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    const qint64 maker = StockFixture::addManufacturer(db, "甲厂");
    const qint64 a = StockFixture::addReagent(db, "乙肝", "YG", maker);
    const qint64 b = StockFixture::addReagent(db, "丙肝", "BG", 0);
    // A1 is added first but expected last. B0 expires on 21 June and comes first; A1 and B1 tie on
    // 27 June, where BG sorts before YG. Order of insertion would give another result.
    StockFixture::addLot(db, Lot{a, today.addDays(-3), 2, 1.5, 0, {}, "A1"});
    StockFixture::addLot(db, Lot{b, today.addDays(-3), 1, 1, 0, {}, "B1"});
    StockFixture::addLot(db, Lot{b, today.addDays(-9), 0, 1, 0, {}, "B0"}); // quantity 0 counts
    StockFixture::addLot(db, Lot{999, today.addDays(-1), 1, 1});            // reagent gone
    const Warnings::List list = Warnings::list(db, Category::Expired, today, 30);
    QVERIFY(list.ok);
    QCOMPARE(list.rows->rowCount(), 3);
    // By expiry date, then pinyin code.
    QCOMPARE(list.rows->row(0).value(3), QString("B0"));
    QCOMPARE(list.rows->row(1).value(3), QString("B1"));
    // The full row covers the joined and formatted columns: the running number, the manufacturer's
    // name from its own table, the date in Chinese form and the amount 2 × 1.5 = 3 with the
    // currency sign.
    QCOMPARE(list.rows->row(2), QStringList({"3", "乙肝", "100T", "A1", "2015年6月27日", "甲厂",
                                             "2", "1.5", "盒", "￥3", "生化"}));
    // The lot of the missing reagent 999 is left out of the count just as it is out of the list.
    // The total stock value in the statistics does include such a lot.
    QCOMPARE(Warnings::counts(db, today, 30).values.value(0), 3);
}

void WarningsTest::limits_data() {
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QList<double>>("lots");
    QTest::addColumn<bool>("below");
    QTest::addColumn<bool>("above");
    // Limits are held against the sum of a reagent's lots. Each lot here is under 10, but together
    // they reach it, and reaching the lower limit is not being below it.
    QTest::newRow("3.3 + 3.3 + 3.4 is not below 10")
        << 10.0 << 0.0 << QList<double>{3.3, 3.3, 3.4} << false << false;
    QTest::newRow("9.9 is below 10") << 10.0 << 20.0 << QList<double>{9.9} << true << false;
    QTest::newRow("upper 0 is no limit") << 0.0 << 0.0 << QList<double>{5000} << false << false;
    // Neither lot exceeds 5, but their sum of 6 does.
    QTest::newRow("above 5") << 1.0 << 5.0 << QList<double>{4, 2} << false << true;
    QTest::newRow("exactly 5 is within") << 1.0 << 5.0 << QList<double>{5} << false << false;
    QTest::newRow("expired lots count in the sum")
        << 0.0 << 5.0 << QList<double>{-6} << false << true;
}

void WarningsTest::limits() {
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QList<double>, lots);
    QFETCH(bool, below);
    QFETCH(bool, above);
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    // Every row runs with state "0", so the expectations also say that limits apply to retired
    // reagents, unlike the zero-stock list.
    const qint64 r = reagentWithLimits(db, "尿酸", "NS", lower, upper, "0"); // retired: still
    for (double quantity : lots) {
        // A negative entry is an expired lot of that quantity.
        const QDate expiry = quantity < 0 ? today.addDays(-5) : today.addDays(100);
        StockFixture::addLot(db, Lot{r, expiry, qAbs(quantity), 1});
    }
    QCOMPARE(listed(db, Category::BelowLower, today, 30).size(), below ? 1 : 0);
    QCOMPARE(listed(db, Category::AboveUpper, today, 30).size(), above ? 1 : 0);
    // Where neither flag is set both lists are empty and there is no row 0 to read. No row sets
    // both, so the choice below picks the one list with a row. Column 5 is the summed quantity,
    // column 7 the limit that was crossed.
    if (below || above) {
        const Warnings::List list =
            Warnings::list(db, below ? Category::BelowLower : Category::AboveUpper, today, 30);
        QCOMPARE(list.rows->row(0).value(5).toDouble(),
                 std::accumulate(lots.begin(), lots.end(), 0.0,
                                 [](double s, double q) { return s + qAbs(q); }));
        QCOMPARE(list.rows->row(0).value(7).toDouble(), below ? lower : upper);
    }
}

void WarningsTest::zeroStock() {
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    // The lower limit of 4 matters at the end of the test: if a reagent without lots were summed
    // as 0, it would be below 4 and turn up in BelowLower as well.
    reagentWithLimits(db, "在用无货", "ZYWH", 4, 0);
    reagentWithLimits(db, "停用无货", "TYWH", 4, 0, "0");
    const qint64 stocked = reagentWithLimits(db, "在用有货", "ZYYH", 0, 0);
    StockFixture::addLot(db, Lot{stocked, today.addDays(100), 1, 1});
    StockFixture::addLot(db, Lot{stocked, today.addDays(200), 2, 1}); // counted once
    const qint64 retired = reagentWithLimits(db, "停用有货", "TYYH", 0, 0, "0");
    StockFixture::addLot(db, Lot{retired, today.addDays(100), 1, 1});
    // A lot with no reagent must not hide every zero-stock reagent.
    db.execute("INSERT INTO 库存表 (试剂ID, 数量, 单价, 有效期) VALUES (NULL, 1, 1, '2016-01-01')");
    // In SQL, NOT IN a set that contains NULL is never true, so a query built that way over the
    // lots' reagent ids would return nothing unless it left the NULL out, and this list would be
    // empty.
    QCOMPARE(listed(db, Category::ZeroStock, today, 30), QStringList("在用无货"));
    const Warnings::List list = Warnings::list(db, Category::ZeroStock, today, 30);
    // Columns 5 to 7 are the stock, the unit and the lower limit.
    QCOMPARE(list.rows->row(0).mid(5), QStringList({"0", "盒", "4"}));
    // No lot at all is never below the lower limit.
    QCOMPARE(listed(db, Category::BelowLower, today, 30), QStringList());
}

void WarningsTest::startupPending_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("orphan");
    QTest::addColumn<bool>("pending");
    // The period is 60 days and is not passed in: a lot expiring on day 59 is pending, one on day
    // 60 is not. There is no lower end, so a lot long expired still raises the warning.
    QTest::newRow("expired") << -400 << false << true;
    QTest::newRow("today") << 0 << false << true;
    QTest::newRow("59 days") << 59 << false << true;
    QTest::newRow("60 days") << 60 << false << false;
    QTest::newRow("61 days") << 61 << false << false;
    QTest::newRow("reagent gone") << -1 << true << false;
}

void WarningsTest::startupPending() {
    QFETCH(int, days);
    QFETCH(bool, orphan);
    QFETCH(bool, pending);
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    const qint64 r = StockFixture::addReagent(db, "葡萄糖", "PTT", 0);
    // r is the one reagent added here, so r + 1 belongs to no reagent.
    StockFixture::addLot(db, Lot{orphan ? r + 1 : r, today.addDays(days), 1, 1});
    // Compared as an optional, so that a failed query, which gives no value, cannot pass for
    // "nothing pending".
    QCOMPARE(Warnings::expiryWarningPending(db, today), std::optional<bool>(pending));
}

void WarningsTest::failedQueryIsAnError() {
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    // Losing the lot table must make each category fail, zero stock included: taking the missing
    // table for empty stock would report reagents as used up when nothing is known about them.
    QVERIFY(db.execute("DROP TABLE 库存表"));
    QVERIFY(!Warnings::counts(db, today, 30).ok);
    for (Category c : Warnings::categories())
        QVERIFY(!Warnings::list(db, c, today, 30).ok);
    QVERIFY(!Warnings::expiryWarningPending(db, today).has_value());
}

QTEST_GUILESS_MAIN(WarningsTest)
#include "test_warnings.moc"
