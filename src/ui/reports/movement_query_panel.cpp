/*
 * Runs the stock movement queries of one page and keeps each answer for printing and export. Three
 * routes lead to a result: the condition filters, a document number, and an invoice number or
 * scrap reason. Each route records its mode, fills a report description, queries the database and
 * hands result and summary to show(), so the report and the sheet are built from the stored result
 * without a second query. The kind decides headers, lists and query, and until enter() or
 * switchKind() has set it the query handlers do nothing. Refills and selections made by the code
 * run under signal blockers.
 */
#include "ui/reports/movement_query_panel.h"

#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "core/reports/periods.h"
#include "ui/app/date_box.h"
#include "ui/app/grid_list.h"
#include "ui/app/long_list_box.h"
#include "ui/app/prompt.h"
#include "ui/app/rights_check.h"
#include "ui/app/tips.h"
#include "ui/reports/report_export.h"
#include "ui/reports/report_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using MovementQuery::Choice;

namespace {

// Settings sections and their shared key, read in prepareVariant() for the length of the document
// number and invoice lists. They name stored settings, so a changed text no longer finds a saved
// value.
const QString numberSection = QStringLiteral("查询入库单数量");
const QString invoiceSection = QStringLiteral("发票单号数量");
const QString countKey = QStringLiteral("数量");

// The first text of each pair repeats an object name given to a widget in build(); a widget
// renamed there needs its entry here changed as well.
const QList<std::pair<QString, QString>> tips = {
    {QStringLiteral("单选框_今天"), QStringLiteral("为选中状态时，数据查询时间范围为今天。")},
    {QStringLiteral("单选框_上月"), QStringLiteral("为选中状态时，数据查询时间范围为上月。")},
    {QStringLiteral("单选框_去年"), QStringLiteral("为选中状态时，数据查询时间范围为去年。")},
    {QStringLiteral("单选框_今年"), QStringLiteral("为选中状态时，数据查询时间范围为今年。")},
    {QStringLiteral("单选框_本月"), QStringLiteral("为选中状态时，数据查询时间范围为本月。")},
    {QStringLiteral("单选框_不限时间"),
     QStringLiteral("为选中状态时，数据查询时间范围为不限时间范围。")},
    {QStringLiteral("单选框_自定义时间"),
     QStringLiteral("为选中状态时，数据查询时间范围为在右侧日期框中自行选择。")},
    {QStringLiteral("日期框_起始时间"),
     QStringLiteral("自定义时间时，单击右侧下拉三角选择查询起始时间。")},
    {QStringLiteral("日期框_终止时间"),
     QStringLiteral("自定义时间时，单击右侧下拉三角选择查询结束时间。")},
    {QStringLiteral("组合框_试剂供应商"),
     QStringLiteral("单击右侧下拉三角，选中相应供应商，数据查询时将加入供应商的查询条件。")},
    {QStringLiteral("组合框_试剂生产厂家"),
     QStringLiteral("单击右侧下拉三角，选中相应供应商，数据查询时将加入试剂生产厂家的查询条件。")},
    {QStringLiteral("组合框_试剂名称"),
     QStringLiteral("单击右侧下拉三角，选中相应供应商，数据查询时将加入试剂名称的查询条件。")},
    {QStringLiteral("组合框_试剂组别"),
     QStringLiteral("单击右侧下拉三角，选中相应供应商，数据查询时将加入试剂组别的查询条件。")},
    {QStringLiteral("编辑框_试剂查询名称检索拼音"),
     QStringLiteral("为快速找到相关试剂名称，你可先在这里输入试剂名称拼音代码，软件将检索符合条件的"
                    "试剂到右侧列表中，供你选择。")},
    {QStringLiteral("按钮_确定查询"),
     QStringLiteral("单击软件将按你上方设置的查询条件将符合查询条件的试剂信息加入到右侧表格中。")},
    {QStringLiteral("按钮_打印查询报表"), QStringLiteral("单击将右表中的试剂查询信息打印出来。")},
    {QStringLiteral("按钮_导出入出库查询信息"),
     QStringLiteral("如果软件报表板不能满足你的打印需求时,你可将表格中的数据导出电子表中再打印。")},
    {QStringLiteral("组合框_单号查询"),
     QStringLiteral("软件将按入库单号、出库单号、或报损单号查询数据，并将数据显示到右侧表格中。")},
    {QStringLiteral("组合框_按发票号查询"),
     QStringLiteral("软件将入库发票号码查询数据，并将数据显示到右侧表格中。")},
};

// The parent owns the box, and the name has to agree with the box's entry in the tips list.
LongListBox* comboBox(const QString& name, QWidget* parent) {
    auto* box = new LongListBox(parent);
    box->setObjectName(name);
    return box;
}

// Refills a filter list behind its empty first entry, keeping the entry chosen before.
void fillChoices(LongListBox* box, const QList<Choice>& choices) {
    // Index 0 is the empty entry and -1 means nothing is selected; both leave an invalid value
    // here, so only a real choice is looked up again after the refill.
    const QVariant kept = box->currentIndex() > 0 ? box->currentData() : QVariant();
    const QSignalBlocker blocker(box);
    TextList texts;
    // The empty text and ID 0 go in together, which keeps texts and IDs parallel: choices[0] lands
    // at index 1. chosen() relies on index 0 meaning that the filter is off.
    texts.append(QByteArrayView());
    QList<qint64> ids{0};
    ids.reserve(choices.size() + 1);
    for (const Choice& c : choices) {
        texts.append(c.text);
        ids.append(c.id);
    }
    box->setEntries(std::move(texts), std::move(ids));
    // The choice is found again by ID, not by position: ID 57 at index 3 moves to index 2 when the
    // new list holds only 12 and 57. When the ID is gone, findData() gives -1, which max() turns
    // into 0, the empty entry.
    box->setCurrentIndex(kept.isValid() ? std::max(0, box->findData(kept)) : 0);
}

// Gives no value for the empty entry as well as for a box without a selection, so the caller
// leaves that condition out of the query.
std::optional<Choice> chosen(const QComboBox* box) {
    if (box->currentIndex() <= 0)
        return std::nullopt;
    return Choice{box->currentData().toLongLong(), box->currentText()};
}

} // namespace

