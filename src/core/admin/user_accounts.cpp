/*
 * Reads, adds, changes and deletes rows of the users table and answers each change with an Outcome
 * whose message can be shown. The writing functions test the typed input first, then open a
 * Transaction, make the checks that depend on stored rows, write, and report success only after
 * the commit. Deleting takes two calls: deletionQuestion supplies the question to ask, and remove,
 * called after the answer, runs keepReason again because the data may have changed in between. The
 * session serves only to recognise the logged-in user's own row.
 */
#include "core/admin/user_accounts.h"

#include "core/app/password_hash.h"
#include "core/app/reagent_database.h"
#include "core/app/rights.h"
#include "core/app/schema.h"
#include "core/app/transaction.h"

#include <QSqlQuery>

namespace {

const QString deletionTitle = QStringLiteral("删除提示:");

// The buttons stay at Message's default here, so keepReason and deletionQuestion set OkCancel
// themselves.
Message exclamation(const QString& text, const QString& title = Titles::friendlyAscii) {
    return {text, MessageIcon::Exclamation, title};
}

Message information(const QString& text, const QString& title) {
    return {text, MessageIcon::Information, title};
}

// Accepts exactly Rights::count characters, each '0' or '1'. If the count were 4, "0110" would
// pass, while "011" and "01x0" would not.
bool validPermissions(const QString& permissions) {
    if (permissions.size() != Rights::count)
        return false;
    for (QChar c : permissions)
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return false;
    return true;
}

// Another user's row bearing the name; names compare trimmed and without letter case.
bool nameTaken(ReagentDatabase& db, const QString& name, qint64 exceptId, bool* failed) {
    // The query trims the stored name but only lowers the passed one, so callers must trim it
    // first.
    const QVariant count =
        db.scalar(QStringLiteral("SELECT count(*) FROM 用户名称及权限 "
                                 "WHERE lower(trim(用户)) = lower(?) AND ID <> ?"),
                  {name, exceptId});
    *failed = !count.isValid();
    // A failed query gives an invalid value that reads as 0, so false alone does not mean the name
    // is free: the caller must look at failed as well.
    return count.toLongLong() > 0;
}

// Runs a statement that must change exactly one row.
bool changeOneRow(ReagentDatabase& db, const QString& sql, const QVariantList& values) {
    // SQLite counts a matched row as changed even when the new values equal the old ones, so
    // saving unchanged data succeeds. An ID that no longer exists affects 0 rows and gives false.
    QSqlQuery query = db.run(sql, values);
    return query.isActive() && query.numRowsAffected() == 1;
}

// Returns 0 both for a user without movements and for a failed query; failed tells the two apart.
qint64 movementsRecordedBy(ReagentDatabase& db, qint64 id, bool* failed) {
    const QVariant count =
        db.scalar(QStringLiteral("SELECT count(*) FROM 试剂变动 WHERE 操作者ID = ?"), {id});
    *failed = !count.isValid();
    return count.toLongLong();
}

// The session keeps its ID as text, so the number is compared in its plain decimal form: 7 matches
// "7" but not "07".
bool isSelf(const UserSession& session, qint64 id) {
    return session.userId == QString::number(id);
}

} // namespace

