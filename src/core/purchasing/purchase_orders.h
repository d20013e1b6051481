#pragma once

#include "core/app/message.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Clock;
class ReagentDatabase;
struct UserSession;

// Saved purchase lists: writing a list as a new order, rewriting an opened order's lines,
// the order history, opening and deleting an order, and the arithmetic of the list's
// amount cells.
namespace PurchaseOrders {

// The columns of the purchase list after the running number (1 to 10), as texts.
enum Column {
    Name = 1,
    Specification,
    Manufacturer,
    Supplier,
    Stock,
    Quantity,
    Price,
    Unit,
    Amount,
    Remark,
};
constexpr int columnCount = 11;

// The 11 cells of one list line (running number first).
using Line = QStringList;

// An amount cell read as a number: a leading "￥" is ignored, an empty cell is 0.
double amountOf(const QString& cell);
// The amount of an edited line: "￥" followed by price × quantity.
QString editedAmount(const QString& price, const QString& quantity);
// The sum of the amount cells of the lines.
double total(const QList<Line>& lines);
// "  本次有3条试剂采购记录,合计金额：￥12.5".
QString listSummary(const QList<Line>& lines);
// The lines with their running numbers rewritten 1, 2, 3 …
void renumber(QList<Line>& lines);

struct SaveResult {
    Outcome outcome;
    qint64 orderId = 0;
    QString number;
};

// Writes the lines as a new order numbered after the moment of saving, in one transaction.
SaveResult saveNew(ReagentDatabase& db, const UserSession& session, const Clock& clock,
                   const QList<Line>& lines);
// Replaces every line of the opened order, in one transaction; refused when the order no
// longer exists. `itemText` is the order number as the history shows it.
Outcome rewrite(ReagentDatabase& db, qint64 orderId, const QString& itemText,
                const QList<Line>& lines);
// The question asked before deleting, then the deletion of the order and its lines.
Message deleteQuestion(const QString& number);
Outcome remove(ReagentDatabase& db, qint64 orderId, const QString& number);
// Refusal of a save with nothing to save.
Message nothingToSave();

struct HistoryItem {
    qint64 id = 0;
    QString number;
};
// Every order, oldest first.
QList<HistoryItem> history(ReagentDatabase& db);

struct OpenedOrder {
    qint64 id = 0;
    QString number;
    QString time;
    QString operatorName;
    QList<Line> lines; // amounts as "￥" + number, empty stored values as empty cells
    QString summary; // "  定单号为〖…〗采购订单有n条采购记录,合计金额：￥1,234.50"
};
// The order with its lines, or nothing when its row is gone.
std::optional<OpenedOrder> open(ReagentDatabase& db, qint64 orderId);

} // namespace PurchaseOrders
