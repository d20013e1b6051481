#pragma once

class QColor;
class QWidget;

// The background of an entry box (line edit, drop-down list, date box), as the pages that
// mark the box holding the focus colour it.
namespace BoxColour {

// White goes through the palette where it looks and measures the same (line edits, and
// drop-down lists that open as a menu), every other colour and box through a style sheet of
// the box's own. Boxes are made white by the dozen when a page is built, and a style sheet set
// on a drop-down list makes its popup list then and there. The one box tinted at a time keeps
// its style sheet: a palette's colour would also reach its popup.
void paint(QWidget* box, const QColor& colour);

// The colour of the box holding the focus: light magenta (red 255, green 168, blue 255).
QColor focused();

} // namespace BoxColour
