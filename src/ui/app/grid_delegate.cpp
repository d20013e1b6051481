#include "ui/app/grid_delegate.h"

#include "ui/app/paint_target.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <array>
#include <optional>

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

// Characters that are one glyph at its own advance in any horizontal text: the digits, space
// and punctuation of ASCII, Chinese characters and the Chinese and full-width punctuation.
// Latin letters are left to the shaper, which kerns pairs such as "AV".
bool needsNoShaping(const QString& text) {
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const bool asciiLetter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool wideLetter = (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
        if (asciiLetter || wideLetter ||
            !((c >= 0x20 && c < 0x7F) || (c >= 0x4E00 && c <= 0x9FFF) ||
              (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF5E)))
            return false;
    }
    return true;
}

// The solid colour a plain cell stands on: the view's own ground, or an alternate row's colour
// filled as the style fills it. None when either is not one solid colour.
std::optional<QRgb> plainGround(const QStyleOptionViewItem& option) {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!view)
        return {};
    QBrush ground;
    if (option.features & QStyleOptionViewItem::Alternate) {
        QPalette::ColorGroup group = view->isEnabled() ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
            group = QPalette::Inactive;
        ground = option.palette.brush(group, QPalette::AlternateBase);
    } else {
        const QWidget* viewport = view->viewport();
        if (!viewport->autoFillBackground())
            return {};
        ground = viewport->palette().brush(viewport->backgroundRole());
    }
    if (ground.style() != Qt::SolidPattern || ground.color().alpha() != 255)
        return {};
    return ground.color().rgba();
}

// The image a painter draws on, when it draws on one of the formats a window's pixels come in
// here, on whole pixels, opaque and over what is there.
const QImage* plainTarget(const QPainter& painter) {
    if (!PaintTarget::copiesExactly(painter))
        return nullptr;
    const QPaintDevice& device = PaintTarget::device(painter);
    if (device.devType() != QInternal::Image)
        return nullptr;
    const auto& image = static_cast<const QImage&>(device);
    return image.format() == QImage::Format_RGB32 ||
                   image.format() == QImage::Format_ARGB32_Premultiplied
               ? &image
               : nullptr;
}

// The pixels of `image`, a picture of a line on the opaque `ground`, that are not that ground.
QRect changedPixels(const QImage& image, QRgb ground) {
    int left = image.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width() && line[x] == ground)
            ++x;
        if (x == image.width())
            continue;
        int last = image.width() - 1;
        while (line[last] == ground)
            --last;
        left = std::min(left, x);
        right = std::max(right, last);
        if (top < 0)
            top = y;
        bottom = y;
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Every list's delegate, and the bytes of all their pictures: a few screens of wide lists' texts,
// each in a colour or two, for the whole program.
QList<const GridDelegate*> delegates;
qsizetype allPictureBytes = 0;
constexpr qsizetype keptPictureBytes = 8 << 20;

// Draws `icon` at the start of the cell in the mode and state of the cell, at the size and
// place the style gives it; returns the right edge of the room it takes, its margins included.
int drawIcon(QPainter& painter, const QIcon& icon, const QStyleOptionViewItem& option, int margin) {
    if (icon.isNull())
        return option.rect.left() - 1;
    QIcon::Mode mode = QIcon::Normal;
    if (!(option.state & QStyle::State_Enabled))
        mode = QIcon::Disabled;
    else if (option.state & QStyle::State_Selected)
        mode = QIcon::Selected;
    const QIcon::State state = option.state & QStyle::State_Open ? QIcon::On : QIcon::Off;
    const QSize size =
        icon.actualSize(option.decorationSize, mode, state).boundedTo(option.decorationSize);
    const QRect room(option.rect.left(), option.rect.top(), size.width() + 2 * margin,
                     option.rect.height());
    icon.paint(&painter,
               QStyle::alignedRect(option.direction, option.decorationAlignment, size, room),
               option.decorationAlignment, mode, state);
    return room.right();
}

} // namespace

GridDelegate::GridDelegate(QObject* parent) : QStyledItemDelegate(parent) {
    delegates.append(this);
}

GridDelegate::~GridDelegate() {
    delegates.removeOne(this);
    allPictureBytes -= pictureBytes_;
}

void GridDelegate::dropAllPictures() {
    for (const GridDelegate* delegate : std::as_const(delegates)) {
        for (const ShapedLine& line : std::as_const(delegate->shapedLines_))
            line.pictures.clear();
        delegate->pictureBytes_ = 0;
    }
    allPictureBytes = 0;
}

int GridDelegate::fontIndex(const QFont& font) const {
    const auto found = std::find_if(rawFonts_.cbegin(), rawFonts_.cend(),
                                    [&font](const auto& known) { return known.first == font; });
    if (found != rawFonts_.cend())
        return int(found - rawFonts_.cbegin());
    rawFonts_.append({font, QRawFont::fromFont(font)});
    return int(rawFonts_.size() - 1);
}

