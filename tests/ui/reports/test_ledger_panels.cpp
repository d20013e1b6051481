/*
 * Drives the ledger tabs of the query page through their named controls and checks the grids,
 * labels, prompts and printed tables that come out. A test first calls open(), which replaces the
 * data, the prompt and the page, then clicks and picks as a user would. The expected figures
 * follow from the five stock lines written there, plus one receipt that a test adds later.
 * Refusals are read back from prompt_, and tables sent to print from the viewer hook of
 * ReportPreview.
 */
#include "scripted_prompt.h"
#include "stock_fixture.h"
#include "test_data.h"
#include "ui/app/grid_list.h"
#include "ui/reports/general_ledger_panel.h"
#include "ui/reports/query_page.h"
#include "ui/reports/reagent_ledger_panel.h"
#include "ui/reports/report_preview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString allRights = u"1111111111111111111111111111"_s;

} // namespace

// Fields are destroyed in reverse order of declaration, so page_ goes before the prompt_ and data_
// it was built on. Keep it below them when adding fields.
class TestLedgerPanels : public QObject {
    Q_OBJECT
private slots:
    void ledgerButtonsNeedTheRight_data();
    void ledgerButtonsNeedTheRight();
    void periodLedger();
    void yearlySummaries();
    void reagentLedger();
    void enteringAgainShowsTheReagentsAsTheyAre();

private:
    void open(const QString& rights = allRights);
    template <class T> T* child(const QString& name) {
        T* found = page_->findChild<T*>(name);
        // A misspelt or renamed control aborts the whole run and prints its name, so callers use
        // the pointer without a null check.
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QComboBox* combo(const QString& name) { return child<QComboBox>(name); }
    QString label(const QString& name) { return child<QLabel>(name)->text(); }
    GridModel& grid(const QString& name) { return child<GridList>(name)->grid(); }
    // QAbstractButton is the base of push buttons and radio buttons, so one helper serves both.
    void click(const QString& name) { child<QAbstractButton>(name)->click(); }
    // setCurrentIndex() does not emit activated(), the signal of a user's choice, so it is emitted
    // by hand. A test that wants the index changed without that signal calls setCurrentIndex()
    // itself.
    void pick(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    std::unique_ptr<TestData> data_;
    ScriptedPrompt prompt_;
    std::unique_ptr<QueryPage> page_;
    // Id of 葡萄糖, set by open() and compared with the id stored in its tree item.
    qint64 glucose_ = 0;
};

// Two reagents of two groups; receipts, issues to two departments and a scrap in 2015 and
// one receipt in 2014. Today is 2015-06-30.
void TestLedgerPanels::open(const QString& rights) {
    // The old page works on the old data, so it has to go before data_ is replaced.
    page_.reset();
    data_ = std::make_unique<TestData>(rights);
    data_->app().session.userName = u"李四"_s;
    prompt_ = ScriptedPrompt();
    ReagentDatabase& db = data_->db();
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    glucose_ = StockFixture::addReagent(db, u"葡萄糖"_s, u"PTT"_s, maker, {}, u"生化"_s);
    // The closing "0" makes this reagent a retired one: the tree shows it as 白蛋白(已停用).
    const qint64 albumin =
        StockFixture::addReagent(db, u"白蛋白"_s, u"BDB"_s, maker, {}, u"免疫"_s, u"0"_s);
    // The group box of the ledger lists these after its entry for all groups, which makes three;
    // index 2 is 免疫.
    StockFixture::addBaseEntry(db, 3, u"生化"_s, 1);
    StockFixture::addBaseEntry(db, 3, u"免疫"_s, 2);
    // Flag 1 is a receipt, 2 an issue and 3 a scrap; quantity stands before price. Glucose ends at
    // 10 - 0.3 - 1 = 8.7 and albumin at 5 - 1 = 4.
    const QList<std::tuple<QString, QDate, qint64, double, double, QString>> lines = {
        {u"1"_s, {2014, 12, 1}, albumin, 5, 4, {}},
        {u"1"_s, {2015, 6, 1}, glucose_, 10, 2, {}},
        {u"2"_s, {2015, 6, 2}, glucose_, 0.3, 2, u"检验科"_s},
        {u"2"_s, {2015, 2, 2}, albumin, 1, 4, u"急诊"_s},
        {u"3"_s, {2015, 6, 3}, glucose_, 1, 2, u"检验科"_s},
    };
    for (const auto& [flag, date, reagent, quantity, price, department] : lines) {
        StockFixture::Line l;
        l.flag = flag;
        // The five dates differ, so each line gets a document number of its own, such as
        // N20150601.
        l.number = u"N"_s + date.toString(u"yyyyMMdd"_s);
        l.date = date;
        l.reagent = reagent;
        l.quantity = quantity;
        l.price = price;
        l.department = department;
        StockFixture::addLine(db, l);
    }
    // Built after the lines are stored, so that setUp() can fill the year, group and reagent
    // choices from them.
    page_ = std::make_unique<QueryPage>(data_->app(), prompt_, db);
    page_->resize(1100, 600);
    page_->show();
    page_->setUp();
}

// Both rows expect the same refusal; the button pressed is the one difference.
void TestLedgerPanels::ledgerButtonsNeedTheRight_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("period ledger") << u"按钮_确定查询1"_s;
    QTest::newRow("yearly summary") << u"按钮_确定查询2"_s;
}

void TestLedgerPanels::ledgerButtonsNeedTheRight() {
    QFETCH(QString, button);
    QString rights = allRights;
    // The index counts from 0, so this takes away the 19th right.
    rights[18] = u'0';
    open(rights);
    click(u"单选框_总账查询"_s);
    click(button);
    QCOMPARE(
        prompt_.texts(),
        QStringList{u"用户〖李四〗目前没有总账查询的权限，如果要使用本功能请与管理员联系！"_s});
    // This title ends in a full-width colon, while the missing-year prompt in yearlySummaries()
    // ends in an ASCII one. The comparisons keep the two apart.
    QCOMPARE(prompt_.messages.first().title, u"Quorvex软件友情提示："_s);
    QCOMPARE(grid(u"高级表格_总账查询"_s).rowCount(), 0);
}

void TestLedgerPanels::periodLedger() {
    open();
    click(u"单选框_总账查询"_s);
    QCOMPARE(page_->queryType(), int(QueryPage::LedgerQuery));
    QCOMPARE(child<QTabWidget>(u"高级选择夹_查询"_s)->currentIndex(), 2);
    QCOMPARE(combo(u"组合框_总账查询"_s)->itemText(0), u"全部组别试剂"_s);
    QCOMPARE(combo(u"组合框_总账查询"_s)->count(), 3);
    QCOMPARE(combo(u"组合框_查询年度"_s)->currentText(), u"2015"_s);
    // The lines fall in two years, 2015 and 2014. yearlySummaries() relies on 2014 standing at
    // index 1.
    QCOMPARE(combo(u"组合框_查询年度"_s)->count(), 2);
    // This month by default: the glucose lines only.
    click(u"按钮_确定查询1"_s);
    // Later queries refill this same grid, so the reference is taken once and read after each of
    // them.
    GridModel& g = grid(u"高级表格_总账查询"_s);
    QCOMPARE(g.rowCount(), 1);
    // Columns 5 to 8: 10 received, 0.3 issued, 1 scrapped, and a fourth cell that stays blank.
    QCOMPARE(g.row(0).mid(5, 4).join(u'|'), u"10|0.3|1|"_s);
    QCOMPARE(label(u"标签_查询总账信息"_s),
             u"  2015年6月1日至2015年6月30日试剂出入库及库存情况表〖全部组别试剂〗"_s);
    pick(combo(u"组合框_总账查询"_s), 2);
    // From 1 January the period takes in the February issue of albumin, while the group filter
    // drops glucose, so there is one row again.
    child<QDateEdit>(u"日期框_起始时间_总账"_s)->setDate({2015, 1, 1});
    click(u"按钮_确定查询1"_s);
    QCOMPARE(g.rowCount(), 1);
    QCOMPARE(g.text(0, 1), u"白蛋白"_s);
    QVERIFY(label(u"标签_查询总账信息"_s).endsWith(u"〖免疫〗"_s));
}

void TestLedgerPanels::yearlySummaries() {
    open();
    click(u"单选框_总账查询"_s);
    GridModel& g = grid(u"高级表格_总账查询"_s);
    click(u"按钮_确定查询2"_s);
    // Twelve months and a total, which therefore sits at index 12.
    QCOMPARE(g.rowCount(), 13);
    QCOMPARE(g.text(12, 4), u"￥6.6"_s); // 0.6 + 2 scrapped + 4 issued in February
    // Another kind blanks the list; picking a year runs the department summary at once.
    click(u"单选框_按部门汇总"_s);
    QCOMPARE(g.rowCount(), 1);
    QCOMPARE(g.columnCount(), 1);
    pick(combo(u"组合框_查询年度"_s), 1);
    // Two departments and a total. 急诊 keeps its row even in a year without issues, with blank
    // amounts.
    QCOMPARE(g.rowCount(), 3);
    QCOMPARE(g.row(0).join(u'|'), u"1|急诊|||"_s); // 2014 had no issue
    QCOMPARE(label(u"标签_查询总账信息"_s),
             u"  2014年试剂出库及报损情况汇总表〖按领取部门汇总〗"_s);
    // The detailed summary waits for its button.
    click(u"单选框_按月份及部门明细汇总"_s);
    pick(combo(u"组合框_查询年度"_s), 0);
    QCOMPARE(g.rowCount(), 1);
    click(u"按钮_确定查询2"_s);
    // Twelve months times two departments give 24 rows; the total is the 25th, at index 24.
    QCOMPARE(g.rowCount(), 25);
    // The same 6.6 as in the monthly summary, but written with two decimals here.
    QCOMPARE(g.text(24, 5), u"￥6.60"_s);
    QVERIFY(prompt_.messages.isEmpty());
    // The yearly print button prints the summary; the period one finds no period ledger.
    std::optional<ReportTable> printed;
    // The viewer writes into a local variable, so it is taken off again before that variable goes
    // out of scope.
    ReportPreview::setViewer([&printed](const ReportTable& table) { printed = table; });
    click(u"按钮_打印查询报表1"_s);
    QVERIFY(!printed);
    QCOMPARE(prompt_.lastText(), u"目前还没有可打印的试剂账簿信息！"_s);
    click(u"按钮_打印总账查询报表"_s);
    ReportPreview::setViewer({});
    QVERIFY(printed);
    QCOMPARE(printed->rowCount(), 2 + 25);
    prompt_.clear();
    // Clears the year without emitting activated(), so the prompt checked below comes from the
    // button.
    combo(u"组合框_查询年度"_s)->setCurrentIndex(-1);
    click(u"按钮_确定查询2"_s);
    QCOMPARE(prompt_.lastText(), u"请选择查询年度!"_s);
    QCOMPARE(prompt_.messages.last().title, u"Quorvex软件友情提示:"_s);
}

void TestLedgerPanels::reagentLedger() {
    open();
    click(u"单选框_试剂台账"_s);
    QCOMPARE(child<QTabWidget>(u"高级选择夹_查询"_s)->currentIndex(), 3);
    auto* tree = child<QTreeWidget>(u"树型框_试剂台账"_s);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), u"所有试剂试剂名称"_s);
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(root->child(1)->text(0), u"白蛋白(已停用)"_s);
    QCOMPARE(combo(u"组合框_台账周期"_s)->currentText(), u"本年台账"_s);
    // With no reagent chosen yet, a change of period asks for one and leaves the grid empty.
    pick(combo(u"组合框_台账周期"_s), 0);
    QCOMPARE(prompt_.lastText(), u"请在下方树形框中选择试剂名称"_s);
    GridModel& g = grid(u"高级表格_试剂台账"_s);
    QCOMPARE(g.rowCount(), 0);
    // Choosing a reagent builds the chosen period's ledger: all lines since the start.
    tree->setCurrentItem(root->child(0));
    // Three glucose lines and the totals row, at index 3. It closes with 8.7 left at price 2,
    // worth 17.4.
    QCOMPARE(g.rowCount(), 4);
    QCOMPARE(g.row(3).mid(15, 3).join(u'|'), u"8.7|2|17.4"_s);
    QCOMPARE(label(u"标签_试剂台账"_s), u"〖葡萄糖〗台账"_s);
    QCOMPARE(label(u"标签_台账试剂使用状态"_s), u"使用中"_s);
    const auto* ledger = page_->reagentLedger();
    QCOMPARE(ledger->shown().totalsRow, 3);
    // This year's ledger of the retired reagent: its 2014 receipt opens it.
    tree->setCurrentItem(root->child(1));
    pick(combo(u"组合框_台账周期"_s), 1);
    QCOMPARE(g.text(0, 1), u"承历史数据〖2015年1月1日〗前"_s);
    // The opening balance is the 2014 receipt alone, 5 at price 4, worth 20; the issue of February
    // 2015 is not yet taken off.
    QCOMPARE(g.row(0).mid(15, 3).join(u'|'), u"5|4|20"_s);
    QCOMPARE(label(u"标签_试剂台账"_s), u"〖白蛋白(已停用)〗台账"_s);
    QCOMPARE(label(u"标签_台账试剂使用状态"_s), u"已停用"_s);
    // Printing takes the ledger on screen, two header rows and all.
    std::optional<ReportTable> printed;
    ReportPreview::setViewer([&printed](const ReportTable& table) { printed = table; });
    click(u"按钮_打印台账"_s);
    ReportPreview::setViewer({});
    QVERIFY(printed);
    QCOMPARE(printed->text(1, 1), u"〖白蛋白(已停用)〗台账"_s);
    // The title and the two header rows come on top of the grid's own rows.
    QCOMPARE(printed->rowCount(), 3 + g.rowCount());
    // A group rebuilds the tree with its reagents only.
    pick(combo(u"组合框_试剂台账组别"_s), combo(u"组合框_试剂台账组别"_s)->findText(u"生化"_s));
    // Fetched again because the rebuilt tree has a new root; the old pointer must not be used.
    root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), u"生化试剂名称"_s);
    QCOMPARE(root->childCount(), 1);
    QCOMPARE(tree->currentItem(), nullptr);
}

