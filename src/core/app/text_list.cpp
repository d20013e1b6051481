#include "core/app/text_list.h"

#include <algorithm>
#include <limits>

TextList::TextList(const QStringList& texts) {
    spans_.reserve(size_t(texts.size()));
    for (const QString& text : texts)
        append(text);
}

TextList::Span TextList::spanAtEnd(QByteArrayView utf8) const {
    const size_t end = bytes_.size() + size_t(utf8.size());
    if (end > std::numeric_limits<quint32>::max())
        qFatal("TextList: %zu bytes of text do not fit a list", end);
    return {static_cast<quint32>(bytes_.size()), static_cast<quint32>(utf8.size())};
}

void TextList::append(QByteArrayView utf8) {
    spans_.push_back(spanAtEnd(utf8));
    bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
}

void TextList::insert(qsizetype at, qsizetype count) {
    spans_.insert(spans_.begin() + at, size_t(count), spanAtEnd({}));
}

void TextList::remove(qsizetype at, qsizetype count) {
    spans_.erase(spans_.begin() + at, spans_.begin() + at + count);
}

void TextList::set(qsizetype at, QByteArrayView utf8) {
    spans_[size_t(at)] = spanAtEnd(utf8);
    bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
}

void TextList::truncate(qsizetype size) {
    if (size < this->size())
        spans_.resize(size_t(size));
}

qsizetype TextList::indexOf(QByteArrayView utf8, qsizetype from) const {
    for (qsizetype at = std::max<qsizetype>(0, from); at < size(); ++at)
        if (bytes(at) == utf8)
            return at;
    return -1;
}

QStringList TextList::toStringList() const {
    QStringList texts;
    texts.reserve(size());
    for (qsizetype at = 0; at < size(); ++at)
        texts.append(text(at));
    return texts;
}
