#pragma once

#include "core/app/user_session.h"
#include "core/stock/document_numbers.h"

#include <QDate>
#include <QString>

#include <optional>

class ReagentDatabase;

// A line already recorded (a row of 试剂变动), as undo and correction read it again inside
// their transaction, with the names the user knows it by.
namespace RecordedLine {

struct Values {
    qint64 movementId = 0;
    QString number;
    QString invoice;
    QDate date;
    qint64 reagentId = 0;
    QString batch;
    QDate expiry;
    double quantity = 0;
    double price = 0;
    QString department;
    QString person;
    QString reason;
    QString place;
    std::optional<qint64> supplierId;
    std::optional<qint64> lotId; // 入库ID: the lot an issue or write-off drew on
    QString reagentName;
    QString unit;
    QString supplierName;
};

// The line when it is still recorded as a line of the kind. Inside a transaction the row is
// locked until the commit.
std::optional<Values> read(ReagentDatabase& db, MovementKind kind, qint64 movementId);
// The lines (issues and write-offs) that drew on the lot created by a receipt line.
int referringLines(ReagentDatabase& db, qint64 lotId);
// The line's values as the audit trail keeps them, in words: what the kind can change.
QString describe(MovementKind kind, const Values& line);

// The answer to the password box: cancelled, or the text typed.
enum class Password { Cancelled, Wrong, Right };
// The text typed against the stored hash of the session's user, read afresh.
Password check(ReagentDatabase& db, const UserSession& session,
               const std::optional<QString>& typed);
inline const QString passwordLabel = QStringLiteral("请输入你的登陆密码:");

} // namespace RecordedLine
