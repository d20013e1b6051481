/*
 * Shows a tree of stock queries beside a grid and runs the one picked in it. The tab strip decides
 * which views buildTree() lays out; a picked entry goes through selected() to runView(), which
 * runs the query and fills the grid and the summary. Each run leaves its view, child text and
 * result in members, and printing and exporting read those instead of the tree, so they still
 * match the list after the tree was rebuilt. The tree is filled with its signals blocked, so
 * filling it starts no query. It stays empty until prepare() or a change of tab.
 */
#include "ui/reports/stock_query_panel.h"

#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "core/reports/stock_report.h"
#include "ui/app/grid_list.h"
#include "ui/app/item_tree.h"
#include "ui/app/prompt.h"
#include "ui/app/rights_check.h"
#include "ui/app/tips.h"
#include "ui/reports/report_export.h"
#include "ui/reports/report_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using StockQuery::View;

namespace {

// Where a child entry carries its value: expanded() passes the role to ItemTree for comparing and
// filling, and selected() reads the value back as a 64-bit integer.
enum Role { ChildValue = Qt::UserRole };

// Counts the ancestors: the root gives 0, a view under it 1, a child of that view 2. The handlers
// below tell the kinds of entries apart by this number alone.
int indentLevel(const QTreeWidgetItem* item) {
    int level = 0;
    for (const QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        ++level;
    return level;
}

// Plain falls out of the switch and gives a default QColor, which is invalid and not black.
QColor colourOf(StockQuery::RowColour colour) {
    switch (colour) {
    case StockQuery::RowColour::Blue:
        return QColor(0, 0, 255);
    case StockQuery::RowColour::Red:
        return QColor(255, 0, 0);
    case StockQuery::RowColour::Plain:
        break;
    }
    return {};
}

} // namespace

StockQueryPanel::StockQueryPanel(AppContext& app, Prompt& prompt, ReagentDatabase& db,
                                 QWidget* parent)
    : QWidget(parent), app_(app), prompt_(prompt), db_(db) {
    setObjectName(QStringLiteral("页面_查库存"));
    build();
}

void StockQueryPanel::build() {
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("外形框_库存查询选项"));
    left->setFixedWidth(202);
    pages_ = new QTabBar(left);
    pages_->setObjectName(QStringLiteral("高级选择夹_库存查询"));
    pages_->addTab(QStringLiteral("常 用 查 询"));
    pages_->addTab(QStringLiteral("详 单 查 询"));
    pages_->setExpanding(true);
    tree_ = new ItemTree(QStringLiteral("树型框_库存查询"), left);
    auto* print = new QPushButton(QStringLiteral("打印报表"), left);
    print->setObjectName(QStringLiteral("超级按钮_打印库存报表"));
    auto* exportButton = new QPushButton(QStringLiteral("导出Excel"), left);
    exportButton->setObjectName(QStringLiteral("超级按钮_导出库存查询报表"));
    connect(print, &QPushButton::clicked, this, &StockQueryPanel::printReport);
    connect(exportButton, &QPushButton::clicked, this, &StockQueryPanel::exportReport);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(exportButton);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(2);
    leftLayout->addWidget(pages_);
    leftLayout->addWidget(tree_, 1);
    leftLayout->addLayout(buttons);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("标签_查询库存信息"));
    summary_->setFixedHeight(30);
    list_ = new GridList(QStringLiteral("高级表格_库存查询"), this);
    list_->setColumns(StockQuery::headers(View::AllStock), &app_.settings,
                      StockQuery::listKey(StockQuery::Layout::Lots), StockQuery::defaultWidths());

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    right->addWidget(summary_);
    right->addWidget(list_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(left);
    layout->addLayout(right, 1);

    // Connected after the tabs were added, because a QTabBar reports its first tab as a change of
    // the current one.
    connect(pages_, &QTabBar::currentChanged, this, &StockQueryPanel::buildTree);
    connect(tree_, &QTreeWidget::itemExpanded, this, &StockQueryPanel::expanded);
    // The current item also moves with the arrow keys, so these run queries just as clicks do. A
    // click on the entry that is already current emits nothing.
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { selected(current); });
}

void StockQueryPanel::prepare() {
    // The tab strip and the tree always show the same views.
    {
        const QSignalBlocker blocker(pages_);
        pages_->setCurrentIndex(0);
    }
    // Called directly because setCurrentIndex(0) emits nothing when the first tab is already
    // current. With the signal blocked above, the tree is built once in either case.
    buildTree(0);
    Tips::attachIfEnabled(
        app_.settings, this,
        {{tree_->objectName(), QStringLiteral("单击相应选项将查询相关记录。")},
         {QStringLiteral("超级按钮_打印库存报表"), QStringLiteral("将右表中的数据打印输出。")},
         {QStringLiteral("超级按钮_导出库存查询报表"),
          QStringLiteral("将右表中的数据导出到Excel中进入编辑打印。")}});
}

