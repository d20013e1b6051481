/*
 * Drives the stock-out page through its real widgets and checks what it shows, what it asks and
 * what it writes to the stock tables. Before a test function or data row runs, init builds a fresh
 * database with two reagents and one lot of each, then a page on top of it. Tests reach controls
 * by object name, act on them as a user would, and read results back from widgets, from the
 * database and from the scripted prompt, which records messages and supplies queued answers. The
 * window must be active before the page is filled and used, because several checks depend on
 * keyboard focus.
 */
#include "core/app/help_tips.h"
#include "scripted_prompt.h"
#include "stock_fixture.h"
#include "test_data.h"
#include "ui/app/grid_list.h"
#include "ui/app/main_window.h"
#include "ui/masterdata/base_list_window.h"
#include "ui/stock/document_panel.h"
#include "ui/stock/quantity_box.h"
#include "ui/stock/stock_out_page.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestStockOutPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void entryFillsThePage();
    void modes();
    void searchFiltersAndEmptyTextKeepsTheList();
    void choosingALaterLot_data();
    void choosingALaterLot();
    void commitIssuesAndNoLotStaysCurrent();
    void issuingTheRestRemovesTheLot();
    void excessShowsWhatTheLotHolds();
    void quantityBoxKeepsWhatWasTyped();
    void keyboardFlow_data();
    void keyboardFlow();
    void searchBoxTintedAgainAfterLosingTheFocus();
    void documentListAndTree();
    void tipsOnlyWhenSwitchedOn();
    void mainWindowHostsThePage();

private:
    // Looks the control up by object name and type, so a renamed control or one of another class
    // counts as missing. qFatal ends the whole run at that point, which is why callers use the
    // result without a null check.
    template <class T> T* child(const QString& name) {
        T* found = page_->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QLineEdit* edit(const QString& name) { return child<QLineEdit>(name); }
    QComboBox* combo(const QString& name) { return child<QComboBox>(name); }
    QPushButton* button(const QString& name) { return child<QPushButton>(name); }
    GridList* lots() { return child<GridList>(u"高级表格_出库检索"_s); }
    QuantityBox* quantity() { return child<QuantityBox>(u"编辑框_出库数量"_s); }
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the signal is sent by hand. The index is set first so that a connected slot already sees the
    // new choice. A text that is not in the box gives index -1 and clears the choice.
    void choose(QComboBox* box, const QString& text) {
        box->setCurrentIndex(box->findText(text));
        emit box->activated(box->currentIndex());
    }
    // Counts movement rows straight from the database, independent of what the page displays. Flag
    // "2" marks issue lines and "1" receipt lines.
    int movements(const QString& flag) {
        return data_->db()
            .scalar(u"SELECT COUNT(*) FROM 试剂变动 WHERE 变动标志 = ?"_s, {flag})
            .toInt();
    }
    // Fills in a complete issue but does not commit it. The row is selected before the quantity is
    // typed because selecting a lot writes a proposed quantity into the box, which would overwrite
    // the typed text.
    void fillIssue(int row, const QString& typed);

    // Members are destroyed in reverse order, so page_ goes before the prompt and the database it
    // was constructed with. Keep it declared after both.
    std::unique_ptr<TestData> data_;
    ScriptedPrompt prompt_;
    std::unique_ptr<StockOutPage> page_;
    qint64 alt_ = 0, urea_ = 0, altLot_ = 0, ureaLot_ = 0;
};

