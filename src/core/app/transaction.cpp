#include "core/app/transaction.h"

#include "core/app/reagent_database.h"

namespace {

bool isSqlite(ReagentDatabase& db) {
    return db.connection().driverName() == QLatin1String("QSQLITE");
}

} // namespace

Transaction::Transaction(ReagentDatabase& db) : db_(db) {
    // SQLite: take the write lock at the start, so a transaction that reads and then
    // writes waits for another writer (busy timeout) instead of failing half-way.
    active_ = isSqlite(db_) ? db_.execute(QStringLiteral("BEGIN IMMEDIATE"))
                            : db_.connection().transaction();
}

Transaction::~Transaction() {
    if (!active_)
        return;
    if (isSqlite(db_))
        db_.execute(QStringLiteral("ROLLBACK"));
    else
        db_.connection().rollback();
}

bool Transaction::commit() {
    if (!active_)
        return false;
    active_ = false;
    if (!isSqlite(db_))
        return db_.connection().commit();
    if (db_.execute(QStringLiteral("COMMIT")))
        return true;
    db_.execute(QStringLiteral("ROLLBACK"));
    return false;
}
