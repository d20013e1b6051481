#include "core/app/movement_totals.h"
#include "core/app/transaction.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// kind|day|value|valued lines|lines for every day of a statement selecting those columns.
QString dayRows(ReagentDatabase& db, const QString& sql) {
    QSqlQuery q = db.run(sql);
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(q.value(0).toString(), q.value(1).toDate().toString(Qt::ISODate))
                    .arg(q.value(2).toDouble(), 0, 'f', 4)
                    .arg(q.value(3).toInt())
                    .arg(q.value(4).toInt());
    return rows.join(QLatin1Char(','));
}

QString totals(ReagentDatabase& db) {
    return dayRows(
        db, QStringLiteral("SELECT 变动标志, 登记日期, 金额, 值行数, 行数 FROM 试剂变动日汇总"
                           " WHERE 行数 > 0 ORDER BY 变动标志, 登记日期"));
}

// The same straight from the lines.
QString fromLines(ReagentDatabase& db) {
    return dayRows(db, QStringLiteral("SELECT 变动标志, 登记日期, COALESCE(SUM(数量 * 单价), 0),"
                                      " COUNT(数量 * 单价), COUNT(*) FROM 试剂变动"
                                      " GROUP BY 变动标志, 登记日期 ORDER BY 变动标志, 登记日期"));
}

} // namespace

class TestMovementTotals : public QObject {
    Q_OBJECT

private slots:
    void followEveryWriteOfTheLines();
    void aRolledBackLineLeavesNoTotal();
    void existingLinesAreCountedWhenTheTableIsMade();
};

void TestMovementTotals::followEveryWriteOfTheLines() {
    TestData data;
    ReagentDatabase& db = data.db();
    StockFixture::Line line;
    line.reagent = 1;
    line.date = QDate(2015, 6, 1);
    line.quantity = 10;
    line.price = 2.5;
    const qint64 first = StockFixture::addLine(db, line);
    line.flag = QStringLiteral("2");
    line.quantity = 0.3;
    const qint64 issue = StockFixture::addLine(db, line);
    line.date = QDate(2015, 6, 2);
    StockFixture::addLine(db, line);
    QCOMPARE(totals(db), fromLines(db));
    QCOMPARE(totals(db), QStringLiteral("1|2015-06-01|25.0000|1|1,2|2015-06-01|0.7500|1|1,"
                                        "2|2015-06-02|0.7500|1|1"));

    // A correction of quantity, price or date, an undo (delete) and a change of kind.
    QVERIFY(db.execute(QStringLiteral("UPDATE 试剂变动 SET 数量 = ?, 单价 = ? WHERE 变动ID = ?"),
                       {4.0, 3.0, first}));
    QVERIFY(db.execute(QStringLiteral("UPDATE 试剂变动 SET 登记日期 = ? WHERE 变动ID = ?"),
                       {QDate(2015, 6, 2), issue}));
    QCOMPARE(totals(db), fromLines(db));
    QVERIFY(db.execute(QStringLiteral("DELETE FROM 试剂变动 WHERE 变动标志 = '2'")));
    QVERIFY(
        db.execute(QStringLiteral("UPDATE 试剂变动 SET 变动标志 = '3' WHERE 变动ID = ?"), {first}));
    QCOMPARE(totals(db), QStringLiteral("3|2015-06-01|12.0000|1|1"));
    QCOMPARE(totals(db), fromLines(db));
}

void TestMovementTotals::aRolledBackLineLeavesNoTotal() {
    TestData data;
    {
        Transaction t(data.db());
        StockFixture::Line line;
        line.date = QDate(2015, 6, 1);
        StockFixture::addLine(data.db(), line);
    }
    QCOMPARE(totals(data.db()), QString());
}

void TestMovementTotals::existingLinesAreCountedWhenTheTableIsMade() {
    TestData data;
    ReagentDatabase& db = data.db();
    // A database of an earlier version: lines, but no totals and no triggers.
    QVERIFY(db.execute(data.onPostgreSql()
                           ? QStringLiteral("DROP TRIGGER 试剂变动_汇总 ON 试剂变动")
                           : QStringLiteral("DROP TRIGGER 试剂变动_汇总_新增")));
    if (db.isSqlite()) {
        QVERIFY(db.execute(QStringLiteral("DROP TRIGGER 试剂变动_汇总_删除")));
        QVERIFY(db.execute(QStringLiteral("DROP TRIGGER 试剂变动_汇总_修改")));
    }
    QVERIFY(db.execute(QStringLiteral("DROP TABLE 试剂变动日汇总")));
    StockFixture::Line line;
    line.date = QDate(2015, 6, 1);
    StockFixture::addLine(db, line);
    line.date = QDate();
    line.price = 0;
    StockFixture::addLine(db, line);
    QVERIFY(!MovementTotals::available(db));

    QVERIFY(MovementTotals::ensure(db));
    QVERIFY(MovementTotals::available(db));
    QCOMPARE(totals(db), QStringLiteral("1|0001-01-01|0.0000|1|1,1|2015-06-01|1.0000|1|1"));
    line.date = QDate(2015, 6, 1);
    StockFixture::addLine(db, line);
    QCOMPARE(totals(db), QStringLiteral("1|0001-01-01|0.0000|1|1,1|2015-06-01|1.0000|2|2"));
}

QTEST_GUILESS_MAIN(TestMovementTotals)
#include "test_movement_totals.moc"
