/*
 * Drives the stock-in, stock-out and scrap pages through their own widgets, then checks the
 * database, the messages and the lists. A test seeds lots with receive() and draw(), builds a page
 * on data_, finds controls by object name with child(), and clicks or types. Questions and
 * password requests go through prompt_, so answers must be queued before the click that asks for
 * them. The pages are locals of the test functions, so they are gone before cleanup() frees the
 * data they were built on.
 */
#include "core/stock/lot_draw.h"
#include "scripted_prompt.h"
#include "stock_fixture.h"
#include "test_data.h"
#include "ui/app/grid_list.h"
#include "ui/stock/document_panel.h"
#include "ui/stock/movement_edit_window.h"
#include "ui/stock/scrap_page.h"
#include "ui/stock/stock_in_page.h"
#include "ui/stock/stock_out_page.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

// Test data columns pass through Qt's meta-type system, so the enum is declared to it for
// addColumn and QFETCH in the undo test.
Q_DECLARE_METATYPE(MessageAnswer)

// The undo and edit buttons of the three pages, the edit window and the batch stock-out,
// driven as the user does.
class TestLineActions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void batchIssuesTheChosenReceiptNotTheRowsShown();
    void batchRefusesAReceiptDrawnOn();
    void undoIssueGivesTheLotBack();
    // Not a test of its own: Qt Test calls the _data slot first to fill a table, then runs the
    // slot of the same name once per row, with init() and cleanup() around each row.
    void undoAskedTwiceNeedsBothAnswers_data();
    void undoAskedTwiceNeedsBothAnswers();
    void receiptCorrectionUpdatesRowAndTotals();
    void scrapCorrectionKeepsStoredTexts();

private:
    // Searches the whole widget tree below the given widget. A missing name ends the program at
    // qFatal with the name printed, so callers use the result without a null check.
    template <class T> T* child(QWidget* in, const QString& name) {
        T* found = in->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand. A text not in the box gives index -1, which clears the
    // selection.
    void choose(QComboBox* box, const QString& text) {
        box->setCurrentIndex(box->findText(text));
        emit box->activated(box->currentIndex());
    }
    qint64 receive(qint64 reagent, double quantity, const QString& number);
    qint64 draw(MovementKind kind, qint64 lotId, double quantity);
    // Reads what is left of a lot straight from the stock table, so the checks do not depend on
    // what a page shows.
    double lot(qint64 lotId) {
        return data_->db()
            .scalar(u"SELECT 数量 FROM 库存表 WHERE 入库ID = ?"_s, {lotId})
            .toDouble();
    }
    // Takes the last match in case the page still has an earlier window among its children. Null
    // means it has none, which the receipt correction test accepts as closed.
    MovementEditWindow* editWindow(QWidget* page) {
        const auto windows = page->findChildren<MovementEditWindow*>();
        return windows.isEmpty() ? nullptr : windows.last();
    }

    std::unique_ptr<TestData> data_;
    ScriptedPrompt prompt_;
    qint64 alt_ = 0, urea_ = 0, supplier_ = 0;
};

// Gives every test a new database and a new prompt, so that no answer left in a queue reaches the
// next test. The base entry numbers 1, 2 and 5 stand for departments, persons and storage places:
// the tests find these texts again in the matching combo boxes.
void TestLineActions::init() {
    data_ = std::make_unique<TestData>();
    prompt_ = ScriptedPrompt();
    ReagentDatabase& db = data_->db();
    const qint64 maker = StockFixture::addManufacturer(db, u"罗氏诊断"_s);
    alt_ = StockFixture::addReagent(db, u"谷丙转氨酶"_s, u"GBZAM"_s, maker);
    urea_ = StockFixture::addReagent(db, u"尿素氮"_s, u"NSD"_s, maker);
    supplier_ = StockFixture::addSupplier(db, u"华东医药"_s);
    StockFixture::addBaseEntry(db, 1, u"检验科"_s, 1);
    StockFixture::addBaseEntry(db, 2, u"张三"_s, 1);
    StockFixture::addBaseEntry(db, 5, u"冷藏柜"_s, 1);
}

void TestLineActions::cleanup() {
    data_.reset();
}

// Two calls with the same number make one receipt with two lots, which the batch tests rely on.
qint64 TestLineActions::receive(qint64 reagent, double quantity, const QString& number) {
    StockFixture::Receipt r;
    r.reagent = reagent;
    r.quantity = quantity;
    r.price = 2.5;
    r.date = QDate(2015, 6, 1);
    r.supplier = supplier_;
    r.number = number;
    return StockFixture::addLot(data_->db(), r);
}

