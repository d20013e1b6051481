#include "core/app/sql_drivers.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QSqlDriver>
#include <QSqlDriverPlugin>
#include <QThread>

namespace SqlDrivers {

namespace {

QSqlDriverPlugin* loadPlugin(const QString& fileName) {
    // Not unloaded when the loader goes: the drivers made from it are its code.
    QPluginLoader loader(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/sqldrivers/") + fileName);
    auto* plugin = qobject_cast<QSqlDriverPlugin*>(loader.instance());
    // Where Qt's own look-up keeps its plugins' objects, whichever thread loads it first.
    const QCoreApplication* application = QCoreApplication::instance();
    if (plugin && application && plugin->thread() == QThread::currentThread())
        plugin->moveToThread(application->thread());
    return plugin;
}

QSqlDriverPlugin* pluginFor(const QString& driverName) {
    if (driverName == QLatin1String("QSQLITE")) {
        static QSqlDriverPlugin* const sqlite = loadPlugin(QStringLiteral("libqsqlite.so"));
        return sqlite;
    }
    if (driverName == QLatin1String("QPSQL")) {
        static QSqlDriverPlugin* const postgres = loadPlugin(QStringLiteral("libqsqlpsql.so"));
        return postgres;
    }
    return nullptr;
}

} // namespace

QSqlDatabase addConnection(const QString& driverName, const QString& connectionName) {
    if (QSqlDriverPlugin* plugin = pluginFor(driverName))
        if (QSqlDriver* driver = plugin->create(driverName))
            return QSqlDatabase::addDatabase(driver, connectionName);
    return QSqlDatabase::addDatabase(driverName, connectionName);
}

} // namespace SqlDrivers
