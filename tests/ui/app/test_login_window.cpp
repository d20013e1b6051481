/*
 * Drives the login window as a user would: widgets are found by object name, filled in or clicked,
 * and the outcome is read from the loggedIn signal, the session, the settings and the messages the
 * scripted prompt caught. Each test makes its own TestData before its window, so the window, which
 * works on data.app(), is destroyed first. One test also follows a database connection from
 * start-up through the login to the next code that asks for one.
 */
#include "core/app/idle_connections.h"
#include "core/app/reagent_database.h"
#include "core/app/startup.h"
#include "scripted_prompt.h"
#include "test_data.h"
#include "ui/app/login_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>

class LoginWindowTest : public QObject {
    Q_OBJECT
private slots:
    void firstAndSecondStart();
    void wrongPasswordIsRefusedAndCleared();
    void rightPasswordFixesTheSession();
    void enterInPasswordBoxLogsIn();
    void logsInOnTheConnectionStartUpChecked();
    void changingUserClearsPassword();
    void helpSwitchIsSavedAndTipsAlwaysAttached();
};

void LoginWindowTest::firstAndSecondStart() {
    TestData data;
    ScriptedPrompt prompt;
    {
        // Both windows work on the same data.app(), so the settings carry the run count from "1"
        // after this one to "2" after the second, and the password hint is shown only for the
        // first.
        LoginWindow first(data.app(), prompt);
        auto* hint = first.findChild<QLabel*>("透明标签_显示登陆密码");
        // The window is never shown here, so isVisible() would be false for its children in both
        // cases; isHidden() tells a label hidden on purpose from one that merely waits for its
        // window.
        QVERIFY(!hint->isHidden());
        QCOMPARE(hint->text(), QString("软件初始登陆密码：8027"));
        QCOMPARE(first.windowTitle(), QString("Marlowen"));
    }
    QCOMPARE(data.app().settings.read("运行次数", "次数"), QString("1"));
    QVERIFY(QDir(QDir::homePath() + "/Marlowen数据_备份").exists());
    // The folder now exists, yet no path is stored for it. QString() compares equal to an empty
    // string too, so an absent and a blank entry both pass.
    QCOMPARE(data.app().settings.read("数据备份目录", "路径"), QString());

    LoginWindow second(data.app(), prompt);
    QVERIFY(second.findChild<QLabel*>("透明标签_显示登陆密码")->isHidden());
    QCOMPARE(data.app().settings.read("运行次数", "次数"), QString("2"));
    QVERIFY(prompt.messages.isEmpty());
}

void LoginWindowTest::wrongPasswordIsRefusedAndCleared() {
    TestData data;
    ScriptedPrompt prompt;
    LoginWindow window(data.app(), prompt);
    QSignalSpy entered(&window, &LoginWindow::loggedIn);
    auto* password = window.findChild<QLineEdit*>("编辑框_登陆密码");
    password->setText("8028");
    window.findChild<QPushButton*>("图形按钮_登陆软件")->click();
    QCOMPARE(entered.count(), 0);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.lastText(), QString("登陆密码不正确，不能进入Marlowen！"));
    // Indexing is sound because a failed size check above would already have left the test.
    QCOMPARE(prompt.messages[0].icon, MessageIcon::Stop);
    QCOMPARE(prompt.messages[0].title, QString("Quorvex软件友情提示："));
    QVERIFY(password->text().isEmpty());
    QVERIFY(data.app().session.userName == "管理员"); // the fixture's, untouched
}

void LoginWindowTest::rightPasswordFixesTheSession() {
    TestData data;
    // The fixture comes with a user logged in; emptying the session means the values checked at
    // the end must come from this login.
    data.app().session = {};
    // The apostrophe in the password would end a quoted SQL text early if it were pasted into a
    // statement, and the single 1 tells this user's permissions from an all-zero string.
    const qint64 id = data.addUser("张三", "Pw'1", "0000001000000000000000000000");
    ScriptedPrompt prompt;
    LoginWindow window(data.app(), prompt);
    // A top-level window counts as hidden until it is shown, so without this the last check would
    // pass even if the login left the window open.
    window.show();
    QSignalSpy entered(&window, &LoginWindow::loggedIn);
    auto* users = window.findChild<QComboBox*>("组合框_用户名称");
    QCOMPARE(users->count(), 2);
    QCOMPARE(users->currentText(), QString("管理员"));
    users->setCurrentIndex(1);
    window.findChild<QLineEdit*>("编辑框_登陆密码")->setText("Pw'1");
    window.logIn();
    QCOMPARE(entered.count(), 1);
    QVERIFY(prompt.messages.isEmpty());
    QCOMPARE(data.app().session.userName, QString("张三"));
    QCOMPARE(data.app().session.userId, QString::number(id));
    QCOMPARE(data.app().session.permissions, QString("0000001000000000000000000000"));
    QVERIFY(window.isHidden());
}