void TestStockOutPage::init() {
    data_ = std::make_unique<TestData>();
    prompt_ = ScriptedPrompt();
    ReagentDatabase& db = data_->db();
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    alt_ = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker);
    urea_ = StockFixture::addReagent(db, u"尿素氮"_s, u"NSD"_s, maker);
    StockFixture::addBaseEntry(db, 1, u"检验科"_s, 1);
    StockFixture::addBaseEntry(db, 1, u"急诊科"_s, 2);
    StockFixture::addBaseEntry(db, 2, u"张三"_s, 1);
    // One Receipt is reused for both lots, so a field not assigned again carries over from the
    // first. The first lot keeps the default quantity, which the tests rely on being 10.
    StockFixture::Receipt r;
    r.reagent = alt_;
    r.price = 12.5;
    r.date = QDate(2015, 6, 1);
    altLot_ = StockFixture::addLot(db, r);
    r.reagent = urea_;
    // Less than one unit, so that the tests cover a lot for which a minimum of 1 would be out of
    // reach.
    r.quantity = 0.3;
    r.price = 2;
    r.date = QDate(2015, 7, 2); // received after today's date on the page
    r.number = u"[入]20150702-001"_s;
    ureaLot_ = StockFixture::addLot(db, r);
    page_ = std::make_unique<StockOutPage>(data_->app(), prompt_, db);
    page_->resize(1000, 560);
    page_->show();
    // Without an active window QApplication::focusWidget() returns null and the focus checks would
    // fail. A failed QVERIFY leaves init here, before the page is filled.
    QVERIFY(QTest::qWaitForWindowActive(page_.get()));
    page_->setUp();
}

void TestStockOutPage::cleanup() {
    // The page was built on the database owned by data_, so it has to go first.
    page_.reset();
    data_.reset();
}

void TestStockOutPage::fillIssue(int row, const QString& typed) {
    choose(combo(u"组合框_出库领取部门"_s), u"检验科"_s);
    choose(combo(u"组合框_出库领取人员"_s), u"张三"_s);
    combo(u"组合框_出库领取人员"_s)->hidePopup(); // dropped down by the department's choice
    lots()->selectRow(row);
    quantity()->setText(typed);
}

void TestStockOutPage::entryFillsThePage() {
    QCOMPARE(combo(u"组合框_出库模式"_s)->currentText(), u"常规出库模式"_s);
    QCOMPARE(child<QLabel>(u"标签15"_s)->text(), u" 请在下表中选择需出库试剂"_s);
    QVERIFY(combo(u"组合框_批量出库"_s)->isHidden());
    QVERIFY(!button(u"超级按钮_批量出库"_s)->isEnabled());
    QVERIFY(button(u"超级按钮_常规出库"_s)->isEnabled());
    QCOMPARE(combo(u"组合框_出库领取部门"_s)->count(), 2);
    QCOMPARE(combo(u"组合框_出库领取部门"_s)->currentIndex(), -1);
    QCOMPARE(combo(u"组合框_出库领取人员"_s)->currentIndex(), -1);
    // The number is built from the page's date, 30 June 2015, plus a running number, which is 001
    // as no issue exists yet.
    QCOMPARE(edit(u"编辑框_出库单号"_s)->text(), u"[出]20150630-001"_s);
    // Receipts for a batch, newest number first.
    QCOMPARE(combo(u"组合框_批量出库"_s)->itemText(0), u"[入]20150702-001"_s);
    QCOMPARE(combo(u"组合框_批量出库"_s)->count(), 2);
    // Every lot, by reagent in pinyin order; none current.
    QCOMPARE(lots()->dataRowCount(), 2);
    // Column 2 of the lot grid holds the reagent name and column 8 the quantity in stock; other
    // tests use the same indexes.
    QCOMPARE(lots()->grid().text(0, 2), u"谷丙转氨酶"_s);
    QCOMPARE(lots()->grid().text(1, 8), u"0.3"_s);
    QCOMPARE(lots()->currentRow(), -1);
    QVERIFY(!page_->chosenLot());
    QCOMPARE(child<QLabel>(u"标签_出库试剂信息"_s)->text(),
             u"出库单号〖[出]20150630-001〗共有0条试剂信息,金额总计：￥0.00"_s);
}

void TestStockOutPage::modes() {
    choose(combo(u"组合框_出库模式"_s), u"批量出库模式"_s);
    QCOMPARE(child<QLabel>(u"标签15"_s)->text(), u" 请选择批量出库的入库单号："_s);
    QVERIFY(!combo(u"组合框_批量出库"_s)->isHidden());
    QVERIFY(button(u"超级按钮_批量出库"_s)->isEnabled());
    QVERIFY(!button(u"超级按钮_常规出库"_s)->isEnabled());
    // Enter in the quantity box commits only a regular issue.
    fillIssue(0, u"1"_s);
    quantity()->setFocus();
    QTest::keyClick(quantity(), Qt::Key_Return);
    // Both a successful and a refused issue leave a message, so an empty list shows that Enter did
    // not even start a commit. The form was filled in completely beforehand, which leaves the mode
    // as the reason.
    QVERIFY(prompt_.messages.isEmpty());
    QCOMPARE(movements(u"2"_s), 0);
    // Entering the page again starts in the regular mode.
    page_->setUp();
    QCOMPARE(combo(u"组合框_出库模式"_s)->currentIndex(), 0);
    QVERIFY(button(u"超级按钮_常规出库"_s)->isEnabled());
}

