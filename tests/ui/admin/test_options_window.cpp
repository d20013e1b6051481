/*
 * Tests the options window: its pages, the rights that guard them, the settings it saves, and
 * backup and restore. Each test builds a window on new TestData and a ScriptedPrompt, which
 * records messages and answers file dialogs from a queue. Results are checked in the controls and
 * also where they are kept, in the control record, the settings, the backup folder or the
 * database.
 */
#include "core/admin/backup.h"
#include "core/app/control_record.h"
#include "scripted_prompt.h"
#include "test_data.h"
#include "ui/admin/options_window.h"
#include "ui/app/clickable_label.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

// Ends the run with the name of the missing control, so that the helpers below can use the result
// without a null check.
template <class T> T* child(QWidget& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

QLineEdit* box(QWidget& w, const QString& name) {
    return child<QLineEdit>(w, name);
}
void click(QWidget& w, const QString& name) {
    child<QPushButton>(w, name)->click();
}
QString text(QWidget& w, const QString& label) {
    return child<QLabel>(w, label)->text();
}

// Sorted by key, so names come in the order they were added and can be compared as a list.
QStringList manufacturers(ReagentDatabase& db) {
    QStringList names;
    QSqlQuery query = db.run("SELECT 名称 FROM 厂商 ORDER BY 厂商ID");
    while (query.next())
        names << query.value(0).toString();
    return names;
}

} // namespace

class OptionsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheOrganisationPage();
    void expiryPageNeedsItsRight();
    void reminderDaysTakeEffectAfterTheWrite_data();
    void reminderDaysTakeEffectAfterTheWrite();
    void shortNameShowsAtOnce();
    void failedSwitchGoesBack();
    void resetNeedsItsRightAndShowsTheValues();
    void backupFolderAndBackup();
    void backupAndRestoreNeedTheirRights();
    void restoreEndsTheProgram();
};

void OptionsWindowTest::opensOnTheOrganisationPage() {
    TestData data;
    // Written before the window is built, because the window fills its boxes when it is made.
    data.app().settings.write("查询入库单数量", "数量", "12");
    ScriptedPrompt prompt;
    OptionsWindow window(data.app(), prompt);
    QCOMPARE(window.currentPage(), int(OptionsWindow::Organisation));
    QCOMPARE(text(window, "标签_主标题"), QString("单位设置"));
    // The style sheet marks the chosen page's label in red and another page's label in blue.
    QVERIFY(child<QLabel>(window, "标签_单位名称设置")->styleSheet().contains("rgb(255, 0, 0)"));
    QVERIFY(child<QLabel>(window, "标签_数据管理")->styleSheet().contains("rgb(0, 96, 192)"));
    QCOMPARE(box(window, "编辑框_单位名称")->text(), data.app().control.organisationName);
    // The full name is shown but can't be edited here, unlike the short name, which a later test
    // changes.
    QVERIFY(box(window, "编辑框_单位名称")->isReadOnly());
    QCOMPARE(box(window, "编辑框_单位简称")->text(), data.app().control.organisationShortName);
    QCOMPARE(box(window, "编辑框1")->text(), QString::number(data.app().control.reminderDays));
    QCOMPARE(box(window, "编辑框_查询入库单数量")->text(), QString("12"));
    QCOMPARE(box(window, "编辑框_备份路径")->text(),
             QDir::toNativeSeparators(Backup::defaultFolder()));
    QCOMPARE(text(window, "标签_最近备份时间"), QString("目前软件没有备份数据!"));
    QCOMPARE(text(window, "标签_上次备份目录"), QString("目前软件没有可恢复的备份数据!"));

    // Qt signals are public, so the test emits the click itself and needs no mouse event or
    // visible window.
    emit child<ClickableLabel>(window, "标签_数据管理")->clicked();
    QCOMPARE(window.currentPage(), int(OptionsWindow::DataManagement));
    QCOMPARE(text(window, "标签_主标题"), QString("数据管理"));
}

void OptionsWindowTest::expiryPageNeedsItsRight() {
    // 20 ones, a zero and 7 ones: only right 21 is missing.
    TestData data(QString(20, '1') + "0" + QString(7, '1'));
    data.app().session.userName = "张三";
    ScriptedPrompt prompt;
    OptionsWindow window(data.app(), prompt);
    emit child<ClickableLabel>(window, "标签_效期设置")->clicked();
    QCOMPARE(prompt.texts(),
             QStringList("用户〖张三〗目前没有设置效期的权限，如果要使用本功能请与管理员联系！"));
    // A refused page leaves both the page and the main title as they were.
    QCOMPARE(window.currentPage(), int(OptionsWindow::Organisation));
    QCOMPARE(text(window, "标签_主标题"), QString("单位设置"));
}

