/*
 * Shows the lines of stock documents in a list, next to a folding tree that leads to them by year,
 * month and leaf. The tree is read level by level as nodes open. Whatever fills the list leaves
 * its query in relist_, so refresh() can run it again after the data changes. lines_ holds the
 * rows and movement ids behind the grid, and the row index ties the two together, so showLines()
 * replaces both at once.
 */
#include "ui/stock/document_panel.h"

#include "ui/app/grid_list.h"
#include "ui/app/item_tree.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace DocumentList;

namespace {

const QString closedCaption = QStringLiteral(">>");
const QString openCaption = QStringLiteral("<<");
// Doubles as a marker: openNode compares a child's text with it to tell whether a node has been
// read.
const QString placeholderText = QStringLiteral("正在读取....");
constexpr int valueRole = Qt::UserRole;

// Root 0, year 1, month 2, leaf 3; openNode and pick depend on these numbers.
int nodeLevel(const QTreeWidgetItem* item) {
    int d = 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++d;
    return d;
}

// The value is the year, the month or the leaf's own value, depending on the level. The
// placeholder child makes the node expandable before its children are known.
QTreeWidgetItem* node(const QString& text, qint64 value, bool withPlaceholder) {
    QTreeWidgetItem* item = ItemTree::entry(text, valueRole, value);
    if (withPlaceholder)
        new QTreeWidgetItem(item, {placeholderText});
    return item;
}

} // namespace

DocumentPanel::DocumentPanel(MovementKind kind, ReagentDatabase& db, const SettingsFile& settings,
                             QWidget* parent)
    : QWidget(parent), kind_(kind), db_(db) {
    // The names of a page's controls: 入库, 出库 or 报损 in the middle.
    const QString w = DocumentNumbers::kindWord(kind);
    expandButton_ = new QPushButton(closedCaption, this);
    expandButton_->setObjectName(QStringLiteral("按钮_") + w + QStringLiteral("扩展收缩"));
    expandButton_->setFixedWidth(36);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("标签_") + w + QStringLiteral("试剂信息"));

    treeFrame_ = new QFrame(this);
    treeFrame_->setObjectName(QStringLiteral("外形框_") + w + QStringLiteral("单号控制"));
    treeFrame_->setFixedWidth(kind == MovementKind::StockIn ? 240 : 220);
    treeFrame_->hide();
    organisation_ = new QComboBox(treeFrame_);
    organisation_->setObjectName(QStringLiteral("组合框_") + w + QStringLiteral("单号组织"));
    // The grouping travels as item data, so grouping() does not depend on the order or wording of
    // the entries.
    for (Grouping g : groupings(kind))
        organisation_->addItem(groupingItem(kind, g), static_cast<int>(g));
    tree_ = new ItemTree(QStringLiteral("树型框_") + w + QStringLiteral("单号扩展"), treeFrame_);
    auto* treeLayout = new QVBoxLayout(treeFrame_);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(2);
    treeLayout->addWidget(organisation_);
    treeLayout->addWidget(tree_, 1);

    list_ = new GridList(QStringLiteral("高级表格_") + w + QStringLiteral("信息"), this);
    list_->setColumns(headers(kind), &settings, listKey(kind), defaultWidths(kind));
    for (int column : moneyColumns(kind))
        list_->grid().setColumnAlignment(column, Qt::AlignRight | Qt::AlignVCenter);

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(expandButton_);
    top->addWidget(summary_, 1);
    auto* body = new QHBoxLayout;
    body->setSpacing(2);
    body->addWidget(treeFrame_);
    body->addWidget(list_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addLayout(body, 1);

    connect(expandButton_, &QPushButton::clicked, this, &DocumentPanel::toggleTree);
    // activated comes only from a choice by the user. Setting the index in code does not emit it,
    // so toggleTree calls buildTree itself.
    connect(organisation_, &QComboBox::activated, this, &DocumentPanel::buildTree);
    connect(tree_, &QTreeWidget::itemExpanded, this, &DocumentPanel::openNode);
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { pick(current); });
}

void DocumentPanel::showNumber(const QString& number) {
    // The number is captured by value because the function outlives this call. The lines are
    // loaded before the summary, which is computed from them.
    relist_ = [this, number] {
        showLines(ofNumber(db_, kind_, number));
        summary_->setText(numberSummary(kind_, number, lines_));
    };
    relist_();
}

std::optional<qint64> DocumentPanel::currentMovementId() const {
    const int row = list_->currentRow();
    // The row is -1 when nothing is selected; the upper check covers a grid row that has no
    // movement id.
    if (row < 0 || row >= lines_.movementIds.size())
        return std::nullopt;
    return lines_.movementIds[row];
}

QString DocumentPanel::currentCell(int column) const {
    const int row = list_->currentRow();
    if (row < 0 || row >= lines_.rows.size())
        return {};
    // value() returns an empty string for a column the row does not have.
    return lines_.rows[row].value(column);
}

