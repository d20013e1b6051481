#pragma once

#include "core/app/message.h"
#include "core/app/user_session.h"

#include <QList>
#include <QString>

#include <optional>

class ReagentDatabase;

// A row of the users list; the password hash never leaves the database.
struct UserAccount {
    qint64 id = 0;
    QString name;
    QString permissions;
};

// The users and their rights. User 1 is the administrator: it always holds every right and
// can never be deleted. Each check and the write it allows run in one transaction.
namespace UserAccounts {

inline constexpr qint64 administratorId = 1;

QList<UserAccount> list(ReagentDatabase& db);
std::optional<UserAccount> find(ReagentDatabase& db, qint64 id);

// Name and password are required; the name is trimmed and must not be another user's
// (letter case ignored); the password is stored as a hash.
Outcome add(ReagentDatabase& db, const QString& name, const QString& password,
            const QString& permissions);
// An empty password keeps the stored one. The administrator keeps every right whatever is
// passed; the logged-in user cannot take away his own user-management right.
Outcome modify(ReagentDatabase& db, const UserSession& session, qint64 id, const QString& name,
               const QString& password, const QString& permissions);

// The refusal that keeps the user, or, when the user may go, the question to ask first
// (ok set). Messages name the user as stored.
Outcome deletionQuestion(ReagentDatabase& db, const UserSession& session, qint64 id);
// Asks the same checks again under the write lock and deletes.
Outcome remove(ReagentDatabase& db, const UserSession& session, qint64 id);

} // namespace UserAccounts
