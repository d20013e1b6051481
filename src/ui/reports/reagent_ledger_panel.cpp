/*
 * Shows the ledger of one reagent, chosen in a tree, in a grid under a two-row header, and prints
 * or exports it. prepare() refills the group box and the tree; a new group refills the tree only.
 * Selecting a tree entry, or changing the span while a reagent is current, leads to showLedger(),
 * which builds the ledger into shown_ and fills the grid, the title and the info labels from it.
 * The totals delegate, printing and export read the same shown_, so they follow the ledger on the
 * screen. build() creates the widgets that all of this uses and therefore runs in the constructor.
 */
#include "ui/reports/reagent_ledger_panel.h"

#include "core/app/app_context.h"
#include "core/app/cell_table.h"
#include "core/app/column_widths.h"
#include "core/app/reagent_database.h"
#include "core/app/rights.h"
#include "core/reports/ledger_report.h"
#include "ui/app/grid_delegate.h"
#include "ui/app/grid_list.h"
#include "ui/app/item_tree.h"
#include "ui/app/prompt.h"
#include "ui/app/tips.h"
#include "ui/reports/report_export.h"
#include "ui/reports/report_preview.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The first text of each pair is the object name that build() gives the widget, so the two have to
// change together.
const QList<std::pair<QString, QString>> tips = {
    {QStringLiteral("组合框_试剂台账组别"),
     QStringLiteral(
         "单击右侧下拉三角弹出试剂组别供你选择，选择后软件将相应组别试剂加入到下方树形框中。")},
    {QStringLiteral("组合框_台账周期"),
     QStringLiteral(
         "单击右侧下拉三角弹出台账周期列表供你选择，选择后单击下方树形框时软件将按选择时间段查询"
         "试剂台账信息。")},
    {QStringLiteral("树型框_试剂台账"),
     QStringLiteral(
         "单击试剂名称，软件将按上方所设时间段检索符合条件的试剂台账信息到右侧表格中。")},
    {QStringLiteral("按钮_打印台账"), QStringLiteral("将下表中的试剂台账打印输出。")},
    {QStringLiteral("按钮_导出Excel"), QStringLiteral("将下表中的试剂台账导出到Excel。")},
};

// Two header rows: a column of its own spans both; the four groups of three columns show
// their group name across the three in the upper row and their own names below. Each section
// paints its part of the group cell, so the group reads as one cell whatever is repainted.
class LedgerHeader : public QHeaderView {
public:
    explicit LedgerHeader(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent), top_(ReagentLedger::topHeaders()),
          sub_(ReagentLedger::subHeaders()) {
        setHighlightSections(false);
        setSectionsClickable(false);
        // Lets a column be dragged narrower than the style's own minimum.
        setMinimumSectionSize(0);
        setDefaultAlignment(Qt::AlignCenter);
    }

    // Room for two rows, each one text line plus 8 pixels: with a font 16 pixels high, 2 * (16 +
    // 8) = 48.
    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        size.setHeight(2 * (fontMetrics().height() + 8));
        return size;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        painter->save();
        // A group cell is drawn across all three of its sections; the clip keeps only the part
        // that belongs to this one and protects the neighbours.
        painter->setClipRect(rect);
        // Stays -1 for a column of its own. A group starting at column 4 claims 4, 5 and 6, so
        // section 5 gets first = 4.
        int first = -1;
        for (const int c : ReagentLedger::groupColumns())
            if (logical >= c && logical < c + 3)
                first = c;
        if (first < 0) {
            cell(painter, rect, top_.value(logical));
        } else {
            // The lower row takes what the division leaves: a height of 49 gives 24 above and 25
            // below, without a gap.
            const int half = rect.height() / 2;
            const int left = sectionViewportPosition(first);
            const int right = sectionViewportPosition(first + 2) + sectionSize(first + 2);
            // The edges come from the whole group, so its three sections draw the same cell and
            // the centred name fits together. The text is looked up by the section's own column,
            // so topHeaders() has to repeat the group name for each of the three.
            cell(painter, QRect(left, rect.top(), right - left, half), top_.value(logical));
            cell(painter, QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half),
                 sub_.value(logical));
        }
        painter->restore();
    }

