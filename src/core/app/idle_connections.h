#pragma once

#include <QString>

// Connections of closed windows, kept for the next window of the same database. A new
// PostgreSQL connection costs a server process, the settings Qt's driver sends and the
// catalogue reads of its first statements (40 ms on a loopback server); a new SQLite
// connection reads the whole schema before its first statement. A connection is kept while it
// is open, outside any transaction and, on PostgreSQL, not ended by the server; two at most,
// for five minutes at most. Only the application's thread keeps them: Qt lets a connection be
// used by the thread that made it only. `database` names the database, as
// DatabaseLocation::displayName() does.
namespace IdleConnections {

// The name of a usable kept connection to the database, taken out of the kept ones; empty
// when there is none.
QString take(const QString& database);
// Keeps the connection for a later window, or closes it.
void keepOrClose(const QString& database, const QString& name);
// Closes the connection and removes it from Qt's list of connections.
void close(const QString& name);
// Closes every kept connection. Done when the application object goes, so the last SQLite
// connection folds the write-ahead log into the file; and before dropping a database, which
// refuses while connections to it are open.
void closeAll();

} // namespace IdleConnections
