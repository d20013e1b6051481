/*
 * Drives a PurchasePage through its named controls and checks the list, the messages shown and the
 * rows stored. Qt Test calls init() before and cleanup() after each test and each data row, so
 * every run starts from the same three reagents and a blank prompt script. A test calls makePage()
 * first, because the lookup helpers search inside page_, then usually chooseSupplier() and
 * command() to fill the list before it edits, saves, prints or deletes. The page talks to prompt_,
 * which records its messages and hands back queued answers and file names.
 */
#include "core/app/help_tips.h"
#include "scripted_prompt.h"
#include "stock_fixture.h"
#include "test_data.h"
#include "ui/app/grid_list.h"
#include "ui/purchasing/purchase_page.h"
#include "ui/purchasing/reagent_picker_window.h"
#include "ui/reports/report_export.h"
#include "ui/reports/report_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// One character for each right, 28 in all; a test withdraws a right by putting 0 at its position.
const QString allRights = u"1111111111111111111111111111"_s;

} // namespace

class TestPurchasePage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void setUpAndMenus();
    void generation_data();
    void generation();
    void editPickDeleteAndSave();
    void historyOpenRewriteDelete();
    void printAndExport();

private:
    // Searches the page, or only the widget given as in, as with the picker window. A missing name
    // ends the whole program through qFatal, so callers use the result without a null check.
    template <class T> T* child(const QString& name, QObject* in = nullptr) {
        T* found = (in ? in : page_.get())->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QTreeWidget* suppliers() { return child<QTreeWidget>(u"树型框_生成采购订单"_s); }
    QTreeWidget* history() { return child<QTreeWidget>(u"树型框_采购历史订单"_s); }
    GridList* list() { return child<GridList>(u"高级表格_试剂采购"_s); }
    QString summary() { return child<QLabel>(u"标签_采购信息"_s)->text(); }
    void click(const QString& name) { child<QPushButton>(name)->click(); }
    // Rights are in place before the page is built and set up. Tests may still change
    // session.permissions afterwards, since the page looks them up again when a command runs.
    void makePage(const QString& rights = allRights) {
        data_->app().session.permissions = rights;
        page_ = std::make_unique<PurchasePage>(data_->app(), prompt_, data_->db());
        page_->setUp();
    }
    // Takes the first supplier under the root, 华东医药, which is the one that all stock in init()
    // came from.
    void chooseSupplier() { suppliers()->setCurrentItem(suppliers()->topLevelItem(0)->child(0)); }
    // Triggers the menu action whose text matches exactly, without opening the menu. A text that
    // no action carries triggers nothing.
    void command(const QString& text) {
        for (QAction* action : child<QMenu>(u"采购订单"_s)->actions())
            if (action->text() == text)
                action->trigger();
    }
    QStringList column(int c) {
        QStringList out;
        for (int r = 0; r < list()->dataRowCount(); ++r)
            out.append(list()->grid().text(r, c));
        return out;
    }
    // Writes through the model with the edit role, as a cell editor would, so the page
    // recalculates amounts and the summary. A refused edit fails the test but returns only from
    // this helper.
    void edit(int row, int column, const QString& text) {
        QVERIFY(list()->grid().setData(list()->grid().index(row, column), text, Qt::EditRole));
    }
    // The name is pasted into the SQL unquoted, so pass a plain table name.
    int count(const QString& table) {
        return data_->db().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }

    std::unique_ptr<TestData> data_;
    ScriptedPrompt prompt_;
    std::unique_ptr<PurchasePage> page_;
    qint64 alt_ = 0, hbs_ = 0, glu_ = 0;
};

void TestPurchasePage::init() {
    data_ = std::make_unique<TestData>();
    prompt_ = ScriptedPrompt();
    ReagentDatabase& db = data_->db();
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    const qint64 supplier = StockFixture::addSupplier(db, u"华东医药"_s);
    StockFixture::addSupplier(db, u"国药控股"_s);
    alt_ = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker);
    hbs_ = StockFixture::addReagent(db, u"乙肝表面抗原"_s, u"YGBMKY"_s, maker);
    glu_ = StockFixture::addReagent(db, u"葡萄糖"_s, u"PTT"_s, maker);
    // One limit of 5 for all reagents puts 乙肝 below it with 2 in stock and leaves 葡萄糖 well above
    // it with 50.
    db.execute(u"UPDATE 试剂信息表 SET 下限 = 5"_s);
    // 谷丙: used up, 30 over 60 days, last bought at 2. 乙肝: 2 in stock, below its limit.
    // 葡萄糖: plenty in stock.
    StockFixture::addLine(db, {u"1"_s, {}, QDate(2015, 3, 1), alt_, 10, 2, supplier});
    // With the line before it this gives 10 + 20 = 30 units, and the two dates lie exactly 60 days
    // apart. The quantity of 15 expected later rests on both numbers.
    StockFixture::addLine(db, {u"2"_s, {}, QDate(2015, 4, 30), alt_, 20, 2, supplier});
    StockFixture::addLot(db, StockFixture::Receipt{hbs_, 2, 4, QDate(2015, 6, 1), {}, supplier});
    StockFixture::addLot(db, StockFixture::Receipt{glu_, 50, 1, QDate(2015, 6, 1), {}, supplier});
}

