/*
 * Checks the period ledger and the yearly stock-out and scrap summaries against one small set of
 * movements. A test creates a TestData, fills its database through Store and compares the returned
 * LedgerTable with figures worked out by hand from Store's lines, mostly as cells joined into one
 * text. The data functions hold those figures, so changing one line in Store shifts several
 * expectations at once. The yearly summaries are compared twice: first with the table of daily
 * department totals in place, then again after that table is dropped.
 */
#include "core/reports/general_ledger.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QTest>

using GeneralLedger::Summary;
using StockFixture::Line;

namespace {

// Two groups, three departments (one of them written both empty and missing), a department
// that only received in an earlier year, and a gap year: 2015, 2014 and 2012 have lines.
struct Store {
    // Fills the database on construction and keeps only a reference to it, so the TestData must
    // outlive the Store. In the flags below "1" is a stock-in, "2" a stock-out and "3" a scrap
    // line.
    explicit Store(TestData& data) : db(data.db()) {
        const qint64 makerA = StockFixture::addManufacturer(db, QStringLiteral("甲厂"));
        const qint64 makerB = StockFixture::addManufacturer(db, QStringLiteral("乙厂"));
        glucose = StockFixture::addReagent(db, QStringLiteral("葡萄糖"), QStringLiteral("PTT"),
                                           makerA, {}, QStringLiteral("生化"));
        albumin = StockFixture::addReagent(db, QStringLiteral("白蛋白"), QStringLiteral("BDB"),
                                           makerB, {}, QStringLiteral("免疫"));
        uricAcid = StockFixture::addReagent(db, QStringLiteral("尿酸"), QStringLiteral("NS"),
                                            makerA, {}, QStringLiteral("生化"));
        // Date, flag, reagent, quantity, unit price, department. The issues of 0.1 and 0.2 on one
        // day are deliberate: their binary sum is 0.30000000000000004, and the ledger has to show
        // 0.3.
        const QList<std::tuple<QDate, const char*, qint64, double, double, const char*>> lines = {
            {{2015, 1, 10}, "1", glucose, 10, 2, ""},
            {{2015, 1, 20}, "2", glucose, 0.1, 2, "检验科"},
            {{2015, 1, 20}, "2", glucose, 0.2, 2, "检验科"},
            {{2015, 3, 5}, "3", glucose, 1, 2, "急诊"},
            {{2015, 3, 6}, "2", albumin, 2, 5, ""},
            {{2014, 12, 31}, "1", albumin, 4, 5, ""},
            {{2014, 6, 1}, "2", albumin, 1, 5, "病理科"},
            {{2012, 2, 2}, "1", uricAcid, 1, 1, ""},
        };
        for (const auto& [date, flag, reagent, quantity, price, department] : lines) {
            Line l;
            l.flag = QString::fromUtf8(flag);
            l.number = QStringLiteral("N") + date.toString(QStringLiteral("yyyyMMdd"));
            l.date = date;
            l.reagent = reagent;
            l.quantity = quantity;
            l.price = price;
            l.department = QString::fromUtf8(department);
            StockFixture::addLine(db, l);
        }
        // A stock-out whose department was never written.
        Line l;
        // The quantity stays at the fixture's default, which the expectations count as 1. With the
        // line of 6 March, albumin's issues in 2015 come to 2 + 1 = 3 units worth 10 + 5 = 15.
        l.flag = QStringLiteral("2");
        l.date = {2015, 3, 7};
        l.reagent = albumin;
        l.price = 5;
        const qint64 id = StockFixture::addLine(db, l);
        // The id returned by addLine limits the update to this one line, so the store holds both
        // an empty and a NULL department among its stock-outs.
        db.execute(QStringLiteral("UPDATE 试剂变动 SET 认领部门 = NULL WHERE 变动ID = ?"), {id});
        // The lot holds 9.7 while the lines leave 10 − 0.3 − 1 = 8.7. The difference matters: a
        // ledger that worked out the stock from the movements would fail the comparison.
        StockFixture::Lot lot;
        lot.reagent = glucose;
        lot.quantity = 9.7;
        lot.price = 2;
        lot.expiry = {2016, 1, 1};
        StockFixture::addLot(db, lot);
    }
    ReagentDatabase& db;
    qint64 glucose, albumin, uricAcid;
};

// Name, in, out, scrap, stock quantities, then in, out, scrap, stock values.
QString figures(const QStringList& row) {
    // Picks cells by fixed index, so a change in the column order of the period ledger has to be
    // followed here. An empty cell stays as nothing between two bars.
    return QStringList{row[1], row[5], row[6], row[7], row[8], row[10], row[11], row[12], row[13]}
        .join(u'|');
}

} // namespace

