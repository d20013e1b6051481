#pragma once

class QComboBox;
class QWidget;

// Where the focus goes after a page has shown a message.
namespace MessageFocus {

// Gives the focus to the control once its window is active again: a closing message box
// hands the focus back to the control that had it before the message, after the handler
// has ended. The first activation settles it; a key or click of the user's cancels it.
void after(QWidget* target);
// Focuses a drop-down list and opens it.
void dropDown(QComboBox* box);

} // namespace MessageFocus
