/*
 * Asks Rights whether the session may act and shows a denial otherwise; an empty wording means the
 * right's own.
 */
#include "ui/app/rights_check.h"

#include "ui/app/prompt.h"

bool requireRight(Prompt& prompt, const UserSession& session, Right right, const QString& wording) {
    if (Rights::allowed(session, right))
        return true;
    prompt.show(
        Rights::denial(session.userName, wording.isEmpty() ? Rights::wording(right) : wording));
    return false;
}
