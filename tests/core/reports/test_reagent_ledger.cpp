/*
 * Checks the running stock ledger of one reagent, the list it is picked from and its printed
 * layout. addLines turns short texts into movements, ReagentLedger::build works through them for a
 * Span seen from the fixed today, and the tests compare the resulting rows as joined text. A
 * ledger starts with an opening row unless it is counted from the start, goes on with one row per
 * movement of the period and ends with the totals row, which carries the closing balance.
 * LedgerReport then turns such a ledger into a table whose rows and columns count from 1 instead
 * of 0.
 */
#include "core/reports/ledger_report.h"
#include "core/reports/reagent_ledger.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QTest>

using ReagentLedger::Span;
using StockFixture::Line;

namespace {

// Passed to build in place of the clock: this month is June, this quarter starts on 1 April and
// this year on 1 January 2015.
const QDate today(2015, 6, 30);

// "2015-06-01 1 10 2": date, kind, quantity and unit price of a line, added in list order.
void addLines(ReagentDatabase& db, qint64 reagent, const QStringList& lines) {
    for (const QString& text : lines) {
        const QStringList parts = text.split(u' ');
        Line l;
        l.date = QDate::fromString(parts[0], Qt::ISODate);
        l.flag = parts[1];
        l.quantity = parts[2].toDouble();
        l.price = parts[3].toDouble();
        l.reagent = reagent;
        l.number = QStringLiteral("N-") + parts[0];
        StockFixture::addLine(db, l);
    }
}

// Kind word, then the stock quantity, average price and value of every ledger row.
QStringList balances(const ReagentLedger::Ledger& ledger) {
    QStringList result;
    for (qsizetype i = 0; i < ledger.table.rows->rowCount(); ++i) {
        const QStringList row = ledger.table.rows->row(i);
        // Opening and totals rows have no kind word, so their text starts with the separator, as
        // in "|9.7|2|19.4".
        result.append(QStringList{row[2], row[15], row[16], row[17]}.join(u'|'));
    }
    return result;
}

} // namespace

class ReagentLedgerTest : public QObject {
    Q_OBJECT
private slots:
    void balance_data();
    void balance();
    void periodRows_data();
    void periodRows();
    void lineCells();
    void tree();
    void report();
};

void ReagentLedgerTest::balance_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("span");
    QTest::addColumn<QStringList>("rows");
    const int all = int(Span::SinceStart);
    QTest::newRow("10 in, 0.3 out shows 9.7")
        << QStringList{"2015-06-01 1 10 2", "2015-06-02 2 0.3 2"} << all
        << QStringList{"入库|10|2|20", "出库|9.7|2|19.4", "|9.7|2|19.4"};
    QTest::newRow("same day, receipt recorded first")
        << QStringList{"2015-06-01 1 10 2", "2015-06-01 2 0.3 2"} << all
        << QStringList{"入库|10|2|20", "出库|9.7|2|19.4", "|9.7|2|19.4"};
    // Lines of one day are taken in the order they were recorded, not receipts first, so the
    // balance may go below zero on the way: −0.3 at a value of −0.6, then 9.7.
    QTest::newRow("same day, issue recorded first")
        << QStringList{"2015-06-01 2 0.3 2", "2015-06-01 1 10 2"} << all
        << QStringList{"出库|-0.3|2|-0.6", "入库|9.7|2|19.4", "|9.7|2|19.4"};
    // The value falls by each line's own amount, not by the average price: 6 − 1.9 = 4.1 for the
    // remaining 0.1 gives an average of 41. After the last 0.1 the quantity must count as exactly
    // 0 and the average as 0, although 2 − 1.9 − 0.1 leaves a tiny remainder in doubles, which
    // would make the average enormous.
    QTest::newRow("issued out at another price: no quantity, some value")
        << QStringList{"2015-06-01 1 2 3", "2015-06-02 2 1.9 1", "2015-06-03 3 0.1 1"} << all
        << QStringList{"入库|2|3|6", "出库|0.1|41|4.1", "报损|0|0|4", "|0|0|4"};
    // With no line in June the ledger is just the opening and the totals row, and both show the
    // balance carried over from February.
    QTest::newRow("period without movements")
        << QStringList{"2015-01-05 1 10 2", "2015-02-01 2 0.3 2"} << int(Span::ThisMonth)
        << QStringList{"|9.7|2|19.4", "|9.7|2|19.4"};
    QTest::newRow("nothing before the period")
        << QStringList{"2015-06-05 1 4 2.5"} << int(Span::ThisQuarter)
        << QStringList{"|0|0|0", "入库|4|2.5|10", "|4|2.5|10"};
    // The period has a start but no end: the issue of 2016 still lowers the balance to 3 and the
    // value to 10 − 2.5.
    QTest::newRow("a line after today counts")
        << QStringList{"2015-06-05 1 4 2.5", "2016-01-01 2 1 2.5"} << int(Span::ThisYear)
        << QStringList{"|0|0|0", "入库|4|2.5|10", "出库|3|2.5|7.5", "|3|2.5|7.5"};
}

