#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QStringList>

#include <memory>

class CellTable;

// The one row model behind every list: texts per cell, an optional text colour per cell,
// alignment per column and merged cells. A row is kept as one text with its cells between
// separators, so a list of a hundred thousand rows fills from one result set with one
// allocation per row, not an item object (or even a string) per cell. The longest lists
// give a table that formats its cells only when they are drawn.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Span {
        int row;
        int column;
        int rowCount;
        int columnCount;
    };

    explicit GridModel(QObject* parent = nullptr);

    void setHeaders(const QStringList& headers);
    QStringList headers() const { return headers_; }

    // Replaces all data rows at once.
    void setRows(QList<QStringList> rows);
    // Shows the table's rows, asking it for a cell's text when the cell is drawn. Changing a
    // row afterwards copies the texts into the model first.
    void setTable(std::shared_ptr<const CellTable> table);
    void appendRow(const QStringList& row);
    void removeDataRow(int row);
    void clearRows();

    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    QStringList row(int row) const;

    QColor foreground(int row, int column) const;
    void setForeground(int row, int column, const QColor& colour);
    // Colours columns first..last of a row; an invalid colour restores the default.
    void setRowForeground(int row, int first, int last, const QColor& colour);
    // The same for every row at once, a colour per row (invalid where the row keeps the
    // default): one change for the view to redraw, not one per row.
    void setRowsForeground(const QList<QColor>& rowColours, int first, int last);

    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setAllAlignment(Qt::Alignment alignment);

    // Columns the user may type into (none unless set); an edit emits cellEdited.
    void setEditableColumns(const QList<int>& columns);

    void addSpan(const Span& span);
    const QList<Span>& spans() const { return spans_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void spansChanged();
    // The user changed the text of a cell of an editable column.
    void cellEdited(int row, int column);

private:
    void copyTableRows();

    QStringList headers_;
    QList<QString> rows_;                    // cells joined by cellSeparator
    std::shared_ptr<const CellTable> table_; // the rows instead of rows_ when set
    QList<QList<QColor>> colours_; // per row up to the last coloured one; empty where none
    QList<Qt::Alignment> alignments_;
    Qt::Alignment defaultAlignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    QList<Span> spans_;
    QList<int> editableColumns_;
};
