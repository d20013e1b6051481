/*
 * Checks the window that edits the basic lists: a tree of headings under one root on the left of
 * the data, a grid with the entries of the chosen heading, and an edit box for new or changed
 * text. Rows are inserted before a window is opened, and results are read both from the grid and,
 * where storing matters, from the database or a newly opened window. The list selected last is
 * remembered outside the windows, so it is reset before every test. The signal openerListsChanged
 * is counted to see which actions report a change.
 */
#include "core/masterdata/base_lists.h"
#include "scripted_prompt.h"
#include "test_data.h"
#include "ui/app/grid_list.h"
#include "ui/masterdata/base_list_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The number of the list 人员名单, stored as FID in its entries. It is the second heading in the tree,
// so its child index there is 1.
constexpr int persons = 2;

// Stores the texts in the given order with order numbers from 1: for two texts the rows get 1 and
// 2. The list number is bound as text.
void insertEntries(ReagentDatabase& db, int listId, const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i)
        db.execute(u"INSERT INTO 试剂基础设置 (FID, 内容, 序号) VALUES (?, ?, ?)"_s,
                   {QString::number(listId), texts[i], i + 1});
}

// A missing control ends the whole run with its name, so callers may use the result without a null
// check.
template <class T> T* child(QWidget& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

GridList& list(QWidget& window) {
    return *child<GridList>(window, u"高级表格1"_s);
}

// Reads the cells of one column from top to bottom. Column 0 is the running number, 1 the text, 2
// the ID and 3 the stored order; the last two have width 0 but can still be read.
QStringList column(QWidget& window, int c) {
    QStringList texts;
    for (int r = 0; r < list(window).dataRowCount(); ++r)
        texts << list(window).grid().text(r, c);
    return texts;
}

void click(QWidget& window, const QString& button) {
    child<QPushButton>(window, button)->click();
}

QLineEdit* edit(QWidget& window) {
    return child<QLineEdit>(window, u"编辑框_信息操作框"_s);
}

QTreeWidget* tree(QWidget& window) {
    return child<QTreeWidget>(window, u"树型框_资料设置"_s);
}

} // namespace

class TestBaseListWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. Without it, a list chosen in an earlier test would be selected again
    // in a window opened with 0, and tests that expect the root would depend on their order.
    void init() { BaseLists::forgetRememberedList(); }
    void preselectionIsRememberedForTheRun();
    void showsTheChosenList();
    void add();
    void addAtTheRootMakesAHeading();
    void renameAndDelete();
    void moves_data();
    void moves();
    void moveUpIsKeptAfterReopening();
    void upgradesAnOldTableOnce();
    void tipsOnlyWhenSwitchedOn_data();
    void tipsOnlyWhenSwitchedOn();
};

void TestBaseListWindow::preselectionIsRememberedForTheRun() {
    TestData data;
    ScriptedPrompt prompt;
    {
        // With 0 and nothing remembered, the root is selected and the hint about the edited list
        // stays empty.
        BaseListWindow window(data.app(), prompt, 0);
        QCOMPARE(window.windowTitle(), u"试剂基础字段设置"_s);
        QCOMPARE(child<QLabel>(window, u"标签_主标题"_s)->text(), u"试剂基础字段设置"_s);
        QTreeWidgetItem* root = tree(window)->topLevelItem(0);
        QCOMPARE(root->text(0), u"试剂基础信息设置"_s);
        QCOMPARE(root->childCount(), 5);
        QCOMPARE(tree(window)->currentItem(), root);
        QCOMPARE(child<QLabel>(window, u"标签_编辑提示信息"_s)->text(), QString());
    }
    {
        // Naming a list selects it and also stores it as the remembered one, which the next window
        // relies on.
        BaseListWindow window(data.app(), prompt, persons);
        QCOMPARE(tree(window)->currentItem()->text(0), u"人员名单"_s);
    }
    // The menu names no list: the one a shortcut named last is selected again.
    BaseListWindow window(data.app(), prompt, 0);
    QCOMPARE(tree(window)->currentItem()->text(0), u"人员名单"_s);
    QCOMPARE(child<QLabel>(window, u"标签_编辑提示信息"_s)->text(), u"当前编辑字段： 人员名单"_s);
    QVERIFY(prompt.messages.isEmpty());
}

