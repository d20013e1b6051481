#pragma once

#include <QString>

class Prompt;

// The tools menu: desktop programs and folders opened with the desktop's own tools.
namespace DesktopTools {

// Starts the first calculator (or text editor) installed; tells the user when none is.
void startCalculator(Prompt& prompt);
void startTextEditor(Prompt& prompt);
// Opens a folder in the desktop's file browser; tells the user the path where none opens.
void openFolder(Prompt& prompt, const QString& folder);

} // namespace DesktopTools
