/*
 * Drives the reagent editor through its own controls and checks what the user sees against what
 * the database holds. Before a test, init() builds fresh data with two manufacturers and five
 * reagents; the test then calls openEditor() itself, so it can first add rows or change settings.
 * Controls are found by object name, and dialogs are answered by prompt_, which also records them.
 * Replies must therefore be queued before the click that asks for them. The add and modify buttons
 * work in two steps, the first click arming the button and the second saving, and their captions
 * show which step is next.
 */
#include "ui/masterdata/reagent_editor.h"

#include "core/app/help_tips.h"
#include "scripted_prompt.h"
#include "style_sheet_look.h"
#include "test_data.h"
#include "ui/app/grid_list.h"
#include "ui/masterdata/base_list_window.h"
#include "ui/masterdata/partner_window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Column positions in the editor's 13-column grid, not in the database table. Column 0 is the
// running row number; columns 3, 7 and 8 are not read by name here. The colour test loops from
// Code to Upper, so it relies on these being the second and the last column numbers.
enum {
    Name = 1,
    Code = 2,
    Unit = 4,
    Group = 5,
    Maker = 6,
    State = 9,
    Lower = 10,
    Id = 11,
    Upper = 12
};

// Returns the key the database gave the new row. A manufacturer's state is stored as the words 使用中
// or 已停用, unlike a reagent's, which is stored as 1 or 0.
qint64 addManufacturer(ReagentDatabase& db, const QString& name, const QString& code,
                       const QString& state = u"使用中"_s) {
    return db.insertReturningKey(
        u"INSERT INTO 厂商 (名称, 拼音代码, 停用) VALUES (?, ?, ?) RETURNING 厂商ID"_s,
        {name, code, state});
}

// Rows differ only in the values passed in; specification 100ml, unit 盒 and limits 2 and 8 are
// fixed. Tests count on those limits to recognise a row that was left alone, for instance {2.0,
// 8.0} after other rows were changed.
qint64 addReagent(ReagentDatabase& db, const QString& name, const QString& code,
                  const QString& group, qint64 maker, const QString& state = u"1"_s,
                  const QString& barCode = {}) {
    return db.insertReturningKey(
        u"INSERT INTO 试剂信息表 (试剂名称, 拼音代码, 规格, 单位, 组别, 厂商ID, 批准文号, 条形码,"
        " 停用, 下限, 上限) VALUES (?, ?, '100ml', '盒', ?, ?, '', ?, ?, 2, 8) RETURNING 试剂ID"_s,
        {name, code, group, QString::number(maker), barCode, state});
}

// Gives {lower, upper} as stored, bypassing the grid. An unknown id gives an empty list, which
// fails a comparison with two numbers instead of passing as zeros.
QVariantList limits(ReagentDatabase& db, qint64 id) {
    QSqlQuery q = db.run(u"SELECT 下限, 上限 FROM 试剂信息表 WHERE 试剂ID = ?"_s, {id});
    return q.next() ? QVariantList{q.value(0).toDouble(), q.value(1).toDouble()} : QVariantList{};
}

// Snapshot for tests that must prove nothing was written. The first 12 columns of each row go into
// one flat list in id order, so a changed cell, an added row or a removed row makes two snapshots
// differ.
QVariantList storedTable(ReagentDatabase& db) {
    QVariantList all;
    QSqlQuery q = db.run(u"SELECT * FROM 试剂信息表 ORDER BY 试剂ID"_s);
    while (q.next())
        for (int c = 0; c < 12; ++c)
            all.append(q.value(c));
    return all;
}

