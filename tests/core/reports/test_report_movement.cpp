/*
 * Checks the texts and tables made for movement, document and stock reports, and the workbook that
 * a period of movements is exported to. A _data slot fills a table whose rows QtTest feeds one at
 * a time to the slot of the same name, which picks up the values by column name through QFETCH.
 * The remaining slots build a report from a few filler rows and read cells back by row and column,
 * both counted from 1. The export slot alone uses a database: it exports twice, then breaks the
 * schema for a last export, so its steps must keep their order.
 */
#include "core/reports/document_report.h"
#include "core/reports/movement_report.h"
#include "core/reports/stock_report.h"
#include "core/stock/document_list.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using Description = MovementReport::Description;

// QtTest finds the private slots through the meta-object and runs them in the order declared. The
// class has no fields: every slot builds its own input, so one can be run alone.
class TestReportMovement : public QObject {
    Q_OBJECT
private slots:
    void periodText_data();
    void periodText();
    void conditionLineByMode_data();
    void conditionLineByMode();
    void reportOfOneRow();
    void exportPeriodWritesTheWorkbook();
    void documentDropsKeysAndTotalsItsAmounts();
    void stockViewsCloseByLayout();
};

// The kind is an int so that -1 can stand beside the enum values. Today is fixed in each row,
// which keeps the expected text independent of the day the test runs.
void TestReportMovement::periodText_data() {
    QTest::addColumn<int>("kind"); // -1: no time range chosen
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("text");
    const QDate june(2015, 6, 30);
    QTest::newRow("none") << -1 << june << QString();
    QTest::newRow("today") << int(Periods::Kind::Today) << june << u"2015年6月30日"_s;
    QTest::newRow("this month") << int(Periods::Kind::ThisMonth) << june << u"2015年6月"_s;
    QTest::newRow("last month") << int(Periods::Kind::LastMonth) << june << u"2015年5月"_s;
    // One month back from January has to borrow from the year: 2016-01-12 gives December 2015.
    QTest::newRow("last month in January")
        << int(Periods::Kind::LastMonth) << QDate(2016, 1, 12) << u"2015年12月"_s;
    QTest::newRow("this year") << int(Periods::Kind::ThisYear) << june << u"2015年"_s;
    QTest::newRow("last year") << int(Periods::Kind::LastYear) << june << u"2014年"_s;
    QTest::newRow("all") << int(Periods::Kind::All) << june << u"不限时间"_s;
    QTest::newRow("custom") << int(Periods::Kind::Custom) << june
                            << u"2015年6月1日-2015年6月30日"_s;
}

// With -1 neither branch runs and the period keeps its initial state, which must print as an empty
// text. Custom is taken out first because it needs two dates, where the other kinds are worked out
// from today.
void TestReportMovement::periodText() {
    QFETCH(int, kind);
    QFETCH(QDate, today);
    QFETCH(QString, text);
    Description d;
    if (kind == int(Periods::Kind::Custom))
        d.period = Periods::custom(QDate(2015, 6, 1), today);
    else if (kind >= 0)
        d.period = Periods::of(Periods::Kind(kind), today);
    QCOMPARE(MovementReport::periodText(d), text);
}

// Each row is checked against the same filled-in Description, so the expected line shows which
// fields a mode picks and which it ignores.
void TestReportMovement::conditionLineByMode_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("line");
    const QString head = u"打印时间：2015年6月30日    查询条件:"_s;
    // The two conditions left unset, 组别 and 试剂名称, print as 不限 instead of being dropped.
    QTest::newRow("conditions")
        << int(MovementKind::StockIn) << int(Description::Mode::Conditions)
        << head + u"〖供应商〗华东 〖组别〗不限 〖试剂名称〗不限 〖生产厂家〗罗氏"_s;
    QTest::newRow("number") << int(MovementKind::StockOut) << int(Description::Mode::Number)
                            << head + u"出库单号〖[出]1〗"_s;
    // One mode serves two kinds: the same text FP is labelled as an invoice number for stock-in
    // and as a reason for scrap.
    QTest::newRow("invoice") << int(MovementKind::StockIn)
                             << int(Description::Mode::InvoiceOrReason) << head + u"发票号〖FP〗"_s;
    QTest::newRow("reason") << int(MovementKind::Scrap) << int(Description::Mode::InvoiceOrReason)
                            << head + u"报损原因〖FP〗"_s;
    // With nothing to label there is no line at all; even the print time in head goes.
    QTest::newRow("stock-out has neither")
        << int(MovementKind::StockOut) << int(Description::Mode::InvoiceOrReason) << QString();
}

