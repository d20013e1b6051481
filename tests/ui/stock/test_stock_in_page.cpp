/*
 * Tests the stock-in page from entry to commit: the proposed document number, the reagent search,
 * the document tree, keyboard movement and the reset after a receipt. init() seeds two reagents,
 * two suppliers and two storage places, shows the page and calls setUp(), so a test begins on a
 * filled page. fillReceipt() then types a complete line for those that commit. Typing an exact
 * code chooses a reagent, refilling the list drops that choice, and a commit needs it. The last
 * test leaves page_ aside and works on the page inside a MainWindow.
 */
#include "core/app/help_tips.h"
#include "scripted_prompt.h"
#include "stock_fixture.h"
#include "test_data.h"
#include "ui/app/grid_list.h"
#include "ui/app/main_window.h"
#include "ui/masterdata/base_list_window.h"
#include "ui/masterdata/reagent_editor.h"
#include "ui/stock/document_panel.h"
#include "ui/stock/stock_in_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestStockInPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void entryFillsThePage();
    void entryProposesForTheDateShown();
    void searchSelectsOnlyAnExactMatch_data();
    void searchSelectsOnlyAnExactMatch();
    void refillClearsTheChoice();
    void commitRecordsAndResetsTheLine();
    void commitRefusalFocusesTheField();
    void dateAndNumberButtons();
    void treePicksDocuments();
    void tipsOnlyWhenSwitchedOn();
    void keyboardFlow_data();
    void keyboardFlow();
    void focusTintsOneBoxAtATime();
    void restrictionListsTheSuppliersReagents();
    void maximiseKeepsWhatWasTyped();

private:
    template <class T> T* child(const QString& name) {
        T* found = page_->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QLineEdit* edit(const QString& name) { return child<QLineEdit>(name); }
    QComboBox* combo(const QString& name) { return child<QComboBox>(name); }
    QPushButton* button(const QString& name) { return child<QPushButton>(name); }
    // Qt emits activated for a user's choice but not for setCurrentIndex(), so the signal is sent
    // by hand for the page to react.
    void choose(QComboBox* box, const QString& text) {
        box->setCurrentIndex(box->findText(text));
        emit box->activated(box->currentIndex());
    }
    void fillReceipt();

    std::unique_ptr<TestData> data_;
    ScriptedPrompt prompt_;
    // Declared after the data and the prompt it is built on, so that it is destroyed before them.
    std::unique_ptr<StockInPage> page_;
    qint64 alt_ = 0, hbs_ = 0, east_ = 0;
};

// The pinyin code GBZAM is contained in GBZAMED, and both bar codes begin with 690. The search
// tests use this to get one or two matches from the same reagents.
void TestStockInPage::init() {
    data_ = std::make_unique<TestData>();
    prompt_ = ScriptedPrompt();
    ReagentDatabase& db = data_->db();
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    alt_ = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker, u"690123"_s);
    hbs_ = StockFixture::addReagent(db, u"谷丙转氨酶二代"_s, u"GBZAMED"_s, maker, u"690456"_s,
                                    u"免疫"_s);
    east_ = StockFixture::addSupplier(db, u"华东医药"_s, u"HDYY"_s);
    StockFixture::addSupplier(db, u"国药控股"_s, u"GYKG"_s);
    StockFixture::addBaseEntry(db, 5, u"冷藏柜"_s, 1);
    StockFixture::addBaseEntry(db, 5, u"常温柜"_s, 2);
    page_ = std::make_unique<StockInPage>(data_->app(), prompt_, db);
    page_->resize(1000, 560);
    page_->show();
    // Without an active window QApplication::focusWidget() is null, and the many focus checks
    // would fail. If the wait fails, init() returns here and setUp() is not run.
    QVERIFY(QTest::qWaitForWindowActive(page_.get()));
    page_->setUp();
}

void TestStockInPage::cleanup() {
    page_.reset();
    data_.reset();
}