// Reads one column from top to bottom in display order, so comparing the result checks the rows'
// number, content and order at once.
QStringList columnTexts(const GridList& list, int column) {
    QStringList texts;
    for (int r = 0; r < list.dataRowCount(); ++r)
        texts.append(list.grid().text(r, column));
    return texts;
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each one and around
// each row of a _data table. One object serves the whole run, so whatever a test leaves in the
// members would reach the next if init() and cleanup() did not replace it.
class TestReagentEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnFirstGroup();
    void stateFilterShowsRetiredInRed();
    void pinyinFilterOverAllGroups();
    void lowerLimitsOnlyForListed();
    void upperAndClearLimits();
    void limitPromptsCancelled();

    void modifyTwoStepsAndRefusals_data();
    void modifyTwoStepsAndRefusals();
    void modifyWritesRow();
    void modifyNeedsCurrentRow();
    void addClearsThenSaves();
    void addRefusedWritesNothing();
    void copyPrefixesName();
    void deleteGuardedByMovements();

    void pinyinCodeFollowsName();
    void columnDragSavesWidths();
    void fieldNavigation();
    void approvalTemplateOnDoubleClick();
    void tipsOnlyWhenSwitchedOn();
    void baseListRefillKeepsChoice();
    void manufacturerWindowNeedsRight();
    void labelsLookAsTheirStyleSheetsDrewThem();

private:
    // Looks below editor_, so openEditor() must have run. A wrong name or type ends the whole run
    // through qFatal, which lets callers use the pointer without a null check.
    template <class T> T* child(const QString& name) {
        T* found = editor_->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    GridList* list() { return child<GridList>(u"高级表格_试剂信息"_s); }
    QPushButton* pushButton(const QString& name) { return child<QPushButton>(name); }
    void openEditor();
    void selectTreeRoot();

    // Declared before the editor, which is built from data_->app() and prompt_. Members are
    // destroyed in reverse order, so the editor goes first even without cleanup(). Keep this order
    // when adding members.
    std::unique_ptr<TestData> data_;
    ScriptedPrompt prompt_;
    std::unique_ptr<ReagentEditor> editor_;
    qint64 maker_ = 0;
    // Keys of the five reagents from init(), each named after the reagent's pinyin code.
    qint64 zdb_ = 0, zdhs_ = 0, bdb_ = 0, qxy_ = 0, zdbzk_ = 0;
};

void TestReagentEditor::init() {
    data_ = std::make_unique<TestData>();
    // A new prompt drops replies that an earlier test queued but did not use, as well as the
    // messages it recorded.
    prompt_ = ScriptedPrompt();
    ReagentDatabase& db = data_->db();
    maker_ = addManufacturer(db, u"迈瑞"_s, u"MR"_s);
    addManufacturer(db, u"雅培"_s, u"YP"_s, u"已停用"_s);
    // One counter runs through both lists: units get 1 and 2, groups 3, 4 and 5. The order within
    // each list is what matters, for example 瓶 is the second unit and so has index 1 in the box.
    int order = 0;
    for (const QString& unit : {u"盒"_s, u"瓶"_s})
        db.execute(u"INSERT INTO 试剂基础设置 (FID, 内容, 序号) VALUES ('4', ?, ?)"_s,
                   {unit, ++order});
    // 免疫 gets no reagent below. It can be chosen in the group box but is absent from the tree
    // until a test adds a reagent to it.
    for (const QString& group : {u"生化"_s, u"质控品"_s, u"免疫"_s})
        db.execute(u"INSERT INTO 试剂基础设置 (FID, 内容, 序号) VALUES ('3', ?, ?)"_s,
                   {group, ++order});
    // The only reagent with a bar code, which the duplicate check in the modify test needs.
    zdb_ = addReagent(db, u"总蛋白"_s, u"ZDB"_s, u"生化"_s, maker_, u"1"_s, u"100001"_s);
    zdhs_ = addReagent(db, u"总胆红素"_s, u"ZDHS"_s, u"生化"_s, maker_);
    // State 0 makes this the one retired reagent, for the state filter and the red rows.
    bdb_ = addReagent(db, u"白蛋白"_s, u"BDB"_s, u"生化"_s, maker_, u"0"_s);
    qxy_ = addReagent(db, u"清洗液"_s, u"QXY"_s, u"质控品"_s, maker_);
    // No manufacturer has the key 999, which gives the grid a reagent whose manufacturer cannot be
    // found. Its code also begins with ZDB but its group differs from that of 总蛋白, so a search for
    // ZDB has to cross groups.
    zdbzk_ = addReagent(db, u"总蛋白质控"_s, u"ZDBZK"_s, u"质控品"_s, 999);
}

// The editor works on the data's application object, so it has to go before the data does.
void TestReagentEditor::cleanup() {
    editor_.reset();
    data_.reset();
}

// Also used to reopen: assigning the new editor destroys the one before it, but only after the new
// one is built. Tests that need the old one gone first call editor_.reset() themselves.
void TestReagentEditor::openEditor() {
    editor_ = std::make_unique<ReagentEditor>(data_->app(), prompt_);
}

// The root stands for all groups, so selecting it lifts the group restriction that the editor
// opens with.
void TestReagentEditor::selectTreeRoot() {
    auto* tree = child<QTreeWidget>(u"树型框_试剂信息"_s);
    tree->setCurrentItem(tree->topLevelItem(0));
}

void TestReagentEditor::opensOnFirstGroup() {
    openEditor();
    QCOMPARE(editor_->windowTitle(), u"试剂信息编辑"_s);
    QCOMPARE(child<QLabel>(u"标签_主标题"_s)->text(), u"试剂基本信息维护"_s);

    auto* tree = child<QTreeWidget>(u"树型框_试剂信息"_s);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), u"试剂信息按组别显示"_s);
    // Three groups are set up but only two have reagents, and the tree shows just those.
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(tree->currentItem(), root->child(0));

    // The group name is taken from the tree, so the checks below hold whichever group sorts first.
    const QString group = root->child(0)->text(0);
    GridList* grid = list();
    QCOMPARE(grid->grid().columnCount(), 13);
    QCOMPARE(grid->grid().headers().value(4), u"单 位"_s);
    QCOMPARE(grid->columnWidths(),
             (QList<int>{49, 134, 81, 79, 35, 70, 77, 171, 114, 58, 41, 26, 41}));
    QCOMPARE(child<QLabel>(u"标签_查询信息显示"_s)->text(),
             u"〖"_s + group + u"〗共有"_s + QString::number(grid->dataRowCount()) +
                 u"试剂信息。"_s);
    QVERIFY(grid->dataRowCount() > 0);
    // A list of the group's name repeated once per row: with three rows, three times 生化. One row
    // from another group would break the equality.
    QCOMPARE(columnTexts(*grid, Group), QStringList(grid->dataRowCount(), group));
    QCOMPARE(columnTexts(*grid, 0).first(), u"1"_s);
    QCOMPARE(grid->grid()
                 .data(grid->grid().index(0, Name), Qt::TextAlignmentRole)
                 .value<Qt::Alignment>(),
             Qt::AlignCenter);

    // The first row is current and in the fields.
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(child<QLineEdit>(u"编辑框_试剂名称"_s)->text(), grid->grid().text(0, Name));
    QCOMPARE(child<QComboBox>(u"组合框_试剂组别"_s)->currentText(), group);

    auto* units = child<QComboBox>(u"组合框_试剂单位"_s);
    QCOMPARE(units->count(), 2);
    QCOMPARE(units->itemText(1), u"瓶"_s);
    auto* makers = child<QComboBox>(u"组合框_生产厂家"_s);
    QCOMPARE(makers->count(), 1); // the retired manufacturer is not offered
    QCOMPARE(makers->itemData(0).toString(), QString::number(maker_));
}