void TestReportMovement::conditionLineByMode() {
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(QString, line);
    Description d;
    d.kind = MovementKind(kind);
    d.mode = Description::Mode(mode);
    d.supplier = u"华东"_s;
    d.manufacturer = u"罗氏"_s;
    d.number = u"[出]1"_s;
    d.invoiceOrReason = u"FP"_s;
    QCOMPARE(MovementReport::conditionLine(d, QDate(2015, 6, 30)), line);
}

// Cells are named after their source column, so the expected list row spells out how 18 result
// columns become 12 printed ones.
void TestReportMovement::reportOfOneRow() {
    MovementQuery::Result result;
    QStringList row;
    for (int c = 0; c < 18; ++c)
        row.append(u"c%1"_s.arg(c));
    result.lines = std::make_shared<TextTable>(QList<QStringList>{row}, 18);
    result.total = 1234.5;
    Description d;
    d.kind = MovementKind::Scrap;
    const ReportTable t = MovementReport::build(d, result, u"检验科"_s, QDate(2015, 6, 30));
    // Title, condition line, headers, one list row and the closing row.
    QCOMPARE(t.rowCount(), 5);
    QCOMPARE(t.columnCount(), 12);
    // No period is set, so its text is empty and the brackets close on nothing.
    QCOMPARE(t.text(1, 1), u"检验科试剂报损查询报表〖〗"_s);
    // mid counts from 0, so these are columns 7 to 9. They head c13, c14 and c6: the first two
    // move forward from later in the result, while c10 to c12 and c15 to c17 are not printed.
    QCOMPARE(t.rowTexts(3).mid(6, 3), (QStringList{u"供应商"_s, u"单号"_s, u"数量"_s}));
    QCOMPARE(t.rowTexts(4), (QStringList{u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"c5"_s,
                                         u"c13"_s, u"c14"_s, u"c6"_s, u"c7"_s, u"c8"_s, u"c9"_s}));
    QCOMPARE(t.text(5, 3), u"人民币：壹仟贰佰叁拾肆元伍角整"_s);
    QCOMPARE(t.text(5, 10), u"￥1,234.50"_s);
    QCOMPARE(t.columnWidth(8), 230);
    QCOMPARE(t.totalWidth(), 1840);
}

void TestReportMovement::exportPeriodWritesTheWorkbook() {
    TestData data;
    ReagentDatabase& db = data.db();
    const qint64 reagent = StockFixture::addReagent(db, u"葡萄糖"_s, u"PTT"_s,
                                                    StockFixture::addManufacturer(db, u"罗氏"_s));
    // The dates lie on both sides of the month's end: 30 June must count and 1 July must not,
    // which gives the 2 rows expected below.
    for (const QDate& date : {QDate(2015, 6, 2), QDate(2015, 6, 30), QDate(2015, 7, 1)}) {
        StockFixture::Line l;
        l.number = u"[入]"_s + date.toString(u"yyyyMMdd"_s) + u"-001"_s;
        l.date = date;
        l.reagent = reagent;
        StockFixture::addLine(db, l);
    }
    const QString path = data.root() + u"/六月.xlsx"_s;
    const MovementReport::FileExport done = MovementReport::exportPeriod(
        db, u"检验科"_s, MovementKind::StockIn,
        Periods::of(Periods::Kind::ThisMonth, QDate(2015, 6, 30)), path);
    QCOMPARE(done.status, SpreadsheetExport::Status::Written);
    QCOMPARE(done.rows, 2);
    QCOMPARE(done.message.text, u"检验科试剂入库查询报表〖2015年6月〗试剂查询报表导出成功!"_s);
    QVERIFY(QFileInfo(path).size() > 0);

    // The records can still be read at this point, so it is the missing folder that makes this
    // export fail.
    const MovementReport::FileExport failed = MovementReport::exportPeriod(
        db, u"检验科"_s, MovementKind::StockIn, Periods::of(Periods::Kind::All, {}),
        data.root() + u"/没有的文件夹/x.xlsx"_s);
    QCOMPARE(failed.status, SpreadsheetExport::Status::Failed);
    QCOMPARE(failed.message.icon, MessageIcon::Stop);

    // Lines that cannot be read are a failure, not an empty period: no workbook is written.
    QVERIFY(db.run(u"ALTER TABLE 厂商 RENAME TO 旧厂商"_s).isActive());
    // This folder exists and took the first workbook, so the failure can only come from reading
    // the records.
    const QString unread = data.root() + u"/读不出.xlsx"_s;
    const MovementReport::FileExport refused = MovementReport::exportPeriod(
        db, u"检验科"_s, MovementKind::StockIn, Periods::of(Periods::Kind::All, {}), unread);
    QCOMPARE(refused.status, SpreadsheetExport::Status::Failed);
    QVERIFY2(refused.message.text.startsWith(u"读取出入库记录失败："_s),
             qPrintable(refused.message.text));
    QCOMPARE(refused.message.icon, MessageIcon::Stop);
    QVERIFY(!QFileInfo::exists(unread));
}

