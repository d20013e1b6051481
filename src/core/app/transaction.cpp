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
    if (!db_.inTransaction_)
        active_ = isSqlite(db_) ? db_.execute(QStringLiteral("BEGIN IMMEDIATE"))
                                : db_.connection().transaction();
    if (active_) {
        db_.inTransaction_ = true;
        return;
    }
    refusing_ = true;
    ++db_.refusingGuards_;
}

Transaction::~Transaction() {
    if (refusing_)
        --db_.refusingGuards_;
    if (!active_)
        return;
    if (isSqlite(db_))
        db_.execute(QStringLiteral("ROLLBACK"));
    else
        db_.connection().rollback();
    end();
}

bool Transaction::commit() {
    if (!active_)
        return false;
    bool committed =
        isSqlite(db_) ? db_.execute(QStringLiteral("COMMIT")) : db_.connection().commit();
    if (!committed && isSqlite(db_))
        db_.execute(QStringLiteral("ROLLBACK"));
    end();
    return committed;
}

void Transaction::end() {
    active_ = false;
    db_.inTransaction_ = false;
}
