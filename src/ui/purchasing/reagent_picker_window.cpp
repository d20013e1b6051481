/*
 * Lets the user find reagents and hands a double-clicked one to whoever listens to picked.
 * Choosing a supplier in the tree, typing in the search box or clicking the check box runs a query
 * whose result goes to list(), which replaces results_ and redraws the grid from it. Grid rows and
 * results_ must keep the same order, because a double click uses the row number as an index into
 * results_.
 */
#include "ui/purchasing/reagent_picker_window.h"

#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "ui/app/grid_list.h"
#include "ui/app/item_tree.h"
#include "ui/app/tips.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int supplierRole = Qt::UserRole;

} // namespace

ReagentPickerWindow::ReagentPickerWindow(AppContext& app, std::optional<qint64> supplierId,
                                         QWidget* parent)
    : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("试剂采购检索窗口"));
    setWindowTitle(QStringLiteral("试剂采购检索窗口"));
    resize(1000, 560);
    // The database is opened under the window's object name, so the name has to be set before this
    // call.
    db_ = app_.openDatabase(objectName());

    tree_ = new ItemTree(QStringLiteral("树型框1"), this);
    tree_->setFixedWidth(220);

    auto* caption =
        new QLabel(QStringLiteral(" 请输入试剂拼音代码 或 试剂名称 或 试剂条形码"), this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("编辑框1"));
    onlySupplier_ = new QCheckBox(QStringLiteral("仅检索当前供应商试剂"), this);
    onlySupplier_->setObjectName(QStringLiteral("选择框1"));
    onlySupplier_->setChecked(true);
    auto* hint = new QLabel(QStringLiteral("（重要提示：双击添加采购试剂）"), this);
    hint->setObjectName(QStringLiteral("标签1"));
    hint->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));

    grid_ = new GridList(QStringLiteral("高级表格_检索"), this);
    // The headers, the default widths and the cells built in list() share one order, eleven of
    // each; a column added or moved here has to change in all three.
    grid_->setColumns({QStringLiteral("序号"), QStringLiteral("拼音代码"),
                       QStringLiteral("试剂名称"), QStringLiteral("规格"), QStringLiteral("单位"),
                       QStringLiteral("组别"), QStringLiteral("批准文号"),
                       QStringLiteral("生产厂家"), QStringLiteral("试剂ID"),
                       QStringLiteral("厂家ID"), QStringLiteral("条形码")},
                      &app_.settings, QStringLiteral("试剂采购信息检索列表"),
                      QStringLiteral("42,75,124,65,68,97,72,60,46,47,30"));

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(caption);
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(onlySupplier_);
    auto* right = new QVBoxLayout;
    right->addLayout(searchRow);
    right->addWidget(grid_, 1);
    right->addWidget(hint);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tree_);
    layout->addLayout(right, 1);

    auto* root = new QTreeWidgetItem(tree_, {QStringLiteral("目前所有供应商列表")});
    QTreeWidgetItem* chosen = nullptr;
    QList<QTreeWidgetItem*> entries;
    for (const PurchasePicker::Supplier& s : PurchasePicker::suppliers(*db_)) {
        entries.append(ItemTree::entry(s.name, supplierRole, s.id));
        // The match is only remembered here, since the entry has not joined the tree yet and
        // cannot be made current.
        if (!chosen && supplierId && s.id == *supplierId)
            chosen = entries.last();
    }
    root->addChildren(entries);
    root->setExpanded(true);

    // Connected before the preselection below, so making the chosen entry current runs
    // supplierChosen() and fills the grid at once.
    connect(tree_, &QTreeWidget::currentItemChanged, this, &ReagentPickerWindow::supplierChosen);
    connect(search_, &QLineEdit::textChanged, this, &ReagentPickerWindow::searchAgain);
    connect(onlySupplier_, &QCheckBox::clicked, this, &ReagentPickerWindow::searchAgain);
    connect(grid_, &GridList::rowDoubleClicked, this, &ReagentPickerWindow::rowDoubleClicked);
    if (chosen)
        tree_->setCurrentItem(chosen);
}

// Defined here because the header only forward-declares ReagentDatabase, and unique_ptr needs the
// complete type to delete it.
ReagentPickerWindow::~ReagentPickerWindow() = default;

std::optional<qint64> ReagentPickerWindow::chosenSupplier() const {
    const QTreeWidgetItem* item = tree_->currentItem();
    // The heading has no parent, so it counts as no supplier, just like having no current item.
    if (!item || !item->parent())
        return std::nullopt;
    return item->data(0, supplierRole).toLongLong();
}

// Choosing a supplier lists its reagents whatever the search box holds.
void ReagentPickerWindow::supplierChosen() {
    // With the heading chosen nothing is queried and the previous results stay.
    if (const std::optional<qint64> supplier = chosenSupplier())
        list(PurchasePicker::ofSupplier(*db_, *supplier));
}

// The supplier can be empty even while the box is ticked, for instance with the heading current;
// search() gets both values as they stand.
void ReagentPickerWindow::searchAgain() {
    list(PurchasePicker::search(*db_, search_->text(), onlySupplier_->isChecked(),
                                chosenSupplier()));
}

void ReagentPickerWindow::list(QList<PurchasePicker::Reagent> reagents) {
    results_ = std::move(reagents);
    QList<QStringList> rows;
    rows.reserve(results_.size());
    for (int i = 0; i < results_.size(); ++i) {
        const PurchasePicker::Reagent& r = results_[i];
        // The first column counts from 1, so results_[4] is shown as 5.
        rows.append({QString::number(i + 1), r.pinyinCode, r.name, r.specification, r.unit, r.group,
                     r.approvalNumber, r.manufacturerName, QString::number(r.id), r.manufacturerId,
                     r.barCode});
    }
    grid_->grid().setRows(std::move(rows));
    Tips::attach(grid_, QStringLiteral("双击相关试剂即可加入到试剂采购定单中。"));
}

void ReagentPickerWindow::rowDoubleClicked(int row) {
    if (row < 0 || row >= results_.size())
        return;
    // The supplier text stays empty when the heading or nothing is current.
    const QTreeWidgetItem* item = tree_->currentItem();
    emit picked(results_[row], item && item->parent() ? item->text(0) : QString());
}