void TestReagentEditor::stateFilterShowsRetiredInRed() {
    openEditor();
    auto* tree = child<QTreeWidget>(u"树型框_试剂信息"_s);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // Finds the group by its text, because the position in the tree depends on the sort order.
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == u"生化"_s)
            tree->setCurrentItem(root->child(i));

    child<QRadioButton>(u"单选框_停用试剂"_s)->click();
    GridList* grid = list();
    QCOMPARE(columnTexts(*grid, Name), QStringList{u"白蛋白"_s});
    QCOMPARE(grid->grid().text(0, State), u"已停用"_s);
    // The name cell keeps its normal colour; the red of a retired reagent starts at the code
    // column and runs to the last one.
    QVERIFY(grid->grid().foreground(0, Name) != QColor(Qt::red));
    for (int c = Code; c <= Upper; ++c)
        QCOMPARE(grid->grid().foreground(0, c), QColor(Qt::red));
    QCOMPARE(child<QComboBox>(u"组合框_是否停用"_s)->currentText(), u"已停用"_s);

    child<QRadioButton>(u"单选框_非停用试剂"_s)->click();
    QCOMPARE(columnTexts(*grid, Name), (QStringList{u"总蛋白"_s, u"总胆红素"_s}));
    QCOMPARE(columnTexts(*grid, State), (QStringList{u"使用中"_s, u"使用中"_s}));

    child<QRadioButton>(u"单选框_所有试剂"_s)->click();
    QCOMPARE(columnTexts(*grid, Name), (QStringList{u"总蛋白"_s, u"总胆红素"_s, u"白蛋白"_s}));
    // Row 0 is 总蛋白, which is in use. The red must not stay behind at a row position that held a
    // retired reagent before the list was refilled.
    QVERIFY(grid->grid().foreground(0, Code) != QColor(Qt::red));
}

void TestReagentEditor::pinyinFilterOverAllGroups() {
    openEditor();
    selectTreeRoot();
    auto* filter = child<QLineEdit>(u"编辑框_拼音检索"_s);
    // The text is typed key by key, so the list is filtered on each change. ZDB keeps the codes
    // ZDB and ZDBZK and drops ZDHS, BDB and QXY.
    QTest::keyClicks(filter, u"ZDB"_s);
    QCOMPARE(columnTexts(*list(), Name), (QStringList{u"总蛋白"_s, u"总蛋白质控"_s}));
    QCOMPARE(child<QLabel>(u"标签_查询信息显示"_s)->text(),
             u"〖试剂信息按组别显示〗共有2试剂信息。"_s);
    // A missing manufacturer leaves its cell empty.
    QCOMPARE(list()->grid().text(1, Maker), QString());
    QCOMPARE(list()->grid().text(0, Maker), u"迈瑞"_s);
}

void TestReagentEditor::lowerLimitsOnlyForListed() {
    openEditor();
    selectTreeRoot();
    QTest::keyClicks(child<QLineEdit>(u"编辑框_拼音检索"_s), u"ZDB"_s);
    // Only the input is queued. The question that follows has no queued answer, and the prompt's
    // default lets the operation go on.
    prompt_.inputs.enqueue(u"2.5"_s);
    pushButton(u"超级按钮_设置试剂下限"_s)->click();

    QCOMPARE(prompt_.inputRequests.size(), 1);
    const Prompt::InputRequest& request = prompt_.inputRequests.first();
    QCOMPARE(request.title, u"试剂下限值设置窗口"_s);
    QCOMPARE(request.label, u"请输入你想设置的试剂下限值"_s);
    QCOMPARE(request.initial, u"1"_s);
    QCOMPARE(request.kind, Prompt::InputKind::Decimal);
    // Two messages in this order: the question, which repeats the entered value, then the success
    // notice. The input request is recorded separately and does not count here.
    QCOMPARE(prompt_.texts(), (QStringList{u"所有试剂下限值将设置为:〖2.5〗,你确定本次操作吗?"_s,
                                           u"试剂下限值设置成功!"_s}));
    QCOMPARE(prompt_.messages.first().buttons, MessageButtons::YesNo);
    QCOMPARE(prompt_.messages.first().title, u"Quorvex软件友情提示:"_s);

    ReagentDatabase& db = data_->db();
    QCOMPARE(limits(db, zdb_), (QVariantList{2.5, 8.0}));
    QCOMPARE(limits(db, zdbzk_), (QVariantList{2.5, 8.0}));
    // The filter left two of five reagents in the list. The other three must keep the lower limit
    // 2, even though the question speaks of all reagents.
    for (qint64 other : {zdhs_, bdb_, qxy_})
        QCOMPARE(limits(db, other), (QVariantList{2.0, 8.0}));
    QCOMPARE(columnTexts(*list(), Lower), (QStringList{u"2.5"_s, u"2.5"_s}));
}

