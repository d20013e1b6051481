/*
 * Serves cell texts to a view from one of two sources: packed strings held here, or a shared table
 * asked on demand. The first change to a row's text or to the number of rows copies the table into
 * packed strings, and from then on only those are used. Colours, alignments and merged cells are
 * stored beside the texts. Replacing the rows drops colours and merged cells, so these are set
 * after the rows; replacing the headers resets the alignments.
 */
#include "ui/app/grid_model.h"

#include "core/app/cell_table.h"

namespace {

// The ASCII unit separator: never part of a text a list shows (one inside a cell would
// split it, so it is shown as a blank).
constexpr QChar cellSeparator(0x1F);

QString packed(const QStringList& cells) {
    // One place per cell covers the separators with one to spare: "A" and "BC" reserve 2 + 3 = 5
    // and use 4, and squeeze gives back the rest.
    qsizetype size = cells.size();
    for (const QString& cell : cells)
        size += cell.size();
    QString row;
    row.reserve(size);
    for (qsizetype c = 0; c < cells.size(); ++c) {
        if (c > 0)
            row += cellSeparator;
        // Only the cell just added is replaced, from its own start, so the real separators before
        // it stay. A blank has the same length, so no positions shift.
        const qsizetype start = row.size();
        row += cells[c];
        if (cells[c].contains(cellSeparator))
            row.replace(start, cells[c].size(), QString(cells[c]).replace(cellSeparator, u' '));
    }
    row.squeeze();
    return row;
}

// The position of a cell inside its packed row: [begin, end).
std::pair<qsizetype, qsizetype> cellRange(const QString& row, int column) {
    // Skips one separator per column. With | for the separator, column 1 of "A|BC|D" steps to 2
    // and ends at 4, giving "BC". A column past the last cell gives -1, while an empty cell gives
    // an empty range.
    qsizetype begin = 0;
    for (int c = 0; c < column; ++c) {
        begin = row.indexOf(cellSeparator, begin);
        if (begin < 0)
            return {-1, -1};
        ++begin;
    }
    qsizetype end = row.indexOf(cellSeparator, begin);
    return {begin, end < 0 ? row.size() : end};
}

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Rows, colours and merged cells stay as they are; column alignments have to be set again after
// this call.
void GridModel::setHeaders(const QStringList& headers) {
    beginResetModel();
    headers_ = headers;
    // A new set of columns starts from the default alignment, not the last layout's.
    defaultAlignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    alignments_ = QList<Qt::Alignment>(headers.size(), defaultAlignment_);
    endResetModel();
}

void GridModel::setRows(QList<QStringList> rows) {
    beginResetModel();
    rows_.clear();
    rows_.reserve(rows.size());
    for (QStringList& cells : rows) {
        rows_.append(packed(cells));
        cells = QStringList(); // the unpacked row is given back at once
    }
    table_.reset();
    colours_.clear();
    spans_.clear();
    endResetModel();
    // Sent after the reset has ended, so a view rebuilding its merged cells already sees the new
    // row count.
    emit spansChanged();
}

// A null table leaves the list empty, as the packed rows are cleared too.
void GridModel::setTable(std::shared_ptr<const CellTable> table) {
    beginResetModel();
    rows_.clear();
    table_ = std::move(table);
    colours_.clear();
    spans_.clear();
    endResetModel();
    emit spansChanged();
}

void GridModel::copyTableRows() {
    if (!table_)
        return;
    // The rows are packed from a local pointer that keeps the table alive after the member is
    // emptied. Since rows_ is empty while a table is set, appending keeps the row numbers, and no
    // signal is needed.
    const std::shared_ptr<const CellTable> table = std::exchange(table_, nullptr);
    rows_.reserve(table->rowCount());
    for (qsizetype row = 0; row < table->rowCount(); ++row)
        rows_.append(packed(table->row(row)));
}

void GridModel::appendRow(const QStringList& row) {
    copyTableRows();
    // Read after the copy: with a table of 3 rows, rows_ would still be empty before it and the
    // new row would be announced at 0 instead of 3.
    const int at = static_cast<int>(rows_.size());
    beginInsertRows({}, at, at);
    rows_.append(packed(row));
    endInsertRows();
}

void GridModel::removeDataRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    copyTableRows();
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    // Colours may stop before the last row, so a row beyond them has none to remove.
    if (row < colours_.size())
        colours_.removeAt(row);
    endRemoveRows();
    // Merged cells move with their rows: a span below the removed row moves up, a span over
    // it loses that row, and a span left with a single cell is no merge any more.
    bool spansMoved = false;
    // Runs backwards so that dropping a span does not shift those still to be visited. For a span
    // of rows 2 to 4, removing row 1 moves its start to 1, and removing row 3 leaves it two rows
    // high.
    for (qsizetype i = spans_.size() - 1; i >= 0; --i) {
        Span& span = spans_[i];
        if (row < span.row) {
            --span.row;
        } else if (row < span.row + span.rowCount) {
            // A span of 2 rows by 1 column falls to 1 cell and goes; 2 by 3 falls to 3 cells and
            // stays merged.
            if (--span.rowCount * span.columnCount <= 1)
                spans_.removeAt(i);
        } else {
            continue;
        }
        spansMoved = true;
    }
    if (spansMoved)
        emit spansChanged();
}

