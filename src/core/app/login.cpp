/*
 * Lists the users for the login choice, then checks the password of the one chosen by ID and
 * builds the session from the same row.
 */
#include "core/app/login.h"

#include "core/app/password_hash.h"
#include "core/app/reagent_database.h"

#include <QSqlQuery>

namespace Login {

QList<UserEntry> users(ReagentDatabase& db) {
    QList<UserEntry> list;
    QSqlQuery query = db.run(QStringLiteral("SELECT ID, 用户 FROM 用户名称及权限 ORDER BY ID"));
    while (query.next())
        list.append({query.value(0).toLongLong(), query.value(1).toString()});
    return list;
}

std::optional<UserSession> authenticate(ReagentDatabase& db, qint64 userId,
                                        const QString& password) {
    QSqlQuery query = db.run(
        QStringLiteral("SELECT 密码, 用户, ID, 权限 FROM 用户名称及权限 WHERE ID = ?"), {userId});
    // A failed query and an unknown ID end like a wrong password, with no session, so the caller
    // cannot tell them apart.
    if (!query.isActive() || !query.next())
        return std::nullopt;
    if (!PasswordHash::verify(query.value(0).toString(), password))
        return std::nullopt;
    return UserSession{query.value(1).toString(), QString::number(query.value(2).toLongLong()),
                       query.value(3).toString()};
}

} // namespace Login