private:
    // Draws through the style, so both header rows look like ordinary header cells; the option
    // starts from the header's own state before rectangle and text are replaced.
    void cell(QPainter* painter, const QRect& rect, const QString& text) const {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.text = text;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
    }

    QStringList top_;
    QStringList sub_;
};

// Paints the totals row's background from column 1 on.
class TotalsDelegate : public GridDelegate {
public:
    TotalsDelegate(const ReagentLedger::Ledger& ledger, QObject* parent)
        : GridDelegate(parent), ledger_(ledger) {}

protected:
    // A negative totalsRow, the mark of a ledger without rows, matches no index, so nothing is
    // coloured then. Column 0 of the totals row gets the empty brush like the other cells.
    QBrush cellBackground(const QModelIndex& index) const override {
        if (index.row() == ledger_.totalsRow && index.column() >= 1)
            return ReagentLedgerPanel::totalsColour();
        return {};
    }

private:
    // Refers to the panel's shown_, not to a copy: the delegate is made once, and showLedger()
    // assigns each new ledger into that same object.
    const ReagentLedger::Ledger& ledger_;
};

QComboBox* comboBox(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

} // namespace

ReagentLedgerPanel::ReagentLedgerPanel(AppContext& app, Prompt& prompt, ReagentDatabase& db,
                                       QWidget* parent)
    : QWidget(parent), app_(app), prompt_(prompt), db_(db) {
    setObjectName(QStringLiteral("页面_试剂台账"));
    build();
}

QColor ReagentLedgerPanel::totalsColour() {
    return QColor(255, 168, 255);
}

void ReagentLedgerPanel::build() {
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("外形框_试剂台账"));
    left->setFixedWidth(216);
    auto* choices = new QFormLayout;
    choices->setContentsMargins(1, 0, 1, 0);
    group_ = comboBox(QStringLiteral("组合框_试剂台账组别"), left);
    span_ = comboBox(QStringLiteral("组合框_台账周期"), left);
    // showLedger() casts the index of this box to ReagentLedger::Span, so the texts must stand in
    // the order of that enumeration.
    span_->addItems(ReagentLedger::spanTexts());
    choices->addRow(QStringLiteral("试剂组别"), group_);
    choices->addRow(QStringLiteral("台账期间"), span_);

    tree_ = new ItemTree(QStringLiteral("树型框_试剂台账"), left);
    tree_->setColumnCount(1);

    auto* infoBox = new QGroupBox(QStringLiteral("试剂基础信息"), left);
    infoBox->setObjectName(QStringLiteral("外形框_试剂台账信息"));
    infoBox->setFixedHeight(200);
    auto* infoForm = new QFormLayout(infoBox);
    infoForm->setContentsMargins(6, 4, 6, 6);
    // The order here is the order of info_, and showLedger() fills the labels by position; a row
    // added or moved here needs the same change in its list of texts.
    const QList<std::pair<const char*, const char*>> infoRows = {
        {"标签_台账试剂名称", "试剂名称："},     {"标签_台账试剂规格", "试剂规格："},
        {"标签_台账试剂单位", "试剂单位："},     {"标签_台账试剂生产厂家", "生产厂家："},
        {"标签_台账试剂批准文号", "批准文号："}, {"标签_台账试剂使用状态", "使用状态："}};
    for (const auto& [name, caption] : infoRows) {
        auto* label = new QLabel(infoBox);
        label->setObjectName(QString::fromUtf8(name));
        label->setWordWrap(true);
        infoForm->addRow(QString::fromUtf8(caption), label);
        info_.append(label);
    }

    auto* print = new QPushButton(QStringLiteral("打印台账"), left);
    print->setObjectName(QStringLiteral("按钮_打印台账"));
    auto* exportButton = new QPushButton(QStringLiteral("导出Excel"), left);
    exportButton->setObjectName(QStringLiteral("按钮_导出Excel"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {print, exportButton}) {
        // Keeps Enter from setting off a print or an export should the panel stand inside a
        // dialog.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(print, &QPushButton::clicked, this, &ReagentLedgerPanel::printLedger);
    connect(exportButton, &QPushButton::clicked, this, &ReagentLedgerPanel::exportLedger);

    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(4);
    leftLayout->addLayout(choices);
    leftLayout->addLayout(buttons);
    leftLayout->addWidget(tree_, 1);
    leftLayout->addWidget(infoBox);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("标签_试剂台账"));
    title_->setFixedHeight(30);
    list_ = new GridList(QStringLiteral("高级表格_试剂台账"), this);
    auto* header = new LedgerHeader(list_);
    // Installed before setColumns(), because widths given to the header it replaces would be lost
    // with that header.
    list_->setHorizontalHeader(header);
    list_->setItemDelegate(new TotalsDelegate(shown_, list_));
    loadingWidths_ = true;
    list_->setColumns(ReagentLedger::subHeaders(), &app_.settings, ReagentLedger::listKey(),
                      ReagentLedger::defaultWidths());
    loadingWidths_ = false;

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    right->addWidget(title_);
    right->addWidget(list_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(left);
    layout->addLayout(right, 1);

    // The ledger's own header replaces the list's, so it keeps its widths itself, once a
    // drag rests.
    widthTimer_.setSingleShot(true);
    widthTimer_.setInterval(400);
    connect(&widthTimer_, &QTimer::timeout, this, &ReagentLedgerPanel::saveWidths);
    // Starting a running timer begins its 400 ms anew, so resizes at 0, 100 and 300 ms end in one
    // save at 700 ms rather than three.
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (!loadingWidths_)
            widthTimer_.start();
    });
    // activated comes from the user's choice and not from setCurrentIndex(), and also when the
    // same entry is picked again, so choosing the current span once more reloads the ledger.
    connect(group_, &QComboBox::activated, this, &ReagentLedgerPanel::groupChosen);
    connect(span_, &QComboBox::activated, this, &ReagentLedgerPanel::spanChosen);
    // Follows the current item, so moving through the tree with the arrow keys loads ledgers just
    // as clicking does.
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { reagentChosen(current); });
}

