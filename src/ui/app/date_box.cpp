/*
 * Builds a date edit with a calendar popup, keeping the widget's own starting date when the given
 * one is invalid.
 */
#include "ui/app/date_box.h"

#include <QDateEdit>

QDateEdit* makeDateBox(QWidget* parent, const QString& objectName, const QDate& date) {
    auto* box = new QDateEdit(parent);
    box->setObjectName(objectName);
    box->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    box->setCalendarPopup(true);
    if (date.isValid())
        box->setDate(date);
    return box;
}
