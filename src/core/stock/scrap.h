#pragma once

#include "core/app/message.h"
#include "core/app/user_session.h"
#include "core/stock/lots.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class ReagentDatabase;

// Writing off part or all of a lot, with a reason: one scrap line (flag '3') and the lot
// reduced or deleted, written together.
namespace Scrap {

// "试剂过期", "试剂破损", "试剂变质", "其它原因".
QStringList reasons();

// What the page holds when the user commits.
struct Request {
    int listedLots = 0;
    std::optional<Lots::Lot> lot; // the lot chosen in the list, kept from the moment of choosing
    std::optional<QString> department;
    std::optional<QString> person;
    std::optional<QString> reason;
    QString nameText; // the name box
    QString documentNumber;
    QDate date;
    QString quantity; // as typed
};

// The checks in the order the user is told about them, then the write.
enum class Step {
    NoLots,
    Permission,
    Department,
    Person,
    Name,
    Reason,
    EmptyQuantity,
    Quantity,
    Lot,
    Excess,
    LotGone,
    Write,
    Done
};

struct Result : Outcome {
    Step step = Step::Done;
    std::optional<double> lotQuantity; // Excess: the lot's quantity as read for the check
    qint64 movementId = 0;
};

// Checks the request, then writes the line and the lot's change in one transaction that
// reads the lot again. There is no expiry question: writing off is what expired lots want.
Result commit(ReagentDatabase& db, const UserSession& session, const Request& request);

} // namespace Scrap
