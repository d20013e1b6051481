#pragma once

#include <QStringList>

// Chinese names listed the way a reader looks them up: in pinyin order (耗材 before 生化),
// the same on every engine and whatever the database's own collation.
namespace PinyinOrder {

void sort(QStringList& names);

} // namespace PinyinOrder