// The widget pointers get their values only in build(), so nothing may touch them before it has
// run. The kind stays unset until enter() or switchKind().
MovementQueryPanel::MovementQueryPanel(AppContext& app, Prompt& prompt, ReagentDatabase& db,
                                       QWidget* parent)
    : QWidget(parent), app_(app), prompt_(prompt), db_(db) {
    setObjectName(QStringLiteral("页面_查询入出库"));
    build();
}

// Puts the conditions and the number lists in a narrow column at the left, the summary and the
// result list at the right. The filter boxes stay empty until enter() fills them, and the signals
// are connected at the end so that setting up the widgets starts no search.
void MovementQueryPanel::build() {
    auto* conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    conditions->setObjectName(QStringLiteral("外形框_查询条件"));
    auto* grid = new QGridLayout(conditions);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);

    // The order matters: the position gives the place in the grid, and the default is picked below
    // by index 1. A new range put before this month would shift that default.
    const QList<std::tuple<const char*, const char*, Periods::Kind>> periods = {
        {"单选框_今天", "今天", Periods::Kind::Today},
        {"单选框_本月", "本月", Periods::Kind::ThisMonth},
        {"单选框_上月", "上月", Periods::Kind::LastMonth},
        {"单选框_今年", "今年", Periods::Kind::ThisYear},
        {"单选框_去年", "去年", Periods::Kind::LastYear},
        {"单选框_不限时间", "不限时间", Periods::Kind::All},
        {"单选框_自定义时间", "自定义时间段查询", Periods::Kind::Custom}};
    // Radio buttons with the same parent exclude one another, so this box of their own makes the
    // ranges one group.
    auto* periodBox = new QWidget(conditions);
    auto* periodGrid = new QGridLayout(periodBox);
    periodGrid->setContentsMargins(0, 0, 0, 0);
    periodGrid->setVerticalSpacing(2);
    for (int i = 0; i < periods.size(); ++i) {
        const auto& [name, text, kind] = periods[i];
        auto* radio = new QRadioButton(QString::fromUtf8(text), periodBox);
        radio->setObjectName(QString::fromUtf8(name));
        periods_.append({radio, kind});
        // The other ranges fill rows of three, so index 4 goes to row 1, column 1. The custom
        // range has the longest caption and takes the whole of row 2.
        if (kind == Periods::Kind::Custom)
            periodGrid->addWidget(radio, 2, 0, 1, 3);
        else
            periodGrid->addWidget(radio, i / 3, i % 3);
    }
    // The design's choice: this month's movements until the user picks another range.
    periods_[1].first->setChecked(true);
    grid->addWidget(periodBox, 0, 0, 1, 2);

    // Both dates start at today and count only while the custom range is checked; the other ranges
    // are worked out from the clock in chosenPeriod().
    start_ = makeDateBox(conditions, QStringLiteral("日期框_起始时间"), app_.clock.today());
    end_ = makeDateBox(conditions, QStringLiteral("日期框_终止时间"), app_.clock.today());
    grid->addWidget(new QLabel(QStringLiteral("起始"), conditions), 1, 0);
    grid->addWidget(start_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("终止"), conditions), 2, 0);
    grid->addWidget(end_, 2, 1);

    supplier_ = comboBox(QStringLiteral("组合框_试剂供应商"), conditions);
    manufacturer_ = comboBox(QStringLiteral("组合框_试剂生产厂家"), conditions);
    reagent_ = comboBox(QStringLiteral("组合框_试剂名称"), conditions);
    group_ = comboBox(QStringLiteral("组合框_试剂组别"), conditions);
    // Thousands of reagents of ten years and hundreds of partners; the four open alike.
    const QList<std::pair<const char*, QComboBox*>> filters = {{"供 应 商", supplier_},
                                                               {"生产厂家", manufacturer_},
                                                               {"试剂名称", reagent_},
                                                               {"试剂组别", group_}};
    // Rows 0 to 2 hold the ranges and the two dates. From here the counter advances with each row,
    // so a further filter pushes the search box and buttons down by itself.
    int row = 3;
    for (const auto& [caption, box] : filters) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), conditions), row, 0);
        grid->addWidget(box, row++, 1);
    }

    auto* searchRow = new QHBoxLayout;
    pinyin_ = new QLineEdit(conditions);
    pinyin_->setObjectName(QStringLiteral("编辑框_试剂查询名称检索拼音"));
    pinyin_->setPlaceholderText(QStringLiteral("拼音检索"));
    withRetired_ = new QCheckBox(QStringLiteral("检索停用"), conditions);
    withRetired_->setObjectName(QStringLiteral("选择框_出入库检索"));
    searchRow->addWidget(pinyin_, 1);
    searchRow->addWidget(withRetired_);
    grid->addWidget(new QLabel(QStringLiteral("检索"), conditions), row, 0);
    grid->addLayout(searchRow, row++, 1);

    auto* buttons = new QHBoxLayout;
    run_ = new QPushButton(QStringLiteral("查询数据"), conditions);
    run_->setObjectName(QStringLiteral("按钮_确定查询"));
    auto* print = new QPushButton(QStringLiteral("打印报表"), conditions);
    print->setObjectName(QStringLiteral("按钮_打印查询报表"));
    auto* exportButton = new QPushButton(QStringLiteral("导出Excel"), conditions);
    exportButton->setObjectName(QStringLiteral("按钮_导出入出库查询信息"));
    for (QPushButton* button : {run_, print, exportButton}) {
        // Inside a dialog Qt makes push buttons auto-default, and Enter in an input box could then
        // press one of them.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* numberBox = new QGroupBox(QStringLiteral("单号查询"), this);
    numberBox->setObjectName(QStringLiteral("外形框_单号查询"));
    auto* numberGrid = new QGridLayout(numberBox);
    numberGrid->setContentsMargins(6, 4, 6, 6);
    numberGrid->setVerticalSpacing(4);
    numberLabel_ = new QLabel(QStringLiteral("入库号查询："), numberBox);
    numberLabel_->setObjectName(QStringLiteral("标签_按单号查询"));
    numbers_ = comboBox(QStringLiteral("组合框_单号查询"), numberBox);
    invoiceLabel_ = new QLabel(QStringLiteral("发票号查询："), numberBox);
    invoiceLabel_->setObjectName(QStringLiteral("标签_按发票号查询"));
    invoices_ = comboBox(QStringLiteral("组合框_按发票号查询"), numberBox);
    numberGrid->addWidget(numberLabel_, 0, 0);
    numberGrid->addWidget(numbers_, 0, 1);
    numberGrid->addWidget(invoiceLabel_, 1, 0);
    numberGrid->addWidget(invoices_, 1, 1);
    numberGrid->setColumnStretch(1, 1);

    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("外形框_查询选项"));
    left->setFixedWidth(229);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(conditions);
    leftLayout->addWidget(numberBox);
    leftLayout->addStretch(1);

    summary_ = new QLabel(MovementQuery::waitingSummary(), this);
    summary_->setObjectName(QStringLiteral("标签_查询信息"));
    summary_->setFixedHeight(30);
    list_ = new GridList(QStringLiteral("高级表格_出入库查询"), this);
    // The headers for stock-in stand in until the first result; show() sets them again for the
    // kind that was queried.
    list_->setColumns(MovementQuery::headers(MovementKind::StockIn), &app_.settings,
                      MovementQuery::listKey(), MovementQuery::defaultWidths());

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

    // The focus event goes to the line edit and not to this panel, so eventFilter() has to be
    // installed on it.
    pinyin_->installEventFilter(this);
    connect(run_, &QPushButton::clicked, this, &MovementQueryPanel::runConditions);
    // activated comes only from the user's own choice, also when the same entry is picked again.
    // Picking a number twice therefore repeats the query, while a selection set by the code starts
    // none.
    connect(numbers_, &QComboBox::activated, this, &MovementQueryPanel::numberChosen);
    connect(invoices_, &QComboBox::activated, this, &MovementQueryPanel::invoiceChosen);
    connect(pinyin_, &QLineEdit::textChanged, this, &MovementQueryPanel::searchReagents);
    connect(print, &QPushButton::clicked, this, &MovementQueryPanel::printReport);
    connect(exportButton, &QPushButton::clicked, this, &MovementQueryPanel::exportReport);
}

