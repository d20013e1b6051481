#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QStyledItemDelegate>

// Draws a list's cells as the style does, but lays each one-line text out once. The style's
// own item drawing lays a text out two or three times (to measure it, to elide it and to
// draw it), and painting a page of a list cost more than reading its rows from the database.
// Cells with an icon, a check box or several lines keep the style's full drawing.
//
// Most cells hold digits, punctuation and Chinese characters only, each of which is one glyph
// of the list's font placed at its advance: those are drawn from the font's glyphs directly,
// without the text shaper, which took more than a third of painting a page.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The glyphs of a text that needs no shaping in this font, at their places from the
    // baseline's start; empty when the text needs the shaper (or a glyph of another font).
    QGlyphRun plainGlyphs(const QString& text, const QFont& font) const;

private:
    mutable QHash<QString, QRawFont> rawFonts_; // by QFont::key()
};