// Goes through LotDraw::draw, so the lot is reduced along with the recorded movement: drawing 1
// from a lot of 4 leaves 3. The document number follows the kind, and the tests look the lines up
// by these fixed numbers.
qint64 TestLineActions::draw(MovementKind kind, qint64 lotId, double quantity) {
    LotDraw::Line line;
    line.kind = kind;
    line.lotId = lotId;
    line.quantity = quantity;
    line.documentNumber =
        kind == MovementKind::Scrap ? u"[报]20150630-001"_s : u"[出]20150630-001"_s;
    line.date = QDate(2015, 6, 30);
    line.department = u"旧科室"_s; // no longer in the base list
    line.person = u"张三"_s;
    line.reason = u"冻融损坏"_s; // not one of the fixed reasons
    line.operatorId = 1;
    return LotDraw::draw(data_->db(), line).movementId;
}

void TestLineActions::batchIssuesTheChosenReceiptNotTheRowsShown() {
    const QString number = u"[入]20150601-001"_s;
    const qint64 a = receive(alt_, 10, number);
    const qint64 b = receive(urea_, 4, number);
    StockOutPage page(data_->app(), prompt_, data_->db());
    page.show();
    page.setUp();
    choose(child<QComboBox>(&page, u"组合框_出库模式"_s), u"批量出库模式"_s);
    choose(child<QComboBox>(&page, u"组合框_批量出库"_s), number);
    GridList* list = child<GridList>(&page, u"高级表格_出库检索"_s);
    QCOMPARE(list->dataRowCount(), 2);
    // A search typed afterwards changes the rows shown, not what the batch issues.
    child<QLineEdit>(&page, u"编辑框_出库试剂拼音检索"_s)->setText(u"NSD"_s);
    QCOMPARE(list->dataRowCount(), 1);
    choose(child<QComboBox>(&page, u"组合框_出库领取部门"_s), u"检验科"_s);
    choose(child<QComboBox>(&page, u"组合框_出库领取人员"_s), u"张三"_s);
    child<QPushButton>(&page, u"超级按钮_批量出库"_s)->click();
    QCOMPARE(prompt_.lastText(), u"入库单号为〖[入]20150601-001〗的试剂已批量出库成功！"_s);
    // Flag '2' marks stock-out movements. Both lots must appear although the list showed one row
    // at the click; a comes first because it was received first.
    QCOMPARE(data_->joined(u"SELECT CAST(入库ID AS TEXT) FROM 试剂变动 WHERE 变动标志 = '2'"
                           " ORDER BY 入库ID"_s),
             QString::number(a) + u","_s + QString::number(b));
    QCOMPARE(list->grid().text(0, 8), u"0"_s);
    QCOMPARE(list->grid().text(0, 11), u"￥0"_s);
    QCOMPARE(child<GridList>(&page, u"高级表格_出库信息"_s)->dataRowCount(), 2);
}

// One lot of the receipt has been drawn on, and that blocks the batch as a whole: the untouched
// first lot must not be issued either.
void TestLineActions::batchRefusesAReceiptDrawnOn() {
    const QString number = u"[入]20150601-001"_s;
    receive(alt_, 10, number);
    const qint64 b = receive(urea_, 4, number);
    draw(MovementKind::StockOut, b, 1);
    StockOutPage page(data_->app(), prompt_, data_->db());
    page.show();
    page.setUp();
    choose(child<QComboBox>(&page, u"组合框_出库模式"_s), u"批量出库模式"_s);
    choose(child<QComboBox>(&page, u"组合框_批量出库"_s), number);
    GridList* list = child<GridList>(&page, u"高级表格_出库检索"_s);
    // The drawn line shows what remains, in red.
    QCOMPARE(list->grid().text(1, 8), u"3"_s);
    QCOMPARE(list->grid().data(list->grid().index(1, 2), Qt::ForegroundRole).value<QColor>(),
             QColor(255, 0, 0));
    // An invalid variant means the model sets no colour, so the untouched row keeps the default
    // text colour.
    QVERIFY(!list->grid().data(list->grid().index(0, 2), Qt::ForegroundRole).isValid());
    choose(child<QComboBox>(&page, u"组合框_出库领取部门"_s), u"检验科"_s);
    choose(child<QComboBox>(&page, u"组合框_出库领取人员"_s), u"张三"_s);
    child<QPushButton>(&page, u"超级按钮_批量出库"_s)->click();
    QCOMPARE(prompt_.lastText(), u"〖尿素氮〗有出库或报损记录,不能进入批量出库操作!"_s);
    // The one stock-out counted is the one made by draw() above.
    QCOMPARE(data_->db().scalar(u"SELECT COUNT(*) FROM 试剂变动 WHERE 变动标志 = '2'"_s).toInt(),
             1);
}

