#pragma once

#include <QList>
#include <QString>

#include <utility>

// The hover help of the stock-out and scrap pages: (control name, text).
QList<std::pair<QString, QString>> stockOutTips();
QList<std::pair<QString, QString>> scrapTips();