// A refused entry expects 30, the value before the test. 7.5 is refused rather than rounded, and 0
// has a message of its own. An empty message stands for a silent success.
void OptionsWindowTest::reminderDaysTakeEffectAfterTheWrite_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("message");
    QTest::newRow("45") << "45" << 45 << "";
    QTest::newRow("7.5") << "7.5" << 30 << "提醒天数只能是1到3650之间的整数!";
    QTest::newRow("0") << "0" << 30 << "提醒天数不能设置为空或者负数!";
}

void OptionsWindowTest::reminderDaysTakeEffectAfterTheWrite() {
    QFETCH(QString, typed);
    QFETCH(int, days);
    QFETCH(QString, message);
    TestData data;
    // Pins the starting value; without it, 30 after a refused entry would not prove that nothing
    // changed.
    QCOMPARE(data.app().control.reminderDays, 30);
    ScriptedPrompt prompt;
    OptionsWindow window(data.app(), prompt);
    // Goes to the page directly, without the label.
    window.choosePage(OptionsWindow::Expiry);
    box(window, "编辑框1")->setText(typed);
    click(window, "按钮1");
    QCOMPARE(prompt.texts(), message.isEmpty() ? QStringList() : QStringList(message));
    QCOMPARE(data.app().control.reminderDays, days);
}

void OptionsWindowTest::shortNameShowsAtOnce() {
    TestData data;
    ScriptedPrompt prompt;
    OptionsWindow window(data.app(), prompt);
    box(window, "编辑框_单位简称")->setText("二院检验科");
    click(window, "按钮_设置单位简称");
    QCOMPARE(prompt.texts(), QStringList("单位简称设置成功"));
    // The context's record changes along with the stored one, so other users of the context see
    // the name without loading it again.
    QCOMPARE(data.app().control.organisationShortName, QString("二院检验科"));
}

void OptionsWindowTest::failedSwitchGoesBack() {
    TestData data;
    ScriptedPrompt prompt;
    OptionsWindow window(data.app(), prompt);
    auto* backup = child<QCheckBox>(window, "选择框_备份提醒");
    QVERIFY(backup->isChecked());
    // The reminder starts switched on, so this click turns it off. The stored value is read back
    // from the database, and success gives no message.
    backup->click();
    QVERIFY(!ControlRecord::backupOnExit(data.db(), data.app().controlCipher()));
    QVERIFY(prompt.messages.isEmpty());

    // With the table empty there is no record to save to, so the next save fails. The click ticks
    // the box, and the failure must take the tick away again, so that the box shows what was last
    // saved.
    data.db().execute("DELETE FROM KZXX");
    backup->click();
    QCOMPARE(prompt.texts(), QStringList("备份提醒设置保存失败!"));
    QVERIFY(!backup->isChecked());
}

void OptionsWindowTest::resetNeedsItsRightAndShowsTheValues() {
    // 21 ones, a zero and 6 ones: only right 22 is missing.
    TestData data(QString(21, '1') + "0" + QString(6, '1'));
    // Both values differ from the initial ones, 10 and the default folder, so a reset is visible
    // in the boxes.
    data.app().settings.write("查询入库单数量", "数量", "3");
    data.app().settings.write("数据备份目录", "路径", data.root());
    ScriptedPrompt prompt;
    OptionsWindow window(data.app(), prompt);
    click(window, "按钮_一键恢复初始设置");
    QCOMPARE(
        prompt.texts(),
        QStringList("用户〖管理员〗目前没有一键恢复设置的权限，如果要使用本功能请与管理员联系！"));
    QCOMPARE(box(window, "编辑框_查询入库单数量")->text(), QString("3"));

    // The window stays the same, so the reset can only succeed if rights are read at the click and
    // not when the window is made.
    data.app().session.permissions = QString(28, '1');
    prompt.clear();
    click(window, "按钮_一键恢复初始设置");
    // No answer was queued and the reset still goes ahead: the scripted prompt agrees to a
    // question by default.
    QCOMPARE(prompt.texts(), QStringList("你确定将软件的各项设置恢复到初始值吗？"));
    QCOMPARE(box(window, "编辑框_查询入库单数量")->text(), QString("10"));
    QCOMPARE(box(window, "编辑框_发票号")->text(), QString("10"));
    QCOMPARE(box(window, "编辑框_备份路径")->text(),
             QDir::toNativeSeparators(Backup::defaultFolder()));
    QCOMPARE(text(window, "标签_上次备份目录"),
             "上次备份目录:" + QDir::toNativeSeparators(Backup::defaultFolder()));
}

