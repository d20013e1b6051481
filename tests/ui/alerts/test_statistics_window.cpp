/*
 * Opens the statistics window on databases with known rows and checks its figures, tooltips,
 * charts and label pictures. Rows are written before the window is constructed, because it reads
 * its figures then; breakdown tooltips are filled in when the mouse enters a label. Controls are
 * found by object name, so renaming one in the window breaks these tests. ScriptedPrompt stands in
 * for message boxes, which keeps a test from waiting for a click. The chart scale is tested on its
 * own, without a window.
 */
#include "core/app/control_record.h"
#include "scripted_prompt.h"
#include "stock_fixture.h"
#include "style_sheet_look.h"
#include "test_data.h"
#include "ui/alerts/bar_chart.h"
#include "ui/alerts/statistics_window.h"
#include "ui/alerts/warning_window.h"
#include "ui/app/clickable_label.h"
#include "ui/app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

using StockFixture::Line;
using StockFixture::Lot;

namespace {

// Stops the whole run when the control is not found, so callers can use the result without a null
// check.
template <class T> T* child(QWidget& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

QString text(QWidget& window, const QString& name) {
    return child<QLabel>(window, name)->text();
}

// Sends the enter event straight to the label, so the result does not depend on where the real
// pointer is.
void hover(QLabel* label) {
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(label, &enter);
}

} // namespace

class StatisticsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void emptyDatabase();
    void figuresAndBreakdowns();
    void warningsOpenAndClosing();
    void openedFromMenuAndStatusBar();
    void charts();
    void labelsLookAsTheirStyleSheetsDrewThem_data();
    void labelsLookAsTheirStyleSheetsDrewThem();
    void chartScale_data();
    void chartScale();
};

void StatisticsWindowTest::emptyDatabase() {
    TestData data;
    ScriptedPrompt prompt;
    StatisticsWindow window(data.app(), prompt);
    QCOMPARE(child<QLabel>(window, "透明标签2")->text(), QString("试剂使用信息一览表"));
    // Amounts of zero are left blank, while counts of zero are shown as 0.
    for (const char* name : {"标签_所有入库", "标签_今日出库", "标签_本季报损", "标签_全部库存"})
        QCOMPARE(text(window, name), QString());
    for (const char* name : {"标签_全部试剂品种", "透明标签_已过期", "透明标签_零库存"})
        QCOMPARE(text(window, name), QString("0"));
    QVERIFY(prompt.messages.isEmpty());
}

void StatisticsWindowTest::figuresAndBreakdowns() {
    TestData data;
    data.app().control.reminderDays = 30;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    const qint64 a = StockFixture::addReagent(db, "葡萄糖", "PTT", 0, {}, "生化");
    // The state "0" makes this a reagent out of use, which gives one kind in use and one stopped.
    const qint64 b = StockFixture::addReagent(db, "采血管", "CXG", 0, {}, "耗材", "0");
    Line in;
    in.number = "N";
    in.date = today;
    in.reagent = a;
    in.quantity = 2;
    in.price = 3;
    StockFixture::addLine(db, in);
    in.reagent = b;
    // The clock stands at 30 June 2015, so a month back is still this year. Each line is worth 2 ×
    // 3 = 6: today's receipts come to 6 and the year's to 12.
    in.date = today.addMonths(-1);
    StockFixture::addLine(db, in);
    // Expired yesterday and worth 2 × 5 = 10, so it counts as expired stock and not as nearly
    // expired.
    StockFixture::addLot(db, Lot{a, today.addDays(-1), 2, 5});
    ScriptedPrompt prompt;
    StatisticsWindow window(data.app(), prompt);
    QCOMPARE(text(window, "标签_今日入库"), QString("6"));
    QCOMPARE(text(window, "标签_本年入库"), QString("12"));
    QCOMPARE(text(window, "标签_今日出库"), QString());
    QCOMPARE(text(window, "标签_失效库存"), QString("10"));
    QCOMPARE(text(window, "标签_近效库存"), QString());
    QCOMPARE(text(window, "标签_在用试剂品种"), QString("1"));
    QCOMPARE(text(window, "标签_停用试剂品种"), QString("1"));
    QCOMPARE(text(window, "透明标签_已过期"), QString("1"));
    // 采血管 has no lot at all, but being stopped it is not counted as out of stock.
    QCOMPARE(text(window, "透明标签_零库存"), QString("0"));

    auto* yearIn = child<QLabel>(window, "标签_本年入库");
    hover(yearIn);
    QCOMPARE(yearIn->toolTip(), QString("试剂入库按组别统计金额:\n———————————\n1、耗材:6元\n"
                                        "2、生化:6元\n———————————"));
    // Built once and kept for the window's life.
    StockFixture::addLine(db, in);
    // The line just added is another 6 for 耗材, so a text built again would read 12元.
    hover(yearIn);
    QVERIFY(yearIn->toolTip().contains("耗材:6元"));
    auto* kinds = child<QLabel>(window, "标签_全部试剂品种");
    hover(kinds);
    QCOMPARE(kinds->toolTip(), QString("按组别统计试剂使用情况:\n———————————\n1、耗材:1 种\n"
                                       "2、生化:1 种\n———————————"));
}

