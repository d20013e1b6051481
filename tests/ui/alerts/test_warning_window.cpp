/*
 * Checks the warning window both as opened directly and as opened by the main window from its menu
 * or at start-up. A tree of five categories with counts drives one grid: choosing a category loads
 * its rows and, where the kind of list changes, its columns and saved widths. Most tests share the
 * stock written by fill(), whose counts and first row are stated once in filledTree() and
 * filledFirstExpired(). Settings and rows have to be in place before a window is made, because it
 * reads them as it opens.
 */
#include "core/app/control_record.h"
#include "scripted_prompt.h"
#include "stock_fixture.h"
#include "style_sheet_look.h"
#include "test_data.h"
#include "ui/alerts/warning_window.h"
#include "ui/app/grid_list.h"
#include "ui/app/main_window.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QSqlDatabase>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

using StockFixture::Lot;

namespace {

// A control that is not found ends the run here, so callers need no null check.
template <class T> T* child(QWidget& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// The root's text comes first, so the categories start at index 1 of the list although they start
// at child 0 of the tree. The tree must have a root item.
QStringList treeTexts(QTreeWidget* tree) {
    QStringList texts;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    texts.append(root->text(0));
    for (int i = 0; i < root->childCount(); ++i)
        texts.append(root->child(i)->text(0));
    return texts;
}

// Yesterday, today, in 10 days and in 400 days; below, above, no upper limit, no lot.
void fill(TestData& data) {
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    const qint64 maker = StockFixture::addManufacturer(db, "甲厂");
    const qint64 a = StockFixture::addReagent(db, "葡萄糖", "PTT", maker);
    const qint64 low = StockFixture::addReagent(db, "尿酸", "NS", maker);
    const qint64 high = StockFixture::addReagent(db, "肌酐", "JG", 0);
    const qint64 unlimited = StockFixture::addReagent(db, "血糖", "XT", 0);
    StockFixture::addReagent(db, "无货", "WH", 0);
    // Stock of 4 against a lower limit of 50 puts 尿酸 below its limit.
    db.execute("UPDATE 试剂信息表 SET 下限 = 50 WHERE 试剂ID = ?", {low});
    // Stock of 8 against an upper limit of 5 puts 肌酐 above its limit, whereas 血糖 with 9000 and no
    // upper limit set must raise no warning.
    db.execute("UPDATE 试剂信息表 SET 上限 = 5 WHERE 试剂ID = ?", {high});
    // 葡萄糖 has one lot that expired yesterday and one that expires today, so it appears in both the
    // expired and the nearly expired category.
    StockFixture::addLot(db, Lot{a, today.addDays(-1), 2, 3});
    StockFixture::addLot(db, Lot{a, today, 1, 1});
    StockFixture::addLot(db, Lot{low, today.addDays(10), 4, 1});
    StockFixture::addLot(db, Lot{high, today.addDays(400), 8, 1});
    StockFixture::addLot(db, Lot{unlimited, today.addDays(400), 9000, 1});
}

// What a window shows of fill()'s data as it opens.
QStringList filledTree() {
    // The two nearly expired kinds are 葡萄糖, expiring today, and 尿酸, due in 10 days. The second
    // needs a reminder period that reaches that far, so the tests using this list set it to 30
    // days.
    return {"试剂警示信息",      "失效试剂〖1〗种",   "近效试剂〖2〗种",
            "超下限试剂〖1〗种", "超上限试剂〖1〗种", "零库存试剂〖1〗种"};
}

QStringList filledFirstExpired() {
    // The amount is quantity times price, 2 × 3 = 6. The date is the day before the fixed clock's
    // 30 June 2015.
    return {"1", "葡萄糖", "100T", "L", "2015年6月29日", "甲厂", "2", "3", "盒", "￥6", "生化"};
}

} // namespace

class WarningWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnExpiredLots();
    void categoriesChangeTheList();
    void widthsKeptPerKindOfList();
    void failedQueryIsShown();
    void menuOpensItModally();
    void startupOpening_data();
    void startupOpening();
    void startupWindowReadAhead();
    void startupFailureIsShown();
    void labelsLookAsTheirStyleSheetsDrewThem();
};

