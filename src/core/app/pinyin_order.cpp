/*
 * Sorts names in place with Qt's collator for Chinese in China, comparing digit runs as numbers:
 * 试剂2 precedes 试剂10.
 */
#include "core/app/pinyin_order.h"

#include <QCollator>

#include <algorithm>

namespace PinyinOrder {

void sort(QStringList& names) {
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), collator);
}

} // namespace PinyinOrder