void TestStockOutPage::searchFiltersAndEmptyTextKeepsTheList() {
    QLineEdit* search = edit(u"编辑框_出库试剂拼音检索"_s);
    // Lower case still matches the stored code NSD.
    search->setText(u"ns"_s);
    QCOMPARE(lots()->dataRowCount(), 1);
    QCOMPARE(lots()->grid().text(0, 2), u"尿素氮"_s);
    // Clearing the text does not bring the full list back: one row stays, not two.
    search->setText(QString());
    QCOMPARE(lots()->dataRowCount(), 1);
    // The percent sign is taken literally. As an SQL wildcard it would match both lots instead of
    // none.
    search->setText(u"%"_s);
    QCOMPARE(lots()->dataRowCount(), 0);
}

void TestStockOutPage::choosingALaterLot_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("proposed");
    // The answer in this row is queued but never asked for, since the lot was received on 1 June,
    // before the page's date of 30 June.
    QTest::newRow("received earlier: no question")
        << 0 << MessageAnswer::Yes << QDate(2015, 6, 30) << u"[出]20150630-001"_s << u"10"_s;
    QTest::newRow("later, yes: the receipt's date, less than one unit")
        << 1 << MessageAnswer::Yes << QDate(2015, 7, 2) << u"[出]20150702-001"_s << u" 0.3"_s;
    QTest::newRow("later, no: the whole lot")
        << 1 << MessageAnswer::No << QDate(2015, 6, 30) << u"[出]20150630-001"_s << u"0.3"_s;
}

void TestStockOutPage::choosingALaterLot() {
    QFETCH(int, row);
    QFETCH(MessageAnswer, answer);
    QFETCH(QDate, date);
    QFETCH(QString, number);
    QFETCH(QString, proposed);
    // Selecting the row asks the question at once, so the answer has to be waiting already.
    prompt_.answers.enqueue(answer);
    lots()->selectRow(row);
    if (row == 1) {
        QCOMPARE(prompt_.texts(),
                 QStringList{u"试剂〖尿素氮〗入库时间为: 2015年7月2日 建议在入库日期后出库,\n\n"
                             u"否则试剂台账中将会出现负数记录!是否调整〖尿素氮〗的出库时间?"_s});
        QCOMPARE(prompt_.messages.first().buttons, MessageButtons::YesNo);
    } else {
        QVERIFY(prompt_.messages.isEmpty());
    }
    QCOMPARE(child<QDateEdit>(u"日期框_出库"_s)->date(), date);
    QCOMPARE(edit(u"编辑框_出库单号"_s)->text(), number);
    // The comparison is exact, including the leading space in the proposal that follows a yes.
    QCOMPARE(quantity()->text(), proposed);
    QCOMPARE(edit(u"编辑框_出库试剂名称"_s)->text(), lots()->grid().text(row, 2));
    QCOMPARE(edit(u"编辑框_出库单位"_s)->text(), u"盒"_s);
    // A lot of 0.3 can still be issued: the range starts at what it holds.
    QCOMPARE(quantity()->minimum(), row == 1 ? 0.3 : 1.0);
    // For the small lot both bounds are 0.3, leaving a single valid amount; the other lot allows 1
    // to 10.
    QCOMPARE(quantity()->maximum(), row == 1 ? 0.3 : 10.0);
    // The focus may arrive only after events are processed, so the check is retried. The cast
    // gives both sides the same type, as QCOMPARE requires.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(quantity()));
}