void LoginWindowTest::enterInPasswordBoxLogsIn() {
    TestData data;
    ScriptedPrompt prompt;
    LoginWindow window(data.app(), prompt);
    QSignalSpy entered(&window, &LoginWindow::loggedIn);
    auto* password = window.findChild<QLineEdit*>("编辑框_登陆密码");
    QTest::keyClicks(password, "8027");
    // Return goes to the password box itself, so no button has to be clicked or focused for the
    // login to run.
    QTest::keyClick(password, Qt::Key_Return);
    QCOMPARE(entered.count(), 1);
}

void LoginWindowTest::logsInOnTheConnectionStartUpChecked() {
    TestData data;
    data.addUser("王五", "w5", QString(28, '0'));
    Startup::PreparedDatabase prepared = Startup::openPreparedDatabase(
        data.app().dataDirectory, data.app().database, data.app().settings);
    QVERIFY(prepared.problem.isEmpty());
    QVERIFY(prepared.connection && prepared.connection->isOpen());
    // The name is noted before the connection is moved into the window, as prepared no longer
    // holds it afterwards.
    const QString checked = prepared.connection->connection().connectionName();
    ScriptedPrompt prompt;
    LoginWindow window(data.app(), prompt, std::move(prepared.connection));
    QSignalSpy entered(&window, &LoginWindow::loggedIn);
    auto* users = window.findChild<QComboBox*>("组合框_用户名称");
    QCOMPARE(users->count(), 2);
    users->setCurrentIndex(1);
    window.findChild<QLineEdit*>("编辑框_登陆密码")->setText("w5");
    // Idle connections are dropped before the count, so one found idle later must have been
    // released after this point, that is by the login.
    IdleConnections::closeAll();
    const qsizetype connections = QSqlDatabase::connectionNames().size();
    window.logIn();
    QCOMPARE(entered.count(), 1);
    QCOMPARE(data.app().session.userName, QString("王五"));
    // The main window takes over the connection the login used rather than open another.
    const auto mainWindows = data.app().openDatabase("主窗口");
    QVERIFY(mainWindows->isOpen());
    QCOMPARE(mainWindows->connection().connectionName(), checked);
    // An equal count rules out a second connection opened beside the reused one.
    QCOMPARE(QSqlDatabase::connectionNames().size(), connections);
}

void LoginWindowTest::changingUserClearsPassword() {
    TestData data;
    data.addUser("李四", "x", QString(28, '0'));
    ScriptedPrompt prompt;
    LoginWindow window(data.app(), prompt);
    auto* password = window.findChild<QLineEdit*>("编辑框_登陆密码");
    password->setText("8027");
    // The added user stands at index 1, after the administrator. Choosing index 0 again would
    // change nothing and so signal nothing.
    window.findChild<QComboBox*>("组合框_用户名称")->setCurrentIndex(1);
    QVERIFY(password->text().isEmpty());
}

void LoginWindowTest::helpSwitchIsSavedAndTipsAlwaysAttached() {
    TestData data;
    ScriptedPrompt prompt;
    LoginWindow window(data.app(), prompt);
    auto* help = window.findChild<QCheckBox*>("选择框_使用说明开关");
    QVERIFY(!help->isChecked());
    QCOMPARE(window.findChild<QLineEdit*>("编辑框_登陆密码")->toolTip(),
             QString("初始登陆密码为：8027，登陆后可以在〖用户管理〗窗口修改密码。"));
    QCOMPARE(window.findChild<QPushButton*>("图形按钮_退出登陆")->toolTip(),
             QString("单击退出Marlowen。"));
    // The click lands 5 pixels from the left edge, on the box's indicator: a check box takes
    // clicks only on its indicator and text, and the middle of a wide one can miss both.
    QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(5, help->height() / 2));
    QCOMPARE(data.app().settings.read("设置", "帮助提醒"), QString("打开"));
    QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(5, help->height() / 2));
    QCOMPARE(data.app().settings.read("设置", "帮助提醒"), QString("关闭"));

    // The second click left the switch off, so it is written as on before the next window is
    // built, which shows that the window takes its state from the settings.
    data.app().settings.write("设置", "帮助提醒", "打开");
    LoginWindow next(data.app(), prompt);
    QVERIFY(next.findChild<QCheckBox*>("选择框_使用说明开关")->isChecked());
}

// The test class is declared in a .cpp file, so its moc file has to be included below for the
// program to link.
QTEST_MAIN(LoginWindowTest)
#include "test_login_window.moc"