// The order matters: the bar code chooses the reagent, and that choice fills the price box, so the
// price is typed afterwards. The other values are awkward on purpose: a quote in the invoice
// number, and a full-width １０ that has to be read as 10.
void TestStockInPage::fillReceipt() {
    choose(combo(u"组合框_供应商"_s), u"华东医药"_s);
    edit(u"编辑框_发票号"_s)->setText(u"FP'1"_s);
    edit(u"编辑框_试剂名称拼音"_s)->setText(u"690123"_s);
    edit(u"编辑框_试剂批号"_s)->setText(u"B1"_s);
    edit(u"编辑框_数量"_s)->setText(u"１０"_s);
    edit(u"编辑框_单价"_s)->setText(u"12.5"_s);
    choose(combo(u"组合框_存放地点"_s), u"常温柜"_s);
}

void TestStockInPage::entryFillsThePage() {
    QCOMPARE(combo(u"组合框_供应商"_s)->count(), 2);
    QCOMPARE(combo(u"组合框_供应商"_s)->itemText(0), u"华东医药"_s); // descending
    QCOMPARE(combo(u"组合框_供应商"_s)->currentIndex(), -1);
    QCOMPARE(combo(u"组合框_存放地点"_s)->currentIndex(), -1);
    QCOMPARE(combo(u"组合框_按组别查询"_s)->itemText(0), u"所有试剂"_s);
    QCOMPARE(child<GridList>(u"高级表格_检索"_s)->dataRowCount(), 2);
    QCOMPARE(child<QLabel>(u"标签_试剂信息"_s)->text(),
             u"〖所有试剂〗共有2条试剂信息，选择试剂信息编辑可以增加试剂信息。"_s);
    QCOMPARE(edit(u"编辑框_入库单号"_s)->text(), u"[入]20150630-001"_s);
    // The proposed expiry date is one year after today, 30 June 2015.
    QCOMPARE(child<QDateEdit>(u"日期框_有效期"_s)->date(), QDate(2016, 6, 30));
    QCOMPARE(child<QLabel>(u"标签_入库试剂信息"_s)->text(),
             u"入库单号〖[入]20150630-001〗共有0条试剂信息,金额总计：￥0.00"_s);
    QVERIFY(!child<QCheckBox>(u"选择框_限定"_s)->isChecked());

    // The restriction is kept in the settings and read on every entry.
    child<QCheckBox>(u"选择框_限定"_s)->click();
    QCOMPARE(data_->app().settings.read(u"供应商限制"_s, u"开启"_s), u"真"_s);
    page_->setUp();
    QVERIFY(child<QCheckBox>(u"选择框_限定"_s)->isChecked());
}

// For a day that already has documents, the page proposes the last existing number, here -004, and
// not the next free one. Entering the page again keeps the date but replaces a hand-typed number
// with the proposal.
void TestStockInPage::entryProposesForTheDateShown() {
    StockFixture::addLine(data_->db(), {u"1"_s, u"[入]20150601-004"_s, {2015, 6, 1}, alt_});
    auto* date = child<QDateEdit>(u"日期框_入库时间"_s);
    date->setDate(QDate(2015, 6, 1)); // as the user would
    QCOMPARE(edit(u"编辑框_入库单号"_s)->text(), u"[入]20150601-004"_s);
    edit(u"编辑框_入库单号"_s)->setText(u"手写单号"_s);
    page_->setUp();
    QCOMPARE(date->date(), QDate(2015, 6, 1));
    QCOMPARE(edit(u"编辑框_入库单号"_s)->text(), u"[入]20150601-004"_s);
    // The seeded line of -004 is listed, so the number and the list belong together.
    QCOMPARE(child<GridList>(u"高级表格_入库信息"_s)->dataRowCount(), 1);
}