void TestLineActions::undoIssueGivesTheLotBack() {
    const qint64 a = receive(alt_, 10, u"[入]20150601-001"_s);
    draw(MovementKind::StockOut, a, 10);
    StockOutPage page(data_->app(), prompt_, data_->db());
    page.show();
    page.setUp();
    // Setting the number lists that document's lines; one must be selected before the click, as
    // the undo acts on the selected line.
    child<QLineEdit>(&page, u"编辑框_出库单号"_s)->setText(u"[出]20150630-001"_s);
    GridList* lines = child<GridList>(&page, u"高级表格_出库信息"_s);
    // The draw took all 10, and an empty lot is not offered for issue.
    QCOMPARE(child<GridList>(&page, u"高级表格_出库检索"_s)->dataRowCount(), 0);
    lines->selectRow(0);
    prompt_.inputs.enqueue(u"8027"_s);
    child<QPushButton>(&page, u"超级按钮_撤消出库"_s)->click();
    // The whole list is compared, so an extra message fails too. The password request is not among
    // the texts; it is recorded in inputRequests.
    QCOMPARE(prompt_.texts(), (QStringList{u"你是否确定撤消试剂名为〖谷丙转氨酶〗的出库记录？"_s,
                                           u"试剂名称为〖谷丙转氨酶〗的出库记录已成功撤消！"_s}));
    QCOMPARE(prompt_.inputRequests.first().title, u"撤消试剂出库信息身份验证密码输入窗口"_s);
    QCOMPARE(prompt_.inputRequests.first().kind, Prompt::InputKind::Masked);
    QCOMPARE(lot(a), 10.0);
    QCOMPARE(lines->dataRowCount(), 0);
    // The lot search ran again: the lot is offered once more.
    QCOMPARE(child<GridList>(&page, u"高级表格_出库检索"_s)->dataRowCount(), 1);
}

void TestLineActions::undoAskedTwiceNeedsBothAnswers_data() {
    QTest::addColumn<MessageAnswer>("confirmation");
    // An empty optional stands for a cancelled input box, which differs from an empty text that
    // was confirmed.
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<QString>("lastMessage");
    // A password is queued here as well, yet the question stays the last message, since cancelling
    // it ends the undo.
    QTest::newRow("cancelled question")
        << MessageAnswer::Cancel << std::optional<QString>(u"8027"_s)
        << u"你是否确定撤消试剂名为〖谷丙转氨酶〗的入库记录？"_s;
    QTest::newRow("cancelled password") << MessageAnswer::Ok << std::optional<QString>()
                                        << u"你是否确定撤消试剂名为〖谷丙转氨酶〗的入库记录？"_s;
    QTest::newRow("wrong password") << MessageAnswer::Ok << std::optional<QString>(u"8028"_s)
                                    << u"密码不正确,不能撤消试剂入库信息!"_s;
}

void TestLineActions::undoAskedTwiceNeedsBothAnswers() {
    QFETCH(MessageAnswer, confirmation);
    QFETCH(std::optional<QString>, typed);
    QFETCH(QString, lastMessage);
    const qint64 a = receive(alt_, 10, u"[入]20150601-001"_s);
    StockInPage page(data_->app(), prompt_, data_->db());
    page.show();
    page.setUp();
    child<QLineEdit>(&page, u"编辑框_入库单号"_s)->setText(u"[入]20150601-001"_s);
    child<GridList>(&page, u"高级表格_入库信息"_s)->selectRow(0);
    prompt_.clear();
    // Queued after clear(), so that the call cannot touch them.
    prompt_.answers.enqueue(confirmation);
    prompt_.inputs.enqueue(typed);
    child<QPushButton>(&page, u"按钮_撤消入库"_s)->click();
    QCOMPARE(prompt_.lastText(), lastMessage);
    QCOMPARE(lot(a), 10.0);
    // The one movement left is the receipt itself.
    QCOMPARE(data_->db().scalar(u"SELECT COUNT(*) FROM 试剂变动"_s).toInt(), 1);
}

