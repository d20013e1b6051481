/*
 * Runs the purchasing page: the left tabs choose a supplier or a past order, and the grid on the
 * right holds the lines being worked on. Lines reach the grid by generating suggestions, opening
 * an order or picking single reagents; saving, printing and exporting all read them back through
 * one method. The grid has two states, a one-column placeholder and the full order layout, and its
 * column count tells them apart. The tab index and the remembered order id decide whether saving
 * creates an order or rewrites one. The constructor builds and connects the widgets, and setUp()
 * must then fill the trees.
 */
#include "ui/purchasing/purchase_page.h"

#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "core/app/rights.h"
#include "core/purchasing/purchase_report.h"
#include "ui/app/grid_list.h"
#include "ui/app/item_tree.h"
#include "ui/app/modal.h"
#include "ui/app/prompt.h"
#include "ui/app/rights_check.h"
#include "ui/app/tab_layout_guard.h"
#include "ui/app/tips.h"
#include "ui/purchasing/reagent_picker_window.h"
#include "ui/reports/report_export.h"
#include "ui/reports/report_preview.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using PurchaseSuggestions::Mode;

namespace {

// Tree entries keep their database id under this role. The root items carry none, so handlers test
// for a parent before they read it.
constexpr int keyRole = Qt::UserRole;

// The first text of each pair equals the object name given to a widget in the constructor, and the
// second is its tip. Renaming a widget means changing its pair here too.
const QList<std::pair<QString, QString>> pageTips = {
    {QStringLiteral("超级按钮_保存订单"),
     QStringLiteral("当左侧界面在生成采购订单时，单击将保存订单列表中的试剂信息，在历史订单界面时，"
                    "单击保存将历史订单列表中的试剂信息保存在数据库中。")},
    {QStringLiteral("超级按钮_增加一行"),
     QStringLiteral(
         "单击将弹出一个试剂采购检索窗口，在窗口的检索框中输入试剂名称或代码后双击试剂信息"
         "便将试剂加入采购清单表中。")},
    {QStringLiteral("超级按钮_删除一行"),
     QStringLiteral("单击删除左表中的选中试剂，双击表项也可删除选中试剂。")},
    {QStringLiteral("超级按钮_打印定单"), QStringLiteral("将下表中的采购清单打印输出。")},
    {QStringLiteral("超级按钮_导出采购定单"), QStringLiteral("将下表中的采购清单导出到Excel。")},
    {QStringLiteral("树型框_生成采购订单"),
     QStringLiteral("单击鼠标右键将弹出试剂采购订单操作菜单,注意：软件只有在有入库、出库记录才能"
                    "生成订单。")},
    {QStringLiteral("树型框_采购历史订单"), QStringLiteral("单击鼠标右键可删除本试剂采购订单。")},
    {QStringLiteral("高级表格_试剂采购"), QStringLiteral("双击鼠标删除选中表项。")}};

// The object name ties the button to its entry in pageTips. Both texts arrive as plain char
// literals and are decoded as UTF-8, so the source must be compiled with that encoding.
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setMinimumHeight(30);
    return b;
}

} // namespace

