#pragma once

class QWidget;

// The focus colour of the movement pages: the box that receives the focus turns light
// magenta after every watched box of every page has been reset to white.
namespace FocusTint {

void watch(QWidget* box);
// Turns a watched box white again, for the boxes that lose their tint with the focus.
void clear(QWidget* box);

} // namespace FocusTint
