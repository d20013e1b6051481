#include "ui/app/grid_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <array>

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

} // namespace

int GridDelegate::fontIndex(const QFont& font) const {
    const auto found = std::find_if(rawFonts_.cbegin(), rawFonts_.cend(),
                                    [&font](const auto& known) { return known.first == font; });
    if (found != rawFonts_.cend())
        return int(found - rawFonts_.cbegin());
    rawFonts_.append({font, QRawFont::fromFont(font)});
    return int(rawFonts_.size() - 1);
}

const GridDelegate::ShapedLine&
GridDelegate::shapedLine(const QString& text, const QStyleOptionViewItem& option, int room) const {
    // Several screens of a wide list, two megabytes at most; past it the kept lines start again.
    constexpr qsizetype keptLines = 2000;
    const ShapedKey key{text, fontIndex(option.font), room, int(option.textElideMode),
                        int(option.direction)};
    if (const auto found = shapedLines_.constFind(key); found != shapedLines_.constEnd())
        return *found;
    if (shapedLines_.size() >= keptLines)
        shapedLines_.clear();
    QTextLayout layout;
    qreal width = layOut(layout, text, option.font, option.direction);
    if (width > room && option.textElideMode != Qt::ElideNone)
        width = layOut(layout, option.fontMetrics.elidedText(text, option.textElideMode, room),
                       option.font, option.direction);
    return *shapedLines_.insert(key, {layout.glyphRuns(), {width, layout.lineAt(0).height()}});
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
    if (roles[5].data().isValid() || roles[6].data().isValid() ||
        text.contains(QChar::LineSeparator) || text.contains(QLatin1Char('\n'))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    opt.index = index;
    if (const QVariant& font = roles[3].data(); font.isValid()) {
        opt.font = qvariant_cast<QFont>(font).resolve(opt.font);
        opt.fontMetrics = QFontMetrics(opt.font);
    }
    if (const QVariant& alignment = roles[2].data(); alignment.isValid())
        opt.displayAlignment = alignment.metaType() == QMetaType::fromType<Qt::Alignment>()
                                   ? alignment.value<Qt::Alignment>()
                                   : Qt::Alignment(alignment.toInt());
    opt.backgroundBrush = qvariant_cast<QBrush>(roles[4].data());
    if (const QBrush own = cellBackground(index); own.style() != Qt::NoBrush)
        opt.backgroundBrush = own;
    const QVariant& foreground = roles[1].data();
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();

    // Background, selection and focus frame, as the style draws them. A plain cell has none:
    // the view has filled its row (and an alternate row's colour) already.
    const bool plain = !(opt.state & (QStyle::State_Selected | QStyle::State_HasFocus |
                                      QStyle::State_MouseOver)) &&
                       opt.backgroundBrush.style() == Qt::NoBrush;
    if (!plain)
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (text.isEmpty())
        return;

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = opt.rect.adjusted(margin, 0, -margin, 0);
    const bool selected = opt.state & QStyle::State_Selected;
    const QColor colour =
        !selected && foreground.isValid()
            ? qvariant_cast<QBrush>(foreground).color()
            : opt.palette.color(colourGroup(opt),
                                selected ? QPalette::HighlightedText : QPalette::Text);

    // Placed on whole pixels, as the style places a text.
    const auto placed = [&](const QSizeF& size) {
        return QStyle::alignedRect(opt.direction, opt.displayAlignment,
                                   QSize(qCeil(size.width()), qCeil(size.height())), area)
            .topLeft();
    };
    painter->save();
    painter->setClipRect(opt.rect, Qt::IntersectClip);
    painter->setPen(colour);
    if (const QGlyphRun glyphs = plainGlyphs(text, opt.font);
        !glyphs.isEmpty() && glyphs.boundingRect().width() <= area.width()) {
        const QRectF bounds = glyphs.boundingRect();
        painter->drawGlyphRun(placed(bounds.size()) - QPointF(0, bounds.top()), glyphs);
    } else {
        const ShapedLine& line = shapedLine(text, opt, area.width());
        const QPointF origin = placed(line.size);
        for (const QGlyphRun& run : line.runs)
            painter->drawGlyphRun(origin, run);
    }
    painter->restore();
}