// A totals row stands for a ledger with rows; before the first reagent is chosen there is nothing
// to print. The report is built from shown_ and the column widths on the screen at that moment,
// without reading the database again.
void ReagentLedgerPanel::printLedger() {
    ReportPreview::printList(
        prompt_, app_.session, Right::PrintLedger, Rights::wording(Right::PrintLedger),
        shown_.totalsRow >= 0, LedgerReport::nothingToPrint(),
        [&] { return LedgerReport::reagentLedger(shown_, list_->columnWidths()); }, this);
}

// Asks for the same right as printing and builds the same report. The ledger's label serves as the
// proposed file name and in the success message, while the sheet has a fixed name.
void ReagentLedgerPanel::exportLedger() {
    const QString title = shown_.table.label;
    ReportExport::exportReport(
        prompt_, app_.session, Right::PrintLedger, Rights::wording(Right::PrintLedger),
        LedgerReport::nothingToExport(), shown_.totalsRow >= 0,
        [&] { return LedgerReport::reagentLedger(shown_, list_->columnWidths()); },
        QStringLiteral("试剂台账"), title, SpreadsheetExport::successMessage(title), this);
}

// Uses the key that build() hands to setColumns().
void ReagentLedgerPanel::saveWidths() {
    ColumnWidths::save(app_.settings, ReagentLedger::listKey(), list_->columnWidths());
}

// Puts the choices back to all reagents and the second span, with no reagent current. shown_ and
// the grid are not touched, so an earlier ledger stays visible until a reagent is chosen.
void ReagentLedgerPanel::prepare() {
    {
        const QSignalBlocker blocker(group_);
        group_->clear();
        group_->addItem(ReagentLedger::allReagentsText());
        group_->addItems(ReagentLedger::groups(db_));
        // Has to come before fillTree(), which takes the root's text from the current entry of
        // this box.
        group_->setCurrentIndex(0);
    }
    fillTree(std::nullopt, true);
    {
        const QSignalBlocker blocker(span_);
        span_->setCurrentIndex(1);
    }
    Tips::attachIfEnabled(app_.settings, this, tips);
}

