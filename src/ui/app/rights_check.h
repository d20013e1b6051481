#pragma once

#include "core/app/rights.h"

class Prompt;

// The start of every guarded action: true when the session holds the right, else the
// refusal is shown and the action must stop.
bool requireRight(Prompt& prompt, const UserSession& session, Right right,
                  const QString& wording = {});
