#pragma once

class QApplication;

namespace ProgramFont {

// A font with Chinese glyphs, so no text ever shows as boxes. The families are a list the
// font system goes down when the first text is drawn: asking whether each one exists
// beforehand would load the whole font database before anything is on screen.
void apply(QApplication& application);

} // namespace ProgramFont
