#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A push button for a dialog that Enter never presses: in a QDialog every QPushButton is
// auto-default, so Enter in any field would click the first button of the window. The caller
// places the button.
QPushButton* makeDialogButton(QWidget* parent, const QString& objectName, const QString& caption);
