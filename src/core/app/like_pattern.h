#pragma once

#include <QString>

class ReagentDatabase;

// Every search the user types goes through here: the typed text is bound as a LIKE pattern
// whose wildcards are escaped, so "_" or "%" finds itself and nothing else, and letter case
// is ignored on every engine.
namespace LikePattern {

// "column LIKE ? ESCAPE '\'" on SQLite, whose LIKE ignores the case of ASCII letters, the only
// ones its UPPER() changes; "UPPER(column) LIKE UPPER(?) ESCAPE '\'" on PostgreSQL, whose LIKE
// heeds case. Bind contains() or startsWith() to it. `column` is an SQL expression fixed in
// the code, never user input.
QString condition(const ReagentDatabase& db, const QString& column);

// The pattern for texts containing `text`.
QString contains(const QString& text);
// The pattern for texts starting with `text`.
QString startsWith(const QString& text);
// The typed text with %, _ and \ escaped.
QString escaped(const QString& text);

} // namespace LikePattern
