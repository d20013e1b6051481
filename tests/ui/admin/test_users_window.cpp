/*
 * Tests the users window: the list, the rights boxes, adding, changing and deleting users, and the
 * tool tips. Users are put into a new database before the window is built, so that they are in its
 * list from the start. The tests then select rows, fill boxes and click buttons, and compare the
 * recorded messages, the list and the stored accounts. Rights travel as a string of 28 characters,
 * one for each box, in which 1 means granted.
 */
#include "core/admin/user_accounts.h"
#include "core/app/password_hash.h"
#include "scripted_prompt.h"
#include "test_data.h"
#include "ui/admin/users_window.h"
#include "ui/app/grid_list.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fails with the control's name, so a renamed control is easy to tell from a wrong result.
template <class T> T* child(QWidget& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

GridList& list(QWidget& w) {
    return *child<GridList>(w, "高级表格_用户列表");
}
QLineEdit* nameBox(QWidget& w) {
    return child<QLineEdit>(w, "编辑框_用户名称");
}
QLineEdit* passwordBox(QWidget& w) {
    return child<QLineEdit>(w, "编辑框_用户密码");
}
QPushButton* button(QWidget& w, const QString& name) {
    return child<QPushButton>(w, name);
}

// The 28 boxes by their tags, as a permission string.
QString boxes(QWidget& w) {
    // A question mark stays wherever no box has the tag, so a missing box makes the comparison
    // fail.
    QString rights(28, '?');
    for (QCheckBox* box : w.findChildren<QCheckBox*>()) {
        // Tags count from 1 and characters from 0: tag 12 is character 11. A box without a tag
        // reads as 0 and is passed over.
        const int tag = box->property("tag").toInt();
        if (tag > 0)
            rights[tag - 1] = box->isChecked() ? '1' : '0';
    }
    return rights;
}

void setBoxes(QWidget& w, const QString& rights) {
    for (QCheckBox* box : w.findChildren<QCheckBox*>()) {
        const int tag = box->property("tag").toInt();
        if (tag > 0)
            box->setChecked(rights[tag - 1] == '1');
    }
}

// Column 1 of the list holds the name. Rows come in list order, so comparisons check the order
// too.
QStringList names(QWidget& w) {
    QStringList shown;
    for (int r = 0; r < list(w).dataRowCount(); ++r)
        shown << list(w).grid().text(r, 1);
    return shown;
}

} // namespace

class UsersWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsUsersAndTheAdministratorLocked();
    void boxesStandInTheirGroups_data();
    void boxesStandInTheirGroups();
    void selectAllAndMixedRights();
    void addInTwoClicks();
    void refusedAddStaysInAddMode();
    void modifyKeepsThePasswordWhenTheBoxIsEmpty();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void tipsOnlyWhenSwitchedOn();
};

void UsersWindowTest::showsUsersAndTheAdministratorLocked() {
    TestData data;
    data.addUser("张三", "1", QString(28, '0'));
    ScriptedPrompt prompt;
    UsersWindow window(data.app(), prompt);
    QCOMPARE(names(window), (QStringList{"管理员", "张三"}));
    // The administrator stands in row 0 and is selected when the window opens. His password box
    // stays empty, as only a hash is stored.
    QCOMPARE(list(window).currentRow(), 0);
    QCOMPARE(nameBox(window)->text(), QString("管理员"));
    QCOMPARE(passwordBox(window)->text(), QString());
    QCOMPARE(passwordBox(window)->echoMode(), QLineEdit::Password);
    QCOMPARE(boxes(window), QString(28, '1'));
    // The administrator can't lose the right to manage users, so that box is locked, and so is the
    // one that switches all rights together.
    QVERIFY(!child<QCheckBox>(window, "选择框_用户管理")->isEnabled());
    QVERIFY(!child<QCheckBox>(window, "选择框_权限")->isEnabled());

    // Choosing an ordinary user unlocks the box again.
    list(window).selectRow(1);
    QCOMPARE(nameBox(window)->text(), QString("张三"));
    QCOMPARE(boxes(window), QString(28, '0'));
    QVERIFY(child<QCheckBox>(window, "选择框_用户管理")->isEnabled());
}

