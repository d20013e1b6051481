#pragma once

#include "core/app/message.h"
#include "core/app/user_session.h"
#include "core/stock/lots.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class ReagentDatabase;

// Issuing part or all of a lot to a department and person: one stock-out line (flag '2')
// and the lot reduced or deleted, written together.
namespace StockOut {

// What the page holds when the user commits.
struct Request {
    int listedLots = 0;           // rows of the lot list
    std::optional<Lots::Lot> lot; // the lot chosen in the list, kept from the moment of choosing
    std::optional<QString> department;
    std::optional<QString> person;
    QString documentNumber;
    QDate date;
    QString quantity; // as typed
};

// The checks in the order the user is told about them, then the write.
enum class Step {
    Permission,
    NoLots,
    Department,
    Person,
    Lot,
    EmptyQuantity,
    Quantity,
    Excess,
    Expired, // the user declined to issue an expired lot
    LotGone,
    Write,
    Done
};

struct Result : Outcome {
    Step step = Step::Done; // the check that failed, Write for a failed write, else Done
    // The lot's quantity as read for the check (Excess: the quantity box shows it).
    std::optional<double> lotQuantity;
    qint64 movementId = 0;
};

// Asked when the lot has expired; true means go on.
using Confirm = std::function<bool(const Message&)>;

// Checks the request against the lot as it is now, asks about an expired lot (outside the
// transaction, so no lock is held while the user thinks), then writes the line and the
// lot's change in one transaction that reads the lot again. Success is reported only after
// the commit.
Result commit(ReagentDatabase& db, const UserSession& session, const Request& request,
              const QDate& today, const Confirm& confirmExpired);

} // namespace StockOut