namespace UserAccounts {

// A failed query gives an empty list, just like a table without rows.
QList<UserAccount> list(ReagentDatabase& db) {
    QList<UserAccount> users;
    QSqlQuery query =
        db.run(QStringLiteral("SELECT ID, 用户, 权限 FROM 用户名称及权限 ORDER BY ID"));
    while (query.next())
        users.append(
            {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()});
    return users;
}

// Gives nothing both when the ID does not exist and when the query fails; remove looks at its
// transaction to choose between the two messages.
std::optional<UserAccount> find(ReagentDatabase& db, qint64 id) {
    QSqlQuery query =
        db.run(QStringLiteral("SELECT ID, 用户, 权限 FROM 用户名称及权限 WHERE ID = ?"), {id});
    if (!query.next())
        return std::nullopt;
    return UserAccount{query.value(0).toLongLong(), query.value(1).toString(),
                       query.value(2).toString()};
}

Outcome add(ReagentDatabase& db, const QString& typedName, const QString& password,
            const QString& permissions) {
    const QString name = typedName.trimmed();
    if (name.isEmpty())
        return Outcome::refused(exclamation(QStringLiteral("请输入用户名称!")));
    if (password.isEmpty())
        return Outcome::refused(exclamation(QStringLiteral("请输入登陆密码!")));
    const Message failure = information(
        QStringLiteral("用户〖") + name + QStringLiteral("〗添加失败!"), Titles::friendlyAscii);
    // Hashing comes before the transaction opens, so the time it takes is not spent inside it.
    const QString hash = PasswordHash::hash(password);
    if (hash.isEmpty() || !validPermissions(permissions))
        return Outcome::refused(failure);

    // The name check and the insert share one transaction, so the answer of nameTaken still holds
    // when the row is written.
    Transaction transaction(db);
    bool failed = false;
    // A new user has no row to leave out of the comparison, hence 0 as the excepted ID.
    if (nameTaken(db, name, 0, &failed))
        return Outcome::refused(information(QStringLiteral("用户列表中已有用户名为〖") + name +
                                                QStringLiteral("〗的用户！"),
                                            Titles::friendlyFullWidth));
    // The order matters: a failed name check stops before the insert, a negative key means the
    // insert failed, and the commit is tried only after both went well.
    if (failed ||
        db.insertReturningKey(QStringLiteral("INSERT INTO 用户名称及权限 (用户, 密码, 权限) "
                                             "VALUES (?, ?, ?) RETURNING ID"),
                              {name, hash, permissions}) < 0 ||
        !transaction.commit())
        return Outcome::refused(failure);
    return Outcome::success(information(QStringLiteral("用户〖") + name +
                                            QStringLiteral("〗添加成功，请牢记你的登陆密码！"),
                                        Titles::friendlyAscii));
}

Outcome modify(ReagentDatabase& db, const UserSession& session, qint64 id, const QString& typedName,
               const QString& password, const QString& permissions) {
    const QString name = typedName.trimmed();
    if (name.isEmpty())
        return Outcome::refused(exclamation(QStringLiteral("请输入用户名称!")));
    const bool administrator = id == administratorId;
    // For the administrator the passed permissions are dropped here, and the later checks and the
    // update use only stored.
    const QString stored = administrator ? Schema::allRights : permissions;
    const Message failure = information(administrator ? QStringLiteral("管理员登陆密码修改失败！")
                                                      : QStringLiteral("用户〖") + name +
                                                            QStringLiteral("〗的信息修改失败！"),
                                        Titles::friendlyFullWidth);
    // This check must precede Rights::allowed, which is asked about a position in the text.
    if (!validPermissions(stored))
        return Outcome::refused(failure);
    if (isSelf(session, id) && !Rights::allowed(stored, static_cast<int>(Right::UserManagement)))
        return Outcome::refused(
            information(QStringLiteral("不能取消你自己的〖用户管理〗权限，否则将无法再管理用户！"),
                        Titles::friendlyFullWidth));
    // Stays empty when no password was typed, which later selects the UPDATE that leaves the
    // password column alone. A typed password whose hash comes back empty is refused, as it would
    // otherwise look like "keep the old one".
    QString hash;
    if (!password.isEmpty()) {
        hash = PasswordHash::hash(password);
        if (hash.isEmpty())
            return Outcome::refused(failure);
    }

    Transaction transaction(db);
    bool failed = false;
    // The user's own row is excepted, so keeping the name or changing only its letter case is
    // allowed.
    if (nameTaken(db, name, id, &failed))
        return Outcome::refused(information(QStringLiteral("用户列表中已有用户名为〖") + name +
                                                QStringLiteral("〗的用户,请重新填写用户名称！"),
                                            Titles::friendlyFullWidth));
    // An empty password box keeps the stored hash.
    const bool written =
        !failed &&
        (hash.isEmpty()
             ? changeOneRow(db,
                            QStringLiteral("UPDATE 用户名称及权限 SET 用户 = ?, 权限 = ? "
                                           "WHERE ID = ?"),
                            {name, stored, id})
             : changeOneRow(db,
                            QStringLiteral("UPDATE 用户名称及权限 SET 用户 = ?, 密码 = ?, "
                                           "权限 = ? WHERE ID = ?"),
                            {name, hash, stored, id})) &&
        transaction.commit();
    if (!written)
        return Outcome::refused(failure);
    return Outcome::success(information(
        administrator ? QStringLiteral("你已成功修改管理员的登陆密码！请牢记你的登陆密码！")
                      : QStringLiteral("用户〖") + name +
                            QStringLiteral("〗的信息修改成功，请牢记你的登陆密码！"),
        Titles::friendlyFullWidth));
}

namespace {

// The checks that keep a user; nothing when the user may be deleted.
std::optional<Message> keepReason(ReagentDatabase& db, const UserSession& session,
                                  const UserAccount& user) {
    bool failed = false;
    // The first matching reason wins. An administrator with 3 recorded movements is refused as
    // already used, not as the administrator.
    if (movementsRecordedBy(db, user.id, &failed) > 0) {
        Message used = exclamation(QStringLiteral("用户〖") + user.name +
                                   QStringLiteral("〗已被使用不能对其进行删除操作？"));
        used.buttons = MessageButtons::OkCancel;
        return used;
    }
    // A failed count reads as 0 and passes the test above, so it must be caught here before it is
    // taken for a user without movements.
    if (failed)
        return information(QStringLiteral("〖") + user.name + QStringLiteral("〗删除失败!"),
                           Titles::friendlyAscii);
    if (user.id == administratorId)
        return exclamation(QStringLiteral("不能对管理员用户进行删除操作！"),
                           Titles::friendlyFullWidth);
    if (isSelf(session, user.id))
        return exclamation(QStringLiteral("不能删除你自己正在使用的用户〖") + user.name +
                               QStringLiteral("〗！"),
                           Titles::friendlyFullWidth);
    return std::nullopt;
}

Message gone() {
    return information(QStringLiteral("这个用户已不存在，可能已被别处删除!"),
                       Titles::friendlyAscii);
}

} // namespace

Outcome deletionQuestion(ReagentDatabase& db, const UserSession& session, qint64 id) {
    const std::optional<UserAccount> user = find(db, id);
    if (!user)
        return Outcome::refused(gone());
    if (const auto reason = keepReason(db, session, *user))
        return Outcome::refused(*reason);
    return Outcome::success(
        {QStringLiteral("您真的要删除〖") + user->name + QStringLiteral("〗的用户信息吗？"),
         MessageIcon::Exclamation, deletionTitle, MessageButtons::OkCancel});
}

Outcome remove(ReagentDatabase& db, const UserSession& session, qint64 id) {
    // This first read supplies the name for the failure message, which is needed even if the
    // transaction cannot start. The second read, inside the transaction, supplies the row that is
    // checked and deleted.
    const std::optional<UserAccount> shown = find(db, id);
    if (!shown)
        return Outcome::refused(gone());
    const Message failure = information(
        QStringLiteral("〖") + shown->name + QStringLiteral("〗删除失败!"), Titles::friendlyAscii);
    Transaction transaction(db);
    const std::optional<UserAccount> user = find(db, id);
    // An empty result may also come from a transaction that did not start; only with an active one
    // is the user reported as gone.
    if (!user)
        return Outcome::refused(transaction.active() ? gone() : failure);
    if (const auto reason = keepReason(db, session, *user))
        return Outcome::refused(*reason);
    // Deleting 0 rows counts as failure too, so success is reported only for a row that was really
    // removed.
    if (!changeOneRow(db, QStringLiteral("DELETE FROM 用户名称及权限 WHERE ID = ?"), {id}) ||
        !transaction.commit())
        return Outcome::refused(failure);
    return Outcome::success(information(
        QStringLiteral("〖") + user->name + QStringLiteral("〗删除成功!"), Titles::friendlyAscii));
}

} // namespace UserAccounts
