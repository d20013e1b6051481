/*
 * Loads small generated histories with HistoryGenerator::fill and tests them with SQL, with the
 * generator's own check() and with its fingerprint(). The tests get their rows through generate(),
 * using the options from small(), where only the seed can vary. One test inspects a sound history
 * in detail, and another damages one and expects check() to report it. The others compare seeds
 * and try to fill a database that already has records.
 */
#include "core/app/movement_keys.h"
#include "core/app/movement_totals.h"
#include "core/app/reagent_database.h"
#include "core/masterdata/pinyin_code.h"
#include "generator/history_generator.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

// The history generator behind the benchmark: a small history must be as consistent as the
// big one, and the same seed must give the same rows.
class TestGenerator : public QObject {
    Q_OBJECT

private:
    static HistoryGenerator::Options small(quint64 seed = 7) {
        HistoryGenerator::Options o;
        o.movements = 2000;
        o.reagents = 60;
        o.suppliers = 8;
        o.manufacturers = 10;
        o.years = 2;
        // A fixed end keeps the rows independent of the day of the run. With two years the period
        // is 1 April 2022 to 31 March 2024, the limits historyIsConsistent() checks.
        o.endDate = QDate(2024, 3, 31);
        o.seed = seed;
        o.userPassword = QStringLiteral("1");
        return o;
    }

    static void generate(TestData& data, const HistoryGenerator::Options& options,
                         HistoryGenerator::Summary* summary = nullptr) {
        QString error;
        // A failed check returns from this helper only; the calling test goes on with the failure
        // recorded.
        QVERIFY2(HistoryGenerator::fill(data.db(), options, summary, &error), qPrintable(error));
    }

