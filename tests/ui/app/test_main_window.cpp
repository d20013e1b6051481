/*
 * Runs the main window on a fixture database with scripted answers: labels, buttons and menu
 * actions are found by object name and fired, and then the page, window state, messages, signals
 * and open dialogs are checked. Clickable labels are worked by emitting their signals, buttons and
 * actions by click() and trigger(). A question is answered while the action that asks it is still
 * running, so its answer must be queued beforehand. The exit and permission tests take their cases
 * from tables, with a fresh TestData and window for each row.
 */
#include "core/admin/backup.h"
#include "scripted_prompt.h"
#include "stock_fixture.h"
#include "test_data.h"
#include "ui/app/clickable_label.h"
#include "ui/app/grid_list.h"
#include "ui/app/main_window.h"
#include "ui/app/work_page.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void statusBarAndFirstPage();
    void firstPageListsEveryReagent();
    void pageLabelsSwitchPages();
    void settingsLabelFreezesRestore();
    void dragOnlyWhenOriginal();
    // QTest runs the slot ending in _data first and then the test of the same name once per row.
    // The names and types given to QFETCH must match the columns declared there.
    void exitWithBackupQuestion_data();
    void exitWithBackupQuestion();
    void exitWithPlainQuestion_data();
    void exitWithPlainQuestion();
    void administratorPasswordMessage();
    void minimiseWithoutTray();
    void guardedMenuItems_data();
    void guardedMenuItems();
};

void MainWindowTest::statusBarAndFirstPage() {
    TestData data;
    ScriptedPrompt prompt;
    MainWindow window(data.app(), prompt);
    QCOMPARE(window.findChild<QLabel*>("透明标签_当前用户")->text(),
             " 当前用户：" + data.app().control.organisationName + "[管理员]");
    // The date is a fixed one from the fixture, not today's, so the text can be compared whole;
    // trimmed() drops any padding around it.
    QCOMPARE(window.findChild<QLabel*>("透明标签_时间提示")->text().trimmed(),
             QString("2015年6月30日 星期二"));
    QCOMPARE(window.findChild<QLabel*>("透明标签_底部提示信息")->toolTip(),
             QString("单击这里弹出试剂使用信息一览表"));
    // No page counts as entered until a label is clicked, although the stock-in label below
    // already carries its dark red colour.
    QCOMPARE(window.currentPage(), int(MainWindow::NoPage));
    QCOMPARE(window.windowStateText(), QString("最大化"));
    QCOMPARE(window.windowTitle(), QString("Marlowen3.3"));
    QCOMPARE(window.findChild<QLabel*>("标签_试剂入库")->styleSheet().contains("rgb(128, 0, 0)"),
             true);
    // The pages draw with the plain style: a style sheet reaching them slows every list down.
    for (auto page : {MainWindow::StockIn, MainWindow::StockOut, MainWindow::Scrap,
                      MainWindow::Purchase, MainWindow::Query})
        QCOMPARE(window.page(page)->style(), QApplication::style());
}

// The list is read beside the frame's construction at login; entering the page again reads
// it anew.
void MainWindowTest::firstPageListsEveryReagent() {
    TestData data;
    // The reagents have to be in the database before the window is built, because the list is read
    // during its construction and checked right after.
    StockFixture::addReagent(data.db(), "葡萄糖", "PTT", 0);
    StockFixture::addReagent(data.db(), "尿酸", "NS", 0, {}, "免疫");
    ScriptedPrompt prompt;
    MainWindow window(data.app(), prompt);
    auto* list = window.findChild<GridList*>("高级表格_检索");
    QCOMPARE(list->grid().rowCount(), 2);
    QCOMPARE(list->grid().text(1, 2), QString("葡萄糖"));
    QVERIFY(window.findChild<QLabel*>("标签_试剂信息")->text().startsWith("〖所有试剂〗共有2条"));
    // The reading's connection was closed on its thread.
    const QStringList connections = QSqlDatabase::connectionNames();
    // The reading thread's connections carry the page's name followed by '#', so they are looked
    // for by prefix rather than by a full name.
    QVERIFY(std::none_of(connections.cbegin(), connections.cend(),
                         [](const QString& name) { return name.startsWith("页面_试剂入库#"); }));

    StockFixture::addReagent(data.db(), "肌酐", "JG", 0);
    // The row count is checked as soon as the signal returns, with no event loop in between, so
    // entering the page must finish its reading inside the slot.
    emit window.findChild<ClickableLabel*>("标签_试剂入库")->clicked();
    QCOMPARE(list->grid().rowCount(), 3);
}

