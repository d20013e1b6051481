#pragma once

#include <QSqlDatabase>
#include <QString>

// Qt's database drivers made from their plugins directly. Qt's own look-up by name first
// reads the description of every plugin in its drivers folder, a few tenths of a millisecond
// on the way to the login window; the program knows which plugin it needs. Where the plugin
// is not in Qt's plugin folder, Qt's look-up runs as before.
namespace SqlDrivers {

// A new connection of Qt's driver "QSQLITE" or "QPSQL", like QSqlDatabase::addDatabase. A
// connection made from the plugin has no driver name (QSqlDatabase::driverName() is empty):
// its driver's dbmsType() tells the engine.
QSqlDatabase addConnection(const QString& driverName, const QString& connectionName);

} // namespace SqlDrivers