// Samples five boxes, one from each of five groups. The tag is the right's place in the permission
// string, so a wrong tag would grant a different right from the one in the caption.
void UsersWindowTest::boxesStandInTheirGroups_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("group");
    QTest::newRow("1") << "选择框_基础字段设置" << 1 << "基础字段设置"
                       << "基础设置";
    QTest::newRow("12") << "选择框_撤消报损" << 12 << "撤消报损"
                        << "业务操作";
    QTest::newRow("18") << "选择框_数据恢复" << 18 << "数据恢复"
                        << "数据和用户";
    QTest::newRow("19") << "选择框_总账查询" << 19 << "总账查询"
                        << "报表查询";
    QTest::newRow("28") << "选择框_打印采购定单" << 28 << "打印及导出采购定单"
                        << "单据打印";
}

void UsersWindowTest::boxesStandInTheirGroups() {
    QFETCH(QString, box);
    QFETCH(int, tag);
    QFETCH(QString, caption);
    QFETCH(QString, group);
    TestData data;
    ScriptedPrompt prompt;
    UsersWindow window(data.app(), prompt);
    QCheckBox* found = child<QCheckBox>(window, box);
    QCOMPARE(found->property("tag").toInt(), tag);
    QCOMPARE(found->text(), caption);
    // Relies on the group box being the direct parent of the check box.
    QCOMPARE(qobject_cast<QGroupBox*>(found->parentWidget())->title(), group);
}

void UsersWindowTest::selectAllAndMixedRights() {
    TestData data;
    // Only the first right is granted, so neither "all" nor "none" describes the string.
    const QString mixed = "1" + QString(27, '0');
    data.addUser("全", "1", QString(28, '1'));
    data.addUser("混", "1", mixed);
    ScriptedPrompt prompt;
    UsersWindow window(data.app(), prompt);
    auto* all = child<QCheckBox>(window, "选择框_权限");
    // Row 0 is the administrator, so the two added users are rows 1 and 2. The full string ticks
    // the box for all rights.
    list(window).selectRow(1);
    QVERIFY(all->isChecked());
    list(window).selectRow(2);
    QVERIFY(all->isChecked()); // a mixed string leaves the box as it was
    QCOMPARE(boxes(window), mixed);
    // The box is still ticked from the user before, so the first click clears it and with it all
    // 28 rights; the second grants them all.
    all->click();
    QCOMPARE(boxes(window), QString(28, '0'));
    all->click();
    QCOMPARE(boxes(window), QString(28, '1'));
}

