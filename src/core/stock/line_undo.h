#pragma once

#include "core/app/message.h"
#include "core/app/user_session.h"
#include "core/stock/document_numbers.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class ReagentDatabase;

// Taking back one recorded line: a receipt goes with its lot (only while nothing was drawn
// from it); an issue or write-off gives its quantity back to its lot, re-creating the lot
// from its receipt when it was used up. One transaction reads the line again by 变动ID,
// repairs the lot, deletes the line and leaves the audit record.
namespace LineUndo {

struct Request {
    MovementKind kind = MovementKind::StockIn;
    int listedLines = 0;              // rows of the page's document list
    std::optional<qint64> movementId; // the current row's line, if a row is current
    QString name;                     // the reagent as the row shows it
};

// The checks in the order the user meets them, then the write.
enum class Step {
    Permission,
    NoLines,
    NoLine,
    Used,      // a receipt whose lot was drawn on
    Declined,  // the confirmation was cancelled
    Cancelled, // the password box was cancelled: nothing is said
    WrongPassword,
    Gone, // the line was undone meanwhile
    Write,
    Done
};

struct Result : Outcome {
    Step step = Step::Done;
};

// The confirmation question: true to go on.
using Confirm = std::function<bool(const Message&)>;
// The password box with the given title: the text typed, or nothing when cancelled.
using AskPassword = std::function<std::optional<QString>(const QString& title)>;

Result undo(ReagentDatabase& db, const UserSession& session, const QDateTime& now,
            const Request& request, const Confirm& confirm, const AskPassword& askPassword);

// The title of the kind's password box.
QString passwordTitle(MovementKind kind);

} // namespace LineUndo