void TestReagentEditor::upperAndClearLimits() {
    openEditor(); // the first group in pinyin order, 生化: three reagents
    const QStringList ids = columnTexts(*list(), Id);
    // Three rows show that the editor opens with retired reagents included, since 生化 has two in
    // use and one retired.
    QCOMPARE(ids.size(), 3);

    prompt_.inputs.enqueue(u"30"_s);
    pushButton(u"超级按钮_设置试剂上限"_s)->click();
    QCOMPARE(prompt_.inputRequests.first().initial, u"10"_s);
    // The upper limit is asked for as a whole number, whereas the lower limit accepts decimals
    // such as 2.5.
    QCOMPARE(prompt_.inputRequests.first().kind, Prompt::InputKind::Integer);
    QCOMPARE(prompt_.lastText(), u"试剂上限值设置成功!"_s);
    QCOMPARE(columnTexts(*list(), Upper), QStringList(3, u"30"_s));
    QCOMPARE(limits(data_->db(), zdb_), (QVariantList{2.0, 30.0}));
    // 清洗液 belongs to the other group, so it is not listed and keeps 8.
    QCOMPARE(limits(data_->db(), qxy_), (QVariantList{2.0, 8.0}));

    // Without this, messages.first() below would still be the question about the upper limit.
    prompt_.clear();
    pushButton(u"超级按钮_一键取消上下限"_s)->click();
    QCOMPARE(prompt_.messages.first().text,
             u"你是否真的要取消试剂库存上下限报警设置?取消后将有报警提示!"_s);
    QCOMPARE(prompt_.messages.first().icon, MessageIcon::None);
    QCOMPARE(prompt_.lastText(), u"你已成功取消试剂上下限报警设置!"_s);
    QCOMPARE(columnTexts(*list(), Lower), QStringList(3, u"0"_s));
    // 白蛋白 is retired but listed, so it is cleared too: being in the list decides, not the state.
    QCOMPARE(limits(data_->db(), bdb_), (QVariantList{0.0, 0.0}));
    QCOMPARE(limits(data_->db(), qxy_), (QVariantList{2.0, 8.0}));
}

// Stops each operation at a different point: the lower limit at its input, the upper limit at its
// question after a valid input, and clearing at its only question. None may touch the table or the
// grid.
void TestReagentEditor::limitPromptsCancelled() {
    openEditor();
    const QVariantList before = storedTable(data_->db());
    pushButton(u"超级按钮_设置试剂下限"_s)->click(); // input cancelled
    prompt_.inputs.enqueue(u"5"_s);
    prompt_.answers.enqueue(MessageAnswer::No);
    pushButton(u"超级按钮_设置试剂上限"_s)->click();
    prompt_.answers.enqueue(MessageAnswer::No);
    pushButton(u"超级按钮_一键取消上下限"_s)->click();
    QCOMPARE(prompt_.messages.size(), 2); // the two questions only
    QCOMPARE(storedTable(data_->db()), before);
    QCOMPARE(columnTexts(*list(), Upper), QStringList(3, u"8"_s));
}

// Each row names one field to spoil, the value to put there and the one message expected. For the
// combo boxes the value is unused, because the test empties them by index. The test also sets the
// upper limit to 5, so a lower limit of 10 is refused as too high, while the stored 2 passes and
// lets the other rows reach their own check.
void TestReagentEditor::modifyTwoStepsAndRefusals_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty name") << u"编辑框_试剂名称"_s << ""
                                << u"请输入试剂名称才能进行〖修改记录〗操作!"_s;
    QTest::newRow("empty spec") << u"编辑框_试题规格"_s << ""
                                << u"请输入试剂规格才能进行〖修改记录〗操作!"_s;
    QTest::newRow("no unit") << u"组合框_试剂单位"_s << ""
                             << u"请输入试剂单位才能进行〖修改记录〗操作!"_s;
    QTest::newRow("no group") << u"组合框_试剂组别"_s << ""
                              << u"请输入试剂组别才能进行〖修改记录〗操作!"_s;
    QTest::newRow("no manufacturer")
        << u"组合框_生产厂家"_s << "" << u"请输入试剂生产厂家才能进行〖修改记录〗操作!"_s;
    QTest::newRow("negative lower")
        << u"编辑框_库存下限"_s << "-1" << u"试剂上下限值不能小于0,请重新输入!"_s;
    QTest::newRow("upper 5 below lower 10")
        << u"编辑框_库存下限"_s << "10" << u"试剂上限值不能小于下限值,请重新输入!"_s;
    // This bar code belongs to 总蛋白, while the test edits 总胆红素; a reagent's own bar code would not
    // show the clash.
    QTest::newRow("bar code of another")
        << u"编辑框_条形码"_s << "100001" << u"条码〖100001〗已被使用,请重新输入!"_s;
}