void StatisticsWindowTest::warningsOpenAndClosing() {
    TestData data;
    ScriptedPrompt prompt;
    auto* window = new StatisticsWindow(data.app(), prompt);
    // The test asks for the window's visibility after closing it, so closing must not delete it;
    // the test deletes it itself.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    QTest::mouseClick(child<ClickableLabel>(*window, "透明标签_警示总标签"), Qt::LeftButton);
    auto* warnings = window->findChild<WarningWindow*>();
    QVERIFY(warnings);
    QVERIFY(warnings->windowModality() != Qt::NonModal);
    // Closed before the next click, since a modal window keeps input from the window behind it.
    warnings->close();
    QVERIFY(child<ClickableLabel>(*window, "透明标签2")->dragsWindow());
    QTest::mouseClick(child<ClickableLabel>(*window, "透明标签1"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    delete window;
}

void StatisticsWindowTest::openedFromMenuAndStatusBar() {
    TestData data;
    // Must be written before the main window is made, so that no warning window opens at start-up.
    ControlRecord::write(data.db(), data.app().controlCipher(),
                         ControlRecord::Field::StartupWarning, "不加载窗口");
    ScriptedPrompt prompt;
    MainWindow main(data.app(), prompt);
    child<QAction>(main, "菜单_试剂信息一览")->trigger();
    auto* fromMenu = main.findChild<StatisticsWindow*>();
    QVERIFY(fromMenu);
    QVERIFY(fromMenu->windowModality() != Qt::NonModal);
    // Removed so that the search after the click can only find a window opened by the status bar
    // label.
    delete fromMenu;
    QTest::mouseClick(child<ClickableLabel>(main, "透明标签_底部提示信息"), Qt::LeftButton);
    QVERIFY(main.findChild<StatisticsWindow*>());
}

void StatisticsWindowTest::charts() {
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    const qint64 a = StockFixture::addReagent(db, "葡萄糖", "PTT", 0, {}, "生化");
    Line out;
    out.flag = "2";
    out.number = "N";
    // March has index 2 among the twelve months. The line is worth 2 × 4 = 8 and has flag 2, so it
    // belongs to the second series and leaves the first at 0 for that month.
    out.date = QDate(today.year(), 3, 15);
    out.reagent = a;
    out.quantity = 2;
    out.price = 4;
    StockFixture::addLine(db, out);
    StockFixture::addLot(db, Lot{a, today.addDays(100), 3, 5});
    ScriptedPrompt prompt;
    StatisticsWindow window(data.app(), prompt);
    auto* months = child<BarChart>(window, "图表_本年各月金额");
    QCOMPARE(months->categories().size(), 12);
    QCOMPARE(months->series().size(), 3);
    QCOMPARE(months->series()[1].name, QString("出库"));
    QCOMPARE(months->series()[1].values[2], 8.0);
    QCOMPARE(months->series()[0].values[2], 0.0);
    auto* groups = child<BarChart>(window, "图表_组别库存金额");
    QCOMPARE(groups->categories(), QStringList{"生化"});
    // One lot of 3 at 5 each gives 15 for its group.
    QCOMPARE(groups->series()[0].values, QList<double>{15.0});

    // The March issue bar is drawn in its series' colour.
    months->resize(480, 320);
    const QImage picture = months->grab().toImage();
    const QRgb issued = months->series()[1].colour.rgb();
    bool drawn = false;
    // March is the third of twelve months and so lies towards the left. Only the left third is
    // searched, and both loops end at the first pixel of exactly the series' colour.
    for (int y = 0; y < picture.height() && !drawn; ++y)
        for (int x = 0; x < picture.width() / 3 && !drawn; ++x)
            drawn = picture.pixel(x, y) == issued;
    QVERIFY(drawn);
}

// The labels are coloured through palettes and fonts, for speed; the pictures must stay those
// the style sheets drew.
void StatisticsWindowTest::labelsLookAsTheirStyleSheetsDrewThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("styleSheet");
    QTest::newRow("figure") << "标签_全部试剂品种"
                            << "QLabel { color: rgb(0, 0, 160); background: white;"
                               " border: 1px solid #9db7d5; padding: 2px 6px; font-size: 14px; }";
    QTest::newRow("warning count")
        << "透明标签_已过期"
        << "QLabel { color: rgb(255, 0, 0); font-size: 16px; font-weight: bold; }";
    QTest::newRow("warnings title") << "透明标签_警示总标签"
                                    << "QLabel { color: rgb(128, 0, 0); font-size: 14px;"
                                       " text-decoration: underline; }";
    QTest::newRow("hint") << "标签5"
                          << "QLabel { color: #606060; }";
}

void StatisticsWindowTest::labelsLookAsTheirStyleSheetsDrewThem() {
    QFETCH(QString, name);
    QFETCH(QString, styleSheet);
    TestData data;
    ScriptedPrompt prompt;
    StatisticsWindow window(data.app(), prompt);
    // Shown first so that the layout has given the label its size, which the comparison copies to
    // the styled label.
    window.show();
    QLabel* label = child<QLabel>(window, name);
    // The added digits give the comparison more glyphs to draw: with an empty database a count
    // becomes 01,234.5.
    label->setText(label->text() + "1,234.5");
    QCOMPARE(styleSheetDifference(*label, styleSheet), QString());
}

// The top is a whole number of round steps at or above the highest value: 15.3 gives four steps of
// 5 up to 20, and 123456 gives three of 50000 up to 150000. With nothing to show the top is 1, so
// the scale never has zero height.
void StatisticsWindowTest::chartScale_data() {
    QTest::addColumn<double>("highest");
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("steps");
    QTest::newRow("nothing") << 0.0 << 1.0 << 5;
    QTest::newRow("whole steps") << 8.0 << 8.0 << 4;
    QTest::newRow("rounded up") << 15.3 << 20.0 << 4;
    QTest::newRow("large") << 123456.0 << 150000.0 << 3;
    QTest::newRow("below one") << 0.3 << 0.3 << 3;
}

void StatisticsWindowTest::chartScale() {
    QFETCH(double, highest);
    const BarChart::Scale scale = BarChart::scale(highest);
    QTEST(scale.steps, "steps");
    QFETCH(double, top);
    // Steps such as 0.1 have no exact binary form, so three of them may differ from 0.3 in the
    // last digits.
    QVERIFY2(qAbs(scale.top - top) < 1e-9, qPrintable(QString::number(scale.top)));
    // Checked without a tolerance, as a top even slightly below the highest value would let a bar
    // pass the end of the scale.
    QVERIFY(scale.top >= highest);
}

QTEST_MAIN(StatisticsWindowTest)
#include "test_statistics_window.moc"
