/*
 * Queries the general ledger for a date range and reagent group, or as a summary of one year, and
 * shows either result in the same grid. Both kinds of query end in show(), which keeps the table
 * in shown_ and its kind in periodShown_; printing and exporting work from these two fields and do
 * not query again. build() creates the controls and leaves the group and year boxes empty, and
 * prepare() fills them from the database. Switching the kind of summary clears the grid until the
 * next query.
 */
#include "ui/reports/general_ledger_panel.h"

#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "core/reports/ledger_report.h"
#include "core/reports/periods.h"
#include "ui/app/date_box.h"
#include "ui/app/grid_list.h"
#include "ui/app/prompt.h"
#include "ui/app/rights_check.h"
#include "ui/app/tips.h"
#include "ui/reports/report_export.h"
#include "ui/reports/report_preview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using GeneralLedger::Summary;

namespace {

// Each pair holds the object name of a control and its tip. The names repeat those given in
// build(), so renaming a control there means renaming it here too.
const QList<std::pair<QString, QString>> tips = {
    {QStringLiteral("日期框_起始时间_总账"),
     QStringLiteral("单击右侧下拉三角修改总账查询开始时间，默认为本月1号。")},
    {QStringLiteral("日期框_终止时间_总账"),
     QStringLiteral("单击右侧下拉三角修改总账查询终止时间，默认为当前时间。")},
    {QStringLiteral("组合框_总账查询"), QStringLiteral("单击右侧下拉三角选择试剂组别名称。")},
    {QStringLiteral("按钮_确定查询1"),
     QStringLiteral("单击软件将检索符合条件的组别试剂的总账信息到右侧表格中。")},
    {QStringLiteral("按钮_导出总账查询表"),
     QStringLiteral("将右侧表格的试剂总账信息导出到Excel。")},
    {QStringLiteral("按钮_打印查询报表1"), QStringLiteral("将右侧表格中的试剂总账信息打印输出。")},
    {QStringLiteral("组合框_查询年度"),
     QStringLiteral(
         "单击右侧下拉三角弹出年度信息供你选择，注意：只显示有入库、出库、报损记录的年份。")},
    {QStringLiteral("单选框_按月汇总"),
     QStringLiteral("为选中状态时，总账查询将按月份汇总的方式制作表格。")},
    {QStringLiteral("单选框_按部门汇总"),
     QStringLiteral("为选中状态时，总账查询将按部门汇总的方式制作表格。")},
    {QStringLiteral("单选框_按月份及部门明细汇总"),
     QStringLiteral("为选中状态时，总账查询将按月份和部门汇总的方式制作表格。")},
    {QStringLiteral("按钮_确定查询2"),
     QStringLiteral("单击软件将检索符合条件的试剂信息并按年度期限汇总到右侧表格中。")},
    {QStringLiteral("按钮_打印总账查询报表"),
     QStringLiteral("将右侧表格中按年度汇总查询的总账打印输出。")},
    {QStringLiteral("按钮_导出总账查询报表"),
     QStringLiteral("将右侧表格按年度汇总查询的总账导出到Excel。")},
};

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Inside a dialog, push buttons are auto-default unless told otherwise, and Enter in another
    // field could then press one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

GeneralLedgerPanel::GeneralLedgerPanel(AppContext& app, Prompt& prompt, ReagentDatabase& db,
                                       QWidget* parent)
    : QWidget(parent), app_(app), prompt_(prompt), db_(db) {
    setObjectName(QStringLiteral("页面_总账查询"));
    build();
}

void GeneralLedgerPanel::build() {
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("外形框_汇总查询"));
    left->setFixedWidth(229);

    auto* periodBox = new QGroupBox(QStringLiteral("试剂总账"), left);
    auto* form = new QFormLayout(periodBox);
    form->setContentsMargins(6, 4, 6, 6);
    const QDate today = app_.clock.today();
    start_ = makeDateBox(periodBox, QStringLiteral("日期框_起始时间_总账"),
                         Periods::of(Periods::Kind::ThisMonth, today).from);
    end_ = makeDateBox(periodBox, QStringLiteral("日期框_终止时间_总账"), today);
    group_ = new QComboBox(periodBox);
    group_->setObjectName(QStringLiteral("组合框_总账查询"));
    form->addRow(QStringLiteral("开始时间"), start_);
    form->addRow(QStringLiteral("结束时间"), end_);
    form->addRow(QStringLiteral("试剂组别"), group_);
    auto* runPeriod =
        button(QStringLiteral("按钮_确定查询1"), QStringLiteral("查询数据"), periodBox);
    auto* printPeriod =
        button(QStringLiteral("按钮_打印查询报表1"), QStringLiteral("打印报表"), periodBox);
    auto* exportPeriod =
        button(QStringLiteral("按钮_导出总账查询表"), QStringLiteral("导出Excel"), periodBox);
    auto* periodButtons = new QGridLayout;
    // The run button on a row of its own, so the captions below fit the narrow panel.
    periodButtons->addWidget(runPeriod, 0, 0, 1, 2);
    periodButtons->addWidget(printPeriod, 1, 0);
    periodButtons->addWidget(exportPeriod, 1, 1);
    form->addRow(periodButtons);

