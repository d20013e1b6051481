#pragma once

#include "core/app/message.h"
#include "core/app/user_session.h"

class ReagentDatabase;

// A user changes his own login password.
namespace PasswordChange {

// The current password counts as typed or with surrounding blanks removed; the new one is
// stored as typed (empty included) once the confirmation matches it exactly.
Outcome change(ReagentDatabase& db, const UserSession& session, const QString& currentPassword,
               const QString& newPassword, const QString& confirmation);

} // namespace PasswordChange
