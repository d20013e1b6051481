#pragma once

#include <QString>

class ReagentDatabase;

// Triggers on the movement lines (试剂变动) that keep a table derived from them in step, in the
// same transaction as each write of a line. On SQLite three triggers, "<name>_新增",
// "<name>_删除" and "<name>_修改"; on PostgreSQL one trigger and its function, both "<name>".
namespace LineTriggers {

// `add` are the statements for a line that arrives (its row is NEW), `subtract` for one that
// goes (OLD); an update of a watched column ("变动标志, 单号") runs both.
bool create(ReagentDatabase& db, const QString& name, const QString& watched, const QString& add,
            const QString& subtract);

// Drops them where they exist.
bool drop(ReagentDatabase& db, const QString& name);

} // namespace LineTriggers