void ReagentLedgerTest::balance() {
    QFETCH(QStringList, lines);
    QFETCH(int, span);
    QFETCH(QStringList, rows);
    TestData data;
    const qint64 maker = StockFixture::addManufacturer(data.db(), QStringLiteral("甲厂"));
    const qint64 reagent =
        StockFixture::addReagent(data.db(), QStringLiteral("葡萄糖"), QStringLiteral("PTT"), maker);
    addLines(data.db(), reagent, lines);
    const auto ledger =
        ReagentLedger::build(data.db(), reagent, QStringLiteral("葡萄糖"), Span(span), today);
    QCOMPARE(balances(ledger), rows);
    QCOMPARE(ledger.totalsRow, rows.size() - 1);
    // Every ledger names its reagent, whatever the period.
    QCOMPARE(ledger.table.label, QStringLiteral("〖葡萄糖〗台账"));
    QCOMPARE(ledger.table.rows->columnCount(), 19);
}

void ReagentLedgerTest::periodRows_data() {
    QTest::addColumn<int>("span");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("totals");
    // Received 10 at 2 in January, 4 at 2.5 in May, 6 at 3 in June; issued 1 at 2 in
    // February and 2 at 3 in June; scrapped 1 at 2.5 in May.
    QTest::newRow("since the start") << int(Span::SinceStart) << QString()
                                     << "周 期 数 量 统 计 合 计:|20|2.4|48|3|2.67|8|1|2.5|2.5";
    QTest::newRow("year") << int(Span::ThisYear) << "承历史数据〖2015年1月1日〗前|0|0|0|0|0|0|0|0|0"
                          << "周 期 内 数 量 统 计 合 计:|20|2.4|48|3|2.67|8|1|2.5|2.5";
    // Opening and totals split the movements at 1 April. Before it lie 10 received and 1 issued;
    // from then on 4 + 6 = 10 received for 10 + 18 = 28, an average of 2.8, with 2 issued and 1
    // scrapped.
    QTest::newRow("quarter") << int(Span::ThisQuarter)
                             << "承历史数据〖2015年4月1日〗前|10|2|20|1|2|2|0|0|0"
                             << "周 期 内 数 量 统 计 合 计:|10|2.8|28|2|3|6|1|2.5|2.5";
    // The opening average is weighted by quantity: 30 / 14 = 2.142…, shown as 2.14, not the mean
    // of the prices 2 and 2.5.
    QTest::newRow("month") << int(Span::ThisMonth)
                           << "承历史数据〖2015年6月1日〗前|14|2.14|30|1|2|2|1|2.5|2.5"
                           << "周 期 内 数 量 统 计 合 计:|6|3|18|2|3|6|0|0|0";
}

