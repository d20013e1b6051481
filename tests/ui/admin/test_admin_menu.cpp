/*
 * Works the main window's entries for user management, password change and options as a user
 * would. Each test makes its own TestData, a ScriptedPrompt that records messages and supplies
 * file choices, and a MainWindow, then finds controls by object name, sets them off and checks the
 * messages, the windows opened and the stored result.
 */
#include "core/admin/backup.h"
#include "core/app/password_hash.h"
#include "scripted_prompt.h"
#include "test_data.h"
#include "ui/admin/options_window.h"
#include "ui/admin/password_window.h"
#include "ui/admin/users_window.h"
#include "ui/app/clickable_label.h"
#include "ui/app/main_window.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Searches the whole widget tree and stops with the missing name, where a null pointer would crash
// later without saying which control was absent.
template <class T> T* child(QWidget& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Finds windows whose parent is the owner itself. A window counts until it is deleted, even when
// it is hidden.
template <class T> QList<T*> open(QWidget& owner) {
    return owner.findChildren<T*>(Qt::FindDirectChildrenOnly);
}

} // namespace

class AdminMenuTest : public QObject {
    Q_OBJECT
private slots:
    void userManagementNeedsItsRight();
    void everyUserChangesHisPassword();
    void restoreFromTheOptionsEndsTheProgram();
};

void AdminMenuTest::userManagementNeedsItsRight() {
    // 19 ones, a zero and 8 ones: 28 rights with only the 20th missing.
    TestData data(QString(19, '1') + "0" + QString(8, '1'));
    data.app().session.userName = "张三";
    ScriptedPrompt prompt;
    MainWindow denied(data.app(), prompt);
    child<QAction>(denied, "菜单_用户管理")->trigger();
    QCOMPARE(prompt.texts(),
             QStringList("用户〖张三〗目前没有用户管理的权限，如果要使用本功能请与管理员联系！"));
    QCOMPARE(open<UsersWindow>(denied).size(), 0);

    data.app().session.permissions = QString(28, '1');
    MainWindow allowed(data.app(), prompt);
    child<QAction>(allowed, "菜单_用户管理")->trigger();
    QCOMPARE(open<UsersWindow>(allowed).size(), 1);
    open<UsersWindow>(allowed).first()->close();
}

void AdminMenuTest::everyUserChangesHisPassword() {
    TestData data;
    const qint64 id = data.addUser("张三", "旧密码", QString(28, '0'));
    // The session holds the ID as text, and it must be that of the row just added, since the new
    // password is looked up there below. With 28 zeros the user has no right at all.
    data.app().session = {"张三", QString::number(id), QString(28, '0')};
    ScriptedPrompt prompt;
    MainWindow window(data.app(), prompt);
    QVERIFY(child<QAction>(window, "菜单_修改登陆密码")->isEnabled());
    emit child<ClickableLabel>(window, "透明标签_当前用户")->clicked();
    QCOMPARE(open<PasswordWindow>(window).size(), 1);
    PasswordWindow& change = *open<PasswordWindow>(window).first();
    for (const char* name : {"编辑框_原密码", "编辑框_新密码", "编辑框_新密码确认"})
        QCOMPARE(child<QLineEdit>(change, name)->echoMode(), QLineEdit::Password);
    // The stored password has no spaces around it, so success here shows that they are ignored.
    child<QLineEdit>(change, "编辑框_原密码")->setText(" 旧密码 ");
    child<QLineEdit>(change, "编辑框_新密码")->setText("新密码");
    child<QLineEdit>(change, "编辑框_新密码确认")->setText("新密码");
    child<QPushButton>(change, "按钮_修改密码")->click();
    QCOMPARE(prompt.texts(), QStringList("密码修改成功!"));
    QCOMPARE(child<QLineEdit>(change, "编辑框_原密码")->text(), QString());
    // The column holds a hash, so the new password is verified against it and not compared as
    // text.
    QVERIFY(PasswordHash::verify(data.joined("SELECT 密码 FROM 用户名称及权限 WHERE ID = ?", {id}),
                                 "新密码"));
    // Deleted at once, so that the count of 1 below can only be the window the menu opens. The
    // reference is dead from here on.
    delete &change;

    // The menu item opens it too; a user named 管理员 is sent to the users window instead.
    child<QAction>(window, "菜单_修改登陆密码")->trigger();
    QCOMPARE(open<PasswordWindow>(window).size(), 1);
}

void AdminMenuTest::restoreFromTheOptionsEndsTheProgram() {
    TestData data;
    ScriptedPrompt prompt;
    MainWindow window(data.app(), prompt);
    QSignalSpy ended(&window, &MainWindow::programEnded);
    QDir().mkpath(Backup::defaultFolder()); // made at start-up
    child<QAction>(window, "菜单_软件选项")->trigger();
    QCOMPARE(open<OptionsWindow>(window).size(), 1);
    OptionsWindow& options = *open<OptionsWindow>(window).first();
    // Makes the file that the restore needs; first() below requires the folder to hold at least
    // one.
    child<QPushButton>(options, "超级按钮_数据备份")->click();
    prompt.files.enqueue(
        QDir(Backup::defaultFolder()).entryInfoList(QDir::Files).first().absoluteFilePath());
    child<QPushButton>(options, "超级按钮_选择数据恢复文件")->click();
    // Forgets the messages of the backup, leaving only that of the restore to compare.
    prompt.clear();
    child<QPushButton>(options, "超级按钮_数据恢复")->click();
    QCOMPARE(prompt.texts(), QStringList("数据已恢复成功,请重新启动软件!"));
    QCOMPARE(ended.count(), 1); // no exit question was asked
}

// The macro supplies main and the application object. The moc output is included because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(AdminMenuTest)
#include "test_admin_menu.moc"