// The grid follows the tree: its second header takes the name of the chosen heading, and only the
// entries of that list appear.
void TestBaseListWindow::showsTheChosenList() {
    TestData data;
    insertEntries(data.db(), persons, {u"甲"_s, u"乙"_s});
    insertEntries(data.db(), 4, {u"盒"_s});
    ScriptedPrompt prompt;
    BaseListWindow window(data.app(), prompt, 4);
    QCOMPARE(list(window).grid().headers(),
             (QStringList{u"序号"_s, u"试剂单位"_s, u"ID"_s, u"顺序号"_s}));
    QCOMPARE(list(window).columnWidths(), (QList<int>{60, 150, 0, 0}));
    QCOMPARE(column(window, 1), QStringList{u"盒"_s});

    // Child 1 is the second heading, the list with two entries, so the grid must change from one
    // row to two.
    tree(window)->setCurrentItem(tree(window)->topLevelItem(0)->child(1));
    QCOMPARE(list(window).grid().headers().at(1), u"人员名单"_s);
    QCOMPARE(column(window, 0), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(column(window, 1), (QStringList{u"甲"_s, u"乙"_s}));
    QCOMPARE(column(window, 3), (QStringList{u"1"_s, u"2"_s}));

    // Selecting a row copies its text into the edit box, ready for a rename.
    list(window).selectRow(1);
    QCOMPARE(edit(window)->text(), u"乙"_s);
    // Selecting the root keeps the list shown.
    tree(window)->setCurrentItem(tree(window)->topLevelItem(0));
    QCOMPARE(column(window, 1), (QStringList{u"甲"_s, u"乙"_s}));
}

void TestBaseListWindow::add() {
    TestData data;
    insertEntries(data.db(), persons, {u"甲"_s, u"乙"_s});
    ScriptedPrompt prompt;
    BaseListWindow window(data.app(), prompt, persons);
    QSignalSpy changed(&window, &BaseListWindow::openerListsChanged);

    // Two inputs are refused: an empty one, and an existing entry with spaces around it, which
    // must be recognised as a duplicate all the same.
    for (const QString& refused : {QString(), u" 甲 "_s}) {
        edit(window)->setText(refused);
        click(window, u"按钮_添加记录"_s);
        QCOMPARE(prompt.messages.last().icon, MessageIcon::Exclamation);
    }
    QCOMPARE(prompt.texts(), (QStringList{u"请在信息操作框中填写相关内容！"_s,
                                          u"列表中已有 【 甲 】记录，请检查后再执行添加操作！"_s}));
    // A refused entry neither reports a change nor adds a row.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(list(window).dataRowCount(), 2);

    edit(window)->setText(u"丙"_s);
    click(window, u"按钮_添加记录"_s);
    QCOMPARE(prompt.lastText(), u"〖人员名单〗添加成功！"_s);
    QCOMPARE(prompt.messages.last().title, QString());
    QCOMPARE(changed.count(), 1);
    // The box is emptied after a success, so a second click would not offer the same text again.
    QCOMPARE(edit(window)->text(), QString());
    QCOMPARE(column(window, 1), (QStringList{u"甲"_s, u"乙"_s, u"丙"_s}));
    // The new entry goes to the end of its list and takes the next order number, 3 after 1 and 2.
    QCOMPARE(column(window, 3).last(), u"3"_s);
}

// With the root selected, the text is stored as a new heading instead of an entry.
void TestBaseListWindow::addAtTheRootMakesAHeading() {
    TestData data;
    ScriptedPrompt prompt;
    {
        BaseListWindow window(data.app(), prompt, 0);
        QSignalSpy changed(&window, &BaseListWindow::openerListsChanged);
        edit(window)->setText(u"供货方式"_s);
        click(window, u"按钮_添加记录"_s);
        QCOMPARE(prompt.lastText(), u"〖试剂基础信息设置〗添加成功！"_s);
        QCOMPARE(changed.count(), 1);
        // The tree of the open window keeps its five headings; the sixth appears in the next
        // window, which reads them afresh.
        QCOMPARE(tree(window)->topLevelItem(0)->childCount(), 5);
    }
    BaseListWindow window(data.app(), prompt, 0);
    QTreeWidgetItem* root = tree(window)->topLevelItem(0);
    QCOMPARE(root->childCount(), 6);
    QCOMPARE(root->child(5)->text(0), u"供货方式"_s);
}

void TestBaseListWindow::renameAndDelete() {
    TestData data;
    insertEntries(data.db(), persons, {u"甲"_s, u"乙"_s, u"丙"_s});
    ScriptedPrompt prompt;
    BaseListWindow window(data.app(), prompt, persons);
    QSignalSpy changed(&window, &BaseListWindow::openerListsChanged);

    list(window).selectRow(1);
    // Unlike adding, renaming accepts a text the list already has, so two equal entries result and
    // the later checks expect both.
    edit(window)->setText(u"甲"_s);
    click(window, u"按钮_修改记录"_s);
    QCOMPARE(prompt.lastText(), u"〖人员名单〗修改成功！"_s);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(column(window, 1), (QStringList{u"甲"_s, u"甲"_s, u"丙"_s}));

    // After the rename no row counts as selected any more, so deleting asks for a choice first.
    prompt.clear();
    click(window, u"按钮_删除记录"_s);
    QCOMPARE(prompt.texts(), QStringList{u"请选择你要删除的人员名单"_s});

    prompt.clear();
    list(window).selectRow(2);
    // Cancel leaves the entry in place and the row selected: the next click deletes it without
    // selecting it again.
    prompt.answers.enqueue(MessageAnswer::Cancel);
    click(window, u"按钮_删除记录"_s);
    QCOMPARE(prompt.texts(), QStringList{u"您真的要删除〖丙〗吗？"_s});
    QCOMPARE(prompt.messages.last().buttons, MessageButtons::OkCancel);
    QCOMPARE(list(window).dataRowCount(), 3);

    click(window, u"按钮_删除记录"_s);
    QCOMPARE(prompt.lastText(), u"〖人员名单〗删除成功！"_s);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(column(window, 1), (QStringList{u"甲"_s, u"甲"_s}));
    // Read from the database as well, since the grid alone would not show that the row is gone
    // there.
    QCOMPARE(BaseLists::texts(data.db(), persons), (QStringList{u"甲"_s, u"甲"_s}));
}

// A row number of -1 means nothing is selected. Rows with a message expect the list and the
// current row unchanged; rows with an empty message expect a move. Moving up without a selection
// is the one case that uses the friendlyPlain title.
void TestBaseListWindow::moves_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("current");

    const QStringList unchanged{u"甲"_s, u"乙"_s, u"丙"_s};
    QTest::newRow("up, nothing selected") << u"按钮_上移"_s << -1 << u"请选择要移动的项目!"_s
                                          << Titles::friendlyPlain << unchanged << -1;
    QTest::newRow("down, nothing selected") << u"按钮_下移"_s << -1 << u"请选择要移动的项目!"_s
                                            << Titles::friendlyFullWidth << unchanged << -1;
    QTest::newRow("up from the first")
        << u"按钮_上移"_s << 0 << u"〖甲〗为第一条记录,不能进行上移操作!"_s
        << Titles::friendlyFullWidth << unchanged << 0;
    QTest::newRow("down from the last")
        << u"按钮_下移"_s << 2 << u"〖丙〗为最后一条记录,不能进行下移操作!"_s
        << Titles::friendlyFullWidth << unchanged << 2;
    // Up from row 2 swaps the last two entries: 甲 乙 丙 becomes 甲 丙 乙, and the current row follows
    // the entry to 1.
    QTest::newRow("up") << u"按钮_上移"_s << 2 << QString() << QString()
                        << QStringList{u"甲"_s, u"丙"_s, u"乙"_s} << 1;
    QTest::newRow("down") << u"按钮_下移"_s << 0 << QString() << QString()
                          << QStringList{u"乙"_s, u"甲"_s, u"丙"_s} << 1;
}

