#pragma once

#include <QFont>
#include <QList>
#include <QProxyStyle>
#include <QRect>

class QComboBox;
class QStyleOptionSlider;

// The platform's style, with some of its drawings done the cheaper way and to the same pixels,
// and long drop-downs opened as lists. Install it as the application's style before the first
// window (QApplication::setStyle).
//
// - The panel behind a list's cell, which a list asks for once a cell: the style works out the
//   colours of its frames on every call before it fills one rectangle, a tenth of painting a
//   page of a list.
// - A scroll bar. The raster engine hands every fill of more than about a hundred lines to its
//   thread pool and waits for it, and a scroll bar's shaded groove and outlines are several
//   such fills: waking the pool's threads took nine tenths of drawing one, a fifth of a
//   millisecond each time a list or tree changed or a page was shown again. A bar is kept as a
//   picture of its state (QPixmapCache), so a bar drawn before is copied; a long vertical bar
//   is drawn in short bands. A horizontal bar is drawn whole: cut into bands, the corner of
//   its groove's outline came out a shade darker.
// - A tree's branch without children, which Fusion draws as nothing after working out its
//   colours.
// - A list's header section: its gradient and its label are drawn once for each look and kept
//   as a picture, as a scroll bar is; a list's header is drawn again whenever its rows change.
// - A tall group box's frame, a picture stretched over the whole box, drawn in short bands for
//   the same reason.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle() = default;

    // The box opens a list below itself instead of the menu form; called before its list is
    // made. Asked of the program's style, not set as a style of the box's own: giving a box a
    // style re-polishes it and its list.
    static void openAsList(QComboBox* box);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

private:
    // The font's own key, kept for the font last asked about: a list's header sections all come
    // in one font, and making its key was half the cost of naming a section's picture.
    const QString& fontKey(const QFont& font) const;
    // The bar as the platform's style draws it, band by band when it is cut into `parts`.
    void drawScrollBar(const QStyleOptionSlider& bar, QPainter& painter, const QWidget* widget,
                       const QList<QRect>& parts) const;

    mutable QFont lastFont_;
    mutable QString lastFontKey_;
};
