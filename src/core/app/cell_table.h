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

// The rows of a list of records, each cell made from its record when it is drawn: a list of
// thousands of catalogue entries shows at once, without a row of texts built per entry. The
// records are shared with whoever else holds the list, not copied.
template <typename Record> class RecordTable : public CellTable {
public:
    // The text of a column of the record on a row (rows count from 0).
    using CellText = QString (*)(const Record& record, qsizetype row, int column);

    RecordTable(QList<Record> records, int columnCount, CellText cellText)
        : records_(std::move(records)), columnCount_(columnCount), cellText_(cellText) {}

    qsizetype rowCount() const override { return records_.size(); }
    int columnCount() const override { return columnCount_; }
    QString text(qsizetype row, int column) const override {
        if (row < 0 || row >= records_.size() || column < 0 || column >= columnCount_)
            return {};
        return cellText_(records_[row], row, column);
    }

private:
    QList<Record> records_;
    int columnCount_;
    CellText cellText_;
};

// The rows of a list that keeps its rows itself, as a packed list of catalogue entries does,
// each cell made from the list when it is drawn. The list is shared, not copied.
template <typename List> class ListTable : public CellTable {
public:
    // The text of a column of a row (rows count from 0), the row within the list's size.
    using CellText = QString (*)(const List& list, qsizetype row, int column);

    ListTable(List list, int columnCount, CellText cellText)
        : list_(std::move(list)), columnCount_(columnCount), cellText_(cellText) {}

    qsizetype rowCount() const override { return list_.size(); }
    int columnCount() const override { return columnCount_; }
    QString text(qsizetype row, int column) const override {
        if (row < 0 || row >= list_.size() || column < 0 || column >= columnCount_)
            return {};
        return cellText_(list_, row, column);
    }

private:
    List list_;
    int columnCount_;
    CellText cellText_;
};
