#pragma once

#include <QList>
#include <QString>

#include <utility>

// The hover help of the stock-in page: (control name, text).
QList<std::pair<QString, QString>> stockInTips();
