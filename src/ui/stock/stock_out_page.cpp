/*
 * Issues stock in two ways that share one form: a chosen lot in the regular mode, or the lots of a
 * whole receipt in the batch mode. The constructor hands its controls to LotPage::build, which
 * provides the list, the document panel and c_, so the connections come after it. modeChosen
 * decides which of the two commit buttons works. loadReceipt puts a receipt's lots into the list
 * that searchLots otherwise fills, and both kinds of commit pass a callback through which the
 * service can ask the user a question while it runs.
 */
#include "ui/stock/stock_out_page.h"

#include "core/app/app_context.h"
#include "core/stock/batch_stock_out.h"
#include "core/stock/document_numbers.h"
#include "ui/app/grid_list.h"
#include "ui/app/long_list_box.h"
#include "ui/app/prompt.h"
#include "ui/app/tips.h"
#include "ui/stock/document_output.h"
#include "ui/stock/document_panel.h"
#include "ui/stock/line_actions.h"
#include "ui/stock/lot_page_tips.h"
#include "ui/stock/message_focus.h"
#include "ui/stock/quantity_box.h"
#include "ui_stock_out_page.h"

#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolTip>

namespace {

// The values are the positions of the entries in the mode box, whose index is passed on as the
// mode.
enum Mode { Regular = 0, Batch = 1 };
// Positions in the lot list of the two cells that batchStockOut sets to zero.
enum LotColumn { QuantityColumn = 8, AmountColumn = 11 };

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

StockOutPage::StockOutPage(AppContext& app, Prompt& prompt, ReagentDatabase& db, QWidget* parent)
    : LotPage(MovementKind::StockOut, QStringLiteral("页面_试剂出库"), app, prompt, db, parent),
      ui_(std::make_unique<Ui::StockOutPageForm>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("页面_试剂出库"));
    Controls c;
    c.date = ui_->日期框_出库;
    c.number = ui_->编辑框_出库单号;
    c.today = ui_->超级按钮_转今日;
    c.newNumber = ui_->超级按钮_新单号1;
    c.department = ui_->组合框_出库领取部门;
    c.person = ui_->组合框_出库领取人员;
    c.searchBox = ui_->编辑框_出库试剂拼音检索;
    c.name = ui_->编辑框_出库试剂名称;
    c.quantity = ui_->编辑框_出库数量;
    c.unit = ui_->编辑框_出库单位;
    c.amount = ui_->编辑框_出库价格显示;
    c.lotArea = ui_->区域_出库检索列表;
    c.documentArea = ui_->区域_出库单据;
    c.lotListName = QStringLiteral("高级表格_出库检索");
    c.lotListKey = QStringLiteral("试剂信息出库检索列表");
    build(c);

    mode_ = ui_->组合框_出库模式;
    // Every receipt number of the history.
    receipts_ = ui_->组合框_批量出库;
    caption_ = ui_->标签15;
    commit_ = ui_->超级按钮_常规出库;
    batch_ = ui_->超级按钮_批量出库;

    connect(mode_, &QComboBox::activated, this, &StockOutPage::modeChosen);
    connect(commit_, &QPushButton::clicked, this, &StockOutPage::commit);
    // Choosing a department goes on to the person, as Enter there does.
    connect(c_.department, &QComboBox::activated, this,
            [this] { MessageFocus::dropDown(c_.person); });
    connect(ui_->超级按钮_打开领取部门, &QPushButton::clicked, this,
            [this] { emit baseListRequested(1); });
    connect(ui_->超级按钮_打开领取人员, &QPushButton::clicked, this,
            [this] { emit baseListRequested(2); });
    connect(receipts_, &QComboBox::activated, this, &StockOutPage::loadReceipt);
    connect(batch_, &QPushButton::clicked, this, &StockOutPage::batchStockOut);
    auto* lines = new LineActions(MovementKind::StockOut, app_, prompt_, db_, documents_,
                                  ui_->超级按钮_撤消出库, ui_->超级按钮_出库修改, this);
    // An undone issue changes what the lots hold, so the list is read again for the search text.
    connect(lines, &LineActions::undone, this, &StockOutPage::searchLots);
    new DocumentOutput(
        MovementKind::StockOut, app_, prompt_, documents_, ui_->超级按钮_打印出库单,
        ui_->超级按钮_导出出库数据, [this] { return ui_->编辑框_出库单号->text(); },
        [this] { return ui_->日期框_出库->date(); }, this);
    modeChosen(Regular);
}

StockOutPage::~StockOutPage() = default;

// setCurrentIndex does not send activated, so modeChosen is called directly; otherwise the buttons
// and caption could still belong to the batch mode of an earlier use.
void StockOutPage::setUp() {
    {
        const QSignalBlocker blocker(mode_);
        mode_->setCurrentIndex(Regular);
    }
    modeChosen(Regular);
    fillReceipts();
    enterPage();
    Tips::attachIfEnabled(app_.settings, this, stockOutTips());
}

bool StockOutPage::regularMode() const {
    return mode_->currentIndex() == Regular;
}

// One of the two commit buttons is enabled at a time. The listed lots are left as they are;
// choosing a receipt replaces them.
void StockOutPage::modeChosen(int mode) {
    const bool regular = mode == Regular;
    batch_->setEnabled(!regular);
    commit_->setEnabled(regular);
    caption_->setText(regular ? QStringLiteral(" 请在下表中选择需出库试剂")
                              : QStringLiteral(" 请选择批量出库的入库单号："));
    receipts_->setVisible(!regular);
}

