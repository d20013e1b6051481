#pragma once

#include "core/stock/document_numbers.h"

#include <QList>
#include <QString>
#include <QStringList>

class ReagentDatabase;

// The lines of one document, or of one leaf of the document tree, as the lower half of a
// movement page lists them, and the tree of past documents by year, month and grouping.
namespace DocumentList {

// How the tree groups a month's lines. Number is item 0 on every page; the others are the
// page's further choices in order.
enum class Grouping { Number, Supplier, Invoice, Department, Person, Reason };

// The list's columns, settings key and default widths.
QStringList headers(MovementKind kind);
QString listKey(MovementKind kind);
QString defaultWidths(MovementKind kind);
// Columns shown right-aligned (unit price and amount).
QList<int> moneyColumns(MovementKind kind);

struct Lines {
    QList<QStringList> rows; // the list's cells, running number first
    QList<qint64> movementIds;
    double total = 0; // sum of quantity × unit price
};

// The lines recorded under the number for the kind, by date and 变动ID.
Lines ofNumber(ReagentDatabase& db, MovementKind kind, const QString& number);
// "入库单号〖number〗共有n条试剂信息,金额总计：￥total" (出库 / 报损 on the other pages).
QString numberSummary(MovementKind kind, const QString& number, const Lines& lines);

// The groupings a page offers, item 0 first, with the combo text and the tree root text.
QList<Grouping> groupings(MovementKind kind);
QString groupingItem(MovementKind kind, Grouping grouping);
QString rootText(MovementKind kind, Grouping grouping);

// Years and months that hold lines of the kind, ascending; each found by an index seek, all
// of them by one statement.
QList<int> years(ReagentDatabase& db, MovementKind kind);
QList<int> months(ReagentDatabase& db, MovementKind kind, int year);

struct Leaf {
    QString text;
    qint64 value = 0; // the supplier's key on supplier leaves
};
// The distinct values of the grouping among the month's lines.
QList<Leaf> leaves(ReagentDatabase& db, MovementKind kind, Grouping grouping, int year, int month);
// The month's lines of a leaf (not a number leaf: that lists its document).
Lines ofLeaf(ReagentDatabase& db, MovementKind kind, Grouping grouping, int year, int month,
             const Leaf& leaf);
// "2015年6月入库单号〖…〗共有n条试剂信息,金额总计：￥total" and its variants.
QString leafSummary(MovementKind kind, Grouping grouping, int year, int month,
                    const QString& leafText, const Lines& lines);

} // namespace DocumentList
