/*
 * Interns UTF-8 texts: the bytes lie end to end in one buffer, and a hash table of text numbers
 * finds a text that is already stored. Numbers run from 0 in order of arrival and stay valid when
 * the table grows.
 */
#include "core/app/text_pool.h"

#include <QHashFunctions>

TextPool::TextPool() : starts_{0}, slots_(64, -1) {}

int TextPool::intern(QByteArrayView utf8) {
    // The mask replaces a modulo, which needs a power-of-two table size: 64 at first, then
    // doubled.
    const qsizetype mask = slots_.size() - 1;
    for (qsizetype slot = qHash(utf8) & mask;; slot = (slot + 1) & mask) {
        const int number = slots_[slot];
        if (number < 0) {
            const int added = size();
            bytes_.append(utf8);
            starts_.append(bytes_.size());
            slots_[slot] = added;
            // Kept at most half full, so a search meets a free slot within a few steps.
            if (qsizetype(added + 1) * 2 > slots_.size())
                grow();
            return added;
        }
        if (bytes(number) == utf8)
            return number;
    }
}

// The view points into bytes_, so a later intern() that adds a text can leave it dangling.
QByteArrayView TextPool::bytes(int number) const {
    if (number < 0 || number >= size())
        return {};
    return QByteArrayView(bytes_.constData() + starts_[number],
                          starts_[number + 1] - starts_[number]);
}

QString TextPool::text(int number) const {
    return QString::fromUtf8(bytes(number));
}

void TextPool::grow() {
    slots_ = QList<int>(slots_.size() * 2, -1);
    const qsizetype mask = slots_.size() - 1;
    for (int number = 0; number < size(); ++number) {
        qsizetype slot = qHash(bytes(number)) & mask;
        while (slots_[slot] >= 0)
            slot = (slot + 1) & mask;
        slots_[slot] = number;
    }
}