void TestStockOutPage::commitIssuesAndNoLotStaysCurrent() {
    button(u"按钮_出库扩展收缩"_s)->click();
    edit(u"编辑框_出库试剂拼音检索"_s)->setText(u"gb"_s);
    fillIssue(0, u"3"_s);
    // 3 units at 12.50 each.
    QCOMPARE(edit(u"编辑框_出库价格显示"_s)->text(), u"￥37.50"_s);
    quantity()->setFocus();
    QTest::keyClick(quantity(), Qt::Key_Return);
    QCOMPARE(prompt_.texts(), QStringList{u"试剂〖谷丙转氨酶〗已成功出库！"_s});
    // 10 received less 3 issued.
    QCOMPARE(
        data_->db().scalar(u"SELECT 数量 FROM 库存表 WHERE 入库ID = ?"_s, {altLot_}).toDouble(),
        7.0);
    QCOMPARE(lots()->grid().text(0, 8), u"7"_s);
    // The lots are read again for the search text, which the search box then lets go of.
    QCOMPARE(lots()->dataRowCount(), 1);
    // The box is empty although the list still shows one row, which works because an empty search
    // text does not reload the list.
    QCOMPARE(edit(u"编辑框_出库试剂拼音检索"_s)->text(), QString());
    QCOMPARE(child<GridList>(u"高级表格_出库信息"_s)->dataRowCount(), 1);
    QCOMPARE(child<QLabel>(u"标签_出库试剂信息"_s)->text(),
             u"出库单号〖[出]20150630-001〗共有1条试剂信息,金额总计：￥37.50"_s);
    QCOMPARE(button(u"按钮_出库扩展收缩"_s)->text(), u">>"_s);
    QCOMPARE(combo(u"组合框_出库领取部门"_s)->currentText(), u"检验科"_s);
    QVERIFY(!page_->chosenLot());
    QCOMPARE(lots()->currentRow(), -1);
    QTRY_COMPARE(QApplication::focusWidget(), edit(u"编辑框_出库试剂拼音检索"_s));

    // A repeated Enter cannot issue the same lot twice.
    quantity()->setFocus();
    quantity()->setText(u"3"_s);
    QTest::keyClick(quantity(), Qt::Key_Return);
    // With no lot chosen the page refuses before writing anything, so the movement count below
    // stays at 1.
    QCOMPARE(prompt_.lastText(), u"请在试剂检索表格中选择出库试剂后再进行〖试剂出库〗操作！"_s);
    QCOMPARE(movements(u"2"_s), 1);
}

void TestStockOutPage::issuingTheRestRemovesTheLot() {
    fillIssue(0, u"4"_s);
    button(u"超级按钮_常规出库"_s)->click();
    // The first commit leaves no lot current, so the form is filled in again. Row 0 is still the
    // same lot, now holding 6, and issuing those uses up the original 10.
    fillIssue(0, u"6"_s);
    button(u"超级按钮_常规出库"_s)->click();
    QCOMPARE(prompt_.texts(), (QStringList{u"试剂〖谷丙转氨酶〗已成功出库！"_s,
                                           u"试剂〖谷丙转氨酶〗已成功出库！"_s}));
    QCOMPARE(lots()->dataRowCount(), 1);
    QCOMPARE(lots()->grid().text(0, 2), u"尿素氮"_s);
    // An invalid result means that the query found no stock row: a used-up lot is deleted, not
    // kept at quantity 0.
    QVERIFY(
        !data_->db().scalar(u"SELECT 数量 FROM 库存表 WHERE 入库ID = ?"_s, {altLot_}).isValid());
    QCOMPARE(child<GridList>(u"高级表格_出库信息"_s)->dataRowCount(), 2);
}

void TestStockOutPage::excessShowsWhatTheLotHolds() {
    // Selected before the table is changed behind the page's back, so the list still shows 10 and
    // 5 looks acceptable. The refusal therefore proves that the commit checks the database and not
    // the list.
    fillIssue(0, u"5"_s);
    // Another workstation issued 8 since the list was read.
    QVERIFY(data_->db().execute(u"UPDATE 库存表 SET 数量 = 2 WHERE 入库ID = ?"_s, {altLot_}));
    button(u"超级按钮_常规出库"_s)->click();
    QCOMPARE(prompt_.lastText(), u"〖谷丙转氨酶〗只有2盒库存,出库数量不能大于库存数量!"_s);
    QCOMPARE(quantity()->text(), u"2"_s);
    QCOMPARE(lots()->grid().text(0, 8), u"2"_s);
    QCOMPARE(movements(u"2"_s), 0);

    // The lot was used up meanwhile: refused, and the list read again.
    QVERIFY(data_->db().execute(u"DELETE FROM 库存表 WHERE 入库ID = ?"_s, {altLot_}));
    // The refusal left the lot chosen and the quantity at 2, so a second click is enough to try it
    // again.
    button(u"超级按钮_常规出库"_s)->click();
    QVERIFY(prompt_.lastText().startsWith(u"试剂〖谷丙转氨酶〗的这批库存已不存在"_s));
    QCOMPARE(lots()->dataRowCount(), 1);
    QVERIFY(!page_->chosenLot());
}

