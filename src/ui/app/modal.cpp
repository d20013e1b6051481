/*
 * Opens a dialog and returns at once; it must be heap-allocated, as closing deletes it.
 */
#include "ui/app/modal.h"

#include <QDialog>

void openModal(QDialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
}