void TestPurchasePage::cleanup() {
    // The page works on the application data and database owned by data_, so it has to go first.
    page_.reset();
    data_.reset();
}

void TestPurchasePage::setUpAndMenus() {
    // Comes before makePage() so that help tips are already on when setUp() runs; the tooltip
    // compared below is the one shown with tips enabled.
    HelpTips::setEnabled(data_->app().settings, true);
    makePage();
    QCOMPARE(suppliers()->topLevelItem(0)->text(0), u"目前使用中的供应商列表"_s);
    QCOMPARE(suppliers()->topLevelItem(0)->childCount(), 2);
    QCOMPARE(child<QComboBox>(u"组合框_采购周期"_s)->currentText(), u"一个月采购一次(30天)"_s);
    QCOMPARE(history()->topLevelItem(0)->text(0), u"所有历史采购订单"_s);
    QCOMPARE(list()->toolTip(), u"双击鼠标删除选中表项。"_s);

    // The supplier menu opens on a supplier, never on the root.
    auto* menu = child<QMenu>(u"采购订单"_s);
    QTreeWidgetItem* root = suppliers()->topLevelItem(0);
    // Starting from the root makes the later check of the current item meaningful: only the
    // request over the child can have moved the selection.
    suppliers()->setCurrentItem(root);
    // The signal is emitted by hand, with the centre of the item's rectangle as the position, so
    // the test needs no real mouse.
    emit suppliers()->customContextMenuRequested(suppliers()->visualItemRect(root).center());
    QVERIFY(!menu->isVisible());
    emit suppliers()->customContextMenuRequested(
        suppliers()->visualItemRect(root->child(0)).center());
    QVERIFY(menu->isVisible());
    QCOMPARE(suppliers()->currentItem(), root->child(0));
    menu->hide();
}

// The totals follow from init() and a 30 day period. 谷丙 needs 30 / 60 × 30 = 15 at 2, which is
// 30.00; 乙肝 adds one at 4 for 34.00; 葡萄糖 adds one at 1 for 35.00.
void TestPurchasePage::generation_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("redLines");
    QTest::addColumn<QString>("summary");
    QTest::newRow("zero stock") << u"生成零库存试剂订单"_s << QStringList{u"谷丙转氨酶"_s} << 0
                                << u" 在未来〖30〗天内应向〖华东医药〗采购如下,共计:30.00"_s;
    QTest::newRow("combined") << u"生成零库存及超下限试剂订单"_s
                              << QStringList{u"谷丙转氨酶"_s, u"乙肝表面抗原"_s} << 1
                              << u" 在未来〖30〗天内应向〖华东医药〗采购如下,共计:34.00"_s;
    QTest::newRow("all") << u"生成本供应商所有试剂"_s
                         << QStringList{u"谷丙转氨酶"_s, u"乙肝表面抗原"_s, u"葡萄糖"_s} << 0
                         << u" 在未来〖30〗天内应向〖华东医药〗采购如下,共计:35.00"_s;
}

void TestPurchasePage::generation() {
    QFETCH(QString, command);
    QFETCH(QStringList, names);
    QFETCH(int, redLines);
    QFETCH(QString, summary);
    makePage();
    chooseSupplier();
    // QFETCH declares locals called command and summary that hide the methods of the same name,
    // hence this-> here and below.
    this->command(command);
    QCOMPARE(column(1), names);
    QCOMPARE(list()->grid().headers().size(), 11);
    // Column 10 is red in the first redLines rows only. In the combined order that is the used-up
    // 谷丙 but not 乙肝; in the other two orders no row is red.
    for (int r = 0; r < names.size(); ++r)
        QCOMPARE(list()->grid().foreground(r, 10) == QColor(255, 0, 0), r < redLines);
    QCOMPARE(this->summary(), summary);

    // Without the purchasing right the list stays as it was.
    prompt_.clear();
    // Clears the ninth character, index 8, on the live session. The page must notice without being
    // rebuilt and must refuse before it touches the list.
    data_->app().session.permissions = u"1111111101111111111111111111"_s;
    this->command(u"生成零库存试剂订单"_s);
    QCOMPARE(prompt_.lastText(), u"用户〖管理员〗目前没有使用本功能的权限，如果要使用本功能请与"
                                 "管理员联系！"_s);
    QCOMPARE(column(1), names);
}

