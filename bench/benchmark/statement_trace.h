#pragma once

#include <QStringList>

// Records the SQL text every SQLite connection of this process runs, with the bound values
// written in (sqlite3_expanded_sql): what a view really asked of the database, ready to be
// replayed by the sqlite3 shell. Install before the first connection opens.
namespace StatementTrace {

void install();
void start();
// The statements run since start(), in order.
QStringList stop();

} // namespace StatementTrace
