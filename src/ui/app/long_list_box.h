#pragma once

class QComboBox;

// A drop-down that may hold thousands of entries, such as every document number of ten years.
// The platform's style opens a drop-down as a menu as tall as the screen, and to size that
// menu it measures the text and height of every entry first: a tenth of a second for 28,000
// numbers, on every click. Prepared, the box opens a list below itself, a few entries high
// with a scroll bar, and its entries share one height, so opening it reads only what it shows.
// The list is as wide as its widest entries, measured once when they change.
namespace LongListBox {

// After the box has its model: the list's width follows that model's entries.
void prepare(QComboBox* box);

} // namespace LongListBox
