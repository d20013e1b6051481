/*
 * Draws a grouped bar chart with a value axis, category labels and, for several series, a legend.
 * setTitle and setData store the content and request a repaint. layOut derives the axis, the plot
 * area and the bar rectangles from that content and the current widget size; paintEvent draws from
 * its result and barAt searches it for tooltips. Nothing of the layout is kept between calls, so
 * drawing and hit testing follow the same geometry after a resize.
 */
#include "ui/alerts/bar_chart.h"

#include "core/app/formats.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int margin = 8;
constexpr int ticks = 5;         // steps up the value axis, about
constexpr double barShare = 0.7; // of a category's width; the rest parts the categories
constexpr int longestSlantedLabel = 100;
constexpr double slant = 0.7071; // sine and cosine of the labels' 45 degrees

// Multiplies before dividing, so the last step gives the top of the axis itself and not a sum of
// rounded steps.
double stepValue(const BarChart::Scale& scale, int step) {
    return scale.top * step / scale.steps;
}

} // namespace

BarChart::BarChart(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setMinimumSize(240, 180);
}

void BarChart::setTitle(const QString& title) {
    title_ = title;
    update();
}

// Each series is cut or padded with zeros to the number of categories, because layOut and the
// tooltip index its values by category without a check.
void BarChart::setData(const QStringList& categories, const QList<Series>& series) {
    categories_ = categories;
    series_ = series;
    for (Series& one : series_)
        one.values.resize(categories_.size());
    update();
}

// Rounds the axis up to a multiple of 1, 2, 5 or 10 times a power of ten. For 37 the raw step is
// 7.4, which becomes 10, giving 4 steps and a top of 40; for 100 it is 20, giving 5 steps. Zero,
// negative and non-finite input gets an axis from 0 to 1, so the top is not zero when bars are
// divided by it.
BarChart::Scale BarChart::scale(double highest) {
    if (!(highest > 0) || !std::isfinite(highest))
        return {1, 5};
    const double raw = highest / ticks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    const double step = magnitude * (fraction <= 1   ? 1
                                     : fraction <= 2 ? 2
                                     : fraction <= 5 ? 5
                                                     : 10);
    // The small subtraction keeps a quotient that rounding has pushed just above a whole number
    // from adding an empty step.
    const int steps = std::max(1, int(std::ceil(highest / step - 1e-9)));
    return {steps * step, steps};
}

// Works from the outside in: the widest axis number fixes the left edge, title and legend take
// their strips, and only then is the band width known that decides whether the labels slant.
BarChart::Layout BarChart::layOut() const {
    const QFontMetrics metrics = fontMetrics();
    double highest = 0;
    for (const Series& one : series_)
        for (double value : one.values)
            highest = std::max(highest, value);
    const Scale axis = scale(highest);

    int axisWidth = 0;
    for (int step = 0; step <= axis.steps; ++step)
        axisWidth = std::max(axisWidth,
                             metrics.horizontalAdvance(Format::plainNumber(stepValue(axis, step))));

    QRectF plot = QRectF(rect()).adjusted(margin + axisWidth + 6, margin, -margin, -margin);
    if (!title_.isEmpty())
        plot.setTop(plot.top() + metrics.height() + 8);
    if (series_.size() > 1)
        plot.setBottom(plot.bottom() - metrics.height() - 8);

    Layout layout;
    layout.axis = axis;
    // The lower limit of 1 avoids a division by zero when there are no categories.
    layout.band = plot.width() / std::max<qsizetype>(1, categories_.size());
    int widest = 0;
    for (const QString& name : categories_)
        widest = std::max(widest, metrics.horizontalAdvance(name));
    layout.slanted = widest > layout.band - 2;
    layout.labelLength = layout.slanted ? std::min(widest, longestSlantedLabel) : int(layout.band);
    // A slanted label needs the height of its turned box: 100 long and 16 high takes (100 + 16) *
    // 0.7071, rounded up to 83 pixels, plus the gap of 4.
    plot.setBottom(plot.bottom() - 4 -
                   (layout.slanted ? std::ceil((layout.labelLength + metrics.height()) * slant)
                                   : metrics.height()));
    layout.plot = plot;
    // Returns without bars but with axis and plot filled in, so paintEvent can still draw an empty
    // chart; it also keeps the division by the series count below from meeting zero.
    if (categories_.isEmpty() || series_.isEmpty() || plot.width() <= 0 || plot.height() <= 0)
        return layout;
    const double band = layout.band;
    // With a band of 100 and two series each bar is 35 wide; they start 15 into the band and leave
    // 15 free after them. Negative values get a height of zero.
    const double barWidth = band * barShare / series_.size();
    for (int c = 0; c < categories_.size(); ++c) {
        const double left = plot.left() + c * band + band * (1 - barShare) / 2;
        for (int s = 0; s < series_.size(); ++s) {
            const double height = plot.height() * std::max(0.0, series_[s].values[c]) / axis.top;
            layout.bars.append(
                {QRectF(left + s * barWidth, plot.bottom() - height, barWidth, height), s, c});
        }
    }
    return layout;
}

void BarChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QColor text = palette().color(QPalette::WindowText);
    const QColor grid = palette().color(QPalette::Mid);
    painter.fillRect(rect(), palette().color(QPalette::Base));

    if (!title_.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(text);
        painter.drawText(
            QRect(margin, margin, width() - 2 * margin, metrics.height() + 4), Qt::AlignCenter,
            QFontMetrics(bold).elidedText(title_, Qt::ElideRight, width() - 2 * margin));
        painter.setFont(font());
    }

    const Layout layout = layOut();
    const QRectF& plot = layout.plot;
    if (plot.width() <= 0 || plot.height() <= 0)
        return;

    const Scale& axis = layout.axis;
    for (int step = 0; step <= axis.steps; ++step) {
        const double value = stepValue(axis, step);
        // The added half puts the line on the middle of a pixel row.
        const double y = std::round(plot.bottom() - plot.height() * value / axis.top) + 0.5;
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(text);
        painter.drawText(
            QRectF(margin, y - metrics.height() / 2.0, plot.left() - 6 - margin, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, Format::plainNumber(value));
    }

    for (const Bar& bar : layout.bars)
        painter.fillRect(bar.rect, series_[bar.series].colour);

    painter.setPen(text);
    const double band = layout.band;
    for (int c = 0; c < categories_.size(); ++c) {
        const QString name = metrics.elidedText(categories_[c], Qt::ElideRight, layout.labelLength);
        if (!layout.slanted) {
            painter.drawText(
                QRectF(plot.left() + c * band, plot.bottom() + 2, band, metrics.height()),
                Qt::AlignHCenter | Qt::AlignTop, name);
            continue;
        }
        // Rising to the right, ending under the middle of the category's bars.
        painter.save();
        // The origin moves to the middle of the band before the turn, so the text box, lying at
        // negative x, runs down and to the left from there.
        painter.translate(plot.left() + (c + 0.5) * band, plot.bottom() + 4);
        painter.rotate(-45);
        painter.drawText(QRectF(-layout.labelLength - metrics.height() / 2.0, 0, layout.labelLength,
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, name);
        painter.restore();
    }

    if (series_.size() > 1) {
        const int box = metrics.height() - 4;
        int legendWidth = 0;
        // Each entry takes the colour box, a gap of 4, the name and 16 behind it; the drawing loop
        // below must advance x by the same amounts or the legend is no longer centred.
        for (const Series& one : series_)
            legendWidth += box + 4 + metrics.horizontalAdvance(one.name) + 16;
        double x = (width() - legendWidth) / 2.0;
        const double y = height() - margin - metrics.height();
        for (const Series& one : series_) {
            painter.fillRect(QRectF(x, y + 2, box, box), one.colour);
            x += box + 4;
            painter.drawText(QPointF(x, y + metrics.ascent()), one.name);
            x += metrics.horizontalAdvance(one.name) + 16;
        }
    }
}

// Finds the bar under a point in widget coordinates. The rectangles are extended 2 pixels upwards
// so that a bar of height zero can still be hit; on an edge shared by two bars the earlier one
// wins.
std::optional<BarChart::Bar> BarChart::barAt(const QPointF& point) const {
    for (const Bar& bar : layOut().bars)
        if (bar.rect.adjusted(0, -2, 0, 0).contains(point))
            return bar;
    return std::nullopt;
}

bool BarChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<Bar> bar = barAt(help->pos())) {
            const Series& series = series_[bar->series];
            QToolTip::showText(help->globalPos(),
                               categories_[bar->category] + QStringLiteral(" · ") + series.name +
                                   QStringLiteral("：") +
                                   Format::money(series.values[bar->category]),
                               this);
        } else {
            // Away from the bars an old tooltip is removed, and ignoring the event lets Qt offer
            // it to the parent widget.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}