void DocumentPanel::refresh() {
    // The id is taken before the query runs again, because showLines replaces the ids and drops
    // the selection. Row numbers may shift: if movement 57 was in row 3 and a line above it is
    // gone, it is found again in row 2. If it no longer exists, nothing is selected.
    const std::optional<qint64> current = currentMovementId();
    if (relist_)
        relist_();
    if (current) {
        const int row = static_cast<int>(lines_.movementIds.indexOf(*current));
        if (row >= 0)
            list_->selectRow(row);
    }
}

void DocumentPanel::showLines(Lines lines) {
    lines_ = std::move(lines);
    list_->grid().setRows(lines_.rows);
    // An old row index would point at an unrelated line of the new content, so the selection is
    // cleared.
    list_->selectRow(-1);
}

// The button's caption is the only record of the open state, so it must change together with the
// frame's visibility.
bool DocumentPanel::treeOpen() const {
    return expandButton_->text() == openCaption;
}

void DocumentPanel::toggleTree() {
    if (treeOpen()) {
        collapseTree();
        return;
    }
    treeFrame_->show();
    expandButton_->setText(openCaption);
    {
        const QSignalBlocker blocker(organisation_);
        // Each opening starts from the first grouping, and the tree is read anew.
        organisation_->setCurrentIndex(0);
    }
    buildTree();
}

void DocumentPanel::collapseTree() {
    treeFrame_->hide();
    expandButton_->setText(closedCaption);
}

Grouping DocumentPanel::grouping() const {
    return static_cast<Grouping>(organisation_->currentData().toInt());
}

void DocumentPanel::buildTree() {
    // Without the blocker, clearing the tree could report a null current item, and pick() would
    // then empty the list and forget its query. Changing the grouping is meant to leave the list
    // alone.
    const QSignalBlocker blocker(tree_);
    tree_->clear();
    auto* root = new QTreeWidgetItem(tree_, {rootText(kind_, grouping())});
    QList<QTreeWidgetItem*> nodes;
    for (int year : years(db_, kind_))
        nodes.append(node(QString::number(year) + QStringLiteral("年"), year, true));
    root->addChildren(nodes);
    root->setExpanded(true);
}

void DocumentPanel::openNode(QTreeWidgetItem* item) {
    // Only a node still holding its placeholder is read; an opened one keeps its children.
    if (item->childCount() != 1 || item->child(0)->text(0) != placeholderText)
        return;
    // Removing the placeholder can move the current item, which must not reach pick().
    const QSignalBlocker blocker(tree_);
    delete item->takeChild(0);
    const int level = nodeLevel(item);
    QList<QTreeWidgetItem*> nodes;
    // A year node such as 2024 gets its months, each with a placeholder. A month takes the year
    // from its parent and gets leaves, which have no placeholder and so cannot be opened. A month
    // without leaves ends up childless and is not read again until the tree is rebuilt.
    if (level == 1) {
        const int year = item->data(0, valueRole).toInt();
        for (int month : months(db_, kind_, year))
            nodes.append(node(QString::number(month) + QStringLiteral("月"), month, true));
    } else if (level == 2) {
        const int year = item->parent()->data(0, valueRole).toInt();
        const int month = item->data(0, valueRole).toInt();
        for (const Leaf& leaf : leaves(db_, kind_, grouping(), year, month))
            nodes.append(node(leaf.text, leaf.value, false));
    }
    item->addChildren(nodes);
}

void DocumentPanel::pick(QTreeWidgetItem* item) {
    if (!item || nodeLevel(item) != 3) {
        // Anything but a leaf empties the list, and dropping the query keeps refresh() from
        // bringing the old lines back.
        relist_ = nullptr;
        showLines({});
        return;
    }
    QTreeWidgetItem* monthNode = item->parent();
    const int year = monthNode->parent()->data(0, valueRole).toInt();
    const int month = monthNode->data(0, valueRole).toInt();
    const Leaf leaf{item->text(0), item->data(0, valueRole).toLongLong()};
    const Grouping g = grouping();
    // When grouped by number, the leaf's text is the document number and this branch loads no
    // lines itself. Directly connected slots run inside the emit, so the summary after it uses
    // lines_ as they left it.
    if (g == Grouping::Number) {
        emit numberPicked(leaf.text, DocumentNumbers::documentDate(leaf.text));
        summary_->setText(leafSummary(kind_, g, year, month, leaf.text, lines_));
        return;
    }
    // Everything is copied into the function, since the tree items may be deleted by a rebuild and
    // the grouping box may change before the next refresh.
    relist_ = [this, g, year, month, leaf] {
        showLines(ofLeaf(db_, kind_, g, year, month, leaf));
        summary_->setText(leafSummary(kind_, g, year, month, leaf.text, lines_));
    };
    relist_();
}