void TestStockOutPage::quantityBoxKeepsWhatWasTyped() {
    // Neither a number nor within the lot's 10, yet the box must leave it alone.
    fillIssue(0, u"12abc"_s);
    QCOMPARE(quantity()->text(), u"12abc"_s);
    QTest::keyClick(quantity(), Qt::Key_Tab); // leaving the box corrects nothing
    QCOMPARE(quantity()->text(), u"12abc"_s);
    quantity()->setText(u"9"_s);
    quantity()->stepUp();
    QCOMPARE(quantity()->text(), u"10"_s);
    quantity()->stepUp(); // the spin buttons stay within the lot
    QCOMPARE(quantity()->text(), u"10"_s);
    // A double click proposes one unit.
    emit lots()->rowDoubleClicked(0);
    QCOMPARE(quantity()->text(), u"1"_s);
    QCOMPARE(edit(u"编辑框_出库价格显示"_s)->text(), u"￥12.50"_s);
}

void TestStockOutPage::keyboardFlow_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("department") << u"组合框_出库领取部门"_s << u"组合框_出库领取人员"_s;
    QTest::newRow("person") << u"组合框_出库领取人员"_s << u"编辑框_出库试剂拼音检索"_s;
    // The last link of the chain department, person, search, quantity. Enter moves on even with an
    // empty search text and no lot chosen.
    QTest::newRow("search") << u"编辑框_出库试剂拼音检索"_s << u"编辑框_出库数量"_s;
}

void TestStockOutPage::keyboardFlow() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    auto* source = child<QWidget>(from);
    source->setFocus();
    QTest::keyClick(source, Qt::Key_Return);
    // The person box may drop its list down on receiving the focus. An open popup would hold the
    // focus itself, so it is closed before the focus is compared.
    if (auto* box = qobject_cast<QComboBox*>(child<QWidget>(to)); box && box->view()->isVisible())
        box->hidePopup();
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    QVERIFY(prompt_.messages.isEmpty());
}

void TestStockOutPage::searchBoxTintedAgainAfterLosingTheFocus() {
    QLineEdit* search = edit(u"编辑框_出库试剂拼音检索"_s);
    // Reads the style sheet anew on each call, so the same check serves before and after a focus
    // change.
    const auto tinted = [search] {
        return search->styleSheet().contains(u"#ffa8ff"_s);
    };
    search->setFocus();
    QVERIFY(tinted());
    lots()->setFocus();
    QVERIFY(!tinted());
    search->setFocus();
    QVERIFY(tinted());
}