    auto* yearBox = new QGroupBox(QStringLiteral("年度部门试剂总账"), left);
    auto* yearLayout = new QVBoxLayout(yearBox);
    yearLayout->setContentsMargins(6, 4, 6, 6);
    auto* yearForm = new QFormLayout;
    year_ = new QComboBox(yearBox);
    year_->setObjectName(QStringLiteral("组合框_查询年度"));
    yearForm->addRow(QStringLiteral("查询年度选择"), year_);
    yearLayout->addLayout(yearForm);
    // The names and captions are plain char literals decoded with fromUtf8 below, so they must
    // reach the program as UTF-8. The order counts as well: the first entry becomes the button
    // checked at the start.
    const QList<std::tuple<const char*, const char*, Summary>> kinds = {
        {"单选框_按月汇总", "按月份汇总", Summary::ByMonth},
        {"单选框_按部门汇总", "按部门汇总", Summary::ByDepartment},
        {"单选框_按月份及部门明细汇总", "按月份及部门明细汇总", Summary::ByMonthAndDepartment}};
    for (const auto& [name, text, kind] : kinds) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), yearBox);
        radio->setObjectName(QString::fromUtf8(name));
        // Keeps each button together with its kind, so chosenSummary() can turn the checked button
        // back into a Summary. Sharing yearBox as parent makes the buttons exclude one another.
        summaries_.append({radio, kind});
        yearLayout->addWidget(radio);
    }
    // The design's choice: the monthly summary until the user picks another.
    summaries_.first().first->setChecked(true);
    auto* runYear = button(QStringLiteral("按钮_确定查询2"), QStringLiteral("查询数据"), yearBox);
    auto* printYear =
        button(QStringLiteral("按钮_打印总账查询报表"), QStringLiteral("打印总账报表"), yearBox);
    auto* exportYear =
        button(QStringLiteral("按钮_导出总账查询报表"), QStringLiteral("导出Excel"), yearBox);
    auto* yearButtons = new QGridLayout;
    yearButtons->addWidget(runYear, 0, 0, 1, 2);
    yearButtons->addWidget(printYear, 1, 0);
    yearButtons->addWidget(exportYear, 1, 1);
    yearLayout->addLayout(yearButtons);
    // The flag says which ledger the button belongs to: true for the period ledger, false for a
    // yearly summary. print() and exportSheet() compare it with what is on screen.
    connect(printPeriod, &QPushButton::clicked, this, [this] { print(true); });
    connect(printYear, &QPushButton::clicked, this, [this] { print(false); });
    connect(exportPeriod, &QPushButton::clicked, this, [this] { exportSheet(true); });
    connect(exportYear, &QPushButton::clicked, this, [this] { exportSheet(false); });

    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(periodBox);
    leftLayout->addWidget(yearBox);
    leftLayout->addStretch(1);

    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("标签_查询总账信息"));
    label_->setFixedHeight(30);
    list_ = new GridList(QStringLiteral("高级表格_总账查询"), this);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    right->addWidget(label_);
    right->addWidget(list_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(left);
    layout->addLayout(right, 1);

    connect(runPeriod, &QPushButton::clicked, this, &GeneralLedgerPanel::runPeriodLedger);
    connect(runYear, &QPushButton::clicked, this, &GeneralLedgerPanel::runYearlySummary);
    // Only the user's pick runs a summary, never a fill from code.
    connect(year_, &QComboBox::activated, this, &GeneralLedgerPanel::yearChosen);
    // Changing the choice toggles two buttons, one off and one on; reacting only to the one
    // switched on clears the grid once. The connections come after the initial setChecked and
    // after list_ is created, because blank() uses list_.
    for (const auto& [radio, kind] : summaries_)
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                blank();
        });
}

// Puts the start date back to the beginning of the current month and reloads the groups and years,
// so choices made earlier in those boxes are lost. Signals are blocked meanwhile so that listeners
// do not react to the half-filled boxes. The inner braces release the first two blockers early;
// the one for year_ lasts until the end of the method.
void GeneralLedgerPanel::prepare() {
    {
        const QSignalBlocker blocker(start_);
        const QDate today = app_.clock.today();
        start_->setDate(Periods::of(Periods::Kind::ThisMonth, today).from);
    }
    {
        const QSignalBlocker blocker(group_);
        group_->clear();
        // The entry for all groups has to stay at index 0, since runPeriodLedger() takes any
        // higher index as a real group.
        group_->addItem(GeneralLedger::allGroupsText());
        group_->addItems(GeneralLedger::groups(db_));
        group_->setCurrentIndex(0);
    }
    const QSignalBlocker blocker(year_);
    year_->clear();
    // The year is stored as a number beside its text, and runSummary() reads that number.
    for (const int year : GeneralLedger::years(db_))
        year_->addItem(QString::number(year), year);
    // Without any years the index becomes -1, which runYearlySummary() answers with a message.
    year_->setCurrentIndex(year_->count() > 0 ? 0 : -1);
    Tips::attachIfEnabled(app_.settings, this, tips);
}