void WarningWindowTest::opensOnExpiredLots() {
    TestData data;
    // Set before the window is constructed, since the counts are taken then.
    data.app().control.reminderDays = 30;
    fill(data);
    ScriptedPrompt prompt;
    WarningWindow window(data.app(), prompt);
    QCOMPARE(window.windowTitle(), QString("试剂警示信息窗口"));
    QCOMPARE(child<QLabel>(window, "标签_主标题")->text(), QString("试剂警示信息"));
    auto* tree = child<QTreeWidget>(window, "树型框_警示信息");
    QCOMPARE(treeTexts(tree), filledTree());
    QVERIFY(tree->topLevelItem(0)->isExpanded());
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0)->child(0));
    QCOMPARE(child<QLabel>(window, "标签_警示信息提示")->text(), QString("  失效试剂〖1〗种"));
    GridModel& grid = child<GridList>(window, "高级表格1")->grid();
    QCOMPARE(grid.headers().size(), 11);
    QCOMPARE(grid.row(0), filledFirstExpired());
    // The row number in column 0 keeps the default colour; the other ten columns are red.
    QVERIFY(!grid.foreground(0, 0).isValid());
    for (int c = 1; c <= 10; ++c)
        QCOMPARE(grid.foreground(0, c), QColor(255, 0, 0));
    QVERIFY(prompt.messages.isEmpty());
}

void WarningWindowTest::categoriesChangeTheList() {
    TestData data;
    data.app().control.reminderDays = 30;
    fill(data);
    ScriptedPrompt prompt;
    WarningWindow window(data.app(), prompt);
    auto* tree = child<QTreeWidget>(window, "树型框_警示信息");
    auto* hint = child<QLabel>(window, "标签_警示信息提示");
    GridList* list = child<GridList>(window, "高级表格1");
    QTreeWidgetItem* root = tree->topLevelItem(0);

    tree->setCurrentItem(root->child(1));
    // A lot that expires today is still nearly expired and not yet expired, so it is listed here
    // with the one due in 10 days.
    QCOMPARE(list->grid().rowCount(), 2);
    QCOMPARE(list->grid().text(0, 1), QString("葡萄糖")); // expires today: most urgent first
    QCOMPARE(list->grid().text(1, 1), QString("尿酸"));
    QCOMPARE(list->grid().foreground(1, 10), QColor(0, 0, 255));
    QCOMPARE(list->grid().data(list->grid().index(1, 0), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignCenter));

    tree->setCurrentItem(root->child(3));
    // The stock categories use a different set of columns from the lot categories, eight in place
    // of eleven.
    QCOMPARE(list->grid().headers().last(), QString("报警上下限"));
    QCOMPARE(list->grid().row(0), QStringList({"1", "肌酐", "100T", "", "生化", "8", "盒", "5"}));
    QVERIFY(!list->grid().foreground(0, 1).isValid());

    tree->setCurrentItem(root->child(4));
    QCOMPARE(list->grid().headers().last(), QString("报警下限值"));
    // The row comes from a reagent without any lot, so its quantity of 0 is not read from a lot.
    QCOMPARE(list->grid().row(0), QStringList({"1", "无货", "100T", "", "生化", "0", "盒", "0"}));

    // The root only changes the label.
    tree->setCurrentItem(root);
    QCOMPARE(hint->text(), QString("  试剂警示信息"));
    QCOMPARE(list->grid().text(0, 1), QString("无货"));
}