void TestLineActions::receiptCorrectionUpdatesRowAndTotals() {
    const qint64 a = receive(alt_, 10, u"[入]20150601-001"_s);
    StockInPage page(data_->app(), prompt_, data_->db());
    page.show();
    page.setUp();
    child<QLineEdit>(&page, u"编辑框_入库单号"_s)->setText(u"[入]20150601-001"_s);
    GridList* lines = child<GridList>(&page, u"高级表格_入库信息"_s);
    lines->selectRow(0);
    prompt_.clear();
    prompt_.inputs.enqueue(u"8027"_s);
    // Stands in for the user's double click, which asks for the password and then opens the edit
    // window.
    emit lines->rowDoubleClicked(0);
    MovementEditWindow* window = editWindow(&page);
    QVERIFY(window);
    QCOMPARE(prompt_.inputRequests.first().title, u"试剂入库信息修改身份密码输入窗口"_s);
    QCOMPARE(window->windowTitle(), u"试剂入库信息修改窗口"_s);
    QCOMPARE(child<QLabel>(window, u"标签_主标题"_s)->text(),
             u"当前修改的入库试剂〖谷丙转氨酶〗"_s);
    QCOMPARE(child<QComboBox>(window, u"组合框_供应商"_s)->currentText(), u"华东医药"_s);
    QCOMPARE(child<QComboBox>(window, u"组合框_存放地点"_s)->currentText(), u"冷藏柜"_s);
    child<QLineEdit>(window, u"编辑框_数量"_s)->setText(u"0"_s);
    child<QPushButton>(window, u"超级按钮_确定修改"_s)->click();
    QCOMPARE(prompt_.lastText(), u"入库数量不能为小于或等于0"_s);
    QVERIFY(window->isVisible()); // stays open

    child<QLineEdit>(window, u"编辑框_数量"_s)->setText(u"12"_s);
    child<QLineEdit>(window, u"编辑框_单价"_s)->setText(u"3"_s);
    child<QPushButton>(window, u"超级按钮_确定修改"_s)->click();
    QCOMPARE(prompt_.lastText(), u"试剂入库信息修改成功!"_s);
    // Closing may need the event loop, so the check is repeated until the window is hidden or
    // destroyed.
    QTRY_VERIFY(!editWindow(&page) || !editWindow(&page)->isVisible());
    QCOMPARE(lot(a), 12.0);
    QCOMPARE(lines->grid().text(0, 7), u"12"_s);
    // The amount follows both changes: 12 at 3 gives 36.00, where the receipt began as 10 at 2.5.
    // The label total below matches, as this is the document's one line.
    QCOMPARE(lines->grid().text(0, 10), u"36.00"_s);
    QCOMPARE(lines->currentRow(), 0);
    QVERIFY(child<QLabel>(&page, u"标签_入库试剂信息"_s)->text().endsWith(u"￥36.00"_s));
}

// The stored department and reason are in no list the window offers. They must still be shown and
// survive a save in which just the person is chosen again.
void TestLineActions::scrapCorrectionKeepsStoredTexts() {
    const qint64 a = receive(alt_, 10, u"[入]20150601-001"_s);
    draw(MovementKind::Scrap, a, 2);
    ScrapPage page(data_->app(), prompt_, data_->db());
    page.show();
    page.setUp();
    child<QLineEdit>(&page, u"编辑框_报损单号"_s)->setText(u"[报]20150630-001"_s);
    child<GridList>(&page, u"高级表格_报损信息"_s)->selectRow(0);
    prompt_.inputs.enqueue(u"8027"_s);
    child<QPushButton>(&page, u"超级按钮_修改报损"_s)->click();
    MovementEditWindow* window = editWindow(&page);
    QVERIFY(window);
    QComboBox* department = child<QComboBox>(window, u"组合框_出库领取部门"_s);
    QCOMPARE(department->currentText(), u"旧科室"_s);
    QCOMPARE(child<QComboBox>(window, u"组合框_报损原因"_s)->currentText(), u"冻融损坏"_s);
    choose(child<QComboBox>(window, u"组合框_出库领取人员"_s), u"张三"_s);
    child<QPushButton>(window, u"超级按钮_确定修改出库或报损"_s)->click();
    QCOMPARE(prompt_.lastText(), u"试剂报损信息修改成功!"_s);
    QCOMPARE(
        data_->joined(u"SELECT 认领部门 || '|' || 报损原因 FROM 试剂变动 WHERE 变动标志 = '3'"_s),
        u"旧科室|冻融损坏"_s);
    // 10 less the 2 scrapped: saving the correction does not draw the quantity a second time.
    QCOMPARE(lot(a), 8.0);
}

// Creates the QApplication that widgets need and runs the slots. The .moc include follows because
// a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestLineActions)
#include "test_line_actions.moc"
