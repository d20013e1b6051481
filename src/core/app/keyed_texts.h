#pragma once

#include "core/app/text_list.h"

#include <QByteArrayView>
#include <QList>

// Names each standing for a key (a reagent, a supplier), in the order a tree lists them. The
// names stay UTF-8 in one buffer: a tree of thousands of reagents shows thirty of them, and
// turning every name into a QString cost as much as the statement that read them.
struct KeyedTexts {
    TextList texts;
    QList<qint64> keys;

    qsizetype size() const { return keys.size(); }
    void append(qint64 key, QByteArrayView utf8) {
        keys.append(key);
        texts.append(utf8);
    }
};