// Sets the kind before prepareVariant(), which reads it to fill the lists; without a given kind
// the page opens for stock-in. The end date, the checked range and the last result stay as they
// are.
void MovementQueryPanel::enter(std::optional<MovementKind> kind) {
    {
        const QSignalBlocker blocker(start_);
        const QDate today = app_.clock.today();
        start_->setDate(Periods::of(Periods::Kind::ThisMonth, today).from);
    }
    kind_ = kind ? kind : MovementKind::StockIn;
    fillFilters();
    prepareVariant();
    Tips::attachIfEnabled(app_.settings, this, tips);
}

// Rows, result and description are dropped together. With the description gone, printReport() and
// exportReport() count no rows, so movements of the former kind can't go out under the new one.
// The filter choices are kept for the next query.
void MovementQueryPanel::switchKind(MovementKind kind) {
    kind_ = kind;
    list_->grid().clearRows();
    result_ = {};
    description_.reset();
    summary_->setText(MovementQuery::waitingSummary());
    prepareVariant();
}

void MovementQueryPanel::clearInvoiceChoice() {
    const QSignalBlocker blocker(invoices_);
    // -1 selects nothing at all, whereas index 0 would select the first entry of the list.
    invoices_->setCurrentIndex(-1);
}

void MovementQueryPanel::fillFilters() {
    fillChoices(supplier_, MovementQuery::suppliers(db_));
    fillChoices(manufacturer_, MovementQuery::manufacturers(db_));
    fillChoices(reagent_, MovementQuery::movedReagents(db_));
    // Groups come as plain texts without IDs, so they are numbered from 1 in list order; 0 belongs
    // to the empty entry that fillChoices() puts first.
    QList<Choice> groups;
    for (const QString& group : MovementQuery::groups(db_))
        groups.append({groups.size() + 1, group});
    // These IDs are only positions and may point to another group after a refill: if a new group
    // is sorted in before the one with ID 2, that one becomes 3 and fillChoices() would keep the
    // wrong entry. The text is therefore read before the refill and selected again afterwards.
    const QString keptGroup = group_->currentIndex() > 0 ? group_->currentText() : QString();
    fillChoices(group_, groups);
    if (!keptGroup.isEmpty()) {
        const QSignalBlocker blocker(group_);
        // A group that no longer exists gives -1 here and falls back to the empty entry,
        // overriding whatever fillChoices() kept by number.
        group_->setCurrentIndex(std::max(0, group_->findText(keptGroup)));
    }
}

