#pragma once

#include <QBrush>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRawFont>
#include <QSizeF>
#include <QString>
#include <QStyledItemDelegate>

#include <utility>

// Draws a list's cells as the style does, but lays each one-line text out once. The style's
// own item drawing lays a text out two or three times (to measure it, to elide it and to
// draw it), and painting a page of a list cost more than reading its rows from the database.
// Cells with a check box or several lines keep the style's full drawing; so do cells with an
// icon anywhere but before their text.
//
// Most cells hold digits, punctuation and Chinese characters only, each of which is one glyph
// of the list's font placed at its advance: those are drawn from the font's glyphs directly,
// without the text shaper, which took more than a third of painting a page. The others are
// shaped. Either way a text's glyphs are kept, as fitted to their cell: a list repaints the
// same texts on every scroll, hover, change of selection and new run of its query.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(QObject* parent = nullptr);
    ~GridDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The glyphs of a text that needs no shaping in this font, at their places from the
    // baseline's start; empty when the text needs the shaper (or a glyph of another font).
    QGlyphRun plainGlyphs(const QString& text, const QFont& font) const;

protected:
    // Whether a plain cell's text may be copied from a picture kept of it instead of drawn, true
    // by default. A view that paints under its cells beyond its ground and alternate rows' colour
    // turns it off: the picture carries the ground it was drawn on.
    virtual bool keepsPictures() const;
    // A background of the cell's own beyond the model's (a totals row); none by default.
    virtual QBrush cellBackground(const QModelIndex& index) const;
    // The style's drawing (cells with a check box or several lines) gets it too.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    struct ShapedKey {
        QString text;
        int font;
        int room;
        int elideMode;
        int direction;

        bool operator==(const ShapedKey&) const = default;
        friend size_t qHash(const ShapedKey& key, size_t seed = 0) {
            return qHashMulti(seed, key.text, key.font, key.room, key.elideMode, key.direction);
        }
    };
    // A line drawn in one colour on one ground, as the device draws it, and copied whole when
    // drawn again; no image until the line is drawn a second time. Blending a glyph's edges with
    // the ground, as the font asks (gamma corrected), was a third of painting a page of a list.
    struct Picture {
        QRgb ink;
        QRgb ground;
        QImage::Format format;
        qreal ratio;
        QImage image;
        QPoint offset; // of the image from the line's top left
    };
    struct ShapedLine {
        QList<QGlyphRun> runs; // placed from `origin`
        QPointF origin;        // from the line's top left
        QSizeF size;
        mutable QList<Picture> pictures;
    };

    // The index of the font in rawFonts_, added when new.
    int fontIndex(const QFont& font) const;
    // The text's glyphs in `font`, elided to `room` pixels as `elideMode` says.
    const ShapedLine& shapedLine(const QString& text, const QFont& font, int room,
                                 Qt::TextElideMode elideMode, Qt::LayoutDirection direction) const;

    // The line's picture in `ink` on `ground` for a device of `format` at `ratio`, made when new.
    const Picture& picture(const ShapedLine& line, QRgb ink, QRgb ground, QImage::Format format,
                           qreal ratio) const;
    // Drops the pictures of every list's delegate: they share one budget.
    static void dropAllPictures();

    // A list draws in one or two fonts; comparing fonts is cheaper than building their keys.
    mutable QList<std::pair<QFont, QRawFont>> rawFonts_;
    mutable QHash<ShapedKey, ShapedLine> shapedLines_;
    mutable qsizetype pictureBytes_ = 0;
};
