#include "ui/app/program_style.h"

#include "ui/app/paint_target.h"

#include <QComboBox>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <algorithm>

namespace {

// The device pixels a pixel of what the painter draws on.
qreal deviceRatio(const QPainter& painter) {
    return PaintTarget::device(painter).devicePixelRatioF();
}

// The area in bands of fewer lines than the engine shares out, on the device; one band for an
// area that short or a horizontal bar.
QList<QRect> bands(const QRect& area, Qt::Orientation orientation, qreal ratio) {
    const int band = std::max(1, int(90 / ratio));
    if (orientation != Qt::Vertical || area.height() <= band)
        return {area};
    QList<QRect> parts;
    for (int top = area.top(); top <= area.bottom(); top += band)
        parts.append(
            QRect(area.left(), top, area.width(), std::min(band, area.bottom() + 1 - top)));
    return parts;
}

// Everything of a bar's option that its picture depends on.
QString scrollBarKey(const QStyleOptionSlider& bar, qreal ratio) {
    return QStringLiteral("marlowen-scroll-bar-%1x%2-%3-%4-%5-%6-%7-%8-%9-%10-%11-%12-%13-%14-%15")
        .arg(bar.rect.width())
        .arg(bar.rect.height())
        .arg(int(bar.orientation))
        .arg(uint(bar.state))
        .arg(uint(bar.subControls))
        .arg(uint(bar.activeSubControls))
        .arg(bar.minimum)
        .arg(bar.maximum)
        .arg(bar.sliderPosition)
        .arg(bar.pageStep)
        .arg(bar.singleStep)
        .arg(int(bar.upsideDown))
        .arg(int(bar.direction))
        .arg(bar.palette.cacheKey())
        .arg(ratio);
}

// Marks a box that opens as a list.
constexpr char listDropDown[] = "marlowenListDropDown";

} // namespace

void ProgramStyle::openAsList(QComboBox* box) {
    box->setProperty(listDropDown, true);
}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    if (hint == SH_ComboBox_Popup && widget && widget->property(listDropDown).toBool())
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameGroupBox && PaintTarget::onWholePixels(*painter)) {
        // The frame is a picture stretched over the box, its middle too: clipped to bands,
        // each of its stretched copies stays short enough to be drawn here.
        const qreal ratio = deviceRatio(*painter);
        for (const QRect& part : bands(option->rect, Qt::Vertical, ratio)) {
            painter->save();
            painter->setClipRect(part, Qt::IntersectClip);
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            painter->restore();
        }
        return;
    }
    // Fusion draws nothing for a tree's branch without children, but works out its frames'
    // colours first, for every level of every row a tree paints.
    if (element == PE_IndicatorBranch && !(option->state & State_Children) &&
        baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
        return;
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
    // A bar that fades in and out is drawn as it fades.
    if (control != CC_ScrollBar || !bar || option->rect.isEmpty() ||
        styleHint(SH_ScrollBar_Transient, option, widget) ||
        !PaintTarget::onWholePixels(*painter)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const qreal ratio = deviceRatio(*painter);
    const QRect area = bar->rect;
    const QList<QRect> parts = bands(area, bar->orientation, ratio);
    const QString key = scrollBarKey(*bar, ratio);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap((QSizeF(area.size()) * ratio).toSize());
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter picturePainter(&picture);
        picturePainter.translate(-area.topLeft());
        drawScrollBar(*bar, picturePainter, widget, parts);
        picturePainter.end();
        QPixmapCache::insert(key, picture);
    }
    // Copied a band at a time too: the copy of a tall picture is shared out as well.
    for (const QRect& part : parts)
        painter->drawPixmap(
            part.topLeft(), picture,
            QRectF(QPointF(part.topLeft() - area.topLeft()) * ratio, QSizeF(part.size()) * ratio));
}

void ProgramStyle::drawScrollBar(const QStyleOptionSlider& bar, QPainter& painter,
                                 const QWidget* widget, const QList<QRect>& parts) const {
    if (parts.size() == 1) {
        QProxyStyle::drawComplexControl(CC_ScrollBar, &bar, &painter, widget);
        return;
    }
    // Each band is the whole bar drawn into an image of the band's size. Clipping the painter to
    // each band instead left some of the bar's outlines blended more than once.
    const qreal ratio = deviceRatio(painter);
    for (const QRect& part : parts) {
        QImage image((QSizeF(part.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter bandPainter(&image);
        bandPainter.translate(-part.topLeft());
        QProxyStyle::drawComplexControl(CC_ScrollBar, &bar, &bandPainter, widget);
        bandPainter.end();
        painter.drawImage(part.topLeft(), image);
    }
}