void OptionsWindowTest::backupFolderAndBackup() {
    TestData data;
    ScriptedPrompt prompt;
    OptionsWindow window(data.app(), prompt);
    const QString chosen = data.root() + "/备份";
    // The folder must exist before it is chosen; a missing one is replaced by the default, as the
    // end of this test shows.
    QDir().mkpath(chosen);
    // Each file dialog takes one path from the queue. The second click finds it empty, which
    // counts as Cancel.
    prompt.files.enqueue(chosen);
    click(window, "超级按钮_设置数据备份目录");
    QCOMPARE(box(window, "编辑框_备份路径")->text(), QDir::toNativeSeparators(chosen));
    // Cancel keeps the folder.
    click(window, "超级按钮_设置数据备份目录");
    QCOMPARE(box(window, "编辑框_备份路径")->text(), QDir::toNativeSeparators(chosen));
    QVERIFY(prompt.messages.isEmpty());
    QVERIFY(box(window, "编辑框_备份路径")->isReadOnly());

    click(window, "超级按钮_数据备份");
    QCOMPARE(prompt.texts(),
             QStringList("数据已备份成功!当软件数据出错时,可以用〖数据恢复〗功能进行恢复!"));
    // The name carries the user and the time of the fixed clock, so it can be written out in full.
    QVERIFY(QFile::exists(chosen + "/3.3版管理员于2015年6月30日14时30分5秒备份.bak"));
    QCOMPARE(text(window, "标签_最近备份时间"), QString("最近备份时间:2015年6月30日14时30分5秒"));
    QCOMPARE(text(window, "标签_上次备份目录"), "上次备份目录:" + QDir::toNativeSeparators(chosen));

    // A folder that cannot hold backups falls back to the default one, and says so.
    prompt.clear();
    // This folder is never created, which makes the choice invalid.
    prompt.files.enqueue(data.root() + "/不存在");
    click(window, "超级按钮_设置数据备份目录");
    QCOMPARE(prompt.texts(), QStringList("数据备份路径不合法，系统将使用〖" +
                                         QDir::toNativeSeparators(Backup::defaultFolder()) +
                                         "〗作为数据备份目录！"));
    // The default path itself is stored; the refused one leaves no trace in the settings.
    QCOMPARE(data.app().settings.read("数据备份目录", "路径"), Backup::defaultFolder());
}

void OptionsWindowTest::backupAndRestoreNeedTheirRights() {
    // 16 ones, two zeros and 10 ones: rights 17 and 18, backup and restore, are missing.
    TestData data(QString(16, '1') + "00" + QString(10, '1'));
    data.app().session.userName = "张三";
    ScriptedPrompt prompt;
    OptionsWindow window(data.app(), prompt);
    // With a path filled in, the restore can't stop at the request to choose a file, so the
    // message must come from the missing right.
    box(window, "编辑框_数据恢复路径")->setText(data.root() + "/x.bak");
    click(window, "超级按钮_数据备份");
    click(window, "超级按钮_数据恢复");
    QCOMPARE(prompt.texts(),
             (QStringList{"用户〖张三〗目前没有数据备份的权限，如果要使用本功能请与管理员联系！",
                          "用户〖张三〗目前没有恢复数据的权限，如果要使用本功能请与管理员联系！"}));
    // An absent folder also lists no files, so this holds whether or not the folder was made.
    QCOMPARE(QDir(Backup::defaultFolder()).entryList(QDir::Files), QStringList());
}

void OptionsWindowTest::restoreEndsTheProgram() {
    TestData data;
    ScriptedPrompt prompt;
    OptionsWindow window(data.app(), prompt);
    // A spy counts only signals sent after it is made, so it comes before the clicks.
    QSignalSpy restored(&window, &OptionsWindow::restored);
    QDir().mkpath(Backup::defaultFolder()); // made at start-up
    click(window, "超级按钮_数据恢复");
    QCOMPARE(prompt.texts(), QStringList("请选择要恢复的备份数据!"));

    // One manufacturer is added before the backup and one after it. A restore that works leaves
    // only the first.
    data.db().execute("INSERT INTO 厂商 (名称) VALUES ('罗氏')");
    click(window, "超级按钮_数据备份");
    // The clock stands still, so the name worked out here equals the one the backup has just used.
    const QString file = Backup::fileName(Backup::defaultFolder(), "管理员", data.clock().now());
    data.db().execute("INSERT INTO 厂商 (名称) VALUES ('雅培')");
    prompt.clear();
    prompt.files.enqueue(file);
    click(window, "超级按钮_选择数据恢复文件");
    QCOMPARE(box(window, "编辑框_数据恢复路径")->text(), QDir::toNativeSeparators(file));
    click(window, "超级按钮_数据恢复");
    QCOMPARE(prompt.texts(), QStringList("数据已恢复成功,请重新启动软件!"));
    QCOMPARE(restored.count(), 1);
    // The restore closes the test's own connection too, so it must be opened again before the
    // manufacturers can be read.
    QVERIFY(!data.db().isOpen());
    QVERIFY(data.db().reopen());
    QCOMPARE(manufacturers(data.db()), QStringList("罗氏"));
}

QTEST_MAIN(OptionsWindowTest)
#include "test_options_window.moc"
