/*
 * Shows statistics figures on one tab and two bar charts on the other. The constructor opens the
 * database before it builds the tabs, because buildCharts queries it at once. buildFigures only
 * creates labels and records in figures_ which Figure each value label stands for; fill then
 * writes the texts from one Statistics::compute. The same map serves the tool tips: eventFilter
 * notices the pointer entering a label, and breakdownOf queries the split of its Figure and keeps
 * the text in breakdowns_.
 */
#include "ui/alerts/statistics_window.h"

#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "ui/alerts/bar_chart.h"
#include "ui/alerts/warning_window.h"
#include "ui/app/clickable_label.h"
#include "ui/app/label_look.h"
#include "ui/app/modal.h"
#include "ui/app/prompt.h"
#include "ui/app/tab_layout_guard.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

using Statistics::Figure;

namespace {

// Colours and sizes through palettes and fonts (LabelLook), not style sheets: the window
// opened in 15 ms with them, 12 without.
const QColor windowBackground(0xee, 0xf3, 0xf9);
const QColor windowBorder(0x2a, 0x5d, 0x96);
const LabelLook::Look captionLook{QColor(0x1f, 0x3f, 0x66), 14};
const LabelLook::Look warningLook{QColor(255, 0, 0), 16, true};

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    LabelLook::apply(label, captionLook);
    return label;
}

