/*
 * Keeps movement rows in compact form and turns them into cell texts on demand. append and text
 * both follow columnSources: append decides by it which columns go into the text pool, and text
 * decides by it whether a cell comes from the pool, from the stored numbers or from the row's
 * position. A new kind of cell therefore has to be handled in both.
 */
#include "core/reports/movement_lines.h"

#include "core/app/formats.h"
#include "core/app/row_reader.h"

namespace {

const QByteArrayView stockInFlag("1");

enum class Cell { RowNumber, Text, Date, Quantity, Price, Amount };
// Only Text and Date cells use the field. RowNumber and Amount carry Flag as a filler, and append
// reads quantity and price by name.
struct ColumnSource {
    Cell cell;
    MovementLines::Field field; // where a Text or Date cell comes from
};

// The list's columns in order. The last one names who did it: the operator of a receipt,
// the receiver of an issue or a scrap (chosen when the line is read).
constexpr ColumnSource columnSources[] = {
    {Cell::RowNumber, MovementLines::Flag},    {Cell::Date, MovementLines::Date},
    {Cell::Text, MovementLines::ReagentName},  {Cell::Text, MovementLines::Specification},
    {Cell::Text, MovementLines::Batch},        {Cell::Text, MovementLines::ManufacturerName},
    {Cell::Quantity, MovementLines::Quantity}, {Cell::Price, MovementLines::Price},
    {Cell::Text, MovementLines::Unit},         {Cell::Amount, MovementLines::Flag},
    {Cell::Date, MovementLines::Expiry},       {Cell::Text, MovementLines::Group},
    {Cell::Text, MovementLines::Approval},     {Cell::Text, MovementLines::SupplierName},
    {Cell::Text, MovementLines::Number},       {Cell::Text, MovementLines::Invoice},
    {Cell::Text, MovementLines::StoragePlace}, {Cell::Text, MovementLines::Operator},
};

} // namespace

double MovementLines::append(RowReader& row) {
    // The column count also sizes Line::pooled, so a column added to the table alone does not
    // compile.
    static_assert(std::size(columnSources) == columns);
    const bool stockIn = row.text(Flag) == stockInFlag;
    // Zeroed, because columns without a stored text are never filled in and text never reads them.
    Line line{};
    for (int column = 0; column < columns; ++column) {
        const ColumnSource source = columnSources[column];
        if (source.cell != Cell::Text && source.cell != Cell::Date)
            continue;
        // The table names Operator for the last column; a line whose flag is anything but "1"
        // takes Receiver instead.
        const Field field = source.field == Operator && !stockIn ? Receiver : source.field;
        line.pooled[column] = pool_.intern(row.text(field));
    }
    line.quantity = row.real(Quantity);
    line.price = row.real(Price);
    lines_.append(line);
    return line.quantity * line.price;
}

QString MovementLines::text(qsizetype row, int column) const {
    // A cell outside the table is an empty text, not an error.
    if (row < 0 || row >= lines_.size() || column < 0 || column >= columns)
        return {};
    const Line& line = lines_[row];
    switch (columnSources[column].cell) {
    case Cell::RowNumber:
        return QString::number(row + 1);
    case Cell::Text:
        return pool_.text(line.pooled[column]);
    case Cell::Date:
        // The pool holds the date as the database wrote it; it is parsed each time the cell is
        // shown.
        return Format::dateText(Format::fromSqlDate(pool_.bytes(line.pooled[column])));
    case Cell::Quantity:
        return Format::plainNumber(line.quantity);
    case Cell::Price:
        return Format::money(line.price);
    case Cell::Amount:
        // The same unrounded product that append returned, so a total summed from append adds up
        // unrounded amounts.
        return Format::money(line.quantity * line.price);
    }
    return {};
}
