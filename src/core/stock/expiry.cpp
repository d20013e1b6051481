/*
 * Sorts lots by expiry date against a today passed in by the caller, once as C++ tests and once as
 * SQL conditions, so a changed boundary must be changed in both.
 */
#include "core/stock/expiry.h"

#include "core/app/formats.h"

namespace Expiry {

bool isExpired(const QDate& expiry, const QDate& today) {
    return expiry.isValid() && expiry < today;
}

bool isNear(const QDate& expiry, const QDate& today, int reminderDays) {
    // With today 1 May and 30 reminder days, 30 May is near and 31 May is not.
    return expiry.isValid() && expiry >= today && expiry < today.addDays(reminderDays);
}

bool expiresByToday(const QDate& expiry, const QDate& today) {
    return expiry.isValid() && expiry <= today;
}

Condition expired(const QString& column, const QDate& today) {
    return {column + QStringLiteral(" < ?"), {Format::sqlDate(today)}};
}

Condition near(const QString& column, const QDate& today, int reminderDays) {
    return {column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?"),
            {Format::sqlDate(today), Format::sqlDate(today.addDays(reminderDays))}};
}

} // namespace Expiry
