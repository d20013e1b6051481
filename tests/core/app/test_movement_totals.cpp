/*
 * Checks that the daily totals of the movement lines, overall and per department, follow each
 * change of the lines. The totals are kept by triggers on the line table, so the tests change
 * lines and compare the totals tables with the same sums grouped from the lines. Both sides pass
 * through dayRows(), which makes them plain text. The last test removes triggers and tables, adds
 * lines and expects MovementTotals::ensure() to count what is already there and to keep counting
 * afterwards.
 */
#include "core/app/movement_totals.h"
#include "core/app/transaction.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// kind|day|value|valued lines|lines for every day of a statement selecting those columns.
QString dayRows(ReagentDatabase& db, const QString& sql) {
    // The statement must select five columns in this order. toDate() evens out drivers that return
    // a day as text or as a date, and four fixed decimals keep tiny differences between a running
    // total and a fresh sum out of the comparison.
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

// A day whose last line went may stay in the table with a count of 0. Such rows are left out,
// since grouping the lines can't produce them.
QString totals(ReagentDatabase& db) {
    return dayRows(
        db, QStringLiteral("SELECT 变动标志, 登记日期, 金额, 值行数, 行数 FROM 试剂变动日汇总"
                           " WHERE 行数 > 0 ORDER BY 变动标志, 登记日期"));
}

// The same straight from the lines.
QString fromLines(ReagentDatabase& db) {
    // COUNT over the product skips lines where quantity or price is NULL, while COUNT(*) takes
    // them too. SUM over nothing but NULLs is NULL, so COALESCE makes it 0.
    return dayRows(db, QStringLiteral("SELECT 变动标志, 登记日期, COALESCE(SUM(数量 * 单价), 0),"
                                      " COUNT(数量 * 单价), COUNT(*) FROM 试剂变动"
                                      " GROUP BY 变动标志, 登记日期 ORDER BY 变动标志, 登记日期"));
}

// The totals per department and day, the department put before the kind, and the same from
// the lines.
QString departmentTotals(ReagentDatabase& db) {
    return dayRows(db, QStringLiteral("SELECT 认领部门 || 变动标志, 登记日期, 金额, 值行数, 行数"
                                      " FROM 试剂变动部门日汇总 WHERE 行数 > 0"
                                      " ORDER BY 认领部门, 变动标志, 登记日期"));
}

QString departmentsFromLines(ReagentDatabase& db) {
    // A NULL department is grouped with '', because the kept table holds both under the empty
    // department. Without COALESCE the joined first column would be NULL as well and lose the
    // kind.
    return dayRows(db, QStringLiteral("SELECT COALESCE(认领部门, '') || 变动标志, 登记日期,"
                                      " COALESCE(SUM(数量 * 单价), 0), COUNT(数量 * 单价),"
                                      " COUNT(*) FROM 试剂变动"
                                      " GROUP BY COALESCE(认领部门, ''), 变动标志, 登记日期"
                                      " ORDER BY COALESCE(认领部门, ''), 变动标志, 登记日期"));
}

} // namespace

class TestMovementTotals : public QObject {
    Q_OBJECT

private slots:
    void followEveryWriteOfTheLines();
    void aRolledBackLineLeavesNoTotal();
    void existingLinesAreCountedWhenTheTableIsMade_data();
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
    // The price stays 2.5, so each issue is worth 0.3 * 2.5 = 0.75, against 10 * 2.5 = 25 for the
    // receipt.
    line.quantity = 0.3;
    line.department = QStringLiteral("生化室");
    const qint64 issue = StockFixture::addLine(db, line);
    line.date = QDate(2015, 6, 2);
    StockFixture::addLine(db, line);
    QCOMPARE(totals(db), fromLines(db));
    QCOMPARE(departmentTotals(db), departmentsFromLines(db));
    // The receipt has no department, so its row starts with the bare kind 1 and sorts first.
    QCOMPARE(departmentTotals(db), QStringLiteral("1|2015-06-01|25.0000|1|1,"
                                                  "生化室2|2015-06-01|0.7500|1|1,"
                                                  "生化室2|2015-06-02|0.7500|1|1"));
    QCOMPARE(totals(db), QStringLiteral("1|2015-06-01|25.0000|1|1,2|2015-06-01|0.7500|1|1,"
                                        "2|2015-06-02|0.7500|1|1"));