void MainWindowTest::pageLabelsSwitchPages() {
    TestData data;
    ScriptedPrompt prompt;
    MainWindow window(data.app(), prompt);
    auto* pages = window.findChild<QTabWidget*>("高级选择夹_界面");
    // The order must match both the page numbers and the tabs, which differ by one: the first
    // label gives page 1 on tab 0, the fifth page 5 on tab 4.
    const QStringList labels = {"标签_试剂入库", "标签_试剂出库", "标签_试剂报损", "标签_试剂采购",
                                "标签_报表查询"};
    for (int i = 0; i < labels.size(); ++i) {
        emit window.findChild<ClickableLabel*>(labels[i])->clicked();
        QCOMPARE(window.currentPage(), i + 1);
        QCOMPARE(pages->currentIndex(), i);
    }
}

void MainWindowTest::settingsLabelFreezesRestore() {
    TestData data;
    ScriptedPrompt prompt;
    MainWindow window(data.app(), prompt);
    emit window.findChild<ClickableLabel*>("标签_软件设置")->clicked();
    QCOMPARE(window.currentPage(), int(MainWindow::Settings));
    // The menu is still open when the signal returns, so the slot must not wait for a choice; if
    // it did, the test would hang here.
    QVERIFY(window.settingsMenu()->isVisible());
    // With the menu closed, the refusals that follow are due to the settings page being current
    // and not to an open popup.
    window.settingsMenu()->close();

    // Neither the restore button nor a double click on the title strip may change the state while
    // the settings page is current.
    window.findChild<QPushButton*>("图形按钮_还原")->click();
    emit window.findChild<ClickableLabel*>("透明标签")->doubleClicked();
    QCOMPARE(window.windowStateText(), QString("最大化"));

    // Entering another page lifts the freeze: the same button now restores the window to 1000 by
    // 640, without leaving the page, and the double click maximises it again.
    emit window.findChild<ClickableLabel*>("标签_试剂报损")->clicked();
    window.findChild<QPushButton*>("图形按钮_还原")->click();
    QCOMPARE(window.windowStateText(), QString("原始"));
    QCOMPARE(window.size(), QSize(1000, 640));
    QCOMPARE(window.currentPage(), int(MainWindow::Scrap));
    emit window.findChild<ClickableLabel*>("透明标签")->doubleClicked();
    QCOMPARE(window.windowStateText(), QString("最大化"));
}

void MainWindowTest::dragOnlyWhenOriginal() {
    TestData data;
    ScriptedPrompt prompt;
    MainWindow window(data.app(), prompt);
    auto* strip = window.findChild<ClickableLabel*>("透明标签");
    // The window starts maximised, and a maximised window must stay put; toggleMaximise() restores
    // it and with that turns dragging on.
    QVERIFY(!strip->dragsWindow());
    window.toggleMaximise();
    QVERIFY(strip->dragsWindow());
}

void MainWindowTest::exitWithBackupQuestion_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("backsUp");
    // Yes is the only answer that writes a backup, and Cancel the only one that keeps the program
    // open.
    QTest::newRow("yes: backup, then end") << MessageAnswer::Yes << true << true;
    QTest::newRow("no: end") << MessageAnswer::No << true << false;
    QTest::newRow("cancel: stay") << MessageAnswer::Cancel << false << false;
}

void MainWindowTest::exitWithBackupQuestion() {
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, ends);
    QFETCH(bool, backsUp);
    TestData data;
    // The backup needs its folder in place. mkpath() also succeeds when the folder is already
    // there, so each row can call it.
    QDir().mkpath(Backup::defaultFolder());
    ScriptedPrompt prompt;
    MainWindow window(data.app(), prompt);
    // Without this the window would be invisible in every row, and the visibility check could not
    // tell staying from ending.
    window.show();
    QSignalSpy ended(&window, &MainWindow::programEnded);
    prompt.answers.enqueue(answer);
    window.findChild<QPushButton*>("图形按钮_关闭")->click();

    QCOMPARE(prompt.messages[0].title, QString("数据备份友情提示:"));
    QCOMPARE(prompt.messages[0].buttons, MessageButtons::YesNoCancel);
    QVERIFY(prompt.messages[0].text.startsWith("退出Marlowen之前是否将软件数据进行备份？"));
    QCOMPARE(ended.count(), ends ? 1 : 0);
    QCOMPARE(window.isVisible(), !ends);
    // The name is built from the folder, the user and the time, so the check finds the file only
    // if the fixture's clock gives the same time here as it did during the backup.
    const QString file = Backup::fileName(Backup::defaultFolder(), "管理员", data.clock().now());
    QCOMPARE(QFile::exists(file), backsUp);
    if (backsUp)
        QCOMPARE(prompt.lastText(),
                 QString("软件数据已备份成功!当需要时可以用〖数据恢复〗功能进行恢复!"));
    // Yes brings two messages, the question and the report of success; the other answers bring the
    // question alone.
    QCOMPARE(prompt.messages.size(), backsUp ? 2 : 1);
}

