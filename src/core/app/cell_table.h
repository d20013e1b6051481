#pragma once

#include <QString>
#include <QStringList>

// Rows whose cell texts are made when they are asked for: a list of a hundred thousand
// lines keeps its values and formats only the cells that are drawn, printed or exported.
class CellTable {
public:
    virtual ~CellTable() = default;
    virtual qsizetype rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString text(qsizetype row, int column) const = 0;

    QStringList row(qsizetype row) const {
        QStringList cells;
        cells.reserve(columnCount());
        for (int column = 0; column < columnCount(); ++column)
            cells.append(text(row, column));
        return cells;
    }
};

// A table of texts made beforehand: short lists, and rows put together by hand.
class TextTable : public CellTable {
public:
    TextTable(QList<QStringList> rows, int columnCount)
        : rows_(std::move(rows)), columnCount_(columnCount) {}

    qsizetype rowCount() const override { return rows_.size(); }
    int columnCount() const override { return columnCount_; }
    QString text(qsizetype row, int column) const override {
        return row >= 0 && row < rows_.size() ? rows_[row].value(column) : QString();
    }

private:
    QList<QStringList> rows_;
    int columnCount_;
};