// Adapts the lower box to the kind: the number list is filled for every kind, and the second list
// holds invoices for stock-in, reasons for scrap and nothing for stock-out.
void MovementQueryPanel::prepareVariant() {
    const MovementKind kind = kind_.value_or(MovementKind::StockIn);
    numberLabel_->setText(DocumentNumbers::kindWord(kind) + QStringLiteral("号查询："));
    {
        // Every number of the history unless the settings set a count.
        const QSignalBlocker blocker(numbers_);
        numbers_->setEntries(DocumentNumbers::recorded(
            db_, kind, MovementQuery::listLimit(app_.settings.read(numberSection, countKey))));
    }
    // Stock-out has neither invoices nor reasons here, so label and list are hidden;
    // invoiceChosen() turns that kind away as well.
    const bool shown = kind != MovementKind::StockOut;
    invoiceLabel_->setVisible(shown);
    invoices_->setVisible(shown);
    // Lives to the end of the function and so covers the refill in each of the branches below.
    const QSignalBlocker blocker(invoices_);
    if (kind == MovementKind::StockIn) {
        invoiceLabel_->setText(QStringLiteral("发票号查询："));
        invoices_->setEntries(MovementQuery::invoices(
            db_, MovementQuery::listLimit(app_.settings.read(invoiceSection, countKey))));
    } else if (kind == MovementKind::Scrap) {
        invoiceLabel_->setText(QStringLiteral("按报损原因"));
        // The invoice box doubles as the reason list. The empty text in front means no reason from
        // the database is the first entry after a refill.
        invoices_->setEntries(TextList(QStringList{QString()} + MovementQuery::reasons(db_)));
    } else {
        invoices_->setEntries({});
    }
}