void TestReagentEditor::modifyTwoStepsAndRefusals() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    openEditor();
    list()->selectRow(1); // 总胆红素
    QCOMPARE(list()->grid().text(1, Name), u"总胆红素"_s);
    // Taken before any button is clicked, so the final comparison covers the arming clicks as well
    // as the refused save.
    const QVariantList before = storedTable(data_->db());

    QPushButton* modify = pushButton(u"超级按钮_修改记录"_s);
    QPushButton* add = pushButton(u"超级按钮_添加记录"_s);
    add->click();
    QCOMPARE(add->text(), u"保存新增"_s);
    list()->selectRow(0); // selecting a row puts the add button back in its first state
    list()->selectRow(1);
    QCOMPARE(add->text(), u"新增记录"_s);
    // The first click only arms the button and raises no message. Edits are made after this and
    // after the row selection, because selecting a row fills the fields again.
    modify->click();
    QCOMPARE(modify->text(), u"保存修改"_s);
    QVERIFY(prompt_.messages.isEmpty());

    child<QLineEdit>(u"编辑框_库存上限"_s)->setText(u"5"_s);
    // The field's type decides how it is emptied or set: if no combo box has that name, it is a
    // line edit.
    if (auto* box = editor_->findChild<QComboBox*>(field))
        box->setCurrentIndex(-1);
    else
        child<QLineEdit>(field)->setText(value);
    modify->click();
    QCOMPARE(prompt_.texts(), QStringList{expected});
    QCOMPARE(prompt_.messages.first().icon, MessageIcon::Information);
    QCOMPARE(prompt_.messages.first().title, u"Quorvex软件友情提示:"_s);
    // After a refusal the button stays armed, so the user can correct the field and click once
    // more to save.
    QCOMPARE(modify->text(), u"保存修改"_s);
    QCOMPARE(storedTable(data_->db()), before);
}

// Follows one edit from the fields to the grid and to the database. The apostrophe in the name
// must arrive unchanged in both.
void TestReagentEditor::modifyWritesRow() {
    openEditor();
    list()->selectRow(1);
    QPushButton* modify = pushButton(u"超级按钮_修改记录"_s);
    modify->click();
    child<QLineEdit>(u"编辑框_试剂名称"_s)->setText(u"Tom's 胆红素"_s);
    child<QLineEdit>(u"编辑框_库存下限"_s)->setText(u"0"_s);
    child<QLineEdit>(u"编辑框_库存上限"_s)->setText(u"0"_s); // both 0: no limits
    child<QLineEdit>(u"编辑框_条形码"_s)->setText(u"100002"_s);
    child<QComboBox>(u"组合框_试剂单位"_s)->setCurrentIndex(1);
    child<QComboBox>(u"组合框_是否停用"_s)->setCurrentText(u"已停用"_s);
    modify->click();

    QCOMPARE(prompt_.texts(), QStringList{u"试剂信息修改成功"_s});
    QCOMPARE(prompt_.messages.first().title, u"成功"_s);
    QCOMPARE(modify->text(), u"修改记录"_s);
    const GridModel& grid = list()->grid();
    QCOMPARE(grid.text(1, Name), u"Tom's 胆红素"_s);
    // The code is derived from the new name: Latin letters become capitals, the apostrophe and the
    // space stay, and 胆红素 gives DHS.
    QCOMPARE(grid.text(1, Code), u"TOM'S DHS"_s);
    QCOMPARE(grid.text(1, Unit), u"瓶"_s);
    QCOMPARE(grid.text(1, State), u"已停用"_s);
    QCOMPARE(grid.text(1, Lower), u"0"_s);
    // The row turned red at once, without a refill of the list, and it is still row 1.
    QCOMPARE(grid.foreground(1, Upper), QColor(Qt::red));

    QSqlQuery q = data_->db().run(
        u"SELECT 试剂名称, 拼音代码, 单位, 停用, 下限, 上限, 条形码 FROM 试剂信息表 WHERE 试剂ID = ?"_s,
        {zdhs_});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), u"Tom's 胆红素"_s);
    QCOMPARE(q.value(1).toString(), u"TOM'S DHS"_s);
    QCOMPARE(q.value(2).toString(), u"瓶"_s);
    // The grid shows 已停用, the table holds 0; the words are only for display.
    QCOMPARE(q.value(3).toString(), u"0"_s);
    QCOMPARE(q.value(4).toDouble(), 0.0);
    QCOMPARE(q.value(5).toDouble(), 0.0);
    QCOMPARE(q.value(6).toString(), u"100002"_s);
}

void TestReagentEditor::modifyNeedsCurrentRow() {
    openEditor();
    QPushButton* modify = pushButton(u"超级按钮_修改记录"_s);
    modify->click();
    // Index -1 clears the current row. The button stays armed, so the next click tries to save and
    // has to notice that there is no row to save to.
    list()->selectRow(-1);
    modify->click();
    QCOMPARE(prompt_.texts(), QStringList{u"请选择你要修改的试剂信息记录！"_s});
    QCOMPARE(prompt_.messages.first().icon, MessageIcon::Exclamation);
    QCOMPARE(prompt_.messages.first().title, u"Quorvex软件友情提示："_s);
    QCOMPARE(modify->text(), u"保存修改"_s);
}