void ReagentLedgerTest::periodRows() {
    QFETCH(int, span);
    QFETCH(QString, opening);
    QFETCH(QString, totals);
    TestData data;
    const qint64 maker = StockFixture::addManufacturer(data.db(), QStringLiteral("甲厂"));
    const qint64 reagent =
        StockFixture::addReagent(data.db(), QStringLiteral("葡萄糖"), QStringLiteral("PTT"), maker);
    addLines(data.db(), reagent,
             {"2015-01-05 1 10 2", "2015-02-01 2 1 2", "2015-05-02 1 4 2.5", "2015-05-03 3 1 2.5",
              "2015-06-01 1 6 3", "2015-06-02 2 2 3"});
    const auto ledger =
        ReagentLedger::build(data.db(), reagent, QStringLiteral("葡萄糖"), Span(span), today);
    // Takes the label in column 1 and the nine cells from column 6: quantity, average price and
    // amount of receipts, issues and scrap. The balance in columns 15 to 17 is compared
    // separately, as it is the same for every span.
    const auto cells = [](const QStringList& row) {
        return row.mid(1, 1).join(u'|') + u'|' + row.mid(6, 9).join(u'|');
    };
    // An openingRow of −1 means there is none. The check of row openingRow + 1 below relies on
    // that: it reaches the first movement either way, and numbering starts there with 1.
    QCOMPARE(ledger.openingRow, opening.isEmpty() ? -1 : 0);
    if (!opening.isEmpty()) {
        QCOMPARE(cells(ledger.table.rows->row(0)), opening);
        QCOMPARE(ledger.table.rows->row(0)[0], QString());
    }
    QCOMPARE(cells(ledger.table.rows->row(ledger.totalsRow)), totals);
    // The closing balance ends every period the same: 20 − 3 − 1 at a value of 48 − 8 − 2.5.
    QCOMPARE(ledger.table.rows->row(ledger.totalsRow).mid(15, 3).join(u'|'),
             QStringLiteral("16|2.34|37.5"));
    // stockQuantity gives the closing balance as a number, not as text. The average beside it is
    // 37.5 / 16 = 2.34375, shown as 2.34.
    QCOMPARE(ledger.stockQuantity, 16.0);
    // The opening row and the totals row merge their columns 1 to 5.
    QCOMPARE(ledger.table.merges.last().row, ledger.totalsRow);
    QCOMPARE(ledger.table.merges.last().columnCount, 5);
    QCOMPARE(ledger.table.rows->row(ledger.openingRow + 1)[0], QStringLiteral("1"));
}

void ReagentLedgerTest::lineCells() {
    TestData data;
    const qint64 maker = StockFixture::addManufacturer(data.db(), QStringLiteral("甲厂"));
    const qint64 supplier = StockFixture::addSupplier(data.db(), QStringLiteral("华东供应"));
    const qint64 reagent =
        StockFixture::addReagent(data.db(), QStringLiteral("葡萄糖"), QStringLiteral("PTT"), maker,
                                 {}, QStringLiteral("生化"), QStringLiteral("0"));
    Line l;
    l.number = QStringLiteral("[入]20150601-001");
    l.date = {2015, 6, 1};
    l.reagent = reagent;
    l.quantity = 3;
    l.price = 1234.5;
    l.supplier = supplier;
    StockFixture::addLine(data.db(), l);
    // The name passed in goes into the label only; the name cell of the row comes from the
    // database and lacks the suffix. The six empty cells in the expected row belong to issues and
    // scrap.
    const auto ledger = ReagentLedger::build(data.db(), reagent, QStringLiteral("葡萄糖(已停用)"),
                                             Span::SinceStart, today);
    QCOMPARE(ledger.table.rows->row(0).join(u'|'),
             QStringLiteral("1|2015年6月1日|入库|[入]20150601-001|葡萄糖|华东供应|3|1234.5|3703.5"
                            "|||||||3|1234.5|3703.5|管理员"));
    QCOMPARE(ledger.info.manufacturer, QStringLiteral("甲厂"));
    QCOMPARE(ledger.info.state, QStringLiteral("已停用"));
    QCOMPARE(ledger.info.unit, QStringLiteral("盒"));
    QCOMPARE(ledger.table.label, QStringLiteral("〖葡萄糖(已停用)〗台账"));
    // No movement in the period: the information stays empty.
    QCOMPARE(ReagentLedger::build(data.db(), reagent, {}, Span::ThisMonth, {2015, 7, 1}).info.name,
             QString());
    // The tree's root: no movements, a totals row of zeros.
    const auto root = ReagentLedger::build(data.db(), 0, QStringLiteral("所有试剂试剂名称"),
                                           Span::SinceStart, today);
    // Reagent id 0 matches no line, and a ledger from the start has no opening row, so the totals
    // row stands alone.
    QCOMPARE(root.table.rows->rowCount(), 1);
    QCOMPARE(root.table.rows->row(0).mid(15, 3).join(u'|'), QStringLiteral("0|0|0"));
}