// A figure in a white box with a thin blue border.
class FigureLabel : public QLabel {
public:
    explicit FigureLabel(QWidget* parent) : QLabel(parent) {
        LabelLook::apply(this, {QColor(0, 0, 160), 14});
        LabelLook::pad(this, QMargins(7, 3, 7, 3)); // the border and the space inside it
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner block ends this painter before QLabel::paintEvent opens its own, as a
            // widget can have only one active painter. The box comes first so that the text lands
            // on top of it.
            QPainter painter(this);
            painter.fillRect(rect(), Qt::white);
            painter.setPen(QColor(0x9d, 0xb7, 0xd5));
            // A one-pixel outline reaches one pixel beyond the rectangle's width and height, hence
            // the cut: on a label 110 wide the right edge falls on column 109, the last one.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

StatisticsWindow::StatisticsWindow(AppContext& app, Prompt& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), app_(app), prompt_(prompt) {
    setObjectName(QStringLiteral("试剂信息一览窗口"));
    setWindowTitle(QStringLiteral("试剂使用信息一览表"));
    resize(820, 560);
    // Needs the object name set above, and must come before buildCharts and fill, which both
    // dereference db_.
    db_ = app_.openDatabase(objectName());

    auto* header = new QWidget(this);
    LabelLook::fillBackground(header, windowBorder);
    auto* drag = new ClickableLabel(QStringLiteral("透明标签2"),
                                    QStringLiteral("试剂使用信息一览表"), header);
    // A frameless window has no title bar to move it by, so this label takes that part.
    drag->setDragsWindow(true);
    LabelLook::apply(drag, {Qt::white, 18, true});
    auto* closer = new ClickableLabel(QStringLiteral("透明标签1"), QStringLiteral("关闭"), header);
    closer->setCursor(Qt::PointingHandCursor);
    LabelLook::apply(closer, {Qt::white, 14});
    connect(closer, &ClickableLabel::clicked, this, &QDialog::close);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->addWidget(drag, 1);
    headerRow->addWidget(closer);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("选择夹_一览"));
    TabLayoutGuard::attach(tabs);
    tabs->addTab(buildFigures(), QStringLiteral("一览"));
    tabs->addTab(buildCharts(), QStringLiteral("图表"));

    auto* layout = new QVBoxLayout(this);
    // Keeps the header and tabs off the two-pixel border that paintEvent draws.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(header);
    layout->addWidget(tabs, 1);

    fill();
}

// Defined here, where ReagentDatabase is a complete type: the unique_ptr in the header needs that
// to delete db_.
StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), windowBackground);
    painter.setPen(QPen(windowBorder, 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, so an inset of one pixel puts its two pixels on the
    // window's outermost two instead of half outside.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

// The call below needs its leading ::, since a plain openModal would find this member and not the
// free function.
void StatisticsWindow::openModal(AppContext& app, Prompt& prompt, QWidget* owner) {
    ::openModal(new StatisticsWindow(app, prompt, owner));
}

// Fills the grid downwards, with row as the next free row and column 0 for the row captions. Each
// movement kind takes one row; the later blocks take two, column captions in row and values in row
// + 1, and so advance row by 2.
QWidget* StatisticsWindow::buildFigures() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(10);
    int row = 0;
    // Creates an empty value label and ties it to its Figure. The entry in figures_ is what lets
    // fill give it a text, and the event filter is what brings its hover to eventFilter; a label
    // without both would stay blank or have no breakdown.
    const auto valueLabel = [this, page](const QString& name, const Figure& figure) {
        auto* label = new FigureLabel(page);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(110);
        label->installEventFilter(this);
        figures_.insert(label, figure);
        return label;
    };

    // The span's enum value picks the column, here and for the values below, so captions and
    // values stay aligned whatever order spans() has.
    for (Statistics::Span span : Statistics::spans())
        grid->addWidget(caption(Statistics::spanText(span), page), row, 1 + int(span),
                        Qt::AlignCenter);
    ++row;
    for (Statistics::Kind kind : Statistics::kinds()) {
        grid->addWidget(
            caption(QStringLiteral("试剂") + Statistics::kindText(kind) + QStringLiteral("(元)"),
                    page),
            row, 0);
        for (Statistics::Span span : Statistics::spans()) {
            Figure figure;
            figure.kind = kind;
            figure.span = span;
            grid->addWidget(valueLabel(QStringLiteral("标签_") + Statistics::spanText(span) +
                                           Statistics::kindText(kind),
                                       figure),
                            row, 1 + int(span));
        }
        ++row;
    }

    // The order must follow Statistics::Stock, because the loop casts the index to it: the second
    // entry, 失效库存, gets Stock(1). A new entry in the middle would shift the figures under the
    // wrong captions.
    const QList<std::pair<QString, QString>> stock = {
        {QStringLiteral("标签_全部库存"), QStringLiteral("全部库存")},
        {QStringLiteral("标签_失效库存"), QStringLiteral("失效库存")},
        {QStringLiteral("标签_近效库存"), QStringLiteral("近效库存")},
        {QStringLiteral("标签_超上限库存"), QStringLiteral("超上限库存")},
        {QStringLiteral("标签_超下限库存"), QStringLiteral("超下限库存")}};
    grid->addWidget(caption(QStringLiteral("库存金额(元)"), page), row + 1, 0);
    for (int i = 0; i < stock.size(); ++i) {
        grid->addWidget(caption(stock[i].second, page), row, 1 + i, Qt::AlignCenter);
        Figure figure;
        figure.of = Figure::Of::Stock;
        figure.stock = Statistics::Stock(i);
        grid->addWidget(valueLabel(stock[i].first, figure), row + 1, 1 + i);
    }
    row += 2;

    // In the order of Statistics::Reagents, for the same cast from the index.
    const QList<std::pair<QString, QString>> reagents = {
        {QStringLiteral("标签_全部试剂品种"), QStringLiteral("全部品种")},
        {QStringLiteral("标签_在用试剂品种"), QStringLiteral("在用品种")},
        {QStringLiteral("标签_停用试剂品种"), QStringLiteral("停用品种")}};
    grid->addWidget(caption(QStringLiteral("试剂品种(种)"), page), row + 1, 0);
    for (int i = 0; i < reagents.size(); ++i) {
        grid->addWidget(caption(reagents[i].second, page), row, 1 + i, Qt::AlignCenter);
        Figure figure;
        figure.of = Figure::Of::Reagents;
        figure.reagents = Statistics::Reagents(i);
        grid->addWidget(valueLabel(reagents[i].first, figure), row + 1, 1 + i);
    }
    row += 2;

    auto* warningsTitle = new ClickableLabel(QStringLiteral("透明标签_警示总标签"),
                                             QStringLiteral("试剂警示信息"), page);
    LabelLook::apply(warningsTitle, {QColor(128, 0, 0), 14, false, true});
    connect(warningsTitle, &ClickableLabel::clicked, this,
            [this] { WarningWindow::openModal(app_, prompt_, this); });
    grid->addWidget(warningsTitle, row + 1, 0);
    // The order must match overview.warnings, which fill reads by position: the third entry, 超下限,
    // shows warnings.value(2).
    const QList<std::pair<QString, QString>> warnings = {
        {QStringLiteral("透明标签_已过期"), QStringLiteral("已过期")},
        {QStringLiteral("透明标签_将过期"), QStringLiteral("将过期")},
        {QStringLiteral("透明标签_超低"), QStringLiteral("超下限")},
        {QStringLiteral("透明标签_超高"), QStringLiteral("超上限")},
        {QStringLiteral("透明标签_零库存"), QStringLiteral("零库存")}};
    for (int i = 0; i < warnings.size(); ++i) {
        grid->addWidget(caption(warnings[i].second, page), row, 1 + i, Qt::AlignCenter);
        auto* count = new ClickableLabel(warnings[i].first, {}, page);
        LabelLook::apply(count, warningLook);
        count->setAlignment(Qt::AlignCenter);
        count->setCursor(Qt::PointingHandCursor);
        connect(count, &ClickableLabel::clicked, this,
                [this] { WarningWindow::openModal(app_, prompt_, this); });
        // Kept apart from figures_: these counts have no Figure, so they get no breakdown on
        // hover, and a click opens the warning window instead.
        warningLabels_.append(count);
        grid->addWidget(count, row + 1, 1 + i);
    }
    warningsTitle->setCursor(Qt::PointingHandCursor);
    row += 2;

    auto* hint = new QLabel(
        QStringLiteral("友情提示：鼠标悬停在相应金额标签栏将统计显示各组别试剂使用数量。"), page);
    hint->setObjectName(QStringLiteral("标签5"));
    LabelLook::apply(hint, {QColor(0x60, 0x60, 0x60)});
    // Spans the caption column and the five value columns of the widest blocks.
    grid->addWidget(hint, row, 0, 1, 6);
    // The empty row below the hint takes all spare height, which keeps the rows above together at
    // the top.
    grid->setRowStretch(row + 1, 1);
    return page;
}

// Reads its data while the page is built, and fill does not touch the charts again. A failed query
// therefore raises no prompt here; its error is appended to the title of the chart concerned.
QWidget* StatisticsWindow::buildCharts() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    const QDate today = app_.clock.today();
    // Indexed by int(kind), so a further kind needs a further colour. The stock chart borrows the
    // first one.
    const QColor colours[] = {QColor(42, 93, 150), QColor(60, 160, 90), QColor(200, 60, 50)};

    // Movements by month of this year, one bar per kind.
    const Statistics::Year year = Statistics::monthsOfYear(*db_, today);
    QList<BarChart::Series> kinds;
    for (Statistics::Kind kind : Statistics::kinds())
        kinds.append(
            {Statistics::kindText(kind), colours[int(kind)],
             QList<double>(std::begin(year.values[int(kind)]), std::end(year.values[int(kind)]))});
    QStringList monthNames;
    for (int m = 1; m <= 12; ++m)
        monthNames.append(QString::number(m));
    auto* months = new BarChart(QStringLiteral("图表_本年各月金额"), page);
    months->setTitle(QString::number(today.year()) + QStringLiteral("年各月试剂金额(元)") +
                     (year.ok ? QString() : QStringLiteral(" — 读取失败：") + year.error));
    months->setData(monthNames, kinds);
    layout->addWidget(months, 3);

    // Stock value by group.
    Figure stock;
    stock.of = Figure::Of::Stock;
    const Statistics::Groups groups =
        Statistics::byGroup(*db_, stock, today, app_.control.reminderDays);
    QStringList groupNames;
    BarChart::Series values{QStringLiteral("库存金额"), colours[0], {}};
    // Name and value are appended in the same pass, so an index means the same group in the
    // categories and in the series. The empty group name is given a text, as its bar would
    // otherwise stand without a label.
    for (const auto& [group, value] : groups.values) {
        groupNames.append(group.isEmpty() ? QStringLiteral("(未分组)") : group);
        values.values.append(value);
    }
    auto* byGroup = new BarChart(QStringLiteral("图表_组别库存金额"), page);
    byGroup->setTitle(QStringLiteral("各组别库存金额(元)") +
                      (groups.ok ? QString() : QStringLiteral(" — 读取失败：") + groups.error));
    byGroup->setData(groupNames, {values});
    layout->addWidget(byGroup, 2);
    return page;
}

