#include "ui/app/program_style.h"

#include "ui/app/paint_target.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionHeaderV2>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>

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

// A picture's name in QPixmapCache made of the raw numbers it depends on: composed with
// QString::arg, the name of a header section cost as much as copying its picture.
class PictureKey {
public:
    explicit PictureKey(QLatin1StringView kind) {
        key_.reserve(kind.size() + 80);
        key_ = kind;
    }
    PictureKey& add(qint64 number) {
        for (int shift = 0; shift < 64; shift += 16)
            key_ += QChar(char16_t(quint64(number) >> shift));
        return *this;
    }
    // The palette's colours as the drawing takes them: the palette, and its group in use.
    PictureKey& add(const QPalette& palette) {
        return add(qint64(palette.cacheKey())).add(int(palette.currentColorGroup()));
    }
    PictureKey& add(QStringView text) {
        add(text.size());
        key_ += text;
        return *this;
    }
    QString take() { return std::move(key_); }

private:
    QString key_;
};

// A pixel ratio as a whole number of thousandths, for a key.
qint64 ratioKey(qreal ratio) {
    return qRound64(ratio * 1000);
}

// Everything of a bar's option that its picture depends on.
QString scrollBarKey(const QStyleOptionSlider& bar, qreal ratio) {
    return PictureKey(QLatin1StringView("marlowen-scroll-bar"))
        .add(bar.rect.width())
        .add(bar.rect.height())
        .add(int(bar.orientation))
        .add(uint(bar.state))
        .add(uint(bar.subControls))
        .add(uint(bar.activeSubControls))
        .add(bar.minimum)
        .add(bar.maximum)
        .add(bar.sliderPosition)
        .add(bar.pageStep)
        .add(bar.singleStep)
        .add(int(bar.upsideDown))
        .add(int(bar.direction))
        .add(bar.palette)
        .add(ratioKey(ratio))
        .take();
}

// Whether a header section is drawn the same way from a picture and worth one: not with an
// icon, a texture, a font other than its header's (QHeaderView measures the option's texts with
// the header's font), or colours of its own, which come in a new palette at each paint and
// would leave a picture each time.
bool keepsHeaderPicture(const QStyleOptionHeader& header, const QFont& font,
                        const QWidget* widget) {
    const bool solid = header.palette.button().style() == Qt::SolidPattern &&
                       header.palette.window().style() == Qt::SolidPattern;
    const QPalette& own = widget ? widget->palette() : QApplication::palette();
    return header.icon.isNull() && solid && header.palette.cacheKey() == own.cacheKey() &&
           font == (widget ? widget->font() : QApplication::font());
}

// Everything of a header section's option and painter that its picture depends on.
QString headerKey(const QStyleOptionHeader& header, const QString& fontKey, qreal ratio, int dpi) {
    const auto* v2 = qstyleoption_cast<const QStyleOptionHeaderV2*>(&header);
    return PictureKey(QLatin1StringView("marlowen-header"))
        .add(header.rect.width())
        .add(header.rect.height())
        .add(uint(header.state))
        .add(int(header.direction))
        .add(int(header.orientation))
        .add(int(header.position))
        .add(int(header.selectedPosition))
        .add(int(header.sortIndicator))
        .add(uint(header.textAlignment))
        .add(v2 ? int(v2->textElideMode) : -1)
        .add(v2 ? int(v2->isSectionDragTarget) : -1)
        .add(header.palette)
        .add(ratioKey(ratio))
        .add(dpi)
        .add(fontKey)
        .add(header.text)
        .take();
}

// A transparent picture of `area` at the pixel ratio and resolution of `device`, drawn by
// `draw` in `font` with the painter's origin moved to the area's top left. At the device's
// resolution, a text's point size gives the pixels it gives there.
QPixmap drawnPicture(const QRect& area, const QPaintDevice& device, const QFont& font,
                     const std::function<void(QPainter&)>& draw) {
    const qreal ratio = device.devicePixelRatioF();
    QImage image((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(qRound(device.logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(device.logicalDpiY() / 0.0254));
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.translate(-area.topLeft());
    draw(painter);
    painter.end();
    return QPixmap::fromImage(std::move(image));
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

const QString& ProgramStyle::fontKey(const QFont& font) const {
    if (font != lastFont_ || lastFontKey_.isEmpty()) {
        lastFont_ = font;
        // The font's own key leaves out its further families and its hinting.
        lastFontKey_ = font.key() + QLatin1Char('|') + font.families().join(QLatin1Char(',')) +
                       QLatin1Char('|') + QString::number(int(font.hintingPreference()));
    }
    return lastFontKey_;
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (element != CE_Header || !header || option->rect.isEmpty() ||
        !PaintTarget::copiesExactly(*painter) ||
        !keepsHeaderPicture(*header, painter->font(), widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QPaintDevice& device = PaintTarget::device(*painter);
    // The label is laid out at the resolution of the device drawn on, the picture's too.
    const QString key = headerKey(*header, fontKey(painter->font()), device.devicePixelRatioF(),
                                  device.logicalDpiY());
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = drawnPicture(option->rect, device, painter->font(), [&](QPainter& drawing) {
            QProxyStyle::drawControl(element, option, &drawing, widget);
        });
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(option->rect.topLeft(), picture);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // A bar that fades in and out is drawn as it fades.
    if (control != CC_ScrollBar || !bar || option->rect.isEmpty() ||
        styleHint(SH_ScrollBar_Transient, option, widget) ||
        !PaintTarget::copiesExactly(*painter)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const qreal ratio = deviceRatio(*painter);
    const QRect area = bar->rect;
    const QList<QRect> parts = bands(area, bar->orientation, ratio);
    const QString key = scrollBarKey(*bar, ratio);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture =
            drawnPicture(area, PaintTarget::device(*painter), painter->font(),
                         [&](QPainter& drawing) { drawScrollBar(*bar, drawing, widget, parts); });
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
