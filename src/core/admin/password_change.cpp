#include "core/admin/password_change.h"

#include "core/app/password_hash.h"
#include "core/app/reagent_database.h"

#include <QSqlQuery>

namespace {

Outcome refused(const QString& text) {
    return Outcome::refused({text, MessageIcon::Information, Titles::friendlyAscii});
}

} // namespace

namespace PasswordChange {

Outcome change(ReagentDatabase& db, const UserSession& session, const QString& currentPassword,
               const QString& newPassword, const QString& confirmation) {
    const QString failure = QStringLiteral("密码修改失败!");
    bool numeric = false;
    const qint64 id = session.userId.toLongLong(&numeric);
    if (!numeric)
        return refused(failure);

    const QVariant stored =
        db.scalar(QStringLiteral("SELECT 密码 FROM 用户名称及权限 WHERE ID = ?"), {id});
    // A row deleted meanwhile (or a read that failed) changes nothing.
    if (!stored.isValid())
        return refused(failure);
    if (!PasswordHash::verify(stored.toString(), currentPassword) &&
        !PasswordHash::verify(stored.toString(), currentPassword.trimmed()))
        return refused(QStringLiteral("你所输入的原密码不正确,不能进行密码修改操作!"));
    if (newPassword != confirmation)
        return refused(QStringLiteral("新密码和确认密码不一样,不能进行密码修改操作!"));
    const QString hash = PasswordHash::hash(newPassword);
    if (hash.isEmpty())
        return refused(failure);
    // One statement that checks and writes: it changes nothing when the password was changed
    // elsewhere after it was verified here (the slow hashing runs outside any lock).
    QSqlQuery update =
        db.run(QStringLiteral("UPDATE 用户名称及权限 SET 密码 = ? WHERE ID = ? AND 密码 = ?"),
               {hash, id, stored.toString()});
    if (!update.isActive() || update.numRowsAffected() != 1)
        return refused(failure);
    return Outcome::success(
        {QStringLiteral("密码修改成功!"), MessageIcon::Information, Titles::friendlyAscii});
}

} // namespace PasswordChange