// Runs at the end of the constructor, so a failure is reported before the window is on screen. The
// labels then show a question mark, which cannot be mistaken for a value of zero.
void StatisticsWindow::fill() {
    const Statistics::Overview overview =
        Statistics::compute(*db_, app_.clock.today(), app_.control.reminderDays);
    if (!overview.ok) {
        for (QLabel* label : figures_.keys())
            label->setText(QStringLiteral("?"));
        for (QLabel* label : warningLabels_)
            label->setText(QStringLiteral("?"));
        prompt_.show(QStringLiteral("读取统计信息失败：") + overview.error, MessageIcon::Stop,
                     Titles::friendlyFullWidth);
        return;
    }
    for (auto it = figures_.cbegin(); it != figures_.cend(); ++it) {
        const Figure& f = it.value();
        switch (f.of) {
        case Figure::Of::Movement:
            // Movement and stock values arrive as finished text and are shown unchanged; only the
            // reagent counts are numbers to convert.
            it.key()->setText(overview.movements[int(f.kind)][int(f.span)]);
            break;
        case Figure::Of::Stock:
            it.key()->setText(overview.stock[int(f.stock)]);
            break;
        case Figure::Of::Reagents:
            it.key()->setText(QString::number(overview.reagents[int(f.reagents)]));
            break;
        }
    }
    // value(i) gives 0 for a position the list does not have, where an index would read past its
    // end.
    for (int i = 0; i < warningLabels_.size(); ++i)
        warningLabels_[i]->setText(QString::number(overview.warnings.value(i)));
}

// Queries once per label and then answers from breakdowns_, so a kept text does not follow later
// changes in the stock. A label outside figures_ would be looked up as a default Figure, which is
// why eventFilter checks for it first.
QString StatisticsWindow::breakdownOf(QLabel* label) {
    auto cached = breakdowns_.constFind(label);
    if (cached != breakdowns_.cend())
        return *cached;
    const Statistics::Breakdown b = Statistics::breakdown(
        *db_, figures_.value(label), app_.clock.today(), app_.control.reminderDays);
    // A failure is not kept: the next hover asks again.
    if (!b.ok)
        return QStringLiteral("读取统计信息失败：") + b.error;
    breakdowns_.insert(label, b.text);
    return b.text;
}

// Enter arrives before the tool tip is due, so the text is in place for the very first hover, at
// the price of a query inside the event. The event is passed on to the base class and not
// swallowed, so the label still handles it.
bool StatisticsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && figures_.contains(label))
            label->setToolTip(breakdownOf(label));
    }
    return QDialog::eventFilter(watched, event);
}