// QtTest runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, where there is one. The slots build their own TestData, so a table dropped in one run
// is there again in the next.
class GeneralLedgerTest : public QObject {
    Q_OBJECT
private slots:
    void periodLedger_data();
    void periodLedger();
    void years();
    void summaries_data();
    void summaries();
    void summaryShapes();
    void noStockOutEver();
};

// The expected rows are the joined texts that figures() makes. Empty quantities show as empty
// cells, while empty values still show a bare ￥.
void GeneralLedgerTest::periodLedger_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QStringList>("rows");
    const QString albumin = QStringLiteral("白蛋白||3|||￥|￥15|￥|￥");
    // 0.1 + 0.2 and their values carry no binary noise; the stock is today's, not the
    // period end's.
    const QString glucose = QStringLiteral("葡萄糖|10|0.3|1|9.7|￥20|￥0.6|￥2|￥19.4");
    // Albumin has no receipt here because its 4 units came in on 2014-12-31, and no stock because
    // Store adds a lot for glucose only.
    QTest::newRow("all groups, pinyin order")
        << QString() << QDate(2015, 1, 1) << QDate(2015, 6, 30) << QStringList{albumin, glucose};
    QTest::newRow("one group") << QStringLiteral("生化") << QDate(2015, 1, 1) << QDate(2015, 6, 30)
                               << QStringList{glucose};
    // The issues of 20 January and the scrap of 5 March lie exactly on the ends and count. The
    // receipt of 10 January and albumin's issue of 6 March fall one step outside, so the receipt
    // cell is empty and albumin has no row.
    QTest::newRow("both ends included")
        << QString() << QDate(2015, 1, 20) << QDate(2015, 3, 5)
        << QStringList{QStringLiteral("葡萄糖||0.3|1|9.7|￥|￥0.6|￥2|￥19.4")};
    // One unit was received in 2012 and never issued, yet the stock cells are empty, since no lot
    // of this reagent exists.
    QTest::newRow("past period, today's stock")
        << QString() << QDate(2012, 1, 1) << QDate(2012, 12, 31)
        << QStringList{QStringLiteral("尿酸|1||||￥1|￥|￥|￥")};
    QTest::newRow("start after end")
        << QString() << QDate(2015, 6, 30) << QDate(2015, 1, 1) << QStringList{};
}