// The rows follow from typing key by key. After gbzame one row is left and the label is rewritten;
// the last d makes the match exact, which chooses the reagent and leaves that label standing.
void TestStockInPage::searchSelectsOnlyAnExactMatch_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("label");
    // An exact match, or more than one row, keeps the label of the keystroke before.
    const QString keep = u"〖所有试剂〗共有2条试剂信息，选择试剂信息编辑可以增加试剂信息。"_s;
    QTest::newRow("exact pinyin, other case")
        << u"gbzamed"_s << u"谷丙转氨酶二代"_s << 1
        << u"拼音代码含有〖gbzame〗的试剂共有1条试剂信息，选择试剂信息编辑可以增加试剂信息。"_s;
    // The code is an exact match for the first reagent, but the second contains it too. With two
    // rows left, nothing is chosen.
    QTest::newRow("exact among two") << u"GBZAM"_s << u""_s << 2 << keep;
    QTest::newRow("contained only")
        << u"ZAME"_s << u""_s << 1
        << u"拼音代码含有〖ZAME〗的试剂共有1条试剂信息，选择试剂信息编辑可以增加试剂信息。"_s;
    // Full-width digits are turned into plain ones before the search. 69012 already leaves one
    // row, and the sixth digit completes the code.
    QTest::newRow("bar code, full-width")
        << u"６９０１２３"_s << u"谷丙转氨酶"_s << 1
        << u"条形码含有〖69012〗的试剂共有1条试剂信息，选择试剂信息编辑可以增加试剂信息。"_s;
    // Text that counts neither as pinyin nor as a bar code finds nothing, and the label names no
    // kind of code.
    QTest::newRow("no class")
        << u"-x"_s << u""_s << 0
        << u"含有〖-x〗的试剂共有0条试剂信息，选择试剂信息编辑可以增加试剂信息。"_s;
}

void TestStockInPage::searchSelectsOnlyAnExactMatch() {
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(int, rows);
    QFETCH(QString, label);
    // Earlier receipts give each reagent a price of its own, 7.25 and 3, which the page has to
    // propose when that reagent is chosen.
    StockFixture::addLine(data_->db(), {u"1"_s, u"X"_s, {2015, 1, 1}, hbs_, 1, 7.25});
    StockFixture::addLine(data_->db(), {u"1"_s, u"X"_s, {2015, 1, 1}, alt_, 1, 3});
    QLineEdit* search = edit(u"编辑框_试剂名称拼音"_s);
    search->setFocus();
    // setText() would hand over the whole code in one change, and the label of the keystroke
    // before would never appear.
    for (const QChar c : typed) // one keystroke at a time
        search->insert(QString(c));
    QCOMPARE(child<GridList>(u"高级表格_检索"_s)->dataRowCount(), rows);
    QCOMPARE(page_->chosenReagent() ? page_->chosenReagent()->name : QString(), chosen);
    QCOMPARE(edit(u"编辑框_试剂名称"_s)->text(), chosen);
    QCOMPARE(child<QLabel>(u"标签_试剂信息"_s)->text(), label);
    if (!chosen.isEmpty()) {
        QCOMPARE(edit(u"编辑框_包装单位"_s)->text(), u"盒"_s);
        QCOMPARE(edit(u"编辑框_单价"_s)->text(), chosen == u"谷丙转氨酶"_s ? u"3"_s : u"7.25"_s);
        // Once a reagent is chosen, the focus moves on to the batch number by itself.
        QCOMPARE(QApplication::focusWidget(), edit(u"编辑框_试剂批号"_s));
    }
}

// The group 免疫 contains the very reagent that was chosen, yet filling the list again drops the
// choice along with its name, unit and selected row.
void TestStockInPage::refillClearsTheChoice() {
    edit(u"编辑框_试剂名称拼音"_s)->setText(u"gbzamed"_s);
    QVERIFY(page_->chosenReagent());
    choose(combo(u"组合框_按组别查询"_s), u"免疫"_s);
    QVERIFY(!page_->chosenReagent());
    QCOMPARE(edit(u"编辑框_试剂名称"_s)->text(), QString());
    QCOMPARE(edit(u"编辑框_包装单位"_s)->text(), QString());
    QCOMPARE(child<GridList>(u"高级表格_检索"_s)->currentRow(), -1);
    QCOMPARE(child<QLabel>(u"标签_试剂信息"_s)->text(),
             u"〖免疫〗共有1条试剂信息，选择试剂信息编辑可以增加试剂信息。"_s);
    // The name box still shows nothing to commit: the refusal names the missing choice.
    button(u"按钮_确定入库"_s)->click();
    QCOMPARE(prompt_.lastText(), u"请在检索列表中选择入库试剂后方可进行〖试剂入库操作〗！"_s);
}