void TestBaseListWindow::moves() {
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QStringList, texts);
    QFETCH(int, current);

    TestData data;
    insertEntries(data.db(), persons, {u"甲"_s, u"乙"_s, u"丙"_s});
    ScriptedPrompt prompt;
    BaseListWindow window(data.app(), prompt, persons);
    QSignalSpy changed(&window, &BaseListWindow::openerListsChanged);
    list(window).selectRow(row);
    click(window, button);

    if (message.isEmpty()) {
        QVERIFY(prompt.messages.isEmpty());
    } else {
        QCOMPARE(prompt.texts(), QStringList{message});
        QCOMPARE(prompt.messages.last().icon, MessageIcon::Information);
        QCOMPARE(prompt.messages.last().title, title);
    }
    QCOMPARE(column(window, 1), texts);
    // Running numbers and stored orders stay in place; the entries move between them.
    QCOMPARE(column(window, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(column(window, 3), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(list(window).currentRow(), current);
    // The new order must already be stored, not only shown in the grid.
    QCOMPARE(BaseLists::texts(data.db(), persons), texts);
    // Moving entries is not reported to the opener, in contrast to adding, renaming and deleting.
    QCOMPARE(changed.count(), 0);
}

// 丙 starts in row 2 and goes up twice: 甲 乙 丙 丁 becomes 甲 丙 乙 丁 and then 丙 甲 乙 丁. Two moves in a
// row also prove that the first one left usable order numbers.
void TestBaseListWindow::moveUpIsKeptAfterReopening() {
    TestData data;
    insertEntries(data.db(), persons, {u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s});
    ScriptedPrompt prompt;
    {
        BaseListWindow window(data.app(), prompt, persons);
        list(window).selectRow(2);
        click(window, u"按钮_上移"_s);
        // The edit box follows the moved entry, not the one that took its old row.
        QCOMPARE(edit(window)->text(), u"丙"_s);
        // The moved entry stays current, so it can be moved on.
        click(window, u"按钮_上移"_s);
    }
    BaseListWindow window(data.app(), prompt, persons);
    QCOMPARE(column(window, 1), (QStringList{u"丙"_s, u"甲"_s, u"乙"_s, u"丁"_s}));
}

// A table without the column 序号 is upgraded when the window opens, with a single message. Entries
// get order numbers in the order of their IDs, and a later window finds nothing left to do.
void TestBaseListWindow::upgradesAnOldTableOnce() {
    TestData data;
    ReagentDatabase& db = data.db();
    // The fixture's table already has the order column, so it is replaced by one of the old shape.
    QVERIFY(db.execute(u"DROP TABLE 试剂基础设置"_s));
    QVERIFY(db.execute(u"CREATE TABLE 试剂基础设置 (试剂基础设置ID INTEGER PRIMARY KEY "
                       "AUTOINCREMENT, FID TEXT NOT NULL, 内容 TEXT)"_s));
    // Headings are rows with FID 0. In the new table they get the IDs 1 to 5 in this order, so
    // 人员名单 gets 2, the number its entries refer to.
    for (const QString& name :
         {u"科室部门"_s, u"人员名单"_s, u"试剂组别"_s, u"试剂单位"_s, u"存放地点"_s})
        QVERIFY(db.execute(u"INSERT INTO 试剂基础设置 (FID, 内容) VALUES ('0', ?)"_s, {name}));
    for (const QString& name : {u"丙"_s, u"甲"_s, u"乙"_s})
        QVERIFY(db.execute(u"INSERT INTO 试剂基础设置 (FID, 内容) VALUES ('2', ?)"_s, {name}));

    ScriptedPrompt prompt;
    {
        BaseListWindow window(data.app(), prompt, persons);
        QCOMPARE(prompt.texts(), QStringList{u"数据库基础设置数据表升级成功！"_s});
        QCOMPARE(prompt.messages.last().icon, MessageIcon::Information);
        QCOMPARE(prompt.messages.last().title, Titles::studio);
        // Entries keep the order of the table.
        QCOMPARE(column(window, 1), (QStringList{u"丙"_s, u"甲"_s, u"乙"_s}));
    }
    // Numbers run through the whole table, not through each list: the five headings get 1 to 5 and
    // the three entries 6 to 8. The inner query sorts by ID so that the numbers are joined in that
    // order.
    QCOMPARE(db.scalar(u"SELECT group_concat(序号, ',') FROM (SELECT 序号 FROM 试剂基础设置 "
                       "ORDER BY 试剂基础设置ID)"_s)
                 .toString(),
             u"1,2,3,4,5,6,7,8"_s);

    prompt.clear();
    BaseListWindow again(data.app(), prompt, persons);
    QVERIFY(prompt.messages.isEmpty());
    list(again).selectRow(1);
    // Moving must also work with numbers that don't start at 1 within the list: here 甲 swaps with
    // 丙.
    click(again, u"按钮_上移"_s);
    QCOMPARE(BaseLists::texts(db, persons), (QStringList{u"甲"_s, u"丙"_s, u"乙"_s}));
}

void TestBaseListWindow::tipsOnlyWhenSwitchedOn_data() {
    QTest::addColumn<QString>("helpSwitch");
    QTest::addColumn<bool>("shown");
    QTest::newRow("on") << u"打开"_s << true;
    QTest::newRow("off") << u"关闭"_s << false;
}

// In this window the tips depend on the help switch, while the login window attaches its tips
// either way.
void TestBaseListWindow::tipsOnlyWhenSwitchedOn() {
    QFETCH(QString, helpSwitch);
    QFETCH(bool, shown);
    TestData data;
    // Stored before the window is built, so that its tips can follow the setting.
    QVERIFY(data.app().settings.write(u"设置"_s, u"帮助提醒"_s, helpSwitch));
    ScriptedPrompt prompt;
    BaseListWindow window(data.app(), prompt, persons);
    QCOMPARE(edit(window)->toolTip(),
             shown ? u"基础信息编辑操作框,在这里输入新增或修改的内容。"_s : QString());
    QCOMPARE(child<QPushButton>(window, u"按钮_退出编辑"_s)->toolTip(),
             shown ? u"退出当前界面。"_s : QString());
}

QTEST_MAIN(TestBaseListWindow)
#include "test_base_list_window.moc"