// The same button first enters add mode and then saves, and its caption tells which of the two
// comes next.
void UsersWindowTest::addInTwoClicks() {
    TestData data;
    // Rights 2 and 4 are granted, a pattern that is easy to recognise when it is carried over.
    const qint64 zhang = data.addUser("张三", "1", "0101" + QString(24, '0'));
    ScriptedPrompt prompt;
    UsersWindow window(data.app(), prompt);
    list(window).selectRow(1);
    button(window, "超级按钮_新增用户")->click();
    QVERIFY(window.inAddMode());
    QCOMPARE(button(window, "超级按钮_新增用户")->text(), QString("保存新增用户"));
    // While a new user is being entered, there is no chosen user to change or delete.
    QVERIFY(!button(window, "超级按钮_修改信息")->isEnabled());
    QVERIFY(!button(window, "超级按钮_删除用户")->isEnabled());
    QCOMPARE(nameBox(window)->text(), QString());
    // The new user starts from the rights of the user shown.
    QCOMPARE(boxes(window), "0101" + QString(24, '0'));
    // Adds right 5 to the copied 0101, which gives the 01011 expected below.
    child<QCheckBox>(window, "选择框_试剂入库")->setChecked(true);

    // The name loses the spaces around it, while the space inside the password is kept.
    nameBox(window)->setText(" 李四 ");
    passwordBox(window)->setText("li 4");
    button(window, "超级按钮_新增用户")->click();
    QCOMPARE(prompt.texts(), QStringList("用户〖李四〗添加成功，请牢记你的登陆密码！"));
    QVERIFY(!window.inAddMode());
    QCOMPARE(button(window, "超级按钮_新增用户")->text(), QString("新增用户及权限"));
    QCOMPARE(names(window), (QStringList{"管理员", "张三", "李四"}));
    // The new account comes last in the list, after the administrator and 张三.
    const UserAccount li = UserAccounts::list(data.db()).last();
    QCOMPARE(li.permissions, "01011" + QString(23, '0'));
    QVERIFY(PasswordHash::verify(
        data.joined("SELECT 密码 FROM 用户名称及权限 WHERE ID = ?", {li.id}), "li 4"));
    // The user whose rights were copied must still exist: adding makes a new row and doesn't turn
    // his into the new one.
    QVERIFY(UserAccounts::find(data.db(), zhang));
}

void UsersWindowTest::refusedAddStaysInAddMode() {
    TestData data;
    data.addUser("张三", "1", QString(28, '0'));
    ScriptedPrompt prompt;
    UsersWindow window(data.app(), prompt);
    button(window, "超级按钮_新增用户")->click();
    // The name is already taken, so the save is refused although a password is given.
    nameBox(window)->setText("张三");
    passwordBox(window)->setText("x");
    button(window, "超级按钮_新增用户")->click();
    QCOMPARE(prompt.lastText(), QString("用户列表中已有用户名为〖张三〗的用户！"));
    QVERIFY(window.inAddMode());
    QVERIFY(!button(window, "超级按钮_修改信息")->isEnabled());

    // Now the name is free but the password is empty, which a new user may not have.
    passwordBox(window)->clear();
    nameBox(window)->setText("王五");
    button(window, "超级按钮_新增用户")->click();
    QCOMPARE(prompt.lastText(), QString("请输入登陆密码!"));
    QVERIFY(window.inAddMode());
    // Neither attempt left a row behind.
    QCOMPARE(names(window), (QStringList{"管理员", "张三"}));

    // Choosing a user ends add mode.
    list(window).selectRow(1);
    QVERIFY(!window.inAddMode());
    QVERIFY(button(window, "超级按钮_修改信息")->isEnabled());
}

void UsersWindowTest::modifyKeepsThePasswordWhenTheBoxIsEmpty() {
    TestData data;
    const qint64 zhang = data.addUser("张三", "旧", QString(28, '0'));
    // Kept to show afterwards that the stored hash wasn't touched.
    const QString hash = data.joined("SELECT 密码 FROM 用户名称及权限 WHERE ID = ?", {zhang});
    ScriptedPrompt prompt;
    UsersWindow window(data.app(), prompt);
    list(window).selectRow(1);
    // The space at the end is dropped before saving, as the message and the list show.
    nameBox(window)->setText("张三丰 ");
    child<QCheckBox>(window, "选择框_库存查询")->setChecked(true);
    button(window, "超级按钮_修改信息")->click();
    QCOMPARE(prompt.texts(), QStringList("用户〖张三丰〗的信息修改成功，请牢记你的登陆密码！"));
    QCOMPARE(list(window).grid().text(1, 1), QString("张三丰"));
    // An empty password box means "unchanged": the very same hash is still stored, not the hash of
    // an empty text.
    QCOMPARE(data.joined("SELECT 密码 FROM 用户名称及权限 WHERE ID = ?", {zhang}), hash);
    // 15 zeros, a one and 12 zeros: the box ticked above is right 16.
    QCOMPARE(UserAccounts::find(data.db(), zhang)->permissions,
             QString(15, '0') + "1" + QString(12, '0'));

    // The administrator's boxes count for nothing: it keeps every right.
    list(window).selectRow(0);
    passwordBox(window)->setText("新的");
    button(window, "超级按钮_修改信息")->click();
    QCOMPARE(prompt.lastText(), QString("你已成功修改管理员的登陆密码！请牢记你的登陆密码！"));
    // The box is emptied after saving, so a second click wouldn't set the password again.
    QCOMPARE(passwordBox(window)->text(), QString());
    QCOMPARE(UserAccounts::find(data.db(), 1)->permissions, QString(28, '1'));
}