// A commit clears the fields of the line but keeps the supplier, invoice number and document
// number, so that the next reagent can be added to the same receipt.
void TestStockInPage::commitRecordsAndResetsTheLine() {
    // The tree is opened beforehand to show that the commit folds it away: the button goes from <<
    // back to >>.
    button(u"按钮_入库扩展收缩"_s)->click();
    QCOMPARE(button(u"按钮_入库扩展收缩"_s)->text(), u"<<"_s);
    fillReceipt();
    // 10 at 12.5 gives ￥125.00, which also proves that the full-width quantity was understood.
    QCOMPARE(edit(u"编辑框_价格显示"_s)->text(), u"￥125.00"_s);
    button(u"按钮_确定入库"_s)->click();
    QCOMPARE(prompt_.texts(), QStringList{u"试剂〖谷丙转氨酶〗已成功入库！"_s});
    QCOMPARE(data_->db().scalar(u"SELECT 数量 FROM 库存表 WHERE 试剂ID = ?"_s, {alt_}).toDouble(),
             10.0);
    QCOMPARE(child<GridList>(u"高级表格_入库信息"_s)->dataRowCount(), 1);
    QCOMPARE(child<QLabel>(u"标签_入库试剂信息"_s)->text(),
             u"入库单号〖[入]20150630-001〗共有1条试剂信息,金额总计：￥125.00"_s);
    for (const QString& cleared : {u"编辑框_单价"_s, u"编辑框_数量"_s, u"编辑框_试剂名称"_s,
                                   u"编辑框_试剂批号"_s, u"编辑框_试剂名称拼音"_s})
        QCOMPARE(edit(cleared)->text(), QString());
    QCOMPARE(edit(u"编辑框_发票号"_s)->text(), u"FP'1"_s);
    QCOMPARE(combo(u"组合框_供应商"_s)->currentText(), u"华东医药"_s);
    QCOMPARE(edit(u"编辑框_入库单号"_s)->text(), u"[入]20150630-001"_s);
    QCOMPARE(button(u"按钮_入库扩展收缩"_s)->text(), u">>"_s);
    QVERIFY(!page_->chosenReagent());
    // The focus may arrive only once events are processed, so the comparison is repeated until it
    // holds.
    QTRY_COMPARE(QApplication::focusWidget(), edit(u"编辑框_试剂名称拼音"_s));
}

void TestStockInPage::commitRefusalFocusesTheField() {
    fillReceipt();
    // 1e309 is beyond the largest double, about 1.8e308. Such a quantity has to be refused with
    // the same message as one that is not above zero.
    edit(u"编辑框_数量"_s)->setText(u"1e309"_s);
    button(u"按钮_确定入库"_s)->click();
    QCOMPARE(prompt_.lastText(), u"试剂〖入库数量〗必需大于零，请修改后再进行试剂入库操作！"_s);
    QTRY_COMPARE(QApplication::focusWidget(), edit(u"编辑框_数量"_s));
    // The refusal comes before anything is written, so the movement table stays empty.
    QCOMPARE(data_->db().scalar(u"SELECT COUNT(*) FROM 试剂变动"_s).toInt(), 0);
}

void TestStockInPage::dateAndNumberButtons() {
    auto* number = edit(u"编辑框_入库单号"_s);
    // Number -001 has no lines yet, so the button keeps it and says so. After the commit below it
    // is taken, and the same button moves on to -002 with an empty list.
    button(u"按钮_入库新单号"_s)->click();
    QCOMPARE(prompt_.lastText(),
             u"目前没有〖[入]20150630-001〗试剂入库单,建议你使用本单号作为入库单号！"_s);
    QCOMPARE(number->text(), u"[入]20150630-001"_s);

    fillReceipt();
    button(u"按钮_确定入库"_s)->click();
    button(u"按钮_入库新单号"_s)->click();
    QCOMPARE(number->text(), u"[入]20150630-002"_s);
    QCOMPARE(child<GridList>(u"高级表格_入库信息"_s)->dataRowCount(), 0);

    child<QDateEdit>(u"日期框_入库时间"_s)->setDate(QDate(2015, 1, 5));
    QCOMPARE(number->text(), u"[入]20150105-001"_s);
    button(u"按钮_转今日"_s)->click();
    QCOMPARE(child<QDateEdit>(u"日期框_入库时间"_s)->date(), QDate(2015, 6, 30));
    // Number -002 was never stored, so today's proposal falls back to -001, the last document that
    // exists, and its line is listed.
    QCOMPARE(number->text(), u"[入]20150630-001"_s);
    QCOMPARE(child<GridList>(u"高级表格_入库信息"_s)->dataRowCount(), 1);
}