void MovementQueryPanel::searchReagents() {
    // The reagent chosen before survives only if the search still finds it. Otherwise the box
    // returns to its empty entry, and the next query isn't limited to one reagent.
    fillChoices(reagent_, MovementQuery::searchMovedReagents(db_, pinyin_->text(),
                                                             withRetired_->isChecked()));
}

// Tells the report description whether a range was checked at all; chosenPeriod() alone can't,
// since it answers a missing choice with an unlimited range.
std::optional<Periods::Period> MovementQueryPanel::checkedPeriod() const {
    for (const auto& [radio, kind] : periods_)
        if (radio->isChecked())
            return chosenPeriod();
    return std::nullopt;
}

Periods::Period MovementQueryPanel::chosenPeriod() const {
    for (const auto& [radio, kind] : periods_) {
        if (!radio->isChecked())
            continue;
        if (kind == Periods::Kind::Custom)
            return Periods::custom(start_->date(), end_->date());
        // Worked out from the clock at each call, so "today" or "this month" moves on while the
        // page stays open over midnight.
        return Periods::of(kind, app_.clock.today());
    }
    return {}; // no range chosen: all time, no caption
}

// The common end of the query routes. It takes the result over, so callers work out their summary
// text before they move the result in.
void MovementQueryPanel::show(MovementQuery::Result result, const QString& summary) {
    BusyCursor busy(prompt_);
    result_ = std::move(result);
    const MovementKind kind = kind_.value_or(MovementKind::StockIn);
    // The headers depend on the kind, which may differ from that of the last result, so they are
    // set before the rows go in.
    list_->setColumns(MovementQuery::headers(kind), &app_.settings, MovementQuery::listKey(),
                      MovementQuery::defaultWidths());
    for (const int column : MovementQuery::moneyColumns())
        list_->grid().setColumnAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    list_->grid().setTable(result_.lines);
    summary_->setText(summary);
    // A failed read still replaces the list and the summary; the message with the database's last
    // error follows once both are up to date.
    if (!result_.ok)
        prompt_.show(MovementQuery::readFailure(db_.lastError()));
}

void MovementQueryPanel::runConditions() {
    if (!kind_)
        return;
    const MovementKind kind = *kind_;
    // The right needed depends on the kind. A refusal returns before anything is changed, so the
    // former result, mode and description still belong together.
    if (!requireRight(prompt_, app_.session, MovementQuery::right(kind),
                      MovementQuery::rightWording(kind)))
        return;
    mode_ = Mode::Conditions;
    // Filters standing on their empty entry stay unset. With only a supplier chosen, the query is
    // limited by kind, period and supplier.
    MovementQuery::Conditions c;
    c.kind = kind;
    c.period = chosenPeriod();
    c.supplier = chosen(supplier_);
    c.manufacturer = chosen(manufacturer_);
    c.reagent = chosen(reagent_);
    // The group is passed as text because its ID is just a position made up in fillFilters().
    if (group_->currentIndex() > 0)
        c.group = group_->currentText();
    conditionText_ = MovementQuery::conditionText(c);
    // Repeats the conditions as plain texts for the report, with an empty text for each filter
    // that is off.
    MovementReport::Description d;
    d.kind = kind;
    d.mode = MovementReport::Description::Mode::Conditions;
    d.period = checkedPeriod();
    d.supplier = c.supplier ? c.supplier->text : QString();
    d.group = c.group.value_or(QString());
    d.reagent = c.reagent ? c.reagent->text : QString();
    d.manufacturer = c.manufacturer ? c.manufacturer->text : QString();
    description_ = d;
    MovementQuery::Result result = MovementQuery::byConditions(db_, c);
    // The summary needs the result, and the next line moves it away, so the two can't be swapped
    // or joined in one call.
    const QString summary = MovementQuery::conditionsSummary(conditionText_, result);
    show(std::move(result), summary);
}

