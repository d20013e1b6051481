/*
 * Runs the write-off form: lots are listed by search, near expiry or expired, and the entered
 * fields go as one request to Scrap::commit. The constructor maps the form's widgets into the
 * Controls that the shared lot page works with, then adds what is particular to scrapping, the
 * reason and the days box. A commit shows its message first; a refusal then moves the focus to the
 * field concerned, and a success goes on to afterCommit.
 */
#include "ui/stock/scrap_page.h"

#include "core/app/app_context.h"
#include "ui/app/grid_list.h"
#include "ui/app/prompt.h"
#include "ui/app/tips.h"
#include "ui/stock/document_output.h"
#include "ui/stock/focus_tint.h"
#include "ui/stock/line_actions.h"
#include "ui/stock/lot_page_tips.h"
#include "ui/stock/message_focus.h"
#include "ui/stock/quantity_box.h"
#include "ui_scrap_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

ScrapPage::ScrapPage(AppContext& app, Prompt& prompt, ReagentDatabase& db, QWidget* parent)
    : LotPage(MovementKind::Scrap, QStringLiteral("页面_试剂报损"), app, prompt, db, parent),
      ui_(std::make_unique<Ui::ScrapPageForm>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("页面_试剂报损"));
    Controls c;
    c.date = ui_->日期框_报损;
    c.number = ui_->编辑框_报损单号;
    c.today = ui_->超级按钮_报损转今日;
    c.newNumber = ui_->超级按钮_报损新单号;
    c.department = ui_->组合框_报损部门;
    c.person = ui_->组合框_报损人员;
    c.searchBox = ui_->编辑框_报损试剂拼音检索;
    c.name = ui_->编辑框_报损试剂名称;
    c.quantity = ui_->编辑框_报损数量;
    c.unit = ui_->编辑框_报损单位;
    c.amount = ui_->编辑框_报损价格显示;
    c.lotArea = ui_->区域_报损检索列表;
    c.documentArea = ui_->区域_报损单据;
    c.lotListName = QStringLiteral("高级表格_报损检索");
    c.lotListKey = QStringLiteral("试剂信息报损检索列表");
    // build takes the finished table, so the pointers have to be set before this call.
    build(c);

    reason_ = ui_->组合框_报损原因;
    days_ = ui_->编辑框_过期时间;
    {
        // Filling the box would otherwise signal index changes. It ends at -1, so no reason is
        // preselected and the user has to pick one.
        const QSignalBlocker blocker(reason_);
        reason_->clear();
        reason_->addItems(Scrap::reasons());
        reason_->setCurrentIndex(-1);
    }
    // The days box keeps its red figures: the focus tint would replace its style.
    FocusTint::watch(reason_);
    reason_->installEventFilter(this);

    connect(ui_->超级按钮_确定报损, &QPushButton::clicked, this, &ScrapPage::commit);
    connect(ui_->超级按钮_检索将过期试剂, &QPushButton::clicked, this, &ScrapPage::listNearExpiry);
    connect(ui_->超级按钮_检索已过期试剂1, &QPushButton::clicked, this, &ScrapPage::listExpired);
    // activated fires on a user's choice and not on setCurrentIndex, so code that fills these
    // boxes does not start the walk from department to person to search box.
    connect(c_.department, &QComboBox::activated, this,
            [this] { MessageFocus::dropDown(c_.person); });
    connect(c_.person, &QComboBox::activated, this, [this] { c_.searchBox->setFocus(); });
    connect(ui_->超级按钮_打开报损部门, &QPushButton::clicked, this,
            [this] { emit baseListRequested(1); });
    connect(ui_->超级按钮_打开报损人员, &QPushButton::clicked, this,
            [this] { emit baseListRequested(2); });
    auto* lines = new LineActions(MovementKind::Scrap, app_, prompt_, db_, documents_,
                                  ui_->超级按钮_撤消报损, ui_->超级按钮_修改报损, this);
    connect(lines, &LineActions::undone, this, &ScrapPage::searchLots);
    // The two lambdas read the number and date when they are called, so the output follows what
    // the form shows at that moment.
    new DocumentOutput(
        MovementKind::Scrap, app_, prompt_, documents_, ui_->超级按钮_打印报损单,
        ui_->超级按钮_导出报损数据, [this] { return ui_->编辑框_报损单号->text(); },
        [this] { return ui_->日期框_报损->date(); }, this);
}

// Defined here, where the generated form class is complete: the header just forward-declares it,
// and unique_ptr cannot delete an incomplete type.
ScrapPage::~ScrapPage() = default;

QColor ScrapPage::nearExpiryColour() {
    return QColor(0, 0, 255);
}

QColor ScrapPage::expiredColour() {
    return QColor(255, 0, 0);
}

void ScrapPage::setUp() {
    days_->setText(QString::number(app_.control.reminderDays));
    enterPage();
    Tips::attachIfEnabled(app_.settings, this, scrapTips());
}

void ScrapPage::listNearExpiry() {
    // Reads the days at the click, so the user can overtype the reminder days that setUp put into
    // the box.
    showLots(Lots::nearExpiry(db_, app_.clock.today(), Lots::typedDays(days_->text())),
             nearExpiryColour());
}

void ScrapPage::listExpired() {
    showLots(Lots::expired(db_, app_.clock.today()), expiredColour());
}

void ScrapPage::commit() {
    Scrap::Request request;
    request.listedLots = listedLots();
    request.lot = chosenLot();
    request.department = chosenText(c_.department);
    request.person = chosenText(c_.person);
    request.reason = chosenText(reason_);
    request.nameText = c_.name->text();
    request.documentNumber = c_.number->text();
    request.date = c_.date->date();
    request.quantity = c_.quantity->text();
    const Scrap::Result result = Scrap::commit(db_, app_.session, request);
    prompt_.show(result.message);
    if (!result.ok) {
        focusAfterRefusal(result.step);
        // An excess shows the lot's quantity if the result carries one. A lot that is gone calls
        // for a new search, because the list on screen may still offer it.
        if (result.step == Scrap::Step::Excess && result.lotQuantity)
            showLotQuantity(*result.lotQuantity);
        else if (result.step == Scrap::Step::LotGone)
            searchLots();
        return;
    }
    afterCommit();
}

void ScrapPage::focusAfterRefusal(Scrap::Step step) {
    switch (step) {
    case Scrap::Step::Department:
        MessageFocus::dropDown(c_.department);
        break;
    case Scrap::Step::Person:
        MessageFocus::dropDown(c_.person);
        break;
    case Scrap::Step::Name:
        MessageFocus::after(c_.searchBox);
        break;
    case Scrap::Step::Reason:
        MessageFocus::dropDown(reason_);
        break;
    case Scrap::Step::EmptyQuantity:
        MessageFocus::after(c_.quantity);
        break;
    // The remaining steps, Excess and LotGone among them, move no focus here.
    default:
        break;
    }
}

// Enter leads from quantity to reason and from reason to the commit. True marks the key as
// handled; false leaves it to the caller.
bool ScrapPage::keyPressed(QObject* watched, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (watched == c_.quantity) {
        MessageFocus::dropDown(reason_);
        return true;
    }
    if (watched == reason_) {
        commit();
        return true;
    }
    return false;
}
