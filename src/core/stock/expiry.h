#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

// The one expiry rule of the program, for every page, list, warning and count:
//   expired:      有效期 < today
//   near expiry:  today ≤ 有效期 < today + reminder days
// A lot that expires today is near expiry (its last usable day), never in neither group.
// Today comes from the Clock and is bound as a date, never the database's own "now".
namespace Expiry {

bool isExpired(const QDate& expiry, const QDate& today);
bool isNear(const QDate& expiry, const QDate& today, int reminderDays);
// The stock-out page's question before issuing: the expiry date lies before the current
// moment, so a lot expiring today is asked about too (it is still listed as near expiry).
bool expiresByToday(const QDate& expiry, const QDate& today);

// SQL conditions on a date column fixed in the code, with the values to bind in order.
struct Condition {
    QString sql;
    QVariantList values;
};
Condition expired(const QString& column, const QDate& today);
Condition near(const QString& column, const QDate& today, int reminderDays);

} // namespace Expiry