// Walks the tree in two arrangements, by document number and by supplier. Picking a leaf lists its
// lines, sets the label total and, where the leaf is a document, fills the number box.
void TestStockInPage::treePicksDocuments() {
    using StockFixture::addLine;
    addLine(data_->db(), {u"1"_s, u"[入]20150105-002"_s, {2015, 1, 5}, alt_, 2, 1234.5, east_});
    addLine(data_->db(), {u"1"_s, u"手写单号"_s, {2015, 1, 7}, alt_, 1, 1, east_});
    auto* tree = child<QTreeWidget>(u"树型框_入库单号扩展"_s);
    auto* date = child<QDateEdit>(u"日期框_入库时间"_s);
    button(u"按钮_入库扩展收缩"_s)->click();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), u"按入库单号组织查询"_s);
    QCOMPARE(root->childCount(), 1);
    QTreeWidgetItem* year = root->child(0);
    QCOMPARE(year->text(0), u"2015年"_s);
    // A year holds a placeholder child until it is expanded; the months, and likewise the
    // documents of a month, are read at that moment.
    QCOMPARE(year->child(0)->text(0), u"正在读取...."_s);
    year->setExpanded(true);
    QTreeWidgetItem* month = year->child(0);
    QCOMPARE(month->text(0), u"1月"_s);
    month->setExpanded(true);
    QCOMPARE(month->childCount(), 2);

    tree->setCurrentItem(month->child(0)); // [入]20150105-002
    QCOMPARE(edit(u"编辑框_入库单号"_s)->text(), u"[入]20150105-002"_s);
    QCOMPARE(date->date(), QDate(2015, 1, 5));
    QCOMPARE(child<QLabel>(u"标签_入库试剂信息"_s)->text(),
             u"2015年1月入库单号〖[入]20150105-002〗共有1条试剂信息,金额总计：￥2,469.00"_s);
    QCOMPARE(child<GridList>(u"高级表格_入库信息"_s)->grid().text(0, 10), u"2,469.00"_s);

    // A hand-typed number holds no date: the date box stays.
    tree->setCurrentItem(month->child(1));
    QCOMPARE(edit(u"编辑框_入库单号"_s)->text(), u"手写单号"_s);
    // The line was stored for 7 January, yet the date box still shows the 5th of the document
    // picked before.
    QCOMPARE(date->date(), QDate(2015, 1, 5));

    choose(combo(u"组合框_入库单号组织"_s), u"按供应商"_s);
    // The new arrangement has a new root, so the items are fetched again and the earlier pointers
    // are not used any more.
    root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), u"按供应商组织查询"_s);
    root->child(0)->setExpanded(true);
    root->child(0)->child(0)->setExpanded(true);
    tree->setCurrentItem(root->child(0)->child(0)->child(0));
    QCOMPARE(child<QLabel>(u"标签_入库试剂信息"_s)->text(),
             u"2015年1月供应商〖华东医药〗共有2条试剂信息,金额总计：￥2,470.00"_s);
    QCOMPARE(edit(u"编辑框_入库单号"_s)->text(), u"手写单号"_s);
    // A year is no leaf: picking it empties the list.
    tree->setCurrentItem(root->child(0));
    QCOMPARE(child<GridList>(u"高级表格_入库信息"_s)->dataRowCount(), 0);
}

