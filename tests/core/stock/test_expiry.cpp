/*
 * Checks the expiry rule on both sides of each boundary, first through the C++ predicates and then
 * through the SQL conditions run against a stored lot. Each row gives a distance from today and
 * the two answers expected from both forms.
 */
#include "core/app/formats.h"
#include "core/stock/expiry.h"
#include "test_data.h"

#include <QSqlQuery>
#include <QTest>

// The rule in C++ and in SQL must agree for every edge, on both engines.
class ExpiryTest : public QObject {
    Q_OBJECT
private slots:
    void edges_data();
    void edges();
};

void ExpiryTest::edges_data() {
    QTest::addColumn<int>("daysFromToday");
    QTest::addColumn<bool>("expired");
    QTest::addColumn<bool>("near");
    QTest::newRow("yesterday") << -1 << true << false;
    QTest::newRow("today: its last usable day") << 0 << false << true;
    // Today counts as day one of the 30 reminder days, so offsets 0 to 29 are near and 30 is not.
    // An expired lot is never near.
    QTest::newRow("last day of the horizon") << 29 << false << true;
    QTest::newRow("first day past the horizon") << 30 << false << false;
}

void ExpiryTest::edges() {
    QFETCH(int, daysFromToday);
    QFETCH(bool, expired);
    QFETCH(bool, near);
    const int reminderDays = 30;
    TestData data;
    const QDate today = data.clock().today();
    const QDate expiry = today.addDays(daysFromToday);
    QCOMPARE(Expiry::isExpired(expiry, today), expired);
    QCOMPARE(Expiry::isNear(expiry, today, reminderDays), near);

    QVERIFY(
        data.db().execute("INSERT INTO 库存表 (试剂ID, 有效期, 数量, 入库ID) VALUES (1, ?, 1, 1)",
                          {Format::sqlDate(expiry)}));
    // The table holds one lot, so the count is 1 when the condition matches and 0 when not.
    const auto count = [&](const Expiry::Condition& c) {
        return data.db().scalar("SELECT count(*) FROM 库存表 WHERE " + c.sql, c.values).toInt();
    };
    QCOMPARE(count(Expiry::expired("有效期", today)), expired ? 1 : 0);
    QCOMPARE(count(Expiry::near("有效期", today, reminderDays)), near ? 1 : 0);
}

QTEST_GUILESS_MAIN(ExpiryTest)
#include "test_expiry.moc"