void WarningWindowTest::widthsKeptPerKindOfList() {
    TestData data;
    ScriptedPrompt prompt;
    WarningWindow window(data.app(), prompt);
    auto* tree = child<QTreeWidget>(window, "树型框_警示信息");
    GridList* list = child<GridList>(window, "高级表格1");
    // Nothing has been saved in the fresh data directory, so these are the default widths of the
    // lot columns.
    QCOMPARE(list->columnWidths(), (QList<int>{32, 64, 75, 75, 98, 60, 45, 43, 43, 51, 60}));
    list->horizontalHeader()->resizeSection(1, 90);
    tree->setCurrentItem(tree->topLevelItem(0)->child(2)); // saves the lot widths on the way
    QCOMPARE(data.app().settings.read("失效提示列宽", "列宽"),
             QString("32,90,75,75,98,60,45,43,43,51,60"));
    // The changed 90 must not carry over: this kind of list has its own eight widths and its own
    // settings section.
    QCOMPARE(list->columnWidths(), (QList<int>{48, 89, 85, 82, 94, 55, 45, 77}));
    list->horizontalHeader()->resizeSection(0, 20);
    // No change of category forces the save this time, so the check keeps the event loop running
    // until the new widths have been written.
    QTRY_COMPARE(data.app().settings.read("高低库存列宽", "列宽"),
                 QString("20,89,85,82,94,55,45,77"));
}

void WarningWindowTest::failedQueryIsShown() {
    TestData data;
    // Without the stock table the readings fail, while the window must still open and tell the
    // user.
    data.db().execute("DROP TABLE 库存表");
    ScriptedPrompt prompt;
    WarningWindow window(data.app(), prompt);
    QVERIFY(!prompt.messages.isEmpty());
    QVERIFY(prompt.messages.first().text.startsWith("读取警示信息失败："));
    // A count that could not be read appears as a question mark, which keeps it apart from a true
    // zero. value(1) gives an empty text if the list is too short, so the test fails without an
    // index error.
    QCOMPARE(treeTexts(child<QTreeWidget>(window, "树型框_警示信息")).value(1),
             QString("失效试剂〖?〗种"));
    QVERIFY(child<QLabel>(window, "标签_警示信息提示")->text().contains("读取警示信息失败"));
}

void WarningWindowTest::menuOpensItModally() {
    TestData data;
    // With the start-up window switched off, the window found below can only be the one the menu
    // opened.
    ControlRecord::write(data.db(), data.app().controlCipher(),
                         ControlRecord::Field::StartupWarning, "不加载窗口");
    ScriptedPrompt prompt;
    MainWindow main(data.app(), prompt);
    child<QAction>(main, "菜单_警示窗口")->trigger();
    auto* window = main.findChild<WarningWindow*>();
    QVERIFY(window);
    QVERIFY(window->windowModality() != Qt::NonModal);
    window->close();
}

// The limit lies between 59 and 60 days: a lot with 59 days left opens the window, one with 60
// does not. A lot that expired 30 days ago opens it too, unless the switch is off.
void WarningWindowTest::startupOpening_data() {
    QTest::addColumn<QString>("switchText");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("opens");
    QTest::newRow("59 days") << "加载窗口" << 59 << true;
    QTest::newRow("60 days") << "加载窗口" << 60 << false;
    QTest::newRow("61 days") << "加载窗口" << 61 << false;
    QTest::newRow("expired") << "加载窗口" << -30 << true;
    QTest::newRow("switched off") << "不加载窗口" << -30 << false;
}

void WarningWindowTest::startupOpening() {
    QFETCH(QString, switchText);
    QFETCH(int, days);
    QFETCH(bool, opens);
    TestData data;
    data.app().control.reminderDays = 5; // the start-up look-ahead does not follow it
    // The main window acts on the switch as it starts, so the record and the lot must be there
    // before it is constructed.
    ControlRecord::write(data.db(), data.app().controlCipher(),
                         ControlRecord::Field::StartupWarning, switchText);
    const qint64 r = StockFixture::addReagent(data.db(), "葡萄糖", "PTT", 0);
    StockFixture::addLot(data.db(), Lot{r, data.clock().today().addDays(days), 1, 1});
    ScriptedPrompt prompt;
    MainWindow main(data.app(), prompt);
    // The window is opened from the event loop, so pending events have to run before looking for
    // it.
    QCoreApplication::processEvents();
    auto* window = main.findChild<WarningWindow*>();
    QCOMPARE(window != nullptr, opens);
    if (window) {
        // At start-up the window must leave the main window usable, unlike the modal one opened
        // from the menu.
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QVERIFY(window->isVisible());
        window->close();
    }
}

