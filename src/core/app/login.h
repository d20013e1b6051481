#pragma once

#include "core/app/user_session.h"

#include <QList>
#include <QString>

#include <optional>

class ReagentDatabase;

struct UserEntry {
    qint64 id = 0;
    QString name;
};

namespace Login {

// The users in the order the login list shows them.
QList<UserEntry> users(ReagentDatabase& db);
// The session of the user when the password matches exactly (case counts, no trimming).
std::optional<UserSession> authenticate(ReagentDatabase& db, qint64 userId,
                                        const QString& password);

inline const QString wrongPasswordText = QStringLiteral("登陆密码不正确，不能进入Marlowen！");

} // namespace Login