void MainWindowTest::exitWithPlainQuestion_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("ok") << MessageAnswer::Ok << true;
    QTest::newRow("cancel") << MessageAnswer::Cancel << false;
}

void MainWindowTest::exitWithPlainQuestion() {
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, ends);
    TestData data;
    // Setting this field to 否 replaces the three-way backup question with a plain OK or Cancel. It
    // is written before the window is built, so the window cannot have started with the old value.
    ControlRecord::write(data.db(), data.app().controlCipher(), ControlRecord::Field::BackupOnExit,
                         "否");
    ScriptedPrompt prompt;
    MainWindow window(data.app(), prompt);
    QSignalSpy ended(&window, &MainWindow::programEnded);
    prompt.answers.enqueue(answer);
    window.findChild<QAction*>("菜单_退出软件")->trigger();
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.lastText(), QString("你是否真的退出Marlowen？"));
    QCOMPARE(prompt.messages[0].title, QString("询问"));
    QCOMPARE(prompt.messages[0].buttons, MessageButtons::OkCancel);
    QCOMPARE(ended.count(), ends ? 1 : 0);
}

void MainWindowTest::administratorPasswordMessage() {
    TestData data;
    ScriptedPrompt prompt;
    MainWindow window(data.app(), prompt);
    window.findChild<QAction*>("菜单_修改登陆密码")->trigger();
    emit window.findChild<ClickableLabel*>("透明标签_当前用户")->clicked();
    // The menu item and the user label must each give the same message once, hence a list of two
    // equal texts.
    QCOMPARE(prompt.texts(), QStringList(2, "你是管理员,请到软件设置中的用户管理中修改密码!"));
    QCOMPARE(prompt.messages[0].title, QString("Quorvex软件友情提示"));
}

void MainWindowTest::minimiseWithoutTray() {
    TestData data;
    ScriptedPrompt prompt;
    MainWindow window(data.app(), prompt);
    window.show();
    window.findChild<QPushButton*>("图形按钮_最小化")->click();
    // Qt still counts a minimised window as visible but not a hidden one, so this shows that the
    // window was not hidden away, where a user without a tray icon could not get it back.
    QVERIFY(window.isVisible());
    window.findChild<QAction*>("菜单_打开软件")->trigger();
    QCOMPARE(window.windowStateText(), QString("原始"));
    QVERIFY(!window.isMinimized());
}

void MainWindowTest::guardedMenuItems_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    // The second column is the class name of the dialog expected to open. Suppliers and
    // manufacturers share one class.
    QTest::newRow("suppliers") << "菜单_供应商设置"
                               << "PartnerWindow";
    QTest::newRow("manufacturers") << "菜单_生产厂家设置"
                                   << "PartnerWindow";
    QTest::newRow("base lists") << "菜单_基础字段设置"
                                << "BaseListWindow";
    QTest::newRow("reagents") << "菜单_试剂信息编辑"
                              << "ReagentEditor";
}

void MainWindowTest::guardedMenuItems() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    // Counts the dialogs below the owner at any depth whose class name is exactly the one in the
    // row, shown or not, so dialogs of other classes do not disturb the result.
    const auto openWindows = [&](QWidget& owner) {
        int count = 0;
        for (QDialog* dialog : owner.findChildren<QDialog*>())
            count += QString(dialog->metaObject()->className()) == window ? 1 : 0;
        return count;
    };

    // All 28 permissions are off, and the user gets an ordinary name because the refusal message
    // quotes it.
    TestData data(QString(28, '0'));
    data.app().session.userName = "张三";
    ScriptedPrompt prompt;
    MainWindow denied(data.app(), prompt);
    denied.findChild<QAction*>(item)->trigger();
    QCOMPARE(prompt.texts(),
             QStringList("用户〖张三〗目前没有使用本功能的权限，如果要使用本功能请与管理员联系！"));
    QCOMPARE(openWindows(denied), 0);

    data.app().session.permissions = QString(28, '1');
    // A second window is built after the permissions change, so the result does not depend on
    // whether a window reads them at construction or at the click.
    MainWindow allowed(data.app(), prompt);
    allowed.findChild<QAction*>(item)->trigger();
    QCOMPARE(openWindows(allowed), 1);
    // findChildren() returns a list of its own, so closing a dialog does not disturb the loop.
    for (QDialog* dialog : allowed.findChildren<QDialog*>())
        dialog->close();
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
