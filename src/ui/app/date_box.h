#pragma once

#include <QDate>
#include <QString>

class QDateEdit;
class QWidget;

// A date box that shows its date as the program's lists and reports write it (2015年6月30日)
// and opens a calendar to pick from. The caller places it.
QDateEdit* makeDateBox(QWidget* parent, const QString& objectName, const QDate& date);
