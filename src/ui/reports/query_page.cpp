/*
 * Shows one of four panels under a row of six radios, the first three of which share the movement
 * panel and differ only in the movement kind. The tab bar is hidden, so the radios do the
 * choosing. A panel is reached in two ways: setUp picks one when the page is entered, and
 * typeChosen follows a click. Both bring the tab forward before they ask its panel to load.
 */
#include "ui/reports/query_page.h"

#include "core/app/app_context.h"
#include "ui/app/tab_layout_guard.h"
#include "ui/reports/general_ledger_panel.h"
#include "ui/reports/movement_query_panel.h"
#include "ui/reports/reagent_ledger_panel.h"
#include "ui/reports/stock_query_panel.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The values are tab indexes, so their order must match the addTab calls in the constructor.
enum Tab { MovementTab, StockTab, LedgerTab, ReagentLedgerTab };

} // namespace

QueryPage::QueryPage(AppContext& app, Prompt& prompt, ReagentDatabase& db, QWidget* parent)
    : WorkPage(QStringLiteral("页面_报表查询"), parent), app_(app) {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("外形框_查询类别"));
    bar->setFixedHeight(40);
    bar->setFrameShape(QFrame::StyledPanel);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setSpacing(24);
    barLayout->addStretch(1);
    auto* group = new QButtonGroup(this);
    // The order is part of the logic: a position is the button's id, which typeChosen receives,
    // and its index in types_. Positions 0 to 2 are also cast to MovementKind, and setUp looks for
    // the stock query at 3.
    const QList<std::pair<const char*, const char*>> types = {
        {"单选框_入库查询", "入库查询"}, {"单选框_出库查询", "出库查询"},
        {"单选框_报损查询", "报损查询"}, {"单选框_库存查询", "库存查询"},
        {"单选框_总账查询", "总账查询"}, {"单选框_试剂台账", "试剂台账"}};
    for (int i = 0; i < types.size(); ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(types[i].second), bar);
        radio->setObjectName(QString::fromUtf8(types[i].first));
        group->addButton(radio, i);
        barLayout->addWidget(radio);
        types_.append(radio);
    }
    barLayout->addStretch(1);
    // The design's choice: the stock-in query until the user picks another.
    types_.first()->setChecked(true);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("高级选择夹_查询"));
    tabs_->tabBar()->hide();
    tabs_->setDocumentMode(true);
    TabLayoutGuard::attach(tabs_);
    movements_ = new MovementQueryPanel(app, prompt, db, tabs_);
    stock_ = new StockQueryPanel(app, prompt, db, tabs_);
    tabs_->addTab(movements_, QStringLiteral("查询入出库"));
    tabs_->addTab(stock_, QStringLiteral("查库存"));
    ledger_ = new GeneralLedgerPanel(app, prompt, db, tabs_);
    reagentLedger_ = new ReagentLedgerPanel(app, prompt, db, tabs_);
    tabs_->addTab(ledger_, QStringLiteral("总账查询"));
    tabs_->addTab(reagentLedger_, QStringLiteral("试剂台账"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(bar);
    layout->addWidget(tabs_, 1);

    // idClicked comes from clicks and not from setChecked, so the radios checked in code here and
    // in setUp do not run typeChosen.
    connect(group, &QButtonGroup::idClicked, this, &QueryPage::typeChosen);
}

// The remembered type alone is not enough to return to the stock views. Choosing stock and then
// the reagent ledger leaves type_ at StockQueryType while radio 5 is checked, and entering the
// page then goes to stock-in.
void QueryPage::setUp() {
    // Entering the page while the stock query is chosen shows the stock views again;
    // otherwise the movement query of the kind the bar shows (stock-in when none is).
    if (type_ == StockQueryType && types_[3]->isChecked()) {
        tabs_->setCurrentIndex(StockTab);
        stock_->prepare();
        return;
    }
    // Stays empty while one of the two ledger radios is checked, which sends the page back to
    // stock-in.
    std::optional<MovementKind> kind;
    for (int i = 0; i < 3; ++i)
        if (types_[i]->isChecked())
            kind = static_cast<MovementKind>(i);
    if (!kind) {
        types_.first()->setChecked(true);
        kind = MovementKind::StockIn;
    }
    // Types start at 1 and kinds at 0: the second radio is kind 1 and gives StockOutQuery, 2.
    type_ = static_cast<int>(*kind) + 1;
    tabs_->setCurrentIndex(MovementTab);
    movements_->enter(kind);
}

// A new window size only lays the page out: the user's choices and lists stay as they are.
void QueryPage::layOut() {}

void QueryPage::typeChosen(int index) {
    switch (index) {
    case 0:
    case 1:
    case 2:
        type_ = index + 1;
        tabs_->setCurrentIndex(MovementTab);
        movements_->switchKind(static_cast<MovementKind>(index));
        break;
    case 3:
        type_ = StockQueryType;
        // Of the choices here, only the stock query drops the invoice chosen in the movement
        // panel.
        movements_->clearInvoiceChoice();
        tabs_->setCurrentIndex(StockTab);
        stock_->prepare();
        break;
    case 4:
        type_ = LedgerQuery;
        tabs_->setCurrentIndex(LedgerTab);
        ledger_->prepare();
        break;
    case 5:
        // The reagent ledger keeps the type the other pages remember.
        tabs_->setCurrentIndex(ReagentLedgerTab);
        reagentLedger_->prepare();
        break;
    default:
        break;
    }
}