void StockQueryPanel::buildTree(int page) {
    // Clearing the tree changes its current item; unblocked, that would call selected() in the
    // middle of the rebuild.
    const QSignalBlocker blocker(tree_);
    tree_->clear();
    const bool common = page == 0;
    auto* root = new QTreeWidgetItem(
        tree_, {common ? StockQuery::commonRootText() : StockQuery::detailRootText()});
    for (const View view : common ? StockQuery::commonViews() : StockQuery::detailViews()) {
        auto* item = new QTreeWidgetItem(root, {StockQuery::viewText(view)});
        // The placeholder gives a closed category something to open. expanded() replaces it with
        // the real entries, so these are read from the database only when wanted.
        if (!common)
            new QTreeWidgetItem(item, {StockQuery::placeholderText()});
    }
    root->setExpanded(true);
}

void StockQueryPanel::expanded(QTreeWidgetItem* item) {
    // Only the categories of the second tab load children; opening the root (level 0) or anything
    // on the first tab ends here.
    if (indentLevel(item) != 1 || pages_->currentIndex() != 1)
        return;
    // An entry stores no view, only its caption, so viewOfText() has to recognise what viewText()
    // returned in buildTree().
    const std::optional<View> category = StockQuery::viewOfText(item->text(0));
    if (!category)
        return;
    const KeyedTexts children = StockQuery::children(db_, *category);
    // Opening a category again mostly finds the entries it had (up to thousands of reagent
    // names): they are then left as they are instead of taken down and made again.
    if (ItemTree::holds(item, children, ChildValue))
        return;
    const QSignalBlocker blocker(tree_);
    // takeChildren() hands the items over to the caller, so they must be deleted here. If one of
    // them was current, the blocker keeps its removal from running a query.
    qDeleteAll(item->takeChildren());
    item->addChildren(ItemTree::entries(children, ChildValue));
}

// On the first tab an entry at level 1 is itself the view. On the second, level 1 is just a
// category: the view comes from the parent's caption and the child narrows it.
void StockQueryPanel::selected(QTreeWidgetItem* item) {
    if (!item)
        return;
    const int level = indentLevel(item);
    if (pages_->currentIndex() == 0) {
        if (level < 1)
            return;
        if (const std::optional<View> view = StockQuery::viewOfText(item->text(0)))
            runView(*view);
        return;
    }
    if (level < 2)
        return;
    const std::optional<View> view = StockQuery::viewOfText(item->parent()->text(0));
    if (view)
        runView(*view, {item->data(0, ChildValue).toLongLong(), item->text(0)});
}

// The right is checked before anything changes, so after a refusal the earlier result stays on
// screen and can still be printed. Views without a required wording skip the check.
void StockQueryPanel::runView(View view, const StockQuery::Choice& child) {
    if (const std::optional<QString> wording = StockQuery::requiredWording(view))
        if (!requireRight(prompt_, app_.session, Right::StockQuery, *wording))
            return;
    BusyCursor busy(prompt_);
    result_ = StockQuery::run(db_, view, app_.clock.today(), app_.control.reminderDays, child);
    shown_ = view;
    shownChild_ = child.text;
    const StockQuery::Layout layout = StockQuery::layout(view);
    list_->setColumns(StockQuery::headers(view), &app_.settings, StockQuery::listKey(layout),
                      StockQuery::defaultWidths());
    GridModel& grid = list_->grid();
    // Centring everything comes first; the money columns of the Lots layout are then set apart. In
    // the reverse order they would be centred too.
    grid.setAllAlignment(Qt::AlignCenter);
    if (layout == StockQuery::Layout::Lots)
        for (const int column : StockQuery::moneyColumns())
            grid.setColumnAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    // The result keeps its rows for printing and export; the list shows the same rows.
    grid.setTable(result_.rows);
    // One colour per row, in the order of the result's rows.
    QList<QColor> colours;
    colours.reserve(result_.colours.size());
    for (const StockQuery::RowColour colour : result_.colours)
        colours.append(colourOf(colour));
    // Starts at column 1, so the first column keeps its normal colour: with 9 columns, 1 to 8 are
    // coloured.
    grid.setRowsForeground(colours, 1, grid.columnCount() - 1);
    summary_->setText(StockQuery::summary(view, child.text, result_));
}

void StockQueryPanel::printReport() {
    // False before the first query as well as for a query that found nothing.
    const bool hasRows = shown_ && result_.size() > 0;
    // The report is handed over as a function that builds it from the result the last runView()
    // kept; the query is not run again.
    ReportPreview::printList(
        prompt_, app_.session, Right::PrintQueryReport, QStringLiteral("打印查询报表"), hasRows,
        StockReport::nothingToPrint(),
        [&] {
            return StockReport::build(*shown_, shownChild_, result_,
                                      app_.control.organisationShortName, app_.clock.today());
        },
        this);
}

void StockQueryPanel::exportReport() {
    const bool hasRows = shown_ && result_.size() > 0;
    // Built before the call, unlike the printed report, because its title also goes into the
    // success message. Without rows an empty sheet stands in, so an unset shown_ is not
    // dereferenced.
    const SpreadsheetExport::Sheet sheet =
        hasRows
            ? StockReport::sheet(*shown_, shownChild_, result_, app_.control.organisationShortName)
            : SpreadsheetExport::Sheet{};
    ReportExport::exportSheet(prompt_, app_.session, Right::PrintQueryReport,
                              QStringLiteral("导出查询报表"), StockReport::nothingToExport(), sheet,
                              SpreadsheetExport::successMessage(sheet.title), this);
}