void TestPurchasePage::editPickDeleteAndSave() {
    makePage();
    chooseSupplier();
    command(u"生成零库存试剂订单"_s);
    // 谷丙: 30 over 60 days → 15 at 2.
    QCOMPARE(list()->grid().row(0),
             (QStringList{u"1"_s, u"谷丙转氨酶"_s, u"100T"_s, u"罗氏诊断"_s, u"华东医药"_s, u"0"_s,
                          u"15"_s, u"2"_s, u"盒"_s, u"30"_s, u""_s}));
    // Either edit recalculates the amount in column 9: 4 × 2.5 = 10. The summary then changes from
    // the forecast wording to a count and total of the lines.
    edit(0, 6, u"4"_s);
    edit(0, 7, u"2.5"_s);
    QCOMPARE(list()->grid().text(0, 9), u"￥10"_s);
    QCOMPARE(summary(), u"  本次有1条试剂采购记录,合计金额：￥10"_s);

    // The picker lists the chosen supplier's reagents; a double click adds a line.
    click(u"超级按钮_增加一行"_s);
    auto* picker = child<ReagentPickerWindow>(u"试剂采购检索窗口"_s);
    auto* results = child<GridList>(u"高级表格_检索"_s, picker);
    QCOMPARE(results->dataRowCount(), 3);
    QVERIFY(child<QCheckBox>(u"选择框1"_s, picker)->isChecked());
    // Lower case finds the code YGBMKY, so the search ignores case; further down, part of the
    // Chinese name works in the same box.
    child<QLineEdit>(u"编辑框1"_s, picker)->setText(u"ygb"_s);
    QCOMPARE(results->dataRowCount(), 1);
    emit results->rowDoubleClicked(0);
    // A picked line brings its stock of 2 and price of 4 but leaves quantity and amount blank for
    // the user to fill in.
    QCOMPARE(list()->grid().row(1),
             (QStringList{u"2"_s, u"乙肝表面抗原"_s, u"100T"_s, u"罗氏诊断"_s, u"华东医药"_s,
                          u"2"_s, u""_s, u"4"_s, u"盒"_s, u""_s, u""_s}));
    // The same reagent a second time is refused by name, and the list keeps its two lines.
    emit results->rowDoubleClicked(0);
    QCOMPARE(prompt_.lastText(),
             u"软件自动生成的采购订单中已有名为〖乙肝表面抗原〗的试剂,请勿重复添加!"_s);
    QCOMPARE(list()->dataRowCount(), 2);
    child<QLineEdit>(u"编辑框1"_s, picker)->setText(u"葡萄"_s);
    emit results->rowDoubleClicked(0);
    picker->close();

    // The button needs a current line and renumbers; a double click does neither.
    click(u"超级按钮_删除一行"_s);
    QCOMPARE(prompt_.lastText(), u"请选择你要删除的试剂采购记录！"_s);
    emit list()->rowDoubleClicked(0);
    QCOMPARE(column(0), (QStringList{u"2"_s, u"3"_s}));
    QCOMPARE(summary(), u"  本次有2条试剂采购记录,合计金额：￥0"_s);
    // Makes 乙肝 the current line. After the button removes it, 葡萄糖 moves up and its number changes
    // from 3 to 1.
    list()->selectRow(0);
    click(u"超级按钮_删除一行"_s);
    QCOMPARE(column(0), (QStringList{u"1"_s}));
    QCOMPARE(column(1), (QStringList{u"葡萄糖"_s}));

    click(u"超级按钮_保存订单"_s);
    // The order number is the time of saving, 2015-06-30 14:30:05, written without separators.
    QCOMPARE(
        prompt_.lastText(),
        u"采购订单保存成功，订单号为〖20150630143005〗,你可以在历史订单中查看详细订单信息！"_s);
    QCOMPARE(data_->joined(u"SELECT 试剂名称 FROM 采购订单明细"_s), u"葡萄糖"_s);
    // An order may be saved with blank quantities; they are stored as NULL, not as 0.
    QCOMPARE(data_->joined(u"SELECT COUNT(*) FROM 采购订单明细 WHERE 拟采购数量 IS NULL"
                           " AND 金额 IS NULL"_s),
             u"1"_s);
}