PurchasePage::PurchasePage(AppContext& app, Prompt& prompt, ReagentDatabase& db, QWidget* parent)
    : WorkPage(QStringLiteral("页面_试剂采购"), parent), app_(app), prompt_(prompt), db_(db) {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("高级选择夹_采购订单"));
    tabs_->setFixedWidth(260);
    TabLayoutGuard::attach(tabs_);

    auto* generation = new QWidget(tabs_);
    suppliers_ = new ItemTree(QStringLiteral("树型框_生成采购订单"), generation);
    suppliers_->setContextMenuPolicy(Qt::CustomContextMenu);
    period_ = new QComboBox(generation);
    period_->setObjectName(QStringLiteral("组合框_采购周期"));
    // The days go in as item data, which generate() reads back; the visible text is never parsed.
    for (const PurchaseSuggestions::Period& p : PurchaseSuggestions::periods())
        period_->addItem(p.text, p.days);
    auto* generationLayout = new QVBoxLayout(generation);
    generationLayout->addWidget(suppliers_, 1);
    generationLayout->addWidget(new QLabel(QStringLiteral("采购周期："), generation));
    generationLayout->addWidget(period_);

    auto* past = new QWidget(tabs_);
    history_ = new ItemTree(QStringLiteral("树型框_采购历史订单"), past);
    history_->setContextMenuPolicy(Qt::CustomContextMenu);
    orderTime_ = new QLabel(past);
    orderTime_->setObjectName(QStringLiteral("标签_订单生成时间"));
    orderOperator_ = new QLabel(past);
    orderOperator_->setObjectName(QStringLiteral("标签_订单生成人员"));
    orderTime_->setWordWrap(true);
    auto* pastLayout = new QVBoxLayout(past);
    pastLayout->addWidget(history_, 1);
    auto* orderForm = new QFormLayout;
    orderForm->addRow(QStringLiteral("生成时间："), orderTime_);
    orderForm->addRow(QStringLiteral("生成人员："), orderOperator_);
    pastLayout->addLayout(orderForm);

    tabs_->addTab(generation, QStringLiteral("生成采购订单"));
    tabs_->addTab(past, QStringLiteral("历史采购订单"));

    QPushButton* saveButton = button(this, "超级按钮_保存订单", "保存订单试剂");
    QPushButton* addButton = button(this, "超级按钮_增加一行", "添加试剂记录");
    QPushButton* deleteButton = button(this, "超级按钮_删除一行", "删除试剂记录");
    QPushButton* printButton = button(this, "超级按钮_打印定单", "打印定单报表");
    QPushButton* exportButton = button(this, "超级按钮_导出采购定单", "导出到 Excel");
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("标签_采购信息"));
    summary_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 160); font-weight: bold;"));
    list_ = new GridList(QStringLiteral("高级表格_试剂采购"), this);
    // Double click is left out of the edit triggers because it deletes the line. Editing starts by
    // clicking a selected cell, pressing the edit key or typing.
    list_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // The amount stays read-only, since cellEdited() works it out from price and quantity.
    list_->grid().setEditableColumns(
        {PurchaseOrders::Quantity, PurchaseOrders::Price, PurchaseOrders::Remark});

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {saveButton, addButton, deleteButton, printButton, exportButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addWidget(summary_);
    right->addWidget(list_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabs_);
    layout->addLayout(right, 1);

    supplierMenu_ = new QMenu(QStringLiteral("采购订单"), this);
    supplierMenu_->setObjectName(QStringLiteral("采购订单"));
    const QList<std::pair<QString, Mode>> commands = {
        {QStringLiteral("生成零库存试剂订单"), Mode::ZeroStock},
        {QStringLiteral("生成超下限试剂订单"), Mode::BelowLowerLimit},
        {QStringLiteral("生成零库存及超下限试剂订单"), Mode::ZeroStockThenBelowLimit},
        {QStringLiteral("生成本供应商所有试剂"), Mode::AllOfSupplier}};
    for (const auto& [text, mode] : commands) {
        // A structured binding can't be captured by a lambda in C++17, so the mode is copied into
        // a plain variable first. Capturing by value also matters because the action fires long
        // after this loop has ended.
        const Mode m = mode;
        supplierMenu_->addAction(text, this, [this, m] { generate(m); });
    }
    historyMenu_ = new QMenu(QStringLiteral("订单删除"), this);
    historyMenu_->setObjectName(QStringLiteral("订单删除"));
    historyMenu_->addAction(QStringLiteral("删除当前采购订单"), this, &PurchasePage::deleteOrder);

    // Runs before the connections below, so preparing the placeholder grid can't call any handler
    // of this page.
    emptyList();

    connect(tabs_, &QTabWidget::currentChanged, this, &PurchasePage::tabChanged);
    connect(suppliers_, &QWidget::customContextMenuRequested, this,
            &PurchasePage::supplierMenuRequested);
    connect(history_, &QWidget::customContextMenuRequested, this,
            &PurchasePage::historyMenuRequested);
    // The signal also carries the previous item, which the lambda drops. It fires for keyboard
    // moves as well as clicks, so moving through the tree opens each order on the way.
    connect(history_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { openOrder(item); });
    connect(&list_->grid(), &GridModel::cellEdited, this, &PurchasePage::cellEdited);
    connect(list_, &GridList::rowDoubleClicked, this, &PurchasePage::deleteLineAt);
    connect(saveButton, &QPushButton::clicked, this, &PurchasePage::save);
    connect(addButton, &QPushButton::clicked, this, &PurchasePage::openPicker);
    connect(deleteButton, &QPushButton::clicked, this, &PurchasePage::deleteLine);
    connect(printButton, &QPushButton::clicked, this, &PurchasePage::printList);
    connect(exportButton, &QPushButton::clicked, this, &PurchasePage::exportList);
}