void TestReagentEditor::addClearsThenSaves() {
    openEditor();
    QPushButton* add = pushButton(u"超级按钮_添加记录"_s);
    QPushButton* modify = pushButton(u"超级按钮_修改记录"_s);
    // Arms the modify button first, to show that arming one button disarms the other.
    modify->click();
    add->click();
    QCOMPARE(add->text(), u"保存新增"_s);
    QCOMPARE(modify->text(), u"修改记录"_s);
    auto* name = child<QLineEdit>(u"编辑框_试剂名称"_s);
    QCOMPARE(name->text(), QString());

    name->setText(u"甘油三酯"_s);
    child<QLineEdit>(u"编辑框_试题规格"_s)->setText(u"4×60ml"_s);
    // The chosen group differs from the one selected in the tree, yet the new row must still
    // appear in the current list.
    child<QComboBox>(u"组合框_试剂组别"_s)->setCurrentText(u"免疫"_s);
    child<QLineEdit>(u"编辑框_库存下限"_s)->setText(u"1"_s);
    child<QLineEdit>(u"编辑框_库存上限"_s)->setText(u"6"_s);
    // Counted after the arming click. With three rows listed, the new reagent lands at index 3 and
    // gets the running number 4.
    const int rowsBefore = list()->dataRowCount();
    add->click();

    QCOMPARE(prompt_.texts(), QStringList{u"试剂信息添加成功"_s});
    QCOMPARE(add->text(), u"新增记录"_s);
    QCOMPARE(list()->dataRowCount(), rowsBefore + 1);
    QCOMPARE(list()->currentRow(), rowsBefore);
    const GridModel& grid = list()->grid();
    QCOMPARE(grid.text(rowsBefore, Name), u"甘油三酯"_s);
    QCOMPARE(grid.text(rowsBefore, Code), u"GYSZ"_s);
    QCOMPARE(grid.text(rowsBefore, Group), u"免疫"_s);
    // The manufacturer was not touched after the fields were cleared, so the box still offers the
    // only one in use.
    QCOMPARE(grid.text(rowsBefore, Maker), u"迈瑞"_s);
    QCOMPARE(grid.text(rowsBefore, 0), QString::number(rowsBefore + 1));

    // The key is read from the grid, which proves that the new row carries the id the database
    // gave it.
    const qint64 id = grid.text(rowsBefore, Id).toLongLong();
    QSqlQuery q = data_->db().run(
        u"SELECT 试剂名称, 组别, 厂商ID, 停用, 下限, 上限 FROM 试剂信息表 WHERE 试剂ID = ?"_s,
        {id});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), u"甘油三酯"_s);
    QCOMPARE(q.value(1).toString(), u"免疫"_s);
    QCOMPARE(q.value(2).toString(), QString::number(maker_));
    QCOMPARE(q.value(3).toString(), u"1"_s);
    QCOMPARE(q.value(4).toDouble(), 1.0);
    QCOMPARE(q.value(5).toDouble(), 6.0);

    // The new group joins the tree.
    QTreeWidgetItem* root = child<QTreeWidget>(u"树型框_试剂信息"_s)->topLevelItem(0);
    QCOMPARE(root->childCount(), 3);
}

// The manufacturer is the only thing missing, so the message can come from no other check. The
// button stays armed afterwards, as it does when a modification is refused.
void TestReagentEditor::addRefusedWritesNothing() {
    openEditor();
    QPushButton* add = pushButton(u"超级按钮_添加记录"_s);
    add->click();
    child<QLineEdit>(u"编辑框_试剂名称"_s)->setText(u"甘油三酯"_s);
    child<QLineEdit>(u"编辑框_试题规格"_s)->setText(u"4×60ml"_s);
    child<QComboBox>(u"组合框_生产厂家"_s)->setCurrentIndex(-1);
    const QVariantList before = storedTable(data_->db());
    add->click();
    QCOMPARE(prompt_.texts(), QStringList{u"请输入试剂生产厂家才能进行〖新增记录〗操作!"_s});
    QCOMPARE(add->text(), u"保存新增"_s);
    QCOMPARE(storedTable(data_->db()), before);
}

void TestReagentEditor::copyPrefixesName() {
    openEditor();
    list()->selectRow(1); // 总胆红素, no bar code
    pushButton(u"超级按钮_复制试剂信息"_s)->click();
    QCOMPARE(child<QLineEdit>(u"编辑框_试剂名称"_s)->text(), u"复制的 总胆红素"_s);
    QVERIFY(child<QLineEdit>(u"编辑框_拼音代码"_s)->text().startsWith(u"FZD "_s));
    QPushButton* add = pushButton(u"超级按钮_添加记录"_s);
    // Copying fills the fields and arms the add button in one go, so the single click below
    // already saves. Nothing has been stored up to here.
    QCOMPARE(add->text(), u"保存新增"_s);

    add->click();
    QCOMPARE(prompt_.lastText(), u"试剂信息添加成功"_s);
    const int row = list()->currentRow();
    QCOMPARE(list()->grid().text(row, Name), u"复制的 总胆红素"_s);
    QCOMPARE(list()->grid().text(row, Code), u"FZD ZDHS"_s);
    QCOMPARE(list()->grid().text(row, Unit), u"盒"_s);
    QCOMPARE(list()->grid().text(row, Upper), u"8"_s);
}

