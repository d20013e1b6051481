/*
 * Shows a tree of warning categories with their counts and, beside it, the list of the selected
 * one. The constructor builds the tree, from an Opening read beforehand or from its own query, and
 * then selects the first category; from there every change of selection runs showCategory, which
 * loads the grid. Queries go through db(), which connects on first use, so a window given its
 * counts and first list needs no connection until another list is read.
 */
#include "ui/alerts/warning_window.h"

#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "ui/app/grid_list.h"
#include "ui/app/item_tree.h"
#include "ui/app/label_look.h"
#include "ui/app/modal.h"
#include "ui/app/prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

using Warnings::Category;

WarningWindow::WarningWindow(AppContext& app, Prompt& prompt, QWidget* parent,
                             std::optional<Warnings::Opening> opening)
    : QDialog(parent), app_(app), prompt_(prompt) {
    setObjectName(QStringLiteral("试剂警示信息窗口"));
    setWindowTitle(QStringLiteral("试剂警示信息窗口"));
    resize(900, 520);

    auto* title = new QLabel(QStringLiteral("试剂警示信息"), this);
    title->setObjectName(QStringLiteral("标签_主标题"));
    title->setAlignment(Qt::AlignCenter);
    LabelLook::apply(title, {QColor(128, 0, 0), 20, true});

    tree_ = new ItemTree(QStringLiteral("树型框_警示信息"), this);
    tree_->setFixedWidth(190);

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("标签_警示信息提示"));
    LabelLook::apply(hint_, {QColor(0, 0, 160), 14});

    grid_ = new GridList(QStringLiteral("高级表格1"), this);

    auto* right = new QVBoxLayout;
    right->addWidget(hint_);
    right->addWidget(grid_, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(tree_);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(body, 1);

    if (opening) {
        firstList_ = std::move(opening->first);
        buildTree(opening->counts);
    } else {
        buildTree(Warnings::counts(db(), app_.clock.today(), app_.control.reminderDays));
    }
    // Must stand before the selection below, as that change of current item is what loads the
    // first list.
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { showCategory(item); });
    tree_->setCurrentItem(tree_->topLevelItem(0)->child(0));
}

WarningWindow::~WarningWindow() = default;

void WarningWindow::openModal(AppContext& app, Prompt& prompt, QWidget* owner) {
    ::openModal(new WarningWindow(app, prompt, owner));
}

void WarningWindow::openAlongside(AppContext& app, Prompt& prompt, QWidget* owner,
                                  Warnings::Opening opening) {
    // Nobody waits for this window: show returns at once, and WA_DeleteOnClose frees it when the
    // user closes it.
    auto* window = new WarningWindow(app, prompt, owner, std::move(opening));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::NonModal);
    window->show();
}

// Passes on the object name, so the constructor sets that before its first query.
ReagentDatabase& WarningWindow::db() {
    if (!db_)
        db_ = app_.openDatabase(objectName());
    return *db_;
}

void WarningWindow::buildTree(const Warnings::Counts& counts) {
    tree_->clear();
    auto* root = new QTreeWidgetItem(tree_, {Warnings::rootText()});
    const QList<Category> categories = Warnings::categories();
    for (int i = 0; i < categories.size(); ++i) {
        // After a failed count the items are built without a number, not with 0, and the tree
        // stays usable.
        const std::optional<int> count =
            counts.ok ? std::optional<int>(counts.values.value(i)) : std::nullopt;
        auto* item = new QTreeWidgetItem(root, {Warnings::itemText(categories[i], count)});
        item->setData(0, Qt::UserRole, int(categories[i]));
    }
    root->setExpanded(true);
    if (!counts.ok)
        showFailure(counts.error);
}

void WarningWindow::showCategory(QTreeWidgetItem* item) {
    if (!item)
        return;
    // An item without stored data, such as the root, reads as 0. A number outside the range leaves
    // the grid as it is and changes only the hint.
    const int data = item->data(0, Qt::UserRole).toInt();
    if (data >= int(Category::Expired) && data <= int(Category::ZeroStock)) {
        const auto category = Category(data);
        const Warnings::Layout layout = Warnings::layout(category);
        GridModel& model = grid_->grid();
        model.clearRows();
        // The settings key comes from the layout, so categories with the same layout share it.
        grid_->setColumns(Warnings::headers(category), &app_.settings, Warnings::listKey(layout),
                          Warnings::defaultWidths(layout));
        // The list handed in serves once: exchange empties firstList_, so a return to the first
        // category reads the database again.
        const Warnings::List list =
            firstList_ && category == Warnings::categories().first()
                ? *std::exchange(firstList_, std::nullopt)
                : Warnings::list(db(), category, app_.clock.today(), app_.control.reminderDays);
        // Runs for a failed list too, so rows must not be null even then; the error is looked at
        // only after the grid is set.
        const qsizetype rows = list.rows->rowCount();
        model.setTable(list.rows);
        // Holds for the expired list only; both other branches centre the cells.
        model.setAllAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (category == Category::Expired) {
            model.setRowsForeground(QList<QColor>(rows, QColor(255, 0, 0)), 1, 10);
        } else if (category == Category::NearExpiry) {
            model.setRowsForeground(QList<QColor>(rows, QColor(0, 0, 255)), 1, 10);
            model.setAllAlignment(Qt::AlignCenter);
        } else {
            model.setAllAlignment(Qt::AlignCenter);
        }
        if (!list.ok) {
            hint_->setText(QStringLiteral("  ") + Warnings::failureText(list.error));
            showFailure(list.error);
            // Leaving here keeps the failure text, which the last line would replace with the
            // item's.
            return;
        }
    }
    hint_->setText(QStringLiteral("  ") + item->text(0));
}

void WarningWindow::showFailure(const QString& error) {
    prompt_.show(Warnings::failureText(error), MessageIcon::Stop, Titles::friendlyFullWidth);
}