void TestStockInPage::tipsOnlyWhenSwitchedOn() {
    QCOMPARE(edit(u"编辑框_数量"_s)->toolTip(), QString());
    HelpTips::setEnabled(data_->app().settings, true);
    // The tips are put on when the page is set up, so it is set up again after the switch.
    page_->setUp();
    QCOMPARE(edit(u"编辑框_数量"_s)->toolTip(), u"输入入库数量，回车输入焦点跳转到单价。"_s);
    QVERIFY(
        edit(u"编辑框_试剂名称拼音"_s)->toolTip().startsWith(u"试剂检索框操作注意事项：\n\n1、"_s));
    int withTips = 0;
    for (QWidget* w : page_->findChildren<QWidget*>())
        withTips += w->toolTip().isEmpty() ? 0 : 1;
    // The count covers the whole widget tree of the page; it changes as soon as a control gains or
    // loses its tip.
    QCOMPARE(withTips, 25);
}

void TestStockInPage::keyboardFlow_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    // Builds the row name from the control and the key, so a failure names the step. A pair of
    // control and key occurs once, which keeps the names distinct.
    const auto row = [](const QString& from, int key, const QString& to) {
        QTest::addRow("%s %s", qPrintable(from),
                      key == Qt::Key_Return ? "Enter"
                      : key == Qt::Key_Up   ? "Up"
                                            : "Down")
            << from << key << to;
    };
    row(u"组合框_供应商"_s, Qt::Key_Up, u"编辑框_入库单号"_s);
    row(u"组合框_供应商"_s, Qt::Key_Down, u"编辑框_发票号"_s);
    row(u"编辑框_发票号"_s, Qt::Key_Return, u"编辑框_试剂名称拼音"_s);
    row(u"编辑框_发票号"_s, Qt::Key_Up, u"组合框_供应商"_s);
    row(u"编辑框_试剂名称拼音"_s, Qt::Key_Up, u"编辑框_发票号"_s);
    row(u"编辑框_试剂名称拼音"_s, Qt::Key_Down, u"编辑框_试剂批号"_s);
    row(u"编辑框_试剂批号"_s, Qt::Key_Return, u"日期框_有效期"_s);
    row(u"编辑框_试剂批号"_s, Qt::Key_Up, u"编辑框_试剂名称拼音"_s);
    row(u"日期框_有效期"_s, Qt::Key_Return, u"编辑框_数量"_s);
    row(u"编辑框_数量"_s, Qt::Key_Return, u"编辑框_单价"_s);
    row(u"编辑框_数量"_s, Qt::Key_Up, u"日期框_有效期"_s);
    row(u"编辑框_单价"_s, Qt::Key_Up, u"编辑框_数量"_s);
    row(u"编辑框_单价"_s, Qt::Key_Return, u"组合框_存放地点"_s);
}

// Starts from any control without going through the ones before it, as the focus is set directly.
// The last check makes sure that the key just moved the focus and raised no message, such as a
// refused commit.
void TestStockInPage::keyboardFlow() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    auto* source = child<QWidget>(from);
    source->setFocus();
    QTest::keyClick(source, Qt::Key(key));
    // A list dropped down holds the focus in its popup until it closes.
    if (auto* box = qobject_cast<QComboBox*>(child<QWidget>(to)); box && box->view()->isVisible())
        box->hidePopup();
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    QVERIFY(prompt_.messages.isEmpty());
}

void TestStockInPage::focusTintsOneBoxAtATime() {
    // A sample of three line edits and a combo box; boxes outside this list are not looked at.
    const QStringList boxes{u"编辑框_发票号"_s, u"编辑框_试剂批号"_s, u"编辑框_数量"_s,
                            u"组合框_供应商"_s};
    // Returns all tinted boxes of the sample, so one comparison checks both that the focused box
    // has the tint and that the previous one has lost it.
    const auto tinted = [&] {
        QStringList names;
        for (const QString& name : boxes)
            if (child<QWidget>(name)->styleSheet().contains(u"#ffa8ff"_s))
                names << name;
        return names;
    };
    // The first box comes round again at the end, to show that a box can be tinted a second time
    // after losing its tint.
    for (const QString& name : boxes + QStringList{boxes.first()}) {
        child<QWidget>(name)->setFocus();
        QCOMPARE(tinted(), QStringList{name});
    }
}