void TestReagentEditor::deleteGuardedByMovements() {
    // The rows are inserted before the editor opens: one reagent gets a movement, another only a
    // stock lot. A movement blocks deletion, a lot alone does not.
    ReagentDatabase& db = data_->db();
    QVERIFY(db.execute(
        u"INSERT INTO 试剂变动 (变动标志, 单号, 试剂ID, 数量) VALUES ('1', 'R1', ?, 1)"_s, {zdb_}));
    QVERIFY(db.execute(u"INSERT INTO 库存表 (试剂ID, 批号, 数量, 入库ID) VALUES (?, 'L1', 3, 77)"_s,
                       {zdhs_}));
    openEditor();
    QPushButton* remove = pushButton(u"超级按钮_删除记录"_s);

    list()->selectRow(-1);
    remove->click();
    QCOMPARE(prompt_.texts(), QStringList{u"请选择你要删除的试剂信息！"_s});

    prompt_.clear();
    list()->selectRow(0); // 总蛋白, moved
    remove->click();
    // The question comes first and the refusal after it, so the check for movements runs only once
    // the user has agreed.
    QCOMPARE(prompt_.texts(),
             (QStringList{u"你直的要删除〖总蛋白〗试剂信息吗？"_s,
                          u"〖总蛋白〗的试剂信息已被使用,不能对期进行删除操作！"_s}));
    QCOMPARE(prompt_.messages.first().buttons, MessageButtons::OkCancel);
    QCOMPARE(prompt_.messages.first().title, u"删除提示"_s);
    QCOMPARE(list()->dataRowCount(), 3);

    prompt_.clear();
    list()->selectRow(1); // 总胆红素, only a lot
    // This answer serves the first click only. The second click finds the queue empty and is
    // accepted by default, on the same row that was still current after the cancel.
    prompt_.answers.enqueue(MessageAnswer::Cancel);
    remove->click();
    QCOMPARE(prompt_.messages.size(), 1);
    remove->click();
    QCOMPARE(prompt_.lastText(), u"〖总胆红素〗删除成功！"_s);
    QCOMPARE(columnTexts(*list(), Name), (QStringList{u"总蛋白"_s, u"白蛋白"_s}));
    // The rows below a deleted one move up and are numbered again, leaving no gap.
    QCOMPARE(columnTexts(*list(), 0), (QStringList{u"1"_s, u"2"_s}));
    QVERIFY(!db.scalar(u"SELECT 1 FROM 试剂信息表 WHERE 试剂ID = ?"_s, {zdhs_}).isValid());
    QVERIFY(db.scalar(u"SELECT 1 FROM 试剂信息表 WHERE 试剂ID = ?"_s, {zdb_}).isValid());
}

// The code is rebuilt from the whole name at each change of the name, so a correction made by hand
// lasts only until then. Digits are carried over as they are.
void TestReagentEditor::pinyinCodeFollowsName() {
    openEditor();
    auto* name = child<QLineEdit>(u"编辑框_试剂名称"_s);
    auto* code = child<QLineEdit>(u"编辑框_拼音代码"_s);
    name->setText(u"安全液"_s);
    QCOMPARE(code->text(), u"安QY"_s);
    code->setText(u"AQY"_s);     // the user may correct it…
    name->setText(u"安全液2"_s); // …until the name changes again
    QCOMPARE(code->text(), u"安QY2"_s);
}

void TestReagentEditor::columnDragSavesWidths() {
    openEditor();
    list()->horizontalHeader()->resizeSection(1, 150);
    // Polls instead of comparing once, so the widths may be written some time after the drag. All
    // 13 widths are stored in one comma-separated value; only the second changed, from 134 to 150.
    QTRY_COMPARE(data_->app().settings.read(u"试剂信息列表"_s, u"列宽"_s),
                 u"49,150,81,79,35,70,77,171,114,58,41,26,41"_s);
    // Closing and opening on the same data shows that the width comes from the settings and not
    // from the old window.
    editor_.reset();
    openEditor();
    QCOMPARE(list()->columnWidth(1), 150);
}

void TestReagentEditor::fieldNavigation() {
    openEditor();
    editor_->show();
    // Focus changes only take effect in an active window, so without this wait the focus checks
    // could fail at random.
    QVERIFY(QTest::qWaitForWindowActive(editor_.get()));
    auto* name = child<QLineEdit>(u"编辑框_试剂名称"_s);
    auto* spec = child<QLineEdit>(u"编辑框_试题规格"_s);
    auto* unit = child<QComboBox>(u"组合框_试剂单位"_s);
    auto* group = child<QComboBox>(u"组合框_试剂组别"_s);
    auto* approval = child<QLineEdit>(u"编辑框_批准文号"_s);
    auto* upper = child<QLineEdit>(u"编辑框_库存上限"_s);
    auto* state = child<QComboBox>(u"组合框_是否停用"_s);
    // The focused field is recognised by the colour in its own style sheet, which has to be gone
    // again once the focus leaves.
    const auto pink = [](QWidget* w) {
        return w->styleSheet().contains(u"#ffa8ff"_s);
    };

    name->setFocus();
    QVERIFY(pink(name));
    QTest::keyClick(name, Qt::Key_Left); // nothing before the name
    QCOMPARE(QApplication::focusWidget(), name);
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), spec);
    QVERIFY(pink(spec));
    QVERIFY(!pink(name));
    QCOMPARE(name->palette().color(QPalette::Base), QColor(Qt::white));
    QTest::keyClick(spec, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), unit);
    QTRY_VERIFY(unit->view()->isVisible()); // entering a list opens it
    // While the list is open the keys go to its view and not to the box, so the key is sent there.
    // It has to close the list as well as move on.
    QTest::keyClick(unit->view(), Qt::Key_Right);
    QVERIFY(!unit->view()->isVisible());
    QCOMPARE(QApplication::focusWidget(), group);
    QTest::keyClick(group, Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), unit);

    // Choosing a unit moves on to the group, choosing a group to the approval number.
    emit unit->activated(1);
    QCOMPARE(QApplication::focusWidget(), group);
    emit group->activated(0);
    QCOMPARE(QApplication::focusWidget(), approval);

    upper->setFocus();
    QTest::keyClick(upper, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), state);
    QTest::keyClick(state, Qt::Key_Right); // nothing after the state
    QCOMPARE(QApplication::focusWidget(), state);
    QVERIFY(pink(state));
    // Entering a list opens it, so the last one is closed before the editor is destroyed.
    state->hidePopup();
}