void TestStockOutPage::documentListAndTree() {
    using StockFixture::addLine;
    // A hand-typed number that a receipt shares: only the issue lines are listed.
    addLine(data_->db(), {u"1"_s, u"手写单号"_s, {2015, 5, 3}, alt_, 1, 1});
    // 2 times 3 gives the 6.00 expected below. Counting the receipt line with the same number
    // would make it 7.00 and two rows.
    addLine(data_->db(), {u"2"_s, u"手写单号"_s, {2015, 5, 3}, alt_, 2, 3, 0, {}, u"检验科"_s});
    addLine(data_->db(),
            {u"2"_s, u"[出]20150504-001"_s, {2015, 5, 4}, urea_, 1, 1, 0, {}, u"急诊科"_s});
    edit(u"编辑框_出库单号"_s)->setText(u"手写单号"_s);
    QCOMPARE(child<GridList>(u"高级表格_出库信息"_s)->dataRowCount(), 1);
    QCOMPARE(child<QLabel>(u"标签_出库试剂信息"_s)->text(),
             u"出库单号〖手写单号〗共有1条试剂信息,金额总计：￥6.00"_s);

    button(u"按钮_出库扩展收缩"_s)->click();
    choose(combo(u"组合框_出库单号组织"_s), u"按领取部门"_s);
    auto* tree = child<QTreeWidget>(u"树型框_出库单号扩展"_s);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), u"按领取部门组织查询"_s);
    // Each level is expanded before its children are read. Both issue lines date from May 2015, so
    // the first branch leads to both.
    root->child(0)->setExpanded(true);
    QTreeWidgetItem* month = root->child(0)->child(0);
    QCOMPARE(month->text(0), u"5月"_s);
    month->setExpanded(true);
    QCOMPARE(month->childCount(), 2);
    // Finds a leaf by its text, so the test does not depend on the order of the leaves. qFatal
    // does not return, hence no value after it.
    const auto leaf = [](QTreeWidgetItem* parent, const QString& text) {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        qFatal("no leaf %s", qPrintable(text));
    };
    tree->setCurrentItem(leaf(month, u"检验科"_s));
    QCOMPARE(child<QLabel>(u"标签_出库试剂信息"_s)->text(),
             u"2015年5月领取部门为〖检验科〗共有1条试剂信息,金额总计：￥6.00"_s);
    // A department leaf can span several documents, so choosing it changes the list and its
    // caption but leaves the document number alone. A number leaf, tested next, takes over both
    // number and date.
    QCOMPARE(edit(u"编辑框_出库单号"_s)->text(), u"手写单号"_s);

    choose(combo(u"组合框_出库单号组织"_s), u"按出库单号"_s);
    // Fetched again because the tree has been regrouped; item pointers from the earlier grouping
    // must not be used after this.
    root = tree->topLevelItem(0);
    root->child(0)->setExpanded(true);
    root->child(0)->child(0)->setExpanded(true);
    tree->setCurrentItem(leaf(root->child(0)->child(0), u"[出]20150504-001"_s));
    QCOMPARE(edit(u"编辑框_出库单号"_s)->text(), u"[出]20150504-001"_s);
    QCOMPARE(child<QDateEdit>(u"日期框_出库"_s)->date(), QDate(2015, 5, 4));
}

void TestStockOutPage::tipsOnlyWhenSwitchedOn() {
    QCOMPARE(quantity()->toolTip(), QString());
    HelpTips::setEnabled(data_->app().settings, true);
    // Changing the setting does not touch a page that is already filled; setUp applies it.
    page_->setUp();
    QCOMPARE(quantity()->toolTip(), u"这里输入要出库的数量,但数量不能大于库存试剂量."_s);
    int withTips = 0;
    for (QWidget* w : page_->findChildren<QWidget*>())
        withTips += w->toolTip().isEmpty() ? 0 : 1;
    // An exact count over nested widgets too, so adding or removing a tip on the page means
    // changing this number.
    QCOMPARE(withTips, 17);
}

void TestStockOutPage::mainWindowHostsThePage() {
    // From here on page_ is null, so the child helpers cannot be used in this test; controls are
    // looked up through the window instead.
    page_.reset();
    MainWindow window(data_->app(), prompt_);
    window.choosePage(MainWindow::StockOut);
    auto* page = qobject_cast<StockOutPage*>(window.page(MainWindow::StockOut));
    QVERIFY(page);
    QCOMPARE(page->lotList()->dataRowCount(), 2);
    page->lotList()->selectRow(0);
    // Maximising and restoring must keep both the chosen lot and the proposed quantity.
    window.toggleMaximise();
    window.toggleMaximise();
    QVERIFY(page->chosenLot());
    QCOMPARE(window.findChild<QuantityBox*>(u"编辑框_出库数量"_s)->text(), u"10"_s);

    // "*" beside the departments opens the base lists; the page refills after them.
    window.findChild<QPushButton*>(u"超级按钮_打开领取部门"_s)->click();
    // The click returns while the list window is still open, so it can be found as a child of the
    // main window and closed here.
    auto* baseLists = window.findChild<BaseListWindow*>();
    QVERIFY(baseLists);
    baseLists->close();
}

// Supplies main with a QApplication, which the widgets need. The moc file is included because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestStockOutPage)
#include "test_stock_out_page.moc"
