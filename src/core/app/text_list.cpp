#include "core/app/text_list.h"

#include <algorithm>

TextList::TextList(const QStringList& texts) {
    spans_.reserve(texts.size());
    for (const QString& text : texts)
        append(text);
}

void TextList::append(QByteArrayView utf8) {
    spans_.append({bytes_.size(), utf8.size()});
    bytes_.append(utf8);
}

void TextList::insert(qsizetype at, qsizetype count) {
    spans_.insert(at, count, Span{bytes_.size(), 0});
}

void TextList::remove(qsizetype at, qsizetype count) {
    spans_.remove(at, count);
}

void TextList::set(qsizetype at, QByteArrayView utf8) {
    spans_[at] = {bytes_.size(), utf8.size()};
    bytes_.append(utf8);
}

void TextList::truncate(qsizetype size) {
    if (size < spans_.size())
        spans_.resize(size);
}

qsizetype TextList::indexOf(QByteArrayView utf8, qsizetype from) const {
    for (qsizetype at = std::max<qsizetype>(0, from); at < spans_.size(); ++at)
        if (bytes(at) == utf8)
            return at;
    return -1;
}

QStringList TextList::toStringList() const {
    QStringList texts;
    texts.reserve(spans_.size());
    for (qsizetype at = 0; at < spans_.size(); ++at)
        texts.append(text(at));
    return texts;
}