// The tree is left as it was when the reagents did not change, and built again when they did.
void TestLedgerPanels::enteringAgainShowsTheReagentsAsTheyAre() {
    open();
    // Goes to the stock-in query and back, so that the ledger tab is entered anew.
    const auto enter = [this] {
        click(u"单选框_入库查询"_s);
        click(u"单选框_试剂台账"_s);
    };
    const auto entries = [this] {
        QStringList texts;
        const QTreeWidgetItem* root = child<QTreeWidget>(u"树型框_试剂台账"_s)->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            texts << root->child(i)->text(0);
        return texts.join(u'|');
    };
    enter();
    auto* tree = child<QTreeWidget>(u"树型框_试剂台账"_s);
    // Selects an entry and folds the root first, so the checks after the second entry show that
    // both are reset although the reagents are the same.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    tree->topLevelItem(0)->setExpanded(false);
    enter();
    QCOMPARE(entries(), u"葡萄糖|白蛋白(已停用)"_s);
    QCOMPARE(tree->currentItem(), nullptr);
    QVERIFY(tree->topLevelItem(0)->isExpanded());
    QVERIFY(!tree->topLevelItem(0)->child(0)->icon(0).isNull());
    QCOMPARE(tree->topLevelItem(0)->child(0)->data(0, Qt::UserRole).toLongLong(), glucose_);

    ReagentDatabase& db = data_->db();
    // A new reagent with a receipt changes the list. It lands between the two old entries, not at
    // the end, so its id is looked for at index 1.
    const qint64 urea = StockFixture::addReagent(db, u"尿素"_s, u"NS"_s, 0, {}, u"生化"_s);
    StockFixture::Line l;
    l.flag = u"1"_s;
    l.number = u"N20150610"_s;
    l.date = {2015, 6, 10};
    l.reagent = urea;
    l.quantity = 2;
    l.price = 3;
    StockFixture::addLine(db, l);
    enter();
    QCOMPARE(entries(), u"葡萄糖|尿素|白蛋白(已停用)"_s);
    QCOMPARE(tree->topLevelItem(0)->child(1)->data(0, Qt::UserRole).toLongLong(), urea);
}

// The .moc file is included below because a class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestLedgerPanels)
#include "test_ledger_panels.moc"