void PurchasePage::setUp() {
    {
        // Clearing and refilling would otherwise emit selection signals for items that are about
        // to go.
        const QSignalBlocker block(suppliers_);
        suppliers_->clear();
        auto* root = new QTreeWidgetItem(suppliers_, {QStringLiteral("目前使用中的供应商列表")});
        QList<QTreeWidgetItem*> entries;
        for (const PurchaseSuggestions::Supplier& s : PurchaseSuggestions::suppliersInUse(db_))
            entries.append(ItemTree::entry(s.name, keyRole, s.id));
        root->addChildren(entries);
        root->setExpanded(true);
    }
    // Index 1 is the second period in the list, so that is the one used until the user picks
    // another.
    period_->setCurrentIndex(1);
    loadHistory();
    Tips::attachIfEnabled(app_.settings, this, pageTips);
}

// A new window size only lays the page out; the list and the choices stay.
void PurchasePage::layOut() {}

// Switches the grid to the full order layout without rows. The number of headers must equal
// PurchaseOrders::columnCount; otherwise listHasColumns() stays false and lines() returns nothing
// to save or print.
void PurchasePage::resetList() {
    list_->setColumns(PurchaseReport::headers(), &app_.settings, QStringLiteral("试剂采购列表"),
                      PurchaseReport::defaultWidths());
    list_->grid().clearRows();
    list_->grid().setAllAlignment(Qt::AlignCenter);
}

// Only the header, of one column, as the list is before anything fills it.
void PurchasePage::emptyList() {
    list_->setColumns({QStringLiteral("序号")});
    list_->grid().clearRows();
    list_->setColumnWidths({43});
}

// Tells whether the grid holds an order layout or just the placeholder column. A full layout with
// no rows still counts as having columns.
bool PurchasePage::listHasColumns() const {
    return list_->grid().columnCount() == PurchaseOrders::columnCount;
}

// Gives the grid's rows as order lines, with any edits made in the cells. The placeholder grid
// yields an empty list, which callers treat as nothing to do.
QList<PurchaseOrders::Line> PurchasePage::lines() const {
    QList<PurchaseOrders::Line> result;
    if (!listHasColumns())
        return result;
    const GridModel& grid = list_->grid();
    for (int r = 0; r < grid.rowCount(); ++r) {
        // A short row is padded with empty cells, so code that indexes by column finds one for
        // each column. A row of 8 cells in an 11-column layout would gain 3.
        QStringList cells = grid.row(r);
        while (cells.size() < PurchaseOrders::columnCount)
            cells.append(QString());
        result.append(cells);
    }
    return result;
}

// Changing tabs drops the lines of the other tab, saved or not. Index 1 is the history tab; the
// opened order is forgotten before the reload, so loadHistory() selects none and clears the time
// and operator labels.
void PurchasePage::tabChanged(int index) {
    emptyList();
    summary_->clear();
    if (index == 1) {
        openedOrder_.reset();
        loadHistory();
    }
}

// A right click first makes the entry under the pointer current, because generate() works on the
// current item. A click on empty space keeps the earlier choice, and the root entry gets no menu.
void PurchasePage::supplierMenuRequested(const QPoint& position) {
    if (QTreeWidgetItem* item = suppliers_->itemAt(position))
        suppliers_->setCurrentItem(item);
    const QTreeWidgetItem* current = suppliers_->currentItem();
    if (!current || !current->parent())
        return;
    // The position is relative to the viewport, not to the tree's frame, so the viewport has to do
    // the mapping.
    supplierMenu_->popup(suppliers_->viewport()->mapToGlobal(position));
}

void PurchasePage::historyMenuRequested(const QPoint& position) {
    if (QTreeWidgetItem* item = history_->itemAt(position))
        history_->setCurrentItem(item);
    const QTreeWidgetItem* current = history_->currentItem();
    if (!current || !current->parent())
        return;
    historyMenu_->popup(history_->viewport()->mapToGlobal(position));
}

// Replaces the grid with suggested lines for the current supplier, using the chosen period and
// today's date. The result is shown even when reading failed, and the error message follows it.
void PurchasePage::generate(Mode mode) {
    const QTreeWidgetItem* item = suppliers_->currentItem();
    if (!item || !item->parent())
        return;
    if (!requireRight(prompt_, app_.session, Right::Purchase))
        return;
    const BusyCursor busy(prompt_);
    const int days = period_->currentData().toInt();
    const PurchaseSuggestions::Suggestion suggestion = PurchaseSuggestions::generate(
        db_, {item->data(0, keyRole).toLongLong(), item->text(0)}, days, mode, app_.clock.today());
    resetList();
    QList<QStringList> rows;
    rows.reserve(suggestion.lines.size());
    for (int i = 0; i < suggestion.lines.size(); ++i)
        rows.append(suggestion.lines[i].cells(i + 1));
    GridModel& grid = list_->grid();
    grid.setRows(std::move(rows));
    // Only the unbroken run of first-batch lines at the top turns red, since the loop stops at the
    // first line without the flag. With flags true, true, false, rows 0 and 1 are coloured.
    for (int i = 0; i < suggestion.lines.size() && suggestion.lines[i].firstBatch; ++i)
        grid.setRowForeground(i, 0, PurchaseOrders::columnCount - 1, QColor(255, 0, 0));
    summary_->setText(suggestion.summary);
    if (!suggestion.ok)
        prompt_.show(PurchaseSuggestions::readFailure(db_.lastError()));
}

