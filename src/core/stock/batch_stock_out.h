#pragma once

#include "core/app/message.h"
#include "core/app/user_session.h"
#include "core/stock/lots.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ReagentDatabase;

// Issuing a whole receipt at once: every lot the receipt created, untouched, goes in full to
// one department and person under one issue document. All lines or none are written.
namespace BatchStockOut {

// A line of the receipt as the lot list shows it: the lot's values as the receipt recorded
// them (lotId is the line's 变动ID) with quantity = what remains of the line.
struct ReceiptLine {
    Lots::Lot lot;
    int drawnLines = 0; // issues and write-offs already drawn on its lot
};

// The receipt's lines by 变动ID, with what each has given out, in one statement.
QList<ReceiptLine> receiptLines(ReagentDatabase& db, const QString& receiptNumber);

struct Request {
    std::optional<QString> receipt;
    std::optional<QString> department;
    std::optional<QString> person;
    QString documentNumber; // the issue document
    QDate date;
};

enum class Step {
    Permission,
    Receipt,
    Department,
    Person,
    Used,
    Empty,
    Expired,
    Changed,
    Write,
    Done
};

struct Result : Outcome {
    Step step = Step::Done;
    int issued = 0; // lines written
};

// Asked when a lot of the receipt has expired; true means go on.
using Confirm = std::function<bool(const Message&)>;

// Checks the request against the receipt as recorded (never the rows on screen), asks about
// expired lots outside the transaction, then reads the receipt again in one transaction and
// writes every issue line, deletes every lot and leaves one audit record per line.
Result commit(ReagentDatabase& db, const UserSession& session, const QDateTime& now,
              const Request& request, const Confirm& confirmExpired);

} // namespace BatchStockOut