void GridModel::clearRows() {
    setRows({});
}

QString GridModel::text(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    if (table_)
        return table_->text(row, column);
    const auto [begin, end] = cellRange(rows_[row], column);
    // A row with fewer cells than the list has columns reads as empty text in the missing ones.
    return begin < 0 ? QString() : rows_[row].mid(begin, end - begin);
}

QStringList GridModel::row(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    if (table_)
        return table_->row(row);
    // A row packed from no cells comes back as one empty cell, because splitting an empty text
    // gives one part.
    return rows_[row].split(cellSeparator);
}

void GridModel::setText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0)
        return;
    copyTableRows();
    QStringList cells = this->row(row);
    // Pads a short row: writing column 4 of a row with 2 cells makes it 5 cells long, the ones
    // between empty.
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    rows_[row] = packed(cells);
    emit dataChanged(index(row, column), index(row, column));
}

QColor GridModel::foreground(int row, int column) const {
    if (row < 0 || row >= colours_.size())
        return {};
    // A column without a stored colour gives an invalid colour, which data() turns into no value
    // so that the view uses its own.
    return colours_[row].value(column);
}

void GridModel::setForeground(int row, int column, const QColor& colour) {
    setRowForeground(row, column, column, colour);
}

// Colours are kept apart from the texts, so colouring a row does not copy a table. Colouring
// columns 1 to 2 of row 4 grows the outer list to 5 entries and that row's to 3, with column 0
// left invalid.
void GridModel::setRowForeground(int row, int first, int last, const QColor& colour) {
    if (row < 0 || row >= rowCount() || first < 0 || last < first)
        return;
    if (colours_.size() <= row)
        colours_.resize(row + 1);
    QList<QColor>& cells = colours_[row];
    if (cells.size() <= last)
        cells.resize(last + 1);
    for (int c = first; c <= last; ++c)
        cells[c] = colour;
    emit dataChanged(index(row, first), index(row, last), {Qt::ForegroundRole});
}

void GridModel::setRowsForeground(const QList<QColor>& rowColours, int first, int last) {
    if (first < 0 || last < first || rowCount() == 0)
        return;
    // Colours beyond the last row are ignored, and rows beyond the given colours keep what they
    // had.
    const qsizetype rows = std::min<qsizetype>(rowColours.size(), rowCount());
    if (colours_.size() < rows)
        colours_.resize(rows);
    for (qsizetype row = 0; row < rows; ++row) {
        // An uncoloured row that stays so needs no storage. A row that has colours goes on, so
        // that an invalid colour overwrites the old ones.
        if (!rowColours[row].isValid() && colours_[row].isEmpty())
            continue;
        QList<QColor>& cells = colours_[row];
        if (cells.size() <= last)
            cells.resize(last + 1);
        for (int c = first; c <= last; ++c)
            cells[c] = rowColours[row];
    }
    emit dataChanged(index(0, first), index(rowCount() - 1, last), {Qt::ForegroundRole});
}

void GridModel::setColumnAlignment(int column, Qt::Alignment alignment) {
    if (column < 0)
        return;
    // Columns skipped over by the growth take the default alignment.
    if (alignments_.size() <= column)
        alignments_.resize(column + 1, defaultAlignment_);
    alignments_[column] = alignment;
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

void GridModel::setAllAlignment(Qt::Alignment alignment) {
    // Kept as the default as well, so columns added to the alignment list later follow it until
    // the headers are set again.
    defaultAlignment_ = alignment;
    alignments_.fill(alignment);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::TextAlignmentRole});
}

void GridModel::setEditableColumns(const QList<int>& columns) {
    editableColumns_ = columns;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && editableColumns_.contains(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !editableColumns_.contains(index.column()))
        return false;
    // The text is stored before cellEdited is sent, so its receivers read the new value. Calling
    // setText directly sends dataChanged alone, which keeps changes made by code apart from typed
    // ones.
    setText(index.row(), index.column(), value.toString());
    emit cellEdited(index.row(), index.column());
    return true;
}

// The span is stored without a check against the rows or the other spans, and each call makes the
// view rebuild all its merged cells.
void GridModel::addSpan(const Span& span) {
    spans_.append(span);
    emit spansChanged();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no child rows.
    if (parent.isValid())
        return 0;
    return static_cast<int>(table_ ? table_->rowCount() : rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        // The tooltip repeats the cell's text, so a text cut off by a narrow column can still be
        // read.
        return text(index.row(), index.column());
    case Qt::ForegroundRole: {
        const QColor colour = foreground(index.row(), index.column());
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignments_.value(index.column(), defaultAlignment_));
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return headers_.value(section);
    // The first ten header cells are centred; later ones follow the platform.
    if (role == Qt::TextAlignmentRole && section < 10)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}