void PurchasePage::openPicker() {
    // Stays empty when no supplier entry is current, which includes the root, so the picker can
    // tell "no supplier" from an id.
    std::optional<qint64> supplier;
    if (const QTreeWidgetItem* item = suppliers_->currentItem(); item && item->parent())
        supplier = item->data(0, keyRole).toLongLong();
    auto* picker = new ReagentPickerWindow(app_, supplier, window());
    connect(picker, &ReagentPickerWindow::picked, this, &PurchasePage::addPicked);
    openModal(picker);
}

void PurchasePage::addPicked(const PurchasePicker::Reagent& reagent, const QString& supplierText) {
    // Picking may be the first thing done on the page, so the placeholder is replaced here. A list
    // that already has its columns keeps its lines.
    if (!listHasColumns())
        resetList();
    GridModel& grid = list_->grid();
    for (int r = 0; r < grid.rowCount(); ++r) {
        // Duplicates are found by name alone: a second reagent with the same name is refused even
        // if its specification or manufacturer differs.
        if (grid.text(r, PurchaseOrders::Name) == reagent.name) {
            prompt_.show(PurchasePicker::duplicateMessage(reagent.name), MessageIcon::Information,
                         Titles::friendlyAscii);
            return;
        }
    }
    const PurchasePicker::Extras extras = PurchasePicker::extrasOf(db_, reagent.id);
    // The cells must follow the column order of the grid, with empty strings holding the places
    // not yet known. The row count is read before the append, so with 3 lines present the new one
    // is numbered 4.
    grid.appendRow({QString::number(grid.rowCount() + 1), reagent.name, reagent.specification,
                    reagent.manufacturerName, supplierText, extras.stock, QString(), extras.price,
                    reagent.unit, QString(), QString()});
    showListTotal();
}

// Only quantity and price affect the amount, so an edited remark returns early. Otherwise the
// amount cell is rewritten first and the total after it, because the summary is made from the
// cells.
void PurchasePage::cellEdited(int row, int column) {
    if (column != PurchaseOrders::Quantity && column != PurchaseOrders::Price)
        return;
    GridModel& grid = list_->grid();
    grid.setText(row, PurchaseOrders::Amount,
                 PurchaseOrders::editedAmount(grid.text(row, PurchaseOrders::Price),
                                              grid.text(row, PurchaseOrders::Quantity)));
    showListTotal();
}

// Overwrites whatever summary was there, including the one that came with a suggestion or an
// opened order.
void PurchasePage::showListTotal() {
    summary_->setText(PurchaseOrders::listSummary(lines()));
}

void PurchasePage::deleteLine() {
    const int row = list_->currentRow();
    // The placeholder grid is turned away too, so its single column is never treated as an order
    // line.
    if (row < 0 || !listHasColumns()) {
        prompt_.show(QStringLiteral("请选择你要删除的试剂采购记录！"), MessageIcon::Information,
                     Titles::friendlyFullWidth);
        return;
    }
    GridModel& grid = list_->grid();
    grid.removeDataRow(row);
    // Column 0 holds the line number as text, so it has to be rewritten. Deleting the second of
    // three lines leaves 1 and 3, which become 1 and 2.
    for (int r = 0; r < grid.rowCount(); ++r)
        grid.setText(r, 0, QString::number(r + 1));
    showListTotal();
}

// A double click removes the line as it stands, without renumbering the others.
void PurchasePage::deleteLineAt(int row) {
    // A row outside the grid is ignored silently, while the button's handler shows a message when
    // nothing is selected.
    if (row < 0 || row >= list_->grid().rowCount() || !listHasColumns())
        return;
    list_->grid().removeDataRow(row);
    showListTotal();
}