void GeneralLedgerTest::periodLedger() {
    QFETCH(QString, group);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QStringList, rows);
    TestData data;
    Store store(data);
    // An empty group in the data row stands for no filter, passed on as nullopt. The text for the
    // label is a separate argument.
    const std::optional<QString> filter = group.isEmpty() ? std::nullopt : std::optional(group);
    const LedgerTable t = GeneralLedger::periodLedger(
        data.db(), first, last, filter, group.isEmpty() ? GeneralLedger::allGroupsText() : group);
    QStringList got;
    // The first column has to count from 1 without gaps, whatever rows the filter leaves.
    for (int i = 0; i < t.rows->rowCount(); ++i) {
        QCOMPARE(t.rows->row(i).size(), GeneralLedger::periodHeaders().size());
        QCOMPARE(t.rows->row(i)[0], QString::number(i + 1));
        got.append(figures(t.rows->row(i)));
    }
    // QCOMPARE leaves the function on a mismatch, so row 0 is read below only when the table has
    // as many rows as expected.
    QCOMPARE(got, rows);
    if (!rows.isEmpty())
        QCOMPARE(t.rows->row(0)[3],
                 rows[0].startsWith(u'白') ? QStringLiteral("乙厂") : QStringLiteral("甲厂"));
    // The label is compared for the one case that covers all groups from 1 January 2015.
    if (group.isEmpty() && first == QDate(2015, 1, 1))
        QCOMPARE(
            t.label,
            QStringLiteral("  2015年1月1日至2015年6月30日试剂出入库及库存情况表〖全部组别试剂〗"));
}

void GeneralLedgerTest::years() {
    TestData data;
    // A database without movements has no years, so this has to run before Store fills it.
    QCOMPARE(GeneralLedger::years(data.db()), QList<int>{});
    Store store(data);
    // Newest first, and 2013 is left out because it has no lines.
    QCOMPARE(GeneralLedger::years(data.db()), (QList<int>{2015, 2014, 2012}));
    // Departments of every year, the empty and the missing one as one.
    QCOMPARE(GeneralLedger::departments(data.db()),
             (QStringList{QString(), QStringLiteral("病理科"), QStringLiteral("急诊"),
                          QStringLiteral("检验科")}));
}

// "row" is an index into the finished table. Departments come in the order empty, 病理科, 急诊, 检验科,
// and the detail summary lists all four under each month, so month m (from 0) and department d are
// at row 4 * m + d.
void GeneralLedgerTest::summaries_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("cells");
    const int month = int(Summary::ByMonth);
    const int department = int(Summary::ByDepartment);
    const int detail = int(Summary::ByMonthAndDepartment);
    // (0.1 + 0.2) × 2 = 0.6. The receipt of 10 units in the same month does not count, as these
    // summaries cover stock-outs and scrap alone.
    QTest::newRow("month: January") << month << 2015 << 0 << "1|2015年1月|0.6||0.6";
    QTest::newRow("month: nothing moved") << month << 2015 << 1 << "2|2015年2月|||";
    QTest::newRow("month: March") << month << 2015 << 2 << "3|2015年3月|15|2|17";
    QTest::newRow("month: total") << month << 2015 << 12 << "金额合计:|金额合计:|￥15.6|￥2|￥17.6";
    // Empty months show empty cells, but a total is written out even when it is zero.
    QTest::newRow("month: only receipts")
        << month << 2012 << 12 << "金额合计:|金额合计:|￥0|￥0|￥0";
    QTest::newRow("department: empty and missing as one") << department << 2015 << 0 << "1||15||15";
    QTest::newRow("department: other year only") << department << 2015 << 1 << "2|病理科|||";
    QTest::newRow("department: scrap only") << department << 2015 << 2 << "3|急诊||2|2";
    QTest::newRow("department: total") << department << 2015 << 4 << "|部门合计:|￥15.6|￥2|￥17.6";
    // March is m = 2, so 4 * 2 + 0 = 8. The last cell is the month's total over all departments,
    // 15 + 2 = 17, and it stands only in the month's first row; the 急诊 row ends in an empty cell.
    QTest::newRow("detail: March, unnamed") << detail << 2015 << 8 << "2015年3月||15||15|￥17.00";
    QTest::newRow("detail: March, 急诊") << detail << 2015 << 10 << "2015年3月|急诊||2|2|";
    QTest::newRow("detail: total")
        << detail << 2015 << 48 << "金额合计:|金额合计:|￥15.60|￥2.00|￥17.60|￥17.60";
    QTest::newRow("detail: only receipts")
        << detail << 2012 << 48 << "金额合计:|金额合计:|￥0.00|￥0.00|￥0.00|￥0.00";
}

