#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// Texts in order, kept one after another as UTF-8 in one buffer: a drop-down of every
// document number of ten years holds tens of thousands of them, and a string each made and
// freed them one allocation at a time, slower than reading them from the database. A text is
// turned into a QString only when it is asked for.
class TextList {
public:
    TextList() = default;
    explicit TextList(const QStringList& texts);

    void append(QByteArrayView utf8);
    void append(const QString& text) { append(QByteArrayView(text.toUtf8())); }
    // Puts `count` empty texts before the text at `at`.
    void insert(qsizetype at, qsizetype count);
    void remove(qsizetype at, qsizetype count);
    // The replaced text's bytes stay in the buffer until the list is replaced whole: single
    // changes are rare, whole lists are replaced on every refresh.
    void set(qsizetype at, QByteArrayView utf8);
    void truncate(qsizetype size);

    qsizetype size() const { return spans_.size(); }
    bool isEmpty() const { return spans_.isEmpty(); }
    QByteArrayView bytes(qsizetype at) const {
        if (at < 0 || at >= spans_.size())
            return {};
        return QByteArrayView(bytes_.constData() + spans_[at].start, spans_[at].size);
    }
    QString text(qsizetype at) const { return QString::fromUtf8(bytes(at)); }
    // The place of the first text equal to `utf8` from `from` on, or -1.
    qsizetype indexOf(QByteArrayView utf8, qsizetype from = 0) const;
    QStringList toStringList() const;

private:
    // Half the size of two qsizetype: a list of ten thousand rows holds a hundred thousand
    // spans, and growing them took as long as copying the texts. A list's texts stay far
    // below 4 GiB (append checks it).
    struct Span {
        quint32 start;
        quint32 size;
    };
    Span spanAtEnd(QByteArrayView utf8) const;

    // Qt's shared containers: the pages copy their lists into the tables that show them, and a
    // copy of a hundred thousand texts is then two counters raised.
    QByteArray bytes_;
    QList<Span> spans_;
};
