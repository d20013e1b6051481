/*
 * Builds a named push button with auto-default and default both off, owned by the given parent.
 */
#include "ui/app/dialog_button.h"

#include <QPushButton>

QPushButton* makeDialogButton(QWidget* parent, const QString& objectName, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