// Cells are found by header text, so the test follows a change in column order. The x filler
// leaves the amount as the one recognisable cell of a line.
void TestReportMovement::documentDropsKeysAndTotalsItsAmounts() {
    const QStringList headers = DocumentList::headers(MovementKind::StockIn);
    QStringList line(headers.size(), u"x"_s);
    // Amounts arrive as text with a thousands separator, which the sum has to read: 1,234.56 +
    // 0.44 = 1,235.00, written in words with 整 at the end because no jiao or fen remain.
    line[headers.indexOf(u"金 额"_s)] = u"1,234.56"_s;
    QStringList other = line;
    other[headers.indexOf(u"金 额"_s)] = u"0.44"_s;
    const ReportTable t =
        DocumentReport::build(MovementKind::StockIn, u"检验科"_s, u"[入]20150601-001"_s,
                              QDate(2015, 6, 1), headers, {line, other}, QDate(2015, 6, 30));
    QCOMPARE(t.text(1, 1), u"检验科试剂入库单〖[入]20150601-001〗"_s);
    QCOMPARE(t.text(2, 1), u"入库日期：2015年6月1日    打印时间：2015年6月30日    共2条"_s);
    const QStringList printed = t.rowTexts(3);
    // The two ID columns go, and so does the document number, which the title already shows.
    QCOMPARE(printed.size(), headers.size() - 3);
    for (const QString& key : {u"厂家ID"_s, u"变动ID"_s, u"入库单号"_s})
        QVERIFY(!printed.contains(key));
    const QStringList first = t.rowTexts(4);
    QCOMPARE(first.size(), printed.size());
    // Equal positions show that cells and headers were dropped at the same places; otherwise
    // amounts would stand under the wrong header.
    QCOMPARE(first.indexOf(u"1,234.56"_s), printed.indexOf(u"金 额"_s));
    QCOMPARE(t.text(t.rowCount(), 3), u"人民币：壹仟贰佰叁拾伍元整"_s);
}

// A lot view closes with its value in money, a reagent view with the number of reagents.
void TestReportMovement::stockViewsCloseByLayout() {
    StockQuery::Result lots;
    lots.rows = std::make_shared<TextTable>(QList<QStringList>{QStringList(14, u"x"_s)}, 14);
    // Below one yuan the words have neither 元 nor 整, just 伍分.
    lots.total = 0.05;
    const ReportTable lotReport = StockReport::build(StockQuery::View::BySupplier, u"华东"_s, lots,
                                                     u"检验科"_s, QDate(2015, 6, 30));
    QCOMPARE(lotReport.text(1, 1), u"检验科试剂库存查询报表〖按供应商查询：华东〗"_s);
    QCOMPARE(lotReport.text(5, 3), u"人民币：伍分"_s);
    QCOMPARE(lotReport.columnCount(), 14);

    StockQuery::Result reagents;
    reagents.rows = std::make_shared<TextTable>(
        QList<QStringList>{QStringList(8, u"x"_s), QStringList(8, u"y"_s)}, 8);
    const ReportTable reagentReport = StockReport::build(StockQuery::View::ZeroStock, {}, reagents,
                                                         u"检验科"_s, QDate(2015, 6, 30));
    QCOMPARE(reagentReport.columnCount(), 8);
    // The count comes from the list rows, x and y; no total is set for this view.
    QCOMPARE(reagentReport.text(reagentReport.rowCount(), 1), u"合计：共有2种试剂"_s);
    QVERIFY(reagentReport.text(2, 1).endsWith(u"〖零库存试剂〗共有2条库存记录。"_s));
}

// Creates a core application without a GUI, so no display is needed. The .moc is included below
// because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestReportMovement)
#include "test_report_movement.moc"
