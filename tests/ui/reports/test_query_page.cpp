/*
 * Exercises the movement and stock tabs of the query page: filters, rights, number and invoice
 * lists, summaries, the stock tree and saved column widths. A test calls open() to get a fresh
 * page over a small fixture, acts on controls found by name, and reads grids, labels and the
 * prompt_ that records messages. The page works on the same application data and database as the
 * test, so a test can change a setting or a table and run the page again. Expected sums come from
 * the prices and lots written in open().
 */
#include "core/app/column_widths.h"
#include "scripted_prompt.h"
#include "stock_fixture.h"
#include "test_data.h"
#include "ui/app/grid_list.h"
#include "ui/reports/movement_query_panel.h"
#include "ui/reports/query_page.h"
#include "ui/reports/stock_query_panel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// One character for each right, '1' meaning granted. Tests name rights by 1-based position and
// take them away through without().
const QString allRights = u"1111111111111111111111111111"_s;

// The rights string with one position (1-based) taken away.
QString without(int position) {
    QString rights = allRights;
    // Positions count from 1 and the string from 0: without(13) clears index 12.
    rights[position - 1] = QLatin1Char('0');
    return rights;
}

} // namespace

// page_ is declared after data_ and prompt_ so that it is destroyed before them.
class TestQueryPage : public QObject {
    Q_OBJECT
private slots:
    void conditionsQueryFillsListAndSummary();
    void refusalWithoutTheKindsRight_data();
    void refusalWithoutTheKindsRight();
    void kindSwitchClearsAndPreparesItsLists();
    void entryPreparesTheCheckedKind();
    void numberListCountFromSettings_data();
    void numberListCountFromSettings();
    void invoiceAndReasonQueries();
    void pinyinSearchRefillsReagents();
    void stockViewsAndRights_data();
    void stockViewsAndRights();
    void detailTreeLoadsWhenExpanded();
    void stockWidthsKeptPerLayout();

private:
    void open(const QString& rights = allRights);
    template <class T> T* child(const QString& name) {
        T* found = page_->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QComboBox* combo(const QString& name) { return child<QComboBox>(name); }
    QString label(const QString& name) { return child<QLabel>(name)->text(); }
    GridList* list(const QString& name) { return child<GridList>(name); }
    // A program's setCurrentIndex() does not count as a user's choice in Qt, so activated() is
    // emitted as well to start the query.
    void pick(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Searches the whole tree, not just its top level, for an exact text, and gives null when the
    // entry is not there.
    QTreeWidgetItem* treeItem(const QString& text) {
        const auto found =
            child<QTreeWidget>(u"树型框_库存查询"_s)->findItems(text, Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    std::unique_ptr<TestData> data_;
    ScriptedPrompt prompt_;
    std::unique_ptr<QueryPage> page_;
    qint64 glucose_ = 0;
};

void TestQueryPage::open(const QString& rights) {
    // The page has to go before the data it works on is replaced.
    page_.reset();
    data_ = std::make_unique<TestData>(rights);
    data_->app().session.userName = u"李四"_s;
    // The lot that expires in 10 days lies inside this limit, which is why its date is coloured in
    // stockViewsAndRights().
    data_->app().control.reminderDays = 30;
    prompt_ = ScriptedPrompt();
    ReagentDatabase& db = data_->db();
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    const qint64 supplier = StockFixture::addSupplier(db, u"华东医药"_s, u"HDYY"_s);
    glucose_ = StockFixture::addReagent(db, u"葡萄糖"_s, u"PTT"_s, maker);
    // The "0" marks this reagent as retired, which the pinyin search leaves out until its box is
    // checked.
    const qint64 retired =
        StockFixture::addReagent(db, u"停用糖"_s, u"TYT"_s, maker, {}, u"生化"_s, u"0"_s);
    const QDate today = data_->clock().today();
    // Each line has its own document number, so picking a number finds one row. Two receipts are
    // of today, which makes the sum of today's stock-in 2 x 1234.5 = 2469.
    const QList<std::tuple<QString, QString, QDate, QString, QString>> lines = {
        {u"1"_s, u"[入]20150630-001"_s, today, u"FP-9"_s, {}},
        {u"1"_s, u"[入]20150630-002"_s, today, u"FP-8"_s, {}},
        {u"1"_s, u"[入]20150629-001"_s, today.addDays(-1), {}, {}},
        {u"2"_s, u"[出]20150630-001"_s, today, {}, {}},
        {u"3"_s, u"[损]20150630-001"_s, today, {}, u"试剂破损"_s},
    };
    for (const auto& [flag, number, date, invoice, reason] : lines) {
        StockFixture::Line l;
        l.flag = flag;
        l.number = number;
        l.date = date;
        l.reagent = glucose_;
        l.price = 1234.5;
        l.supplier = supplier;
        l.invoice = invoice;
        l.reason = reason;
        StockFixture::addLine(db, l);
    }
    // Flag, quantity and price keep the defaults of Line. It counts as a receipt, the fourth, and
    // its date lies outside the "today" filter.
    StockFixture::Line old;
    old.number = u"[入]20140101-001"_s;
    old.date = QDate(2014, 1, 1);
    old.reagent = retired;
    StockFixture::addLine(db, old);
    // Worth 2 x 1234.5 + 1 x 1 = 2470 in two records at one place. One lot is close to expiry and
    // the other expired yesterday.
    StockFixture::addLot(db, {glucose_, today.addDays(10), 2, 1234.5, supplier, u"冰箱"_s});
    StockFixture::addLot(db, {glucose_, today.addDays(-1), 1, 1, supplier, u"冰箱"_s});
    page_ = std::make_unique<QueryPage>(data_->app(), prompt_, db);
    page_->resize(1000, 540);
    page_->show();
    page_->setUp();
}

void TestQueryPage::conditionsQueryFillsListAndSummary() {
    open();
    child<QRadioButton>(u"单选框_今天"_s)->setChecked(true);
    child<QPushButton>(u"按钮_确定查询"_s)->click();
    GridList* grid = list(u"高级表格_出入库查询"_s);
    // Today's two receipts; yesterday's and the one of 2014 are filtered out.
    QCOMPARE(grid->dataRowCount(), 2);
    QCOMPARE(grid->grid().headers().value(17), u"操作人员"_s);
    QCOMPARE(label(u"标签_查询信息"_s),
             u"  〖2015-6-30〗入库试剂记录共：2条，合计金额：￥2,469.00"_s);
    QCOMPARE(page_->movements()->mode(), MovementQueryPanel::Mode::Conditions);
    QVERIFY(prompt_.messages.isEmpty());

    // Lines that cannot be read are said to be so, not shown as an empty period.
    QVERIFY(data_->db().run(u"ALTER TABLE 厂商 RENAME TO 旧厂商"_s).isActive());
    child<QPushButton>(u"按钮_确定查询"_s)->click();
    QCOMPARE(grid->dataRowCount(), 0);
    QCOMPARE(prompt_.messages.size(), 1);
    QVERIFY2(prompt_.messages[0].text.startsWith(u"读取出入库记录失败："_s),
             qPrintable(prompt_.messages[0].text));
    QCOMPARE(prompt_.messages[0].icon, MessageIcon::Stop);
}

// Positions 13, 14 and 15 guard the three kinds of movement, and the wording is the part of the
// refusal that names the kind.
void TestQueryPage::refusalWithoutTheKindsRight_data() {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("wording");
    QTest::newRow("stock-in") << u"单选框_入库查询"_s << 13 << u"入库查询"_s;
    QTest::newRow("stock-out") << u"单选框_出库查询"_s << 14 << u"出库查询"_s;
    QTest::newRow("scrap") << u"单选框_报损查询"_s << 15 << u"报损查询"_s;
}

void TestQueryPage::refusalWithoutTheKindsRight() {
    QFETCH(QString, radio);
    QFETCH(int, position);
    QFETCH(QString, wording);
    // One right is missing and the others are granted, so the refusal can come from that position
    // alone.
    open(without(position));
    child<QRadioButton>(radio)->click();
    child<QPushButton>(u"按钮_确定查询"_s)->click();
    QCOMPARE(prompt_.messages.size(), 1);
    QCOMPARE(prompt_.messages[0].text,
             u"用户〖李四〗目前没有"_s + wording + u"的权限，如果要使用本功能请与管理员联系！"_s);
    QCOMPARE(prompt_.messages[0].title, u"Quorvex软件友情提示："_s);
    QCOMPARE(list(u"高级表格_出入库查询"_s)->dataRowCount(), 0);
    // A document query needs no right.
    pick(combo(u"组合框_单号查询"_s), 0);
    QCOMPARE(list(u"高级表格_出入库查询"_s)->dataRowCount(), 1);
}

void TestQueryPage::kindSwitchClearsAndPreparesItsLists() {
    open();
    child<QRadioButton>(u"单选框_不限时间"_s)->setChecked(true);
    child<QPushButton>(u"按钮_确定查询"_s)->click();
    // The three recent receipts and the one of 2014.
    QCOMPARE(list(u"高级表格_出入库查询"_s)->dataRowCount(), 4);
    child<QRadioButton>(u"单选框_出库查询"_s)->click();
    // Rows of the old kind must not stay under the new heading, so the switch empties the grid
    // until the next query.
    QCOMPARE(list(u"高级表格_出入库查询"_s)->dataRowCount(), 0);
    QCOMPARE(label(u"标签_查询信息"_s), u"  请选择查询条件后单击“查询数据”!"_s);
    QCOMPARE(label(u"标签_按单号查询"_s), u"出库号查询："_s);
    QCOMPARE(combo(u"组合框_单号查询"_s)->count(), 1);
    // isHidden() tells whether the box itself was hidden, whatever the state of its parents.
    // Stock-out has neither invoices nor reasons to choose from.
    QVERIFY(combo(u"组合框_按发票号查询"_s)->isHidden());
    child<QRadioButton>(u"单选框_报损查询"_s)->click();
    QCOMPARE(label(u"标签_按发票号查询"_s), u"按报损原因"_s);
    QVERIFY(!combo(u"组合框_按发票号查询"_s)->isHidden());
    // The box now holds scrap reasons in place of invoices. Index 0 is an empty entry, so the
    // first reason is at 1.
    QCOMPARE(combo(u"组合框_按发票号查询"_s)->itemText(1), u"试剂破损"_s);
    child<QPushButton>(u"按钮_确定查询"_s)->click();
    // Column 17 is named by kind: 报损人员 here, 操作人员 for stock-in.
    QCOMPARE(list(u"高级表格_出入库查询"_s)->grid().headers().value(17), u"报损人员"_s);
}

void TestQueryPage::entryPreparesTheCheckedKind() {
    open();
    child<QRadioButton>(u"单选框_出库查询"_s)->click();
    // Preparing the page again must respect the radio button already checked and not fall back to
    // stock-in.
    page_->setUp();
    // The number list searches the kind shown, never stock-in numbers under 出库查询.
    QCOMPARE(combo(u"组合框_单号查询"_s)->itemText(0), u"[出]20150630-001"_s);
    pick(combo(u"组合框_单号查询"_s), 0);
    QCOMPARE(label(u"标签_查询信息"_s),
             u"  出库单号为〖[出]20150630-001〗试剂记录共：1条，合计金额：￥1,234.50"_s);
    // A new window size keeps the filter chosen.
    pick(combo(u"组合框_试剂供应商"_s), 1);
    page_->layOut();
    QCOMPARE(combo(u"组合框_试剂供应商"_s)->currentText(), u"华东医药"_s);
}

// The fixture holds four stock-in documents, so 4 means no limit. A count applies when it is a
// whole number above zero; other values list everything.
void TestQueryPage::numberListCountFromSettings_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("listed");
    QTest::newRow("2") << u"2"_s << 2;
    QTest::newRow("empty: all") << QString() << 4;
    QTest::newRow("not a whole number: all") << u"1.5"_s << 4;
    QTest::newRow("zero: all") << u"0"_s << 4;
}

void TestQueryPage::numberListCountFromSettings() {
    QFETCH(QString, count);
    QFETCH(int, listed);
    open();
    // Written after open() has prepared the page, so setUp() has to run again to read it.
    data_->app().settings.write(u"查询入库单数量"_s, u"数量"_s, count);
    page_->setUp();
    QCOMPARE(combo(u"组合框_单号查询"_s)->count(), listed);
    // The limit keeps the newest numbers: the list begins with the highest number of today.
    QCOMPARE(combo(u"组合框_单号查询"_s)->itemText(0), u"[入]20150630-002"_s);
}

void TestQueryPage::invoiceAndReasonQueries() {
    open();
    QComboBox* invoices = combo(u"组合框_按发票号查询"_s);
    QCOMPARE(invoices->itemText(0), u"FP-9"_s);
    // A number is chosen first so that the invoice query has a choice to clear; the two searches
    // exclude each other.
    pick(combo(u"组合框_单号查询"_s), 0);
    pick(invoices, 0);
    QCOMPARE(combo(u"组合框_单号查询"_s)->currentIndex(), -1);
    // The invoice summary writes its amount as ￥1234.5元, without the grouping and two decimals of
    // the other summaries.
    QCOMPARE(label(u"标签_查询信息"_s),
             u"  发票号为〖FP-9〗的入库试剂记录共：1条，合计金额：￥1234.5元。"_s);
    child<QRadioButton>(u"单选框_报损查询"_s)->click();
    pick(combo(u"组合框_按发票号查询"_s), 0); // the empty entry: every scrap line
    QCOMPARE(label(u"标签_查询信息"_s),
             u"  报损原因为〖〗的试剂记录共：1条，合计金额：￥1,234.50"_s);
    QCOMPARE(page_->movements()->mode(), MovementQueryPanel::Mode::InvoiceOrReason);
}

void TestQueryPage::pinyinSearchRefillsReagents() {
    open();
    QComboBox* reagents = combo(u"组合框_试剂名称"_s);
    QCOMPARE(reagents->count(), 3); // the empty entry and both moved reagents
    auto* search = child<QLineEdit>(u"编辑框_试剂查询名称检索拼音"_s);
    // Both codes, PTT and TYT, contain a t, so it is the retired state that leaves one of them
    // out.
    search->setText(u"t"_s);
    QCOMPARE(reagents->count(), 2); // the retired one is left out
    // Set through the property system, so the test need not know the widget's class. The box is
    // checked before the text changes, because the new text refills the list.
    child<QWidget>(u"选择框_出入库检索"_s)->setProperty("checked", true);
    // TYT contains ty and PTT does not, so the empty entry and the retired reagent remain.
    search->setText(u"ty"_s);
    QCOMPARE(reagents->count(), 2);
    QCOMPARE(reagents->itemText(1), u"停用糖"_s);
}

// A row has either a refusal or a summary, and the empty string marks the one not expected.
// Without right 16 the refusal wording differs by view, and the zero stock view opens regardless.
void TestQueryPage::stockViewsAndRights_data() {
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("summary");
    QTest::newRow("all stock") << allRights << u"全部库存试剂"_s << QString()
                               << u"  〖全部库存〗试剂共有2条库存记录,合计金额：￥2,470.00"_s;
    QTest::newRow("all stock without 16")
        << without(16) << u"全部库存试剂"_s << u"使用本功能"_s << QString();
    QTest::newRow("below lower without 16")
        << without(16) << u"超下限试剂"_s << u"库存查询"_s << QString();
    QTest::newRow("zero stock is open")
        << without(16) << u"零库存试剂"_s << QString() << u"  〖零库存试剂〗共有0条库存记录。"_s;
}

void TestQueryPage::stockViewsAndRights() {
    QFETCH(QString, rights);
    QFETCH(QString, view);
    QFETCH(QString, refusal);
    QFETCH(QString, summary);
    open(rights);
    child<QRadioButton>(u"单选框_库存查询"_s)->click();
    QCOMPARE(child<QTabWidget>(u"高级选择夹_查询"_s)->currentIndex(), 1);
    // Making an entry current is what runs its view.
    child<QTreeWidget>(u"树型框_库存查询"_s)->setCurrentItem(treeItem(view));
    if (!refusal.isEmpty()) {
        QCOMPARE(prompt_.messages.size(), 1);
        QCOMPARE(prompt_.messages[0].text, u"用户〖李四〗目前没有"_s + refusal +
                                               u"的权限，如果要使用本功能请与管理员联系！"_s);
        // A refused view leaves the summary blank.
        QCOMPARE(label(u"标签_查询库存信息"_s), QString());
        return;
    }
    QVERIFY(prompt_.messages.isEmpty());
    QCOMPARE(label(u"标签_查询库存信息"_s), summary);
    if (view == u"全部库存试剂"_s) {
        const GridModel& grid = list(u"高级表格_库存查询"_s)->grid();
        // The expired lot comes first. Its row is red and the next lot, within the 30 days of
        // reminder, is blue; column 13 is the last one.
        QCOMPARE(grid.foreground(0, 1), QColor(255, 0, 0));  // expired yesterday
        QCOMPARE(grid.foreground(1, 13), QColor(0, 0, 255)); // expires in 10 days
        QVERIFY(!grid.foreground(0, 0).isValid());           // 序号 keeps its colour
    }
}

void TestQueryPage::detailTreeLoadsWhenExpanded() {
    open();
    child<QRadioButton>(u"单选框_库存查询"_s)->click();
    // The second tab replaces the common views with categories such as the storage places.
    child<QTabBar>(u"高级选择夹_库存查询"_s)->setCurrentIndex(1);
    QTreeWidgetItem* category = treeItem(u"按存放地点查询"_s);
    // The placeholder child gives the closed category something to expand; it is swapped for the
    // real entries at the first opening.
    QCOMPARE(category->child(0)->text(0), u"正在加载数据......"_s);
    category->setExpanded(true);
    // Both lots lie in 冰箱, so the two records give one place.
    QCOMPARE(category->childCount(), 1);
    QCOMPARE(category->child(0)->text(0), u"冰箱"_s);
    child<QTreeWidget>(u"树型框_库存查询"_s)->setCurrentItem(category->child(0));
    QCOMPARE(label(u"标签_查询库存信息"_s), u"  〖冰箱〗还有2条库存记录,合计金额：￥2,470.00"_s);
    // Opened again on the same places, the category keeps its entries and the one chosen.
    QTreeWidgetItem* place = category->child(0);
    category->setExpanded(false);
    category->setExpanded(true);
    QCOMPARE(category->childCount(), 1);
    QCOMPARE(category->child(0), place);
    QCOMPARE(child<QTreeWidget>(u"树型框_库存查询"_s)->currentItem(), place);
    // Preparing again shows the common views with their own tab.
    page_->setUp();
    QCOMPARE(child<QTabBar>(u"高级选择夹_库存查询"_s)->currentIndex(), 0);
    QVERIFY(treeItem(u"全部库存试剂"_s));
}

// The zero stock view has 8 columns and the full one 14, so widths are stored under separate
// names.
void TestQueryPage::stockWidthsKeptPerLayout() {
    open();
    child<QRadioButton>(u"单选框_库存查询"_s)->click();
    auto* tree = child<QTreeWidget>(u"树型框_库存查询"_s);
    GridList* grid = list(u"高级表格_库存查询"_s);
    tree->setCurrentItem(treeItem(u"零库存试剂"_s));
    QCOMPARE(grid->grid().columnCount(), 8);
    grid->setColumnWidth(1, 150);
    // The release on the header stands for the end of a drag, the moment at which the widths are
    // saved.
    QTest::mouseRelease(grid->horizontalHeader()->viewport(), Qt::LeftButton);
    tree->setCurrentItem(treeItem(u"全部库存试剂"_s));
    QCOMPARE(grid->grid().columnCount(), 14);
    // The full layout shows its own width of 102, not the 150 just set for the other one.
    QCOMPARE(grid->columnWidth(1), 102);
    const SettingsFile& settings = data_->app().settings;
    QCOMPARE(ColumnWidths::load(settings, u"库存查询列表零库存"_s, {}, 8).value(1), 150);
    // Looking at the full layout without dragging a column stores nothing for it.
    QVERIFY(settings.read(u"库存查询列表"_s, u"列宽"_s).isEmpty());
}

// Supplies main() with a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestQueryPage)
#include "test_query_page.moc"
