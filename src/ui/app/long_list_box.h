#pragma once

#include "core/app/text_list.h"

#include <QComboBox>
#include <QList>

// A drop-down that may hold thousands of entries, such as every document number of ten years.
// The platform's style opens a drop-down as a menu as tall as the screen, and to size that
// menu it measures the text and height of every entry first: a tenth of a second for 28,000
// numbers, on every click. This box opens a list below itself, a few entries high with a
// scroll bar, and its entries share one height, so opening it reads only what it shows.
// The list is as wide as its widest entries, measured when it opens after they changed.
// Its entries are texts in one buffer, not an item object or a string each: replacing 28,000
// numbers frees and makes a few blocks instead of 56,000 objects.
// The list itself, with its frame and scroll bars, is made when it first opens: a window
// holds several of these boxes, most of which are never opened.
class LongListBox : public QComboBox {
public:
    explicit LongListBox(QWidget* parent = nullptr);

    // Replaces the entries: the texts, and the ids as their data (Qt::UserRole) when given,
    // one for each text. The current entry becomes none (-1).
    void setEntries(TextList texts, QList<qint64> ids = {});

    void showPopup() override;
    // As wide as a document number, whatever the entries: a box sized to its contents
    // measures every entry when first shown (0.15 s for 20,000 receipt numbers), and asking
    // Qt to size it by its letters instead makes the list at once. The layouts give these
    // boxes their width. The box's size adjust policy and placeholder text do not change it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    class Entries;

    void fitListWidth();

    Entries* entries_;
    bool listPrepared_ = false;
    bool widthFitted_ = false;
};