const GridDelegate::ShapedLine& GridDelegate::shapedLine(const QString& text, const QFont& font,
                                                         int room, Qt::TextElideMode elideMode,
                                                         Qt::LayoutDirection direction) const {
    // Several screens of a wide list, two megabytes at most; past it the kept lines start again.
    constexpr qsizetype keptLines = 2000;
    const ShapedKey key{text, fontIndex(font), room, int(elideMode), int(direction)};
    if (const auto found = shapedLines_.constFind(key); found != shapedLines_.constEnd())
        return *found;
    if (shapedLines_.size() >= keptLines) {
        shapedLines_.clear();
        allPictureBytes -= pictureBytes_;
        pictureBytes_ = 0;
    }
    if (QGlyphRun glyphs = plainGlyphs(text, font);
        !glyphs.isEmpty() && glyphs.boundingRect().width() <= room) {
        const QRectF bounds = glyphs.boundingRect();
        return *shapedLines_.insert(key,
                                    {{std::move(glyphs)}, {0, -bounds.top()}, bounds.size(), {}});
    }
    QTextLayout layout;
    qreal width = layOut(layout, text, font, direction);
    if (width > room && elideMode != Qt::ElideNone)
        width =
            layOut(layout, QFontMetrics(font).elidedText(text, elideMode, room), font, direction);
    return *shapedLines_.insert(key,
                                {layout.glyphRuns(), {}, {width, layout.lineAt(0).height()}, {}});
}

const GridDelegate::Picture& GridDelegate::picture(const ShapedLine& line, QRgb ink, QRgb ground,
                                                   QImage::Format format, qreal ratio) const {
    if (allPictureBytes > keptPictureBytes)
        dropAllPictures();
    Picture* seen = nullptr;
    for (Picture& kept : line.pictures)
        if (kept.ink == ink && kept.ground == ground && kept.format == format &&
            kept.ratio == ratio)
            seen = &kept;
    // The first time a line is only noted: making its picture costs more than drawing it, and a
    // list scrolled on or a column of numbers draws most texts once.
    if (!seen) {
        line.pictures.append({ink, ground, format, ratio, QImage(), {}});
        return line.pictures.constLast();
    }
    if (!seen->image.isNull())
        return *seen;
    QRectF inked;
    for (const QGlyphRun& run : line.runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            inked |= font.boundingRect(glyphs[i]).translated(positions[i]);
    }
    // A pixel more each way for the edges that smoothing spreads to.
    const QRect box = inked.translated(line.origin).toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage image((QSizeF(box.size()) * ratio).toSize(), format);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor::fromRgba(ground));
    QPainter painter(&image);
    painter.setPen(QColor::fromRgba(ink));
    painter.translate(-box.topLeft());
    for (const QGlyphRun& run : line.runs)
        painter.drawGlyphRun(line.origin, run);
    painter.end();
    QPoint offset = box.topLeft();
    // Only the pixels the glyphs changed are kept, on whole pixels of the line: a line as tall
    // as its row, as a tree's are, then still falls inside its cell.
    if (const QRect changed = changedPixels(image, ground); changed.isValid()) {
        const int r = qRound(ratio);
        const QPoint from(changed.left() / r, changed.top() / r);
        const QSize size(changed.right() / r - from.x() + 1, changed.bottom() / r - from.y() + 1);
        QImage cropped = image.copy(QRect(from * r, size * r));
        cropped.setDevicePixelRatio(ratio);
        image = std::move(cropped);
        offset += from;
    }
    pictureBytes_ += image.sizeInBytes();
    allPictureBytes += image.sizeInBytes();
    seen->image = std::move(image);
    seen->offset = offset;
    return *seen;
}

QGlyphRun GridDelegate::plainGlyphs(const QString& text, const QFont& font) const {
    if (!needsNoShaping(text))
        return {};
    const QRawFont& raw = rawFonts_[fontIndex(font)].second;
    if (!raw.isValid())
        return {};
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.contains(0))
        return {};
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qreal x = 0;
    for (const QPointF& advance : advances) {
        positions.append({x, 0});
        x += advance.x();
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setBoundingRect(QRectF(0, -raw.ascent(), x, raw.ascent() + raw.descent()));
    return run;
}

bool GridDelegate::keepsPictures() const {
    return true;
}

