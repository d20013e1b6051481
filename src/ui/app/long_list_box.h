#pragma once

#include "core/app/text_list.h"

#include <QList>

class QComboBox;

// A drop-down that may hold thousands of entries, such as every document number of ten years.
// The platform's style opens a drop-down as a menu as tall as the screen, and to size that
// menu it measures the text and height of every entry first: a tenth of a second for 28,000
// numbers, on every click. Prepared, the box opens a list below itself, a few entries high
// with a scroll bar, and its entries share one height, so opening it reads only what it shows.
// The list is as wide as its widest entries, measured once when they change.
// Its entries are texts in one buffer, not an item object or a string each: replacing 28,000
// numbers frees and makes a few blocks instead of 56,000 objects.
namespace LongListBox {

// Gives the box its entry list; the list's width follows its entries.
void prepare(QComboBox* box);

// Replaces a prepared box's entries: the texts, and the ids as their data (Qt::UserRole)
// when given, one for each text. The current entry becomes none (-1).
void setEntries(QComboBox* box, TextList texts, QList<qint64> ids = {});

} // namespace LongListBox