// Keeps the chosen receipt by its number; one that is no longer recorded leaves the box without a
// choice.
void StockOutPage::fillReceipts() {
    const QString kept = receipts_->currentIndex() >= 0 ? receipts_->currentText() : QString();
    const QSignalBlocker blocker(receipts_);
    receipts_->setEntries(DocumentNumbers::recorded(db_, MovementKind::StockIn));
    receipts_->setCurrentIndex(kept.isEmpty() ? -1 : receipts_->findText(kept));
}

void StockOutPage::loadReceipt() {
    if (receipts_->currentIndex() < 0)
        return;
    QList<BatchStockOut::ReceiptLine> lines;
    {
        const BusyCursor busy(prompt_);
        lines = BatchStockOut::receiptLines(db_, receipts_->currentText());
    }
    // Lots and colours are both built in the order of lines, so the colour at index n belongs to
    // row n. A line with drawnLines of 2 gives red, one with 0 a default QColor, which carries no
    // colour.
    Lots::LotList lots;
    for (const BatchStockOut::ReceiptLine& line : lines)
        lots.append(line.lot);
    showLots(std::move(lots));
    // Lines already drawn on show in red: a batch of this receipt would be refused.
    QList<QColor> colours;
    colours.reserve(lines.size());
    for (const BatchStockOut::ReceiptLine& line : lines)
        colours.append(line.drawnLines > 0 ? QColor(255, 0, 0) : QColor());
    // Follows showLots, which puts new rows into the list; colours set before it would belong to
    // the old rows.
    lotList_->grid().setRowsForeground(colours, Lots::firstColouredColumn,
                                       Lots::lastColouredColumn);
    QToolTip::showText(QCursor::pos(),
                       QStringLiteral("表格中红色文本显示的试剂是已有部分或全部出库或报损！"),
                       this);
}

// Issues the whole chosen receipt under the number and date shown. The request takes nothing from
// the list, so a lot chosen there makes no difference. An answer other than Yes to a question
// counts as no.
void StockOutPage::batchStockOut() {
    BatchStockOut::Request request;
    if (receipts_->currentIndex() >= 0)
        request.receipt = receipts_->currentText();
    request.department = chosenText(c_.department);
    request.person = chosenText(c_.person);
    request.documentNumber = c_.number->text();
    request.date = c_.date->date();
    const BatchStockOut::Result result = BatchStockOut::commit(
        db_, app_.session, app_.clock.now(), request,
        [this](const Message& m) { return prompt_.show(m) == MessageAnswer::Yes; });
    if (result.step == BatchStockOut::Step::Expired)
        return; // the user declined; nothing more to say
    if (!result.ok) {
        prompt_.show(result.message);
        if (result.step == BatchStockOut::Step::Department)
            MessageFocus::dropDown(c_.department);
        else if (result.step == BatchStockOut::Step::Person)
            MessageFocus::dropDown(c_.person);
        return;
    }
    // The receipt stays listed, every lot now issued.
    GridModel& grid = lotList_->grid();
    for (int row = 0; row < grid.rowCount(); ++row) {
        grid.setText(row, QuantityColumn, QStringLiteral("0"));
        grid.setText(row, AmountColumn, QStringLiteral("￥0"));
    }
    documents_->showNumber(c_.number->text());
    prompt_.show(result.message);
}

// Sends the lot kept at the moment of choosing and the quantity as typed; the checks are left to
// StockOut::commit. It gets today's date besides the document's date, which the user can change.
void StockOutPage::commit() {
    StockOut::Request request;
    request.listedLots = listedLots();
    request.lot = chosenLot();
    request.department = chosenText(c_.department);
    request.person = chosenText(c_.person);
    request.documentNumber = c_.number->text();
    request.date = c_.date->date();
    request.quantity = c_.quantity->text();
    const StockOut::Result result =
        StockOut::commit(db_, app_.session, request, app_.clock.today(), [this](const Message& m) {
            return prompt_.show(m) == MessageAnswer::Yes;
        });
    if (result.step == StockOut::Step::Expired)
        return; // the user declined; nothing more to say
    prompt_.show(result.message);
    if (!result.ok) {
        focusAfterRefusal(result.step);
        // Asking for 12 from a lot that holds 5 puts 5 into the box. If the lot is gone, the list
        // is out of date and is searched again, which also drops the chosen lot.
        if (result.step == StockOut::Step::Excess && result.lotQuantity)
            showLotQuantity(*result.lotQuantity);
        else if (result.step == StockOut::Step::LotGone)
            searchLots();
        return;
    }
    afterCommit();
}

void StockOutPage::focusAfterRefusal(StockOut::Step step) {
    switch (step) {
    case StockOut::Step::Department:
        MessageFocus::dropDown(c_.department);
        break;
    case StockOut::Step::Person:
        MessageFocus::dropDown(c_.person);
        break;
    default:
        break;
    }
}

// Returns true to use the key up. Up and Down, and Enter in other controls, come back as false.
bool StockOutPage::keyPressed(QObject* watched, int key) {
    if (!isEnter(key))
        return false;
    if (watched == c_.department) {
        MessageFocus::dropDown(c_.person);
        return true;
    }
    if (watched == c_.person) {
        c_.searchBox->setFocus();
        return true;
    }
    // Enter counts as handled in the batch mode too, although nothing is committed then.
    if (watched == c_.quantity) {
        // A batch is never started by Enter: only the regular issue commits from the box.
        if (regularMode())
            commit();
        return true;
    }
    return false;
}
