#pragma once

#include <QString>
#include <QStringList>

#include <type_traits>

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

// The rows of a list that keeps its rows itself, as a packed list of catalogue entries does,
// each cell made from the list when it is drawn: a list of thousands of entries shows at once,
// without a row of texts built per entry. The list is shared with whoever else holds it, not
// copied.
//
// The cell function is given the list and a row within its size, or, for a list of records
// (RecordTable), the row's record.
template <typename List,
          typename CellFunction = QString (*)(const List& list, qsizetype row, int column)>
class ListTable : public CellTable {
public:
    // The text of a column of a row (rows count from 0).
    using CellText = CellFunction;

    ListTable(List list, int columnCount, CellText cellText)
        : list_(std::move(list)), columnCount_(columnCount), cellText_(cellText) {}

    qsizetype rowCount() const override { return list_.size(); }
    int columnCount() const override { return columnCount_; }
    QString text(qsizetype row, int column) const override {
        if (row < 0 || row >= list_.size() || column < 0 || column >= columnCount_)
            return {};
        if constexpr (std::is_invocable_v<CellText, const List&, qsizetype, int>)
            return cellText_(list_, row, column);
        else
            return cellText_(list_[row], row, column);
    }

private:
    List list_;
    int columnCount_;
    CellText cellText_;
};

// The rows of a list of records, each cell made from its record when it is drawn.
template <typename Record>
using RecordTable =
    ListTable<QList<Record>, QString (*)(const Record& record, qsizetype row, int column)>;