// Looks up one document by kind and number alone; the period and the filters on the page take no
// part.
void MovementQueryPanel::numberChosen(int index) {
    // An index of -1 means no entry, and without a kind there is no telling which documents the
    // number belongs to.
    if (!kind_ || index < 0)
        return;
    mode_ = Mode::Number;
    const QString number = numbers_->itemText(index);
    MovementReport::Description d;
    d.kind = *kind_;
    d.mode = MovementReport::Description::Mode::Number;
    d.number = number;
    description_ = d;
    MovementQuery::Result result = MovementQuery::byNumber(db_, *kind_, number);
    const QString summary = MovementQuery::numberSummary(*kind_, number, result);
    show(std::move(result), summary);
}

// Uses the one box in two ways: for stock-in its text is an invoice number, for scrap a reason. As
// with a document number, the period and filters are ignored.
void MovementQueryPanel::invoiceChosen(int index) {
    if (!kind_ || index < 0 || *kind_ == MovementKind::StockOut)
        return;
    mode_ = Mode::InvoiceOrReason;
    {
        // The list will no longer come from a document number, so none stays selected beside the
        // invoice or reason.
        const QSignalBlocker blocker(numbers_);
        numbers_->setCurrentIndex(-1);
    }
    const QString text = invoices_->itemText(index);
    MovementReport::Description d;
    d.kind = *kind_;
    d.mode = MovementReport::Description::Mode::InvoiceOrReason;
    d.invoiceOrReason = text;
    description_ = d;
    if (*kind_ == MovementKind::StockIn) {
        MovementQuery::Result result = MovementQuery::byInvoice(db_, text);
        const QString summary = MovementQuery::invoiceSummary(text, result);
        show(std::move(result), summary);
    } else {
        MovementQuery::Result result = MovementQuery::byReason(db_, text);
        const QString summary = MovementQuery::reasonSummary(text, result);
        show(std::move(result), summary);
    }
}

void MovementQueryPanel::printReport() {
    // Both are needed: the description is missing before the first query and after a change of
    // kind, and a query may find no rows.
    const bool hasRows = description_ && result_.size() > 0;
    ReportPreview::printList(
        prompt_, app_.session, Right::PrintQueryReport, MovementReport::printWording(), hasRows,
        MovementReport::nothingToPrint(),
        [&] {
            // Dereferences the description, so this may run only when hasRows is true. It also
            // captures by reference and has to finish before printReport() returns.
            return MovementReport::build(*description_, result_, app_.control.organisationShortName,
                                         app_.clock.today());
        },
        this);
}

void MovementQueryPanel::exportReport() {
    const bool hasRows = description_ && result_.size() > 0;
    // The message argument below is worked out even when there are no rows, so it needs a
    // description in any case; an empty one stands in before the first query.
    const MovementReport::Description d = description_.value_or(MovementReport::Description{});
    const QString shortName = app_.control.organisationShortName;
    // The arguments are evaluated before the call, so unlike the printed report the sheet is built
    // up front; without rows an empty sheet is passed instead.
    ReportExport::exportSheet(prompt_, app_.session, Right::PrintQueryReport,
                              MovementReport::exportWording(), MovementReport::nothingToExport(),
                              hasRows ? MovementReport::sheet(d, result_, shortName)
                                      : SpreadsheetExport::Sheet{},
                              MovementReport::exportedMessage(d, shortName), this);
}

bool MovementQueryPanel::eventFilter(QObject* watched, QEvent* event) {
    // Entering the search box starts a new search: the box is emptied, which refills the
    // reagent list from an empty search text.
    if (watched == pinyin_ && event->type() == QEvent::FocusIn) {
        // Clearing an empty box changes no text and sends no textChanged, so the search is called
        // directly. Otherwise clear() sends the signal, which runs searchReagents() once.
        if (pinyin_->text().isEmpty())
            searchReagents();
        else
            pinyin_->clear();
    }
    // The event is passed on; swallowing it would keep the line edit from handling its own focus.
    return QWidget::eventFilter(watched, event);
}