void TestStockInPage::restrictionListsTheSuppliersReagents() {
    // Of the two reagents just this one has a receipt from the supplier, dated 1 March 2015 and so
    // within the year before today.
    StockFixture::addLine(data_->db(), {u"1"_s, u"X"_s, {2015, 3, 1}, hbs_, 1, 1, east_});
    child<QCheckBox>(u"选择框_限定"_s)->click();
    choose(combo(u"组合框_供应商"_s), u"华东医药"_s);
    QCOMPARE(child<GridList>(u"高级表格_检索"_s)->dataRowCount(), 1);
    QCOMPARE(child<QLabel>(u"标签_试剂信息"_s)->text(),
             u"以下是近一年内供应商为〖华东医药〗的试剂信息."_s);
    QCOMPARE(QApplication::focusWidget(), edit(u"编辑框_发票号"_s));
    // Both pinyin codes contain gbz, so a single row shows that the search stays within the
    // supplier's reagents.
    edit(u"编辑框_试剂名称拼音"_s)->setText(u"gbz"_s);
    QCOMPARE(child<GridList>(u"高级表格_检索"_s)->grid().text(0, 2), u"谷丙转氨酶二代"_s);
    QCOMPARE(child<GridList>(u"高级表格_检索"_s)->dataRowCount(), 1);

    combo(u"组合框_存放地点"_s)->setFocus();
    // Return on the storage place starts the commit. It is refused because gbz is no exact match
    // and no reagent has been chosen.
    QTest::keyClick(combo(u"组合框_存放地点"_s), Qt::Key_Return);
    QCOMPARE(prompt_.lastText(), u"请在检索列表中选择入库试剂后方可进行〖试剂入库操作〗！"_s);
}

void TestStockInPage::maximiseKeepsWhatWasTyped() {
    // The main window brings its own stock-in page, so the one made by init() is not needed here.
    page_.reset();
    MainWindow window(data_->app(), prompt_);
    auto* quantity = window.findChild<QLineEdit*>(u"编辑框_数量"_s);
    auto* search = window.findChild<QLineEdit*>(u"编辑框_试剂名称拼音"_s);
    QVERIFY(quantity && search);
    window.choosePage(MainWindow::StockIn);
    search->setText(u"gbzamed"_s);
    quantity->setText(u"7"_s);
    // Maximises and restores, after which the typed text and the chosen reagent must still be
    // there.
    window.toggleMaximise();
    window.toggleMaximise();
    QCOMPARE(quantity->text(), u"7"_s);
    QCOMPARE(search->text(), u"gbzamed"_s);
    auto* stockIn = qobject_cast<StockInPage*>(window.page(MainWindow::StockIn));
    QVERIFY(stockIn && stockIn->chosenReagent());

    // "*" beside the storage places opens the base lists on that list.
    window.findChild<QPushButton*>(u"按钮_打开存放地点"_s)->click();
    auto* baseLists = window.findChild<BaseListWindow*>();
    QVERIFY(baseLists);
    baseLists->close();

    // The reagent editor tells nothing of its changes: the page refills once it closes.
    StockFixture::addReagent(data_->db(), u"新试剂"_s, u"XSJ"_s, 0);
    window.findChild<QPushButton*>(u"按钮_打开试剂信息"_s)->click();
    auto* editor = window.findChild<ReagentEditor*>();
    QVERIFY(editor);
    // The choice still stands while the editor is open, which ties the refill to its closing.
    QVERIFY(stockIn->chosenReagent());
    // Even leaving the editor by reject() has to trigger the refill, as reagents may have been
    // changed before that.
    editor->reject();
    QVERIFY(!stockIn->chosenReagent());
    // The two reagents of init() and the new one: the refill lists them all, not just the match
    // for gbzamed.
    QCOMPARE(window.findChild<GridList*>(u"高级表格_检索"_s)->dataRowCount(), 3);
}

QTEST_MAIN(TestStockInPage)
#include "test_stock_in_page.moc"