// Entry 0 is the one for all reagents and becomes "no group"; every other entry is passed on by
// its text.
void ReagentLedgerPanel::groupChosen(int index) {
    fillTree(index > 0 ? std::optional(group_->itemText(index)) : std::nullopt, false);
}

// The group passed must be the one current in group_: the reagents come from the argument, the
// root's text from the box.
void ReagentLedgerPanel::fillTree(const std::optional<QString>& group, bool inUseFirst) {
    // Clearing and refilling changes the current item; with the signals blocked, none of that
    // reaches reagentChosen() and loads a ledger.
    const QSignalBlocker blocker(tree_);
    const KeyedTexts reagents = ReagentLedger::reagents(db_, group, inUseFirst);
    const QString rootText = ReagentLedger::rootText(group_->currentText());
    // Coming back to the ledger mostly finds the reagents it listed: the tree of thousands is
    // then left as it is instead of taken down and built again.
    if (root_ && root_->text(0) == rootText && ItemTree::holds(root_, reagents, Qt::UserRole)) {
        root_->setExpanded(true);
        // If the reagent chosen last stayed current, clicking it again would be no change and
        // would load nothing.
        tree_->setCurrentItem(nullptr);
        tree_->scrollToTop();
        return;
    }
    // Deletes the old root with its children; root_ must not be used until it is assigned again
    // below.
    tree_->clear();
    // The folder is closed for normal entries and open for the selected one.
    QIcon icon;
    icon.addPixmap(style()->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
    icon.addPixmap(style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
    root_ = new QTreeWidgetItem(tree_, {rootText});
    root_->setIcon(0, icon);
    // Each entry carries its reagent's key in UserRole, where showLedger() reads it. The children
    // go in with one call rather than thousands of single insertions.
    root_->addChildren(ItemTree::entries(reagents, Qt::UserRole, icon));
    tree_->expandAll();
    tree_->setCurrentItem(nullptr);
}

// The item is null when the tree loses its current item; the ledger shown then stays.
void ReagentLedgerPanel::reagentChosen(QTreeWidgetItem* item) {
    if (item)
        showLedger(item);
}

// The root counts as no reagent here, although selecting it in the tree does load a ledger. After
// the message the box keeps the new span, and the next entry selected uses it.
void ReagentLedgerPanel::spanChosen(int) {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item || item == root_) {
        prompt_.show(ReagentLedger::noReagentText(), MessageIcon::Information,
                     Titles::friendlyFullWidth);
        return;
    }
    showLedger(item);
}

void ReagentLedgerPanel::showLedger(QTreeWidgetItem* item) {
    BusyCursor busy(prompt_);
    // The root stands for key 0; other entries give the key stored by fillTree().
    const qint64 reagent = item == root_ ? 0 : item->data(0, Qt::UserRole).toLongLong();
    // An empty span box has index -1, which max() turns into the first span. The assignment
    // replaces the ledger in place, so the delegate's reference stays good.
    shown_ = ReagentLedger::build(db_, reagent, item->text(0),
                                  ReagentLedger::Span(std::max(0, span_->currentIndex())),
                                  app_.clock.today());
    GridModel& grid = list_->grid();
    grid.setAllAlignment(Qt::AlignCenter);
    // The one exception to the centring, set after it so that the general setting does not
    // override it.
    grid.setColumnAlignment(18, Qt::AlignLeft | Qt::AlignVCenter);
    // The ledger keeps its rows for printing and export; the list shows the same rows.
    grid.setTable(shown_.table.rows);
    for (const LedgerTable::Merge& m : shown_.table.merges)
        grid.addSpan({m.row, m.column, m.rowCount, m.columnCount});
    title_->setText(shown_.table.label);
    const ReagentLedger::Info& i = shown_.info;
    // Same order and number as infoRows in build(); the loop runs over the labels, so a shorter
    // list here would be read past its end.
    const QStringList texts = {i.name,         i.specification, i.unit,
                               i.manufacturer, i.approval,      i.state};
    for (int n = 0; n < info_.size(); ++n)
        info_[n]->setText(texts[n]);
}
