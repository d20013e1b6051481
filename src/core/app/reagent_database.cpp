#include "core/app/reagent_database.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlError>

namespace {

QAtomicInt connectionCounter;

} // namespace

ReagentDatabase::ReagentDatabase(const QString& filePath, const QString& ownerName)
    : filePath_(filePath),
      connectionName_(ownerName + QLatin1Char('#') +
                      QString::number(connectionCounter.fetchAndAddRelaxed(1) + 1)) {
    open();
}

ReagentDatabase::~ReagentDatabase() {
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

bool ReagentDatabase::open() {
    if (!QFile::exists(filePath_)) {
        QFile file(filePath_);
        if (file.open(QIODevice::WriteOnly))
            file.close();
        QFile::setPermissions(filePath_, QFile::ReadOwner | QFile::WriteOwner);
    }
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? QSqlDatabase::database(connectionName_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(filePath_);
    // A second program instance writing at the same moment waits instead of failing.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        lastError_ = db.lastError().text();
        return false;
    }
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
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
    // Both names come from the program's own constants, never from user input.
    return run(QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(column, table)).isActive();
}

bool ReagentDatabase::hasTable(const QString& table) {
    return connection().tables().contains(table);
}

QString ReagentDatabase::forUpdate() const {
    return connection().driverName() == QLatin1String("QSQLITE") ? QString()
                                                                 : QStringLiteral(" FOR UPDATE");
}
