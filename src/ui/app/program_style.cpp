#include "ui/app/program_style.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <algorithm>

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (element != PE_PanelItemViewRow || !item) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    QPalette::ColorGroup group = (widget ? widget->isEnabled() : bool(item->state & State_Enabled))
                                     ? QPalette::Normal
                                     : QPalette::Disabled;
    if (group == QPalette::Normal && !(item->state & State_Active))
        group = QPalette::Inactive;
    if (item->state & State_Selected && item->showDecorationSelected)
        painter->fillRect(item->rect, item->palette.brush(group, QPalette::Highlight));
    else if (item->features & QStyleOptionViewItem::Alternate)
        painter->fillRect(item->rect, item->palette.brush(group, QPalette::AlternateBase));
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // Fewer lines than the engine shares out, on the device.
    const qreal ratio = painter->device()->devicePixelRatioF();
    const int band = std::max(1, int(90 / ratio));
    const QRect area = option->rect;
    if (control != CC_ScrollBar || !bar || bar->orientation != Qt::Vertical ||
        area.height() <= band || painter->transform().type() > QTransform::TxTranslate) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Each band is the whole bar drawn into an image of the band's size. Clipping the painter to
    // each band instead left some of the bar's outlines blended more than once.
    for (int top = area.top(); top <= area.bottom(); top += band) {
        const QRect part(area.left(), top, area.width(), std::min(band, area.bottom() + 1 - top));
        QImage image((QSizeF(part.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter bandPainter(&image);
        bandPainter.translate(-part.topLeft());
        QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
        bandPainter.end();
        painter->drawImage(part.topLeft(), image);
    }
}