QBrush GridDelegate::cellBackground(const QModelIndex&) const {
    return {};
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (const QBrush own = cellBackground(index); own.style() != Qt::NoBrush)
        option->backgroundBrush = own;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // The cell's data in one call. The style's own option filling is not used: for a cell with
    // a colour of its own it copies the view's whole palette to change one brush, a third of
    // painting a page of a coloured list; the colour is taken here and drawn directly.
    std::array<QModelRoleData, 7> roles{
        QModelRoleData(Qt::DisplayRole),       QModelRoleData(Qt::ForegroundRole),
        QModelRoleData(Qt::TextAlignmentRole), QModelRoleData(Qt::FontRole),
        QModelRoleData(Qt::BackgroundRole),    QModelRoleData(Qt::DecorationRole),
        QModelRoleData(Qt::CheckStateRole)};
    index.multiData(roles);
    const QVariant& display = roles[0].data();
    const QString text =
        display.isValid() && !display.isNull() ? displayText(display, option.locale) : QString();
    const QVariant& decoration = roles[5].data();
    // An icon before the text, as a tree's entries show one, is placed here as the style places
    // it; laying out the text beside it took the style a tenth of a millisecond an entry.
    const bool iconBefore = decoration.metaType() == QMetaType::fromType<QIcon>() &&
                            option.decorationPosition == QStyleOptionViewItem::Left &&
                            option.direction == Qt::LeftToRight && option.showDecorationSelected;
    if ((decoration.isValid() && !iconBefore) || roles[6].data().isValid() ||
        text.contains(QChar::LineSeparator) || text.contains(QLatin1Char('\n'))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QVariant& fontRole = roles[3].data();
    const QFont font =
        fontRole.isValid() ? qvariant_cast<QFont>(fontRole).resolve(option.font) : option.font;
    Qt::Alignment alignment = option.displayAlignment;
    if (const QVariant& own = roles[2].data(); own.isValid())
        alignment = own.metaType() == QMetaType::fromType<Qt::Alignment>()
                        ? own.value<Qt::Alignment>()
                        : Qt::Alignment(own.toInt());
    QBrush background = qvariant_cast<QBrush>(roles[4].data());
    if (QBrush own = cellBackground(index); own.style() != Qt::NoBrush)
        background = std::move(own);
    const QVariant& foreground = roles[1].data();
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();

    // Background, selection and focus frame, as the style draws them. A plain cell has none:
    // the view has filled its row (and an alternate row's colour) already, and the option is
    // not copied for it.
    const bool selected = option.state & QStyle::State_Selected;
    const bool plain = !selected &&
                       !(option.state & (QStyle::State_HasFocus | QStyle::State_MouseOver)) &&
                       background.style() == Qt::NoBrush;
    if (!plain) {
        QStyleOptionViewItem opt = option;
        opt.index = index;
        opt.font = font;
        opt.fontMetrics = QFontMetrics(font);
        opt.displayAlignment = alignment;
        opt.backgroundBrush = background;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    QRect textCell = option.rect;
    if (iconBefore)
        textCell.setLeft(drawIcon(*painter, qvariant_cast<QIcon>(decoration), option, margin) + 1);
    if (text.isEmpty())
        return;

    const QRect area = textCell.adjusted(margin, 0, -margin, 0);
    const QColor colour =
        !selected && foreground.isValid()
            ? qvariant_cast<QBrush>(foreground).color()
            : option.palette.color(colourGroup(option),
                                   selected ? QPalette::HighlightedText : QPalette::Text);
    const ShapedLine& line =
        shapedLine(text, font, area.width(), option.textElideMode, option.direction);
    // Placed on whole pixels, as the style places a text.
    const QSize size(qCeil(line.size.width()), qCeil(line.size.height()));
    const QPoint topLeft = QStyle::alignedRect(option.direction, alignment, size, area).topLeft();
    const QPointF origin = topLeft + line.origin;
    // Only a text that does not fit its cell needs the cell's clip, and the painter's state
    // kept around it; a list's cell is drawn a few hundred times a page.
    const bool fits = size.width() <= area.width() && size.height() <= option.rect.height();
    if (plain && fits && keepsPictures()) {
        const std::optional<QRgb> ground = plainGround(option);
        if (const QImage* target = ground ? plainTarget(*painter) : nullptr) {
            const Picture& kept =
                picture(line, colour.rgba(), *ground, target->format(), target->devicePixelRatio());
            const QRect placed(topLeft + kept.offset, kept.image.deviceIndependentSize().toSize());
            if (!kept.image.isNull() && option.rect.contains(placed)) {
                painter->drawImage(placed.topLeft(), kept.image);
                return;
            }
        }
    }
    if (!fits) {
        painter->save();
        painter->setClipRect(option.rect, Qt::IntersectClip);
    }
    const QPen pen = painter->pen();
    painter->setPen(colour);
    for (const QGlyphRun& run : line.runs)
        painter->drawGlyphRun(origin, run);
    painter->setPen(pen);
    if (!fits)
        painter->restore();
}
