#include "ui/app/grid_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

#include <utility>

namespace {

QPalette::ColorGroup colourGroup(const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

// One line of text, laid out without wrapping.
qreal layOut(QTextLayout& layout, const QString& text, const QFont& font,
             Qt::LayoutDirection direction) {
    layout.setText(text);
    layout.setFont(font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::NoWrap);
    textOption.setTextDirection(direction);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition({0, 0});
    layout.endLayout();
    return line.naturalTextWidth();
}

} // namespace

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.features &
            (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator) ||
        opt.text.contains(QChar::LineSeparator) || opt.text.contains(QLatin1Char('\n'))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();

    // Background, alternating rows, selection and focus frame, as the style draws them.
    const QString text = std::exchange(opt.text, QString());
    opt.features &= ~QStyleOptionViewItem::HasDisplay;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (text.isEmpty())
        return;

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = opt.rect.adjusted(margin, 0, -margin, 0);
    QTextLayout layout;
    qreal width = layOut(layout, text, opt.font, opt.direction);
    if (width > area.width() && opt.textElideMode != Qt::ElideNone)
        width = layOut(layout, opt.fontMetrics.elidedText(text, opt.textElideMode, area.width()),
                       opt.font, opt.direction);

    // Placed on whole pixels, as the style places a text.
    const QSize size(qCeil(width), qCeil(layout.lineAt(0).height()));
    const QPoint at =
        QStyle::alignedRect(opt.direction, opt.displayAlignment, size, area).topLeft();

    painter->save();
    painter->setClipRect(opt.rect, Qt::IntersectClip);
    painter->setPen(opt.palette.color(colourGroup(opt), opt.state & QStyle::State_Selected
                                                            ? QPalette::HighlightedText
                                                            : QPalette::Text));
    layout.draw(painter, at);
    painter->restore();
}