    // A NULL result, such as SUM over no rows, becomes 0.
    static qint64 count(ReagentDatabase& db, const QString& sql) {
        return db.scalar(sql).toLongLong();
    }

private slots:
    void historyIsConsistent() {
        TestData data;
        HistoryGenerator::Summary summary;
        generate(data, small(), &summary);
        ReagentDatabase& db = data.db();

        // check() returns a list of problems for the expected number of lines, so an empty list
        // means a consistent history.
        QCOMPARE(HistoryGenerator::check(db, 2000), QStringList());
        QCOMPARE(summary.receipts + summary.issues + summary.scraps, 2000);
        QVERIFY(summary.issues > summary.receipts);
        QVERIFY(summary.scraps > 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 库存表")), summary.lots);
        QVERIFY(summary.orders > 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 采购订单明细")),
                 summary.orderLines);

        // The kept totals and keys are made from the lines after the load and follow them.
        QVERIFY(MovementTotals::available(db) && MovementTotals::byDepartmentAvailable(db));
        QVERIFY(MovementKeys::available(db));
        // Each line must be counted once in the daily totals, so their row counts add up to the
        // 2000 lines.
        QCOMPARE(count(db, QStringLiteral("SELECT SUM(行数) FROM 试剂变动日汇总")), 2000);
        QCOMPARE(count(db, QStringLiteral("SELECT SUM(行数) FROM 试剂变动部门日汇总")), 2000);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 试剂变动单号汇总")),
                 count(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT 变动标志, 单号"
                                          " FROM 试剂变动) d")));
        // COUNT(DISTINCT) skips NULL. COALESCE turns a missing invoice number into '' so that
        // receipts without one count as one more key.
        QCOMPARE(
            count(db, QStringLiteral("SELECT COUNT(*) FROM 试剂入库发票号汇总")),
            count(db, QStringLiteral("SELECT COUNT(DISTINCT COALESCE(发票号, '')) FROM 试剂变动"
                                     " WHERE 变动标志 = '1'")));
        // The number is left unset, so the added line must raise the daily count to 2001 and
        // create a key row with an empty 单号.
        StockFixture::Line line;
        line.reagent = 1;
        line.date = QDate(2024, 3, 31);
        const qint64 added = StockFixture::addLine(db, line);
        QCOMPARE(count(db, QStringLiteral("SELECT SUM(行数) FROM 试剂变动日汇总")), 2001);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 试剂变动单号汇总 WHERE 单号 = ''")),
                 1);
        // Deleting the line must remove its key row as well. It also has to go before the checks
        // below, because it is a receipt with a 入库ID of 0 and its number does not fit the expected
        // form.
        QVERIFY(db.execute(QStringLiteral("DELETE FROM 试剂变动 WHERE 变动ID = ?"), {added}));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 试剂变动单号汇总 WHERE 单号 = ''")),
                 0);

        // Receipts name no lot; draws name theirs; scraps give one of the page's reasons.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 试剂变动 WHERE 变动标志 = '1'"
                                          " AND 入库ID IS NOT NULL")),
                 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 试剂变动 WHERE 变动标志 = '3'"
                                          " AND 报损原因 NOT IN ('试剂过期', '试剂破损',"
                                          " '试剂变质', '其它原因')")),
                 0);
        // Every line lies in the period and its number carries its own date.
        const QRegularExpression form(QStringLiteral("^\\[(入|出|报)\\](\\d{8})-00[1-9]$"));
        QSqlQuery q = db.run(QStringLiteral("SELECT 变动标志, 单号, 登记日期, 认领部门, 操作者ID"
                                            " FROM 试剂变动 ORDER BY 变动ID"));
        // The flag less one is the index of the sign: flag 2, an issue, gives index 1 and so 出.
        const QString prefixes = QStringLiteral("入出报");
        while (q.next()) {
            const QString number = q.value(1).toString();
            const QRegularExpressionMatch m = form.match(number);
            QVERIFY2(m.hasMatch(), qPrintable(number));
            QCOMPARE(m.captured(1), QString(prefixes[q.value(0).toInt() - 1]));
            const QDate date = QDate::fromString(q.value(2).toString(), Qt::ISODate);
            QCOMPARE(m.captured(2), date.toString(QStringLiteral("yyyyMMdd")));
            QVERIFY(date >= QDate(2022, 4, 1) && date <= QDate(2024, 3, 31));
            // The department is empty exactly when the line is a receipt, flag 1.
            QCOMPARE(q.value(3).toString().isEmpty(), q.value(0).toString() == QStringLiteral("1"));
        }
        // Names are unique and carry the program's own pinyin codes.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(DISTINCT 试剂名称) FROM 试剂信息表")), 60);
        QSqlQuery r = db.run(QStringLiteral("SELECT 试剂名称, 拼音代码 FROM 试剂信息表"));
        while (r.next())
            QCOMPARE(r.value(1).toString(), PinyinCode::of(r.value(0).toString()));
    }

    void sameSeedSameData() {
        TestData first, second, other;
        generate(first, small(7));
        generate(second, small(7));
        // Another seed must change the fingerprint; otherwise a constant result would pass the
        // comparison above.
        generate(other, small(8));
        const QString digest = HistoryGenerator::fingerprint(first.db());
        QCOMPARE(HistoryGenerator::fingerprint(second.db()), digest);
        QVERIFY(HistoryGenerator::fingerprint(other.db()) != digest);
    }

    // Each row is one SQL statement that breaks one rule. MIN and MAX pick a definite row, so the
    // damage is the same on each run.
    void checkFindsBrokenStock_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("lot holds one more") << QStringLiteral(
            "UPDATE 库存表 SET 数量 = 数量 + 1 WHERE 库存ID = (SELECT MIN(库存ID) FROM 库存表)");
        QTest::newRow("lot lost") << QStringLiteral(
            "DELETE FROM 库存表 WHERE 库存ID = (SELECT MIN(库存ID) FROM 库存表)");
        // Adding 100000 to the first issue takes far more from its lot than the lot received.
        QTest::newRow("lot overdrawn")
            << QStringLiteral("UPDATE 试剂变动 SET 数量 = 数量 + 100000 WHERE 变动ID ="
                              " (SELECT MIN(变动ID) FROM 试剂变动 WHERE 变动标志 = '2')");
        QTest::newRow("draw on another reagent's lot")
            << QStringLiteral("UPDATE 试剂变动 SET 试剂ID = 试剂ID + 1 WHERE 变动ID ="
                              " (SELECT MAX(变动ID) FROM 试剂变动 WHERE 变动标志 = '3')");
        // Leaves 1999 lines where check() is told to expect 2000.
        QTest::newRow("line missing") << QStringLiteral(
            "DELETE FROM 试剂变动 WHERE 变动ID = (SELECT MAX(变动ID) FROM 试剂变动)");
    }

    void checkFindsBrokenStock() {
        QFETCH(QString, damage);
        TestData data;
        generate(data, small());
        // The statement must succeed first, or the history would still be sound when check() looks
        // at it.
        QVERIFY(data.db().execute(damage));
        QVERIFY(!HistoryGenerator::check(data.db(), 2000).isEmpty());
    }

    void refusesDatabaseWithRecords() {
        TestData data;
        generate(data, small());
        QString error;
        QVERIFY(!HistoryGenerator::fill(data.db(), small(), nullptr, &error));
        QVERIFY(!error.isEmpty());
        // Still the 2000 lines of the first load: the refused one added nothing and removed
        // nothing.
        QCOMPARE(count(data.db(), QStringLiteral("SELECT COUNT(*) FROM 试剂变动")), 2000);
    }
};

QTEST_GUILESS_MAIN(TestGenerator)
#include "test_generator.moc"
