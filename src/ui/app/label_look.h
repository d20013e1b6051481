#pragma once

#include <QColor>

class QLabel;
class QMargins;
class QWidget;

// A label's colour and font, set through its palette and its font. A style sheet does the
// same through Qt's style-sheet style, which then polishes and paints the widget, and under
// a window's sheet every widget inside it, several times slower: a window of forty styled
// labels took three milliseconds more to open.
namespace LabelLook {

struct Look {
    QColor text{};     // invalid: the palette's own
    int pixelSize = 0; // 0: the font's own
    bool bold = false;
    bool underline = false;
    QColor background{}; // invalid: none of its own
};

void apply(QWidget* widget, const Look& look);

// The space a style sheet's padding and border keep inside a label: the margins, and the
// indent Qt keeps between the text and a framed label's edge, half an x of its font (so set
// the font first).
void pad(QLabel* label, const QMargins& margins);

// A plain colour behind the widget and its children.
void fillBackground(QWidget* widget, const QColor& colour);

} // namespace LabelLook