// After login the window opens on counts and lots read beside the main window's
// construction; choosing another category then reads over the window's own connection.
void WarningWindowTest::startupWindowReadAhead() {
    TestData data;
    // The period has to cover 尿酸's 10 days, or the expected counts would not come out.
    data.app().control.reminderDays = 30;
    fill(data);
    ScriptedPrompt prompt;
    MainWindow main(data.app(), prompt);
    QCoreApplication::processEvents();
    auto* window = main.findChild<WarningWindow*>();
    QVERIFY(window);
    // The reading's connection was closed on its thread, and the window has none yet.
    const QStringList connections = QSqlDatabase::connectionNames();
    QVERIFY(std::none_of(connections.cbegin(), connections.cend(),
                         [](const QString& name) { return name.startsWith("试剂警示信息窗口#"); }));
    auto* tree = child<QTreeWidget>(*window, "树型框_警示信息");
    QCOMPARE(treeTexts(tree), filledTree());
    // The reference is used across the changes of category below, so the window has to refill this
    // same model and not replace it.
    GridModel& grid = child<GridList>(*window, "高级表格1")->grid();
    QCOMPARE(grid.row(0), filledFirstExpired());
    QCOMPARE(grid.foreground(0, 1), QColor(255, 0, 0));

    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    QCOMPARE(grid.rowCount(), 2);
    // Back on the first category, its lots are read again rather than kept from the opening.
    const qint64 glucose =
        data.db().scalar("SELECT 试剂ID FROM 试剂信息表 WHERE 试剂名称 = '葡萄糖'").toLongLong();
    // A second expired lot for 葡萄糖, two days past its date. The list then has 2 rows; one kept
    // from the opening would still have 1.
    StockFixture::addLot(data.db(), Lot{glucose, data.clock().today().addDays(-2), 1, 1});
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    QCOMPARE(grid.rowCount(), 2);
    QVERIFY(prompt.messages.isEmpty());
    window->close();
}

void WarningWindowTest::startupFailureIsShown() {
    TestData data;
    // Dropped before the main window exists, so the reading made at start-up is the one that
    // fails.
    data.db().execute("DROP TABLE 库存表");
    ScriptedPrompt prompt;
    MainWindow main(data.app(), prompt);
    QCoreApplication::processEvents();
    auto* window = main.findChild<WarningWindow*>();
    // The window opens despite the failure, since a reading that failed must not look like having
    // nothing to warn about.
    QVERIFY(window);
    QCOMPARE(treeTexts(child<QTreeWidget>(*window, "树型框_警示信息")).value(1),
             QString("失效试剂〖?〗种"));
    // Looks through all messages, so the test does not depend on the failure being reported first.
    QVERIFY(std::any_of(prompt.messages.cbegin(), prompt.messages.cend(),
                        [](const auto& m) { return m.text.startsWith("读取警示信息失败："); }));
    window->close();
}

void WarningWindowTest::labelsLookAsTheirStyleSheetsDrewThem() {
    TestData data;
    // Gives the hint label a category with a count to draw. The text is copied to the styled
    // label, so the exact counts do not matter here.
    fill(data);
    ScriptedPrompt prompt;
    WarningWindow window(data.app(), prompt);
    // The layout must have sized the labels before their pictures are compared.
    window.show();
    QCOMPARE(styleSheetDifference(*child<QLabel>(window, "标签_主标题"),
                                  "QLabel { color: rgb(128, 0, 0); font-size: 20px;"
                                  " font-weight: bold; }"),
             QString());
    QCOMPARE(styleSheetDifference(*child<QLabel>(window, "标签_警示信息提示"),
                                  "QLabel { color: rgb(0, 0, 160); font-size: 14px; }"),
             QString());
}

QTEST_MAIN(WarningWindowTest)
#include "test_warning_window.moc"