// The tab decides what saving means: tab 0 stores the lines as a new order, and the history tab
// rewrites the opened one. The outcome's message is shown whether or not it succeeded.
void PurchasePage::save() {
    const QList<PurchaseOrders::Line> current = lines();
    if (current.isEmpty()) {
        prompt_.show(PurchaseOrders::nothingToSave());
        return;
    }
    if (tabs_->currentIndex() == 0) {
        prompt_.show(
            PurchaseOrders::saveNew(db_, app_.session, app_.clock, current).outcome.message);
        return;
    }
    // On the history page only an opened order can be saved again.
    if (!openedOrder_) {
        prompt_.show(PurchaseOrders::nothingToSave());
        return;
    }
    prompt_.show(PurchaseOrders::rewrite(db_, *openedOrder_, openedItemText_, current).message);
}

// Rebuilds the history; the opened order stays chosen while it exists.
void PurchasePage::loadHistory() {
    // Without the block, clearing the tree and choosing the item again would call openOrder(),
    // which would reload the order and discard edits in the grid.
    const QSignalBlocker block(history_);
    history_->clear();
    auto* root = new QTreeWidgetItem(history_, {QStringLiteral("所有历史采购订单")});
    QTreeWidgetItem* opened = nullptr;
    QList<QTreeWidgetItem*> entries;
    for (const PurchaseOrders::HistoryItem& order : PurchaseOrders::history(db_)) {
        entries.append(ItemTree::entry(order.number, keyRole, order.id));
        if (openedOrder_ && *openedOrder_ == order.id)
            opened = entries.last();
    }
    // The entries join the tree here, which also makes the root their owner. setCurrentItem()
    // below needs an item that is already in the tree.
    root->addChildren(entries);
    root->setExpanded(true);
    if (opened) {
        history_->setCurrentItem(opened);
    } else {
        // The order is gone from the database or none was open, so the id and its labels are
        // cleared together.
        openedOrder_.reset();
        orderTime_->clear();
        orderOperator_->clear();
    }
}

void PurchasePage::openOrder(QTreeWidgetItem* item) {
    if (!item || !item->parent())
        return;
    const std::optional<PurchaseOrders::OpenedOrder> order =
        PurchaseOrders::open(db_, item->data(0, keyRole).toLongLong());
    // Done before the result is checked, so the previous order's lines disappear even when this
    // one can't be opened.
    resetList();
    if (!order) {
        // Deleted by another window: nothing to show and nothing to save into.
        openedOrder_.reset();
        orderTime_->clear();
        orderOperator_->clear();
        summary_->clear();
        return;
    }
    orderTime_->setText(order->time);
    orderOperator_->setText(order->operatorName);
    // The id and the entry's text are kept together, because save() passes both when it rewrites
    // the order, whatever the tree's current item is by then.
    openedOrder_ = order->id;
    openedItemText_ = item->text(0);
    list_->grid().setRows(order->lines);
    summary_->setText(order->summary);
}

void PurchasePage::deleteOrder() {
    const QTreeWidgetItem* item = history_->currentItem();
    if (!item || !item->parent())
        return;
    // Both values are copied out before the question is shown, so the steps after it don't depend
    // on the tree item.
    const qint64 id = item->data(0, keyRole).toLongLong();
    const QString number = item->text(0);
    if (prompt_.show(PurchaseOrders::deleteQuestion(number)) != MessageAnswer::Yes)
        return;
    const Outcome outcome = PurchaseOrders::remove(db_, id, number);
    prompt_.show(outcome.message);
    // After a failed delete the tree and the opened order stay as they were.
    if (!outcome.ok)
        return;
    // An empty optional never equals an id, so this is also right when no order is open. Deleting
    // some other order leaves the opened one chosen through the reload.
    if (openedOrder_ == id)
        openedOrder_.reset();
    loadHistory();
}

void PurchasePage::printList() {
    const QList<PurchaseOrders::Line> current = lines();
    ReportPreview::printList(
        prompt_, app_.session, Right::PrintOrders, QStringLiteral("打印及导出采购定单"),
        !current.isEmpty(), PurchaseReport::nothingToPrint(),
        [&] {
            return PurchaseReport::build(current, summary_->text(),
                                         app_.control.organisationShortName, app_.clock.today());
        },
        this);
}

void PurchasePage::exportList() {
    const QList<PurchaseOrders::Line> current = lines();
    // An empty list gives an empty sheet, and the message for that case is handed over with it.
    // Exporting uses the same right as printing.
    const SpreadsheetExport::Sheet sheet =
        current.isEmpty() ? SpreadsheetExport::Sheet{}
                          : PurchaseReport::sheet(current, app_.control.organisationShortName);
    ReportExport::exportSheet(prompt_, app_.session, Right::PrintOrders,
                              QStringLiteral("打印及导出采购定单"),
                              PurchaseReport::nothingToExport(), sheet,
                              SpreadsheetExport::successMessage(sheet.title), this);
}
