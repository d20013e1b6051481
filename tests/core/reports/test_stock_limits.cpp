/*
 * Puts pairs of stock and limits to the C++ predicates and then to the SQL conditions built for
 * the same rule, and expects one shared answer from both. Each data row gets its own TestData with
 * one reagent, whose limits and stock come from the row, so counting the matches yields 1 or 0.
 */
#include "core/stock/stock_limits.h"
#include "test_data.h"

#include <QTest>

// The rule in C++ and in SQL agree on every edge, on both engines.
class StockLimitsTest : public QObject {
    Q_OBJECT
private slots:
    void edges_data();
    void edges();
};

void StockLimitsTest::edges_data() {
    QTest::addColumn<double>("stock");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<bool>("below");
    QTest::addColumn<bool>("above");
    QTest::newRow("upper 0 is no limit") << 6.0 << 0.0 << 0.0 << false << false;
    QTest::newRow("upper 5, stock 6") << 6.0 << 0.0 << 5.0 << false << true;
    QTest::newRow("at the upper limit") << 5.0 << 0.0 << 5.0 << false << false;
    // The excess of 0.00000005 still counts as being at the limit, while a whole unit more, 6
    // against 5, does not.
    QTest::newRow("within the tolerance above") << 5.00000005 << 0.0 << 5.0 << false << false;
    QTest::newRow("lower 5, stock 4") << 4.0 << 5.0 << 0.0 << true << false;
    QTest::newRow("within the tolerance below") << 4.99999995 << 5.0 << 0.0 << false << false;
    QTest::newRow("lower 0 is no limit, even for nothing") << 0.0 << 0.0 << 0.0 << false << false;
}

void StockLimitsTest::edges() {
    QFETCH(double, stock);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(bool, below);
    QFETCH(bool, above);
    QCOMPARE(StockLimits::belowLower(stock, lower), below);
    QCOMPARE(StockLimits::aboveUpper(stock, upper), above);

    TestData data;
    const qint64 reagent = data.db().insertReturningKey(
        "INSERT INTO 试剂信息表 (试剂名称, 下限, 上限) VALUES ('甲', ?, ?) RETURNING 试剂ID",
        {lower, upper});
    QVERIFY(data.db().execute("INSERT INTO 库存表 (试剂ID, 数量, 入库ID) VALUES (?, ?, 1)",
                              {reagent, stock}));
    // The condition is pasted in as SQL text, so it may name only the aliases r and b. The inner
    // join drops reagents without stock rows, and the sum is per reagent.
    const auto count = [&](const QString& condition) {
        return data.db()
            .scalar("SELECT count(*) FROM 试剂信息表 r JOIN (SELECT 试剂ID, SUM(数量) AS s FROM"
                    " 库存表 GROUP BY 试剂ID) b ON b.试剂ID = r.试剂ID WHERE " +
                    condition)
            .toInt();
    };
    QCOMPARE(count(StockLimits::belowLowerSql("b.s", "r.下限")), below ? 1 : 0);
    QCOMPARE(count(StockLimits::aboveUpperSql("b.s", "r.上限")), above ? 1 : 0);
}

QTEST_GUILESS_MAIN(StockLimitsTest)
#include "test_stock_limits.moc"
