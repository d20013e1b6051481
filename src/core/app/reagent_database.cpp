#include "core/app/reagent_database.h"

#include "core/app/idle_connections.h"
#include "core/app/sql_drivers.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlError>

namespace {

QAtomicInt connectionCounter;

// How long a statement waits for a lock another workstation holds before it fails, the same
// on both engines.
constexpr int lockWaitMilliseconds = 10000;

// Reads of the database file go through a memory map of up to this size instead of a system
// call per page: a list's index seeks touch thousands of pages. The operating system's page
// cache backs it, so it costs address space, not memory. Writes still go to the write-ahead log.
constexpr qint64 mappedBytes = qint64(1) << 30;

} // namespace

ReagentDatabase::ReagentDatabase(const DatabaseLocation& location, const QString& ownerName,
                                 Sharing sharing)
    : location_(location), sharing_(sharing),
      connectionName_(sharing == Sharing::Windows ? IdleConnections::take(location.displayName())
                                                  : QString()) {
    if (!connectionName_.isEmpty())
        return;
    connectionName_ =
        ownerName + QLatin1Char('#') + QString::number(connectionCounter.fetchAndAddRelaxed(1) + 1);
    open();
}

ReagentDatabase::ReagentDatabase(const QString& sqliteFilePath, const QString& ownerName)
    : ReagentDatabase(DatabaseLocation::sqliteFile(sqliteFilePath), ownerName) {}

ReagentDatabase::~ReagentDatabase() {
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen() && isSqlite()) {
            // Keeps the planner's statistics current for the queries this window ran, at a
            // bounded cost (PostgreSQL's autovacuum does this on the server).
            QSqlQuery optimize(db);
            optimize.exec(QStringLiteral("PRAGMA analysis_limit = 400"));
            optimize.exec(QStringLiteral("PRAGMA optimize"));
        }
    }
    if (sharing_ == Sharing::Windows)
        IdleConnections::keepOrClose(location_.displayName(), connectionName_);
    else
        IdleConnections::close(connectionName_);
}

QString ReagentDatabase::dateFromText(const QString& textSql) const {
    return isSqlite() ? textSql : QStringLiteral("CAST(%1 AS DATE)").arg(textSql);
}

QString ReagentDatabase::yearStartText(const QString& yearSql) {
    // The year plus 10000 without its leading 1: four digits for any year of a date.
    return QStringLiteral("substr(CAST(%1 + 10000 AS TEXT), 2) || '-01-01'").arg(yearSql);
}

bool ReagentDatabase::open() {
    const QString driver = isSqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? QSqlDatabase::database(connectionName_, false)
                          : SqlDrivers::addConnection(driver, connectionName_);
    if (!db.isValid()) {
        lastError_ = QStringLiteral("no database driver ") + driver;
        return false;
    }
    return isSqlite() ? openSqlite(db) : openPostgreSql(db);
}

bool ReagentDatabase::openSqlite(QSqlDatabase& db) {
    const QString& path = location_.filePath;
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    db.setDatabaseName(path);
    // A second program instance writing at the same moment waits instead of failing.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMilliseconds));
    if (!db.open()) {
        lastError_ = db.lastError().text();
        return false;
    }
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA mmap_size=%1").arg(mappedBytes));
    return true;
}

bool ReagentDatabase::openPostgreSql(QSqlDatabase& db) {
    db.setHostName(location_.host);
    db.setPort(location_.port);
    db.setUserName(location_.user);
    db.setDatabaseName(location_.name);
    // No password: libpq reads ~/.pgpass, PGPASSWORD or a service file.
    db.setConnectOptions(QStringLiteral("connect_timeout=5;application_name=Marlowen"));
    if (!db.open()) {
        lastError_ = db.lastError().text();
        return false;
    }
    QSqlQuery settings(db);
    // Dates travel as ISO texts, as on SQLite; lock waits end like SQLite's busy timeout; the
    // server's notices (an index that start-up drops is already gone) stay off the terminal.
    // One round trip for the three.
    if (!settings.exec(QStringLiteral("SET DateStyle = 'ISO, YMD'; SET lock_timeout = %1;"
                                      " SET client_min_messages = warning")
                           .arg(lockWaitMilliseconds))) {
        lastError_ = settings.lastError().text();
        db.close();
        return false;
    }
    return true;
}

bool ReagentDatabase::reopen() {
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    return open();
}

bool ReagentDatabase::isOpen() const {
    return connection().isOpen();
}

QSqlDatabase ReagentDatabase::connection() const {
    return QSqlDatabase::database(connectionName_, false);
}

QSqlQuery ReagentDatabase::run(const QString& sql, const QVariantList& values) {
    if (refusingGuards_ > 0) {
        lastError_ = QStringLiteral("the transaction could not start; nothing was run");
        return QSqlQuery();
    }
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    // A statement without values runs as it is: PostgreSQL prepares only queries and
    // row changes, not the definitions and settings the program also runs.
    if (values.isEmpty()) {
        if (!query.exec(sql))
            lastError_ = query.lastError().text();
        return query;
    }
    if (!query.prepare(sql)) {
        lastError_ = query.lastError().text();
        return query;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        lastError_ = query.lastError().text();
    return query;
}

bool ReagentDatabase::execute(const QString& sql, const QVariantList& values) {
    return run(sql, values).isActive();
}

QVariant ReagentDatabase::scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery query = run(sql, values);
    if (query.isActive() && query.next())
        return query.value(0);
    return {};
}

qint64 ReagentDatabase::insertReturningKey(const QString& sql, const QVariantList& values) {
    const QVariant key = scalar(sql, values);
    bool ok = false;
    const qint64 id = key.toLongLong(&ok);
    return ok ? id : -1;
}

bool ReagentDatabase::hasColumn(const QString& table, const QString& column) {
    return columnNames(table).contains(column, Qt::CaseInsensitive);
}

QStringList ReagentDatabase::columnNames(const QString& table) {
    // PostgreSQL keeps unquoted names in lower case (ID → id); Chinese names have no case.
    QSqlQuery q =
        run(isSqlite() ? QStringLiteral("SELECT name FROM pragma_table_info(?)")
                       : QStringLiteral("SELECT column_name FROM information_schema.columns"
                                        " WHERE table_schema = current_schema()"
                                        " AND lower(table_name) = lower(?)"),
            {table});
    QStringList names;
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

bool ReagentDatabase::hasTable(const QString& table) {
    const QString sql =
        isSqlite() ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                    "AND lower(name) = lower(?)")
                   : QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                    "WHERE table_schema = current_schema() "
                                    "AND lower(table_name) = lower(?)");
    return scalar(sql, {table}).toLongLong() > 0;
}

QSet<QString> ReagentDatabase::tableAndIndexNames() {
    QSqlQuery q = run(isSqlite() ? QStringLiteral("SELECT name FROM sqlite_master"
                                                  " WHERE type IN ('table', 'index')")
                                 : QStringLiteral("SELECT tablename FROM pg_tables"
                                                  " WHERE schemaname = current_schema() UNION ALL"
                                                  " SELECT indexname FROM pg_indexes"
                                                  " WHERE schemaname = current_schema()"));
    QSet<QString> names;
    while (q.next())
        names.insert(q.value(0).toString().toLower());
    return names;
}

QString ReagentDatabase::forUpdate() const {
    return isSqlite() ? QString() : QStringLiteral(" FOR UPDATE");
}