void ReagentLedgerTest::tree() {
    TestData data;
    auto& db = data.db();
    const qint64 maker = StockFixture::addManufacturer(db, QStringLiteral("甲厂"));
    const qint64 a = StockFixture::addReagent(db, QStringLiteral("白蛋白"), QStringLiteral("BDB"),
                                              maker, {}, QStringLiteral("生化"));
    const qint64 b = StockFixture::addReagent(db, QStringLiteral("葡萄糖"), QStringLiteral("PTT"),
                                              maker, {}, QStringLiteral("生化"));
    const qint64 c =
        StockFixture::addReagent(db, QStringLiteral("尿酸"), QStringLiteral("NS"), maker, {},
                                 QStringLiteral("免疫"), QStringLiteral("0"));
    StockFixture::addReagent(db, QStringLiteral("从未变动"), QStringLiteral("CWBD"), maker, {},
                             QStringLiteral("生化"));
    // The third reagent gets two lines but must be listed once, and the one without a line not at
    // all.
    for (const qint64 reagent : {a, b, c, c})
        addLines(db, reagent, {"2015-06-01 1 1 1"});
    const auto texts = [](const KeyedTexts& entries) {
        return entries.texts.toStringList();
    };
    // Names run backwards in pinyin order: PTT, NS, BDB. With the flag set, reagents out of use
    // move behind the others, so 尿酸 goes last; without it they keep their place in the order.
    // std::nullopt takes in every group.
    QCOMPARE(texts(ReagentLedger::reagents(db, std::nullopt, true)),
             (QStringList{"葡萄糖", "白蛋白", "尿酸(已停用)"}));
    QCOMPARE(texts(ReagentLedger::reagents(db, std::nullopt, false)),
             (QStringList{"葡萄糖", "尿酸(已停用)", "白蛋白"}));
    const auto chemistry = ReagentLedger::reagents(db, QStringLiteral("生化"), false);
    QCOMPARE(texts(chemistry), (QStringList{"葡萄糖", "白蛋白"}));
    // Keys and texts run in parallel, so the first key must be the id of the first name.
    QCOMPARE(chemistry.keys[0], b);
    QCOMPARE(ReagentLedger::groups(db), (QStringList{"免疫", "生化"}));
}

void ReagentLedgerTest::report() {
    TestData data;
    const qint64 maker = StockFixture::addManufacturer(data.db(), QStringLiteral("甲厂"));
    const qint64 reagent =
        StockFixture::addReagent(data.db(), QStringLiteral("葡萄糖"), QStringLiteral("PTT"), maker);
    addLines(data.db(), reagent, {"2015-01-05 1 10 2", "2015-06-01 2 0.3 2"});
    const auto ledger =
        ReagentLedger::build(data.db(), reagent, QStringLiteral("葡萄糖"), Span::ThisMonth, today);
    // Ledger row 0 becomes report row 4, below the title and the two header rows, and ledger
    // column 0 becomes report column 1. The January receipt appears only in the opening row.
    const ReportTable r = LedgerReport::reagentLedger(ledger, {});
    // Title, two header rows repeated on every page, opening row, one line, totals.
    QCOMPARE(r.rowCount(), 6);
    QCOMPARE(r.headerRowCount(), 3);
    QCOMPARE(r.text(1, 1), QStringLiteral("〖葡萄糖〗台账"));
    QCOMPARE(r.mergeAt(2, 1), (ReportTable::Range{2, 1, 2, 1}));
    // A Range is row, column, row count and column count. Asking for column 8 returns the whole
    // merge, which starts at column 7 and spans the three receipt columns.
    QCOMPARE(r.mergeAt(2, 8), (ReportTable::Range{2, 7, 1, 3}));
    QCOMPARE(r.text(3, 15), QStringLiteral("报金额"));
    QCOMPARE(r.mergeAt(4, 3), (ReportTable::Range{4, 2, 1, 5}));
    QCOMPARE(r.rowTexts(6).mid(15, 3).join(u'|'), QStringLiteral("9.7|2|19.4"));
    // The colour of the totals row starts at its merged label; the running number cell before it
    // has no background at all.
    QCOMPARE(r.cell(6, 2).background, std::optional<unsigned>(0xFFA8FF));
    QCOMPARE(r.cell(6, 1).background, std::optional<unsigned>());
}

QTEST_GUILESS_MAIN(ReagentLedgerTest)
#include "test_reagent_ledger.moc"