void GeneralLedgerTest::summaries() {
    QFETCH(int, kind);
    QFETCH(int, year);
    QFETCH(int, row);
    QFETCH(QString, cells);
    TestData data;
    Store store(data);
    const LedgerTable t = GeneralLedger::yearlySummary(data.db(), year, Summary(kind));
    QVERIFY(row < t.rows->rowCount());
    QCOMPARE(t.rows->row(row).join(u'|'), cells);
    // Indexed by the value of Summary, so the order of these numbers has to follow the order of
    // its enumerators.
    const int rows[] = {13, 5, 49}; // twelve months, four departments, both, each with its total
    QCOMPARE(t.rows->rowCount(), rows[kind]);

    // The same from the lines, where the totals per department could not be made.
    QVERIFY(data.db().execute(QStringLiteral("DROP TABLE 试剂变动部门日汇总")));
    QCOMPARE(GeneralLedger::yearlySummary(data.db(), year, Summary(kind)).rows->row(row).join(u'|'),
             cells);
}

void GeneralLedgerTest::summaryShapes() {
    TestData data;
    Store store(data);
    const LedgerTable month = GeneralLedger::yearlySummary(data.db(), 2015, Summary::ByMonth);
    QCOMPARE(month.headers[1], QStringLiteral("月   份"));
    QCOMPARE(month.label, QStringLiteral("  2015年试剂出库及报损情况汇总表〖按月份汇总〗"));
    QCOMPARE(month.merges.size(), 1);
    QCOMPARE(month.merges[0].row, 12);
    QCOMPARE(month.merges[0].columnCount, 2);
    const LedgerTable detail =
        GeneralLedger::yearlySummary(data.db(), 2015, Summary::ByMonthAndDepartment);
    QCOMPARE(detail.label,
             QStringLiteral("  2015年试剂出库及报损情况汇总表〖按月份及部门明细汇总〗"));
    // Per month its month cells and its month total merged over the four departments; the
    // total row merges its first two cells and its last two.
    QCOMPARE(detail.merges.size(), 26);
    // Merges come in pairs, entry 2 * m for the month cell and 2 * m + 1 for the month total in
    // column 5. March, for example, has entries 4 and 5 and starts at row 8.
    for (int m = 0; m < 12; ++m) {
        QCOMPARE(detail.merges[2 * m].row, 4 * m);
        QCOMPARE(detail.merges[2 * m].rowCount, 4);
        QCOMPARE(detail.merges[2 * m + 1].column, 5);
    }
    QCOMPARE(detail.merges[25].column, 4);
    QCOMPARE(detail.merges[25].columnCount, 2);
}

// Covers a database whose only line leaves flag and department at the fixture's defaults, which
// must not yield any department.
void GeneralLedgerTest::noStockOutEver() {
    TestData data;
    const qint64 maker = StockFixture::addManufacturer(data.db(), QStringLiteral("甲厂"));
    Line l;
    l.date = {2015, 2, 2};
    l.reagent =
        StockFixture::addReagent(data.db(), QStringLiteral("尿酸"), QStringLiteral("NS"), maker);
    StockFixture::addLine(data.db(), l);
    // No department at all: the detail summary is its total row alone, without merges of
    // empty months.
    const LedgerTable t =
        GeneralLedger::yearlySummary(data.db(), 2015, Summary::ByMonthAndDepartment);
    QCOMPARE(t.rows->rowCount(), 1);
    // Just the two merges of the total row are left; month merges over zero rows would have made
    // it 26.
    QCOMPARE(t.merges.size(), 2);
    QCOMPARE(GeneralLedger::yearlySummary(data.db(), 2015, Summary::ByDepartment).rows->rowCount(),
             1);
}

// Runs the tests with a core application, without a GUI. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(GeneralLedgerTest)
#include "test_general_ledger.moc"
