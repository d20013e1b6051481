/*
 * Keeps texts as spans of start and size into one growing byte buffer. Adding or replacing a text
 * puts its bytes at the end, while inserting and removing change only the spans, so span order
 * need not match byte order.
 */
#include "core/app/text_list.h"

#include <algorithm>
#include <limits>

TextList::TextList(const QStringList& texts) {
    spans_.reserve(texts.size());
    for (const QString& text : texts)
        append(text);
}

TextList::Span TextList::spanAtEnd(QByteArrayView utf8) const {
    // Must run before the bytes are appended, as the current buffer size becomes the start: after
    // "ab", "cde" gets start 2, size 3.
    const qsizetype end = bytes_.size() + utf8.size();
    if (end > std::numeric_limits<quint32>::max())
        qFatal("TextList: %lld bytes of text do not fit a list", static_cast<long long>(end));
    return {static_cast<quint32>(bytes_.size()), static_cast<quint32>(utf8.size())};
}

void TextList::append(QByteArrayView utf8) {
    spans_.append(spanAtEnd(utf8));
    bytes_.append(utf8);
}

void TextList::insert(qsizetype at, qsizetype count) {
    spans_.insert(at, count, spanAtEnd({}));
}

void TextList::remove(qsizetype at, qsizetype count) {
    spans_.remove(at, count);
}

void TextList::set(qsizetype at, QByteArrayView utf8) {
    spans_[at] = spanAtEnd(utf8);
    bytes_.append(utf8);
}

void TextList::truncate(qsizetype size) {
    // Only ever shortens; a larger size leaves the list as it is.
    if (size < spans_.size())
        spans_.resize(size);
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