// The test reagents are stored with an empty approval number, so this covers a double click on an
// empty field.
void TestReagentEditor::approvalTemplateOnDoubleClick() {
    openEditor();
    auto* approval = child<QLineEdit>(u"编辑框_批准文号"_s);
    QTest::mouseDClick(approval, Qt::LeftButton);
    QCOMPARE(approval->text(), u"X食药监械[准]XXXX第XXX号"_s);
}

void TestReagentEditor::tipsOnlyWhenSwitchedOn() {
    openEditor();
    QVERIFY(child<QLineEdit>(u"编辑框_试题规格"_s)->toolTip().isEmpty());
    editor_.reset();
    // The switch is set while no editor exists, so the test shows what a newly opened one does,
    // not whether an open one follows the change.
    HelpTips::setEnabled(data_->app().settings, true);
    openEditor();
    QCOMPARE(child<QLineEdit>(u"编辑框_试题规格"_s)->toolTip(), u"请按试剂说明书填写"_s);
    QVERIFY(
        pushButton(u"超级按钮_修改记录"_s)->toolTip().startsWith(u"修改试剂信息操作方法：\n\n"_s));
}

void TestReagentEditor::baseListRefillKeepsChoice() {
    openEditor();
    auto* units = child<QComboBox>(u"组合框_试剂单位"_s);
    // Picks the second unit on purpose: if the refill fell back to the first entry, 盒 would show
    // and the last check would fail.
    units->setCurrentText(u"瓶"_s);
    pushButton(u"超级按钮_打开试剂单位"_s)->click();
    auto* window = editor_->findChild<BaseListWindow*>();
    QVERIFY(window);

    auto* edit = window->findChild<QLineEdit*>(u"编辑框_信息操作框"_s);
    QVERIFY(edit);
    QTest::keyClicks(edit, u"ml"_s);
    window->findChild<QPushButton*>(u"按钮_添加记录"_s)->click();
    QCOMPARE(prompt_.lastText(), u"〖试剂单位〗添加成功！"_s);
    // The box in the editor is refilled while the other window is still open, with the new unit at
    // the end.
    QCOMPARE(units->count(), 3);
    QCOMPARE(units->itemText(2), u"ml"_s);
    QCOMPARE(units->currentText(), u"瓶"_s);
    window->close();
}

void TestReagentEditor::manufacturerWindowNeedsRight() {
    // The zero in the third place takes away the right this button asks for; the other rights
    // stay.
    data_->app().session.permissions = u"1101111111111111111111111111"_s;
    openEditor();
    QPushButton* open = pushButton(u"超级按钮_打开供应商2"_s);
    open->click();
    QCOMPARE(prompt_.messages.size(), 1);
    QVERIFY(prompt_.lastText().contains(u"管理员"_s));
    QVERIFY(!editor_->findChild<PartnerWindow*>());

    // The editor stays open while the rights change and the same button then works, so the right
    // is checked at the click and not when the editor opens.
    data_->app().session.permissions = QString(28, u'1');
    prompt_.clear();
    open->click();
    auto* window = editor_->findChild<PartnerWindow*>();
    QVERIFY(window);
    auto* makers = child<QComboBox>(u"组合框_生产厂家"_s);
    QCOMPARE(makers->count(), 1);

    auto* name = window->findChild<QLineEdit*>(u"编辑框_名称"_s);
    QVERIFY(name);
    // Empties whatever the window may have put into the field, since typed keys would be added to
    // it.
    name->clear();
    QTest::keyClicks(name, u"Roche"_s);
    window->findChild<QPushButton*>(u"超级按钮_添加记录"_s)->click();
    QCOMPARE(prompt_.lastText(), u"厂商资料添加成功！"_s);
    QCOMPARE(makers->count(), 3); // now every manufacturer: the retired one and the new one too
    QCOMPARE(makers->currentData().toString(), QString::number(maker_));
    window->close();
}

// The labels are compared with the look the given style sheets would produce. An empty result
// means no difference; otherwise the text returned appears in the failure report.
void TestReagentEditor::labelsLookAsTheirStyleSheetsDrewThem() {
    openEditor();
    editor_->show();
    QCOMPARE(styleSheetDifference(*child<QLabel>(u"标签_主标题"_s),
                                  u"QLabel { background-color: rgb(47, 111, 176); color: white;"
                                  " font-size: 22px; font-weight: bold; }"_s),
             QString());
    QCOMPARE(styleSheetDifference(*child<QLabel>(u"标签_底部"_s),
                                  u"QLabel { background-color: rgb(217, 228, 241);"
                                  " padding-left: 8px; }"_s),
             QString());
}

// Supplies main() with a QApplication, which the widgets need. The moc file has to be included
// here because the test class is declared in this source file and not in a header.
QTEST_MAIN(TestReagentEditor)
#include "test_reagent_editor.moc"
