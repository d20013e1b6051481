#pragma once

#include <QProxyStyle>

// The platform's style, with two of its drawings done the cheaper way and to the same pixels.
// Install it as the application's style before the first window (QApplication::setStyle).
//
// - The panel behind a list's cell, which a list asks for once a cell: the style works out the
//   colours of its frames on every call before it fills one rectangle, a tenth of painting a
//   page of a list.
// - A long vertical scroll bar, drawn in short bands. The raster engine hands every fill of
//   more than about a hundred lines to its thread pool and waits for it, and a scroll bar's
//   shaded groove and outlines are several such fills: waking the pool's threads took nine
//   tenths of drawing one, a fifth of a millisecond each time a list or tree changed length.
//   A horizontal bar is drawn whole: cut into bands, the corner of its groove's outline came
//   out a shade darker.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle() = default;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};