// Rows of the list are 0 for the administrator, 1 for 张三, who is logged in, and 2 for 李四. The last
// two cases are refused before any question, so their queued Ok is never used.
void UsersWindowTest::deleteAsksFirst_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("ok") << 2 << MessageAnswer::Ok
                        << QStringList{"您真的要删除〖李四〗的用户信息吗？", "〖李四〗删除成功!"}
                        << QStringList{"管理员", "张三"};
    QTest::newRow("cancel") << 2 << MessageAnswer::Cancel
                            << QStringList{"您真的要删除〖李四〗的用户信息吗？"}
                            << QStringList{"管理员", "张三", "李四"};
    QTest::newRow("oneself") << 1 << MessageAnswer::Ok
                             << QStringList{"不能删除你自己正在使用的用户〖张三〗！"}
                             << QStringList{"管理员", "张三", "李四"};
    QTest::newRow("administrator")
        << 0 << MessageAnswer::Ok << QStringList{"不能对管理员用户进行删除操作！"}
        << QStringList{"管理员", "张三", "李四"};
}

void UsersWindowTest::deleteAsksFirst() {
    QFETCH(int, row);
    QFETCH(MessageAnswer, answer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, left);
    TestData data;
    const qint64 zhang = data.addUser("张三", "1", QString(28, '1'));
    data.addUser("李四", "1", QString(28, '0'));
    // The session carries the ID of the row just added, which makes row 1 the user's own account.
    data.app().session = {"张三", QString::number(zhang), QString(28, '1')};
    ScriptedPrompt prompt;
    UsersWindow window(data.app(), prompt);
    list(window).selectRow(row);
    // The messages name the user as stored, whatever the name box holds.
    nameBox(window)->setText("别的名字");
    // Queued before the click, because the question is asked and answered while the click is
    // handled.
    prompt.answers.enqueue(answer);
    button(window, "超级按钮_删除用户")->click();
    QCOMPARE(prompt.texts(), messages);
    // Two messages occur only when the deletion is confirmed; the first is then the question,
    // whose title is checked.
    if (messages.size() > 1)
        QCOMPARE(prompt.messages[0].title, QString("删除提示:"));
    QCOMPARE(names(window), left);
}

void UsersWindowTest::tipsOnlyWhenSwitchedOn() {
    TestData data;
    ScriptedPrompt prompt;
    {
        // The inner block destroys this window before the setting changes, so the two windows
        // never exist together.
        UsersWindow off(data.app(), prompt);
        QCOMPARE(child<QCheckBox>(off, "选择框_权限")->toolTip(), QString());
    }
    // Must be written before the second window is built, as the tips are already expected right
    // after that.
    data.app().settings.write("设置", "帮助提醒", "打开");
    UsersWindow on(data.app(), prompt);
    QCOMPARE(child<QCheckBox>(on, "选择框_权限")->toolTip(),
             QString("选中状态时,将下方权限全部打√,非选中状态时,将下方权限全部取消."));
    QCOMPARE(button(on, "超级按钮_退出窗口")->toolTip(), QString("退出用户管理界面。"));
}

QTEST_MAIN(UsersWindowTest)
#include "test_users_window.moc"
