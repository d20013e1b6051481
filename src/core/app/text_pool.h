#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Texts of a long list kept once each: a list of a hundred thousand lines repeats the same
// names, units, places and dates over and over, so each line holds small numbers into the
// pool instead of texts of its own. Texts are kept as UTF-8 and turned into a QString only
// when a cell is drawn, printed or exported.
class TextPool {
public:
    TextPool();

    // The number of the text, the same for equal texts.
    int intern(QByteArrayView utf8);
    QString text(int number) const;
    QByteArrayView bytes(int number) const;
    int size() const { return int(starts_.size()) - 1; }

private:
    void grow();

    QByteArray bytes_;
    QList<qsizetype> starts_; // text n is bytes_[starts_[n], starts_[n + 1])
    QList<int> slots_;        // open addressing over text numbers; -1 is free
};