void GeneralLedgerPanel::show(const LedgerTable& table, bool periodLedger) {
    BusyCursor busy(prompt_);
    // Kept for print() and exportSheet(), which need the table and its kind to agree with the
    // grid.
    shown_ = table;
    periodShown_ = periodLedger;
    // Only the period ledger keeps the widths the user gives it; the summaries set theirs.
    if (periodLedger) {
        list_->setColumns(table.headers, &app_.settings, GeneralLedger::periodListKey(),
                          GeneralLedger::periodDefaultWidths());
    } else {
        list_->setColumns(table.headers);
        list_->setColumnWidths(table.widths);
    }
    GridModel& grid = list_->grid();
    grid.setAllAlignment(Qt::AlignCenter);
    grid.setTable(table.rows);
    // Merged cells are given as row and column positions within the table, so they are added once
    // its rows are in the grid.
    for (const LedgerTable::Merge& m : table.merges)
        grid.addSpan({m.row, m.column, m.rowCount, m.columnCount});
    // In a table of six columns the last row gets the height meant for totals: with 13 rows that
    // is row 12, counting from 0. The row check keeps an empty table from asking for row -1.
    if (table.headers.size() == 6 && table.rows->rowCount() > 0)
        list_->setRowHeight(static_cast<int>(table.rows->rowCount()) - 1,
                            GeneralLedger::totalRowHeight);
    label_->setText(table.label);
}

// Each pair of buttons prints or exports its own ledger: the period ledger or a summary.
void GeneralLedgerPanel::print(bool periodLedger) {
    // Rows alone are not enough, the ledger on screen must also be the one this button belongs to.
    // After a yearly summary periodShown_ is false, so the period ledger's print button gets
    // hasRows false even though the grid is full.
    const bool hasRows = shown_.rows->rowCount() > 0 && periodShown_ == periodLedger;
    ReportPreview::printList(
        prompt_, app_.session, Right::PrintLedger, Rights::wording(Right::PrintLedger), hasRows,
        LedgerReport::nothingToPrint(),
        [&] { return LedgerReport::generalLedger(shown_, list_->columnWidths()); }, this);
}

void GeneralLedgerPanel::exportSheet(bool periodLedger) {
    // Same condition as in print(): a table of the other kind counts as having no rows.
    const bool hasRows = shown_.rows->rowCount() > 0 && periodShown_ == periodLedger;
    // The label is trimmed for use as a title, as spaces around it serve only the display.
    const QString title = shown_.label.trimmed();
    ReportExport::exportReport(
        prompt_, app_.session, Right::PrintLedger, Rights::wording(Right::PrintLedger),
        LedgerReport::nothingToExport(), hasRows,
        [&] { return LedgerReport::generalLedger(shown_, list_->columnWidths()); },
        QStringLiteral("试剂总账"), title, SpreadsheetExport::successMessage(title), this);
}

void GeneralLedgerPanel::blank() {
    // Dropped together with the grid's contents, so that a table no longer visible is not kept for
    // printing or export. The grid is left with one untitled column and one empty cell.
    shown_ = {};
    list_->setColumns({QString()});
    list_->grid().setRows({{QString()}});
}

void GeneralLedgerPanel::runPeriodLedger() {
    if (!requireRight(prompt_, app_.session, Right::GeneralLedger))
        return;
    // An empty group stands for all groups. At index 0 the query gets no group but still receives
    // the entry's text; at index 2 the same name is passed both as the group and as the text.
    std::optional<QString> group;
    if (group_->currentIndex() > 0)
        group = group_->currentText();
    show(GeneralLedger::periodLedger(db_, start_->date(), end_->date(), group,
                                     group_->currentText()),
         true);
}

std::optional<Summary> GeneralLedgerPanel::chosenSummary() const {
    for (const auto& [radio, kind] : summaries_)
        if (radio->isChecked())
            return kind;
    return std::nullopt;
}

void GeneralLedgerPanel::runYearlySummary() {
    if (!requireRight(prompt_, app_.session, Right::GeneralLedger))
        return;
    // The right is checked first, so a user without it does not get as far as the message about
    // missing years.
    if (year_->currentIndex() < 0) {
        prompt_.show(GeneralLedger::noYearText(), MessageIcon::Information, Titles::friendlyAscii);
        return;
    }
    if (const auto kind = chosenSummary())
        runSummary(*kind);
}

void GeneralLedgerPanel::yearChosen(int index) {
    // Picking a year redraws the monthly or department summary at once; the detailed one
    // waits for the button, as it is the long one to read.
    const auto kind = chosenSummary();
    // A negative index means no year is selected, and without a checked button there is no kind to
    // run.
    if (index < 0 || !kind || *kind == Summary::ByMonthAndDepartment)
        return;
    runSummary(*kind);
}

// Callers make sure a year is selected, because without one currentData() is invalid and toInt()
// would give year 0. Passing false marks the table as a summary, which ties it to the yearly print
// and export buttons.
void GeneralLedgerPanel::runSummary(Summary kind) {
    show(GeneralLedger::yearlySummary(db_, year_->currentData().toInt(), kind), false);
}
