/*
 * Gives the page its object name, by which it can be found.
 */
#include "ui/app/work_page.h"

WorkPage::WorkPage(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
}
