#pragma once

#include "core/app/message.h"
#include "core/app/user_session.h"
#include "core/stock/document_numbers.h"
#include "core/stock/recorded_line.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ReagentDatabase;

// Correcting a recorded line: a receipt's batch, expiry, storage place, invoice, supplier,
// quantity and price (its lot follows, which is only allowed while nothing was drawn from
// it); an issue's or write-off's department and person, and a write-off's reason. Date,
// number and reagent never change. Each save is one transaction that reads the line again
// and leaves an audit record with the values before and after.
namespace LineCorrection {

// The window's caption stem: "试剂入库信息修改", "试剂出库信息修改", "试剂报损信息修改".
QString kindText(MovementKind kind);

struct OpenRequest {
    MovementKind kind = MovementKind::StockIn;
    std::optional<qint64> movementId; // the current row's line, if a row is current
    QString name;
    bool byDoubleClick = false;
};

enum class OpenStep { NoLine, Used, Cancelled, WrongPassword, Open };

struct Opening : Outcome {
    OpenStep step = OpenStep::Open;
};

using AskPassword = std::function<std::optional<QString>(const QString& title)>;

// The checks before the edit window opens: a current row, for a receipt no line drawn on
// its lot, then the password. ok: open the window for the line.
Opening open(ReagentDatabase& db, const UserSession& session, const OpenRequest& request,
             const AskPassword& askPassword);

// The line as the window shows it, or nothing when it is no longer recorded.
std::optional<RecordedLine::Values> load(ReagentDatabase& db, MovementKind kind, qint64 movementId);

struct Supplier {
    qint64 id = 0;
    QString name;
};
// Every supplier, retired ones included, in pinyin order of their names.
QList<Supplier> suppliers(ReagentDatabase& db);

struct StockInChange {
    qint64 movementId = 0;
    std::optional<qint64> supplierId;
    QString invoice;
    QString batch;
    QDate expiry;
    QString quantity; // as typed
    QString price;    // as typed
    QString place;
};

struct IssueChange {
    MovementKind kind = MovementKind::StockOut;
    qint64 movementId = 0;
    QString department;
    QString person;
    QString reason; // write-offs only
};

struct Saved : Outcome {
    std::optional<RecordedLine::Values> line; // the line as saved
};

Saved saveStockIn(ReagentDatabase& db, const UserSession& session, const QDateTime& now,
                  const StockInChange& change);
Saved saveIssue(ReagentDatabase& db, const UserSession& session, const QDateTime& now,
                const IssueChange& change);

} // namespace LineCorrection