    // A correction of quantity, price or date, an undo (delete) and a change of kind.
    QVERIFY(db.execute(QStringLiteral("UPDATE 试剂变动 SET 数量 = ?, 单价 = ? WHERE 变动ID = ?"),
                       {4.0, 3.0, first}));
    // The issue joins the other one on the second of June: the day it leaves drops to no lines,
    // and the day it enters has two lines worth 1.5.
    QVERIFY(db.execute(QStringLiteral("UPDATE 试剂变动 SET 登记日期 = ? WHERE 变动ID = ?"),
                       {QDate(2015, 6, 2), issue}));
    QCOMPARE(totals(db), fromLines(db));
    // Clearing the department moves 0.75 from 生化室 to the empty department, while the overall day
    // totals stay as they were.
    QVERIFY(db.execute(QStringLiteral("UPDATE 试剂变动 SET 认领部门 = NULL WHERE 变动ID = ?"),
                       {issue}));
    QCOMPARE(departmentTotals(db), departmentsFromLines(db));
    QVERIFY(db.execute(QStringLiteral("DELETE FROM 试剂变动 WHERE 变动标志 = '2'")));
    QVERIFY(
        db.execute(QStringLiteral("UPDATE 试剂变动 SET 变动标志 = '3' WHERE 变动ID = ?"), {first}));
    // What remains is the corrected first line, 4 * 3 = 12, now under kind 3; nothing may be left
    // under kind 1 or 2.
    QCOMPARE(totals(db), QStringLiteral("3|2015-06-01|12.0000|1|1"));
    QCOMPARE(totals(db), fromLines(db));
    QCOMPARE(departmentTotals(db), departmentsFromLines(db));
}

void TestMovementTotals::aRolledBackLineLeavesNoTotal() {
    TestData data;
    {
        // Left without a commit, the transaction takes back the line together with what the
        // triggers added for it.
        Transaction t(data.db());
        StockFixture::Line line;
        line.date = QDate(2015, 6, 1);
        StockFixture::addLine(data.db(), line);
    }
    QCOMPARE(totals(data.db()), QString());
}

// Two starting points: both totals tables missing, or the department one alone. In the second case
// ensure() must add the missing table without counting the days again.
void TestMovementTotals::existingLinesAreCountedWhenTheTableIsMade_data() {
    QTest::addColumn<bool>("withDayTotals");
    QTest::newRow("no totals") << false;
    QTest::newRow("day totals only") << true;
}

void TestMovementTotals::existingLinesAreCountedWhenTheTableIsMade() {
    QFETCH(bool, withDayTotals);
    TestData data;
    ReagentDatabase& db = data.db();
    // A database of an earlier version: lines, but not every table of totals and its triggers.
    QStringList names{QStringLiteral("试剂变动部门日汇总_维护")};
    if (!withDayTotals)
        names << QStringLiteral("试剂变动_汇总");
    // The triggers go before their tables. One left behind would still fire on the lines added
    // below and write to a table that is gone.
    for (const QString& name : names) {
        if (data.onPostgreSql()) {
            QVERIFY(db.execute(QStringLiteral("DROP TRIGGER %1 ON 试剂变动").arg(name)));
        } else {
            // SQLite ties a trigger to a single kind of event, so each name stands for three
            // triggers there; PostgreSQL has one trigger under the plain name.
            for (const char* suffix : {"_新增", "_删除", "_修改"})
                QVERIFY(
                    db.execute(QStringLiteral("DROP TRIGGER ") + name + QString::fromUtf8(suffix)));
        }
    }
    QVERIFY(db.execute(QStringLiteral("DROP TABLE 试剂变动部门日汇总")));
    if (!withDayTotals)
        QVERIFY(db.execute(QStringLiteral("DROP TABLE 试剂变动日汇总")));
    StockFixture::Line line;
    line.date = QDate(2015, 6, 1);
    line.department = QStringLiteral("生化室");
    StockFixture::addLine(db, line);
    // Written without a valid date, this line is expected under 0001-01-01. Its price is 0, not
    // NULL, so it counts as a valued line worth 0.
    line.date = QDate();
    line.price = 0;
    line.department.clear();
    StockFixture::addLine(db, line);
    // With the day totals still in place, their trigger has already counted both lines; otherwise
    // ensure() has to.
    QCOMPARE(MovementTotals::available(db), withDayTotals);
    QVERIFY(!MovementTotals::byDepartmentAvailable(db));

    QVERIFY(MovementTotals::ensure(db));
    QVERIFY(MovementTotals::available(db));
    QVERIFY(MovementTotals::byDepartmentAvailable(db));
    // The same text is expected from both starting points, so a line counted twice or missed shows
    // up here.
    QCOMPARE(totals(db), QStringLiteral("1|0001-01-01|0.0000|1|1,1|2015-06-01|1.0000|1|1"));
    QCOMPARE(departmentTotals(db),
             QStringLiteral("1|0001-01-01|0.0000|1|1,生化室1|2015-06-01|1.0000|1|1"));
    // A line added after ensure() shows that the triggers are back. It is worth 0 and has no
    // department: the day goes to two lines still worth 1, and the empty department gets a row of
    // its own.
    line.date = QDate(2015, 6, 1);
    StockFixture::addLine(db, line);
    QCOMPARE(totals(db), QStringLiteral("1|0001-01-01|0.0000|1|1,1|2015-06-01|1.0000|2|2"));
    QCOMPARE(departmentTotals(db), QStringLiteral("1|0001-01-01|0.0000|1|1,1|2015-06-01|0.0000|1|1,"
                                                  "生化室1|2015-06-01|1.0000|1|1"));
}

QTEST_GUILESS_MAIN(TestMovementTotals)
#include "test_movement_totals.moc"