void TestPurchasePage::historyOpenRewriteDelete() {
    makePage();
    chooseSupplier();
    command(u"生成本供应商所有试剂"_s);
    click(u"超级按钮_保存订单"_s);

    auto* tabs = child<QTabWidget>(u"高级选择夹_采购订单"_s);
    // Changing to the history tab empties the shared list down to a single header, so there is
    // nothing to save until an order is selected.
    tabs->setCurrentIndex(1);
    QCOMPARE(list()->grid().headers().size(), 1);
    click(u"超级按钮_保存订单"_s);
    QCOMPARE(prompt_.lastText(), u"目前还没有可保存的试剂采购订单信息！"_s);

    QTreeWidgetItem* order = history()->topLevelItem(0)->child(0);
    QCOMPARE(order->text(0), u"20150630143005"_s);
    history()->setCurrentItem(order);
    QCOMPARE(child<QLabel>(u"标签_订单生成时间"_s)->text(), u"2015年6月30日14时30分5秒"_s);
    QCOMPARE(child<QLabel>(u"标签_订单生成人员"_s)->text(), u"管理员"_s);
    QCOMPARE(column(9), (QStringList{u"￥30"_s, u"￥4"_s, u"￥1"_s}));
    QCOMPARE(summary(), u"  定单号为〖20150630143005〗采购订单有3条采购记录,合计金额：￥35.00"_s);

    // 葡萄糖 costs 1, so 10 of them make the third amount 10. Saving an opened order rewrites its
    // lines under the same number instead of adding a new order.
    edit(2, 6, u"10"_s);
    click(u"超级按钮_保存订单"_s);
    QCOMPARE(prompt_.lastText(), u"订单号为〖20150630143005〗的试剂采购信息修改成功！"_s);
    QCOMPARE(data_->joined(u"SELECT 金额 FROM 采购订单明细 ORDER BY 明细ID"_s), u"30,4,10"_s);

    // Deleting asks first; afterwards nothing remembers the order.
    prompt_.answers.enqueue(MessageAnswer::No);
    child<QMenu>(u"订单删除"_s)->actions().first()->trigger();
    QCOMPARE(count(u"订单表"_s), 1);
    child<QMenu>(u"订单删除"_s)->actions().first()->trigger();
    // The question is the last message but one, because the success message follows it.
    QCOMPARE(prompt_.messages[prompt_.messages.size() - 2].text,
             u"你确定要删除定单号为〖20150630143005〗的试剂采购定单吗？"_s);
    QCOMPARE(prompt_.lastText(), u"定单号为〖20150630143005〗采购定单删除成功的！"_s);
    QCOMPARE(history()->topLevelItem(0)->childCount(), 0);
    click(u"超级按钮_保存订单"_s);
    QCOMPARE(prompt_.lastText(), u"目前还没有可保存的试剂采购订单信息！"_s);
    QCOMPARE(count(u"采购订单明细"_s), 0);
}

void TestPurchasePage::printAndExport() {
    QList<ReportTable> shown;
    QStringList opened;
    // The viewer and the opener are replaced by recorders, so no preview window or spreadsheet
    // program starts.
    ReportPreview::setViewer([&](const ReportTable& t) { shown.append(t); });
    ReportExport::setOpener([&](const QString& path) { opened.append(path); });
    data_->app().control.organisationShortName = u"检验科"_s;
    // The last character is 0, which blocks printing and exporting but still lets the order be
    // generated.
    makePage(u"1111111111111111111111111110"_s);
    chooseSupplier();
    command(u"生成本供应商所有试剂"_s);
    click(u"超级按钮_打印定单"_s);
    QCOMPARE(prompt_.lastText(), u"用户〖管理员〗目前没有打印及导出采购定单的权限，如果要使用本功能"
                                 "请与管理员联系！"_s);
    QVERIFY(shown.isEmpty());

    data_->app().session.permissions = allRights;
    click(u"超级按钮_打印定单"_s);
    QCOMPARE(shown.size(), 1);
    // The title is the organisation's short name set above followed by fixed text.
    QCOMPARE(shown[0].text(1, 1), u"检验科试剂采购定单"_s);
    QCOMPARE(shown[0].text(4, 2), u"谷丙转氨酶"_s);
    // The first reagent stands in row 4, so three reagents put the total in row 7, once in words
    // and once in figures.
    QCOMPARE(shown[0].text(7, 3), u"人民币：叁拾伍元整"_s);
    QCOMPARE(shown[0].text(7, 9), u"￥35.00"_s);

    // Answers the file dialog in advance; the export must write this file and then pass it to the
    // opener once.
    prompt_.files.enqueue(data_->root() + u"/采购.xlsx"_s);
    click(u"超级按钮_导出采购定单"_s);
    QVERIFY(QFile::exists(data_->root() + u"/采购.xlsx"_s));
    QCOMPARE(opened.size(), 1);
    child<QTabWidget>(u"高级选择夹_采购订单"_s)->setCurrentIndex(1);
    click(u"超级按钮_打印定单"_s);
    QCOMPARE(prompt_.lastText(), u"目前还没有可打印的试剂采购定单信息！"_s);
    QCOMPARE(shown.size(), 1);
    // Both callbacks hold references to shown and opened, which end with this method.
    ReportPreview::setViewer({});
    ReportExport::setOpener({});
}

// Creates the QApplication that widgets need and runs the private slots. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPurchasePage)
#include "test_purchase_page.moc"
