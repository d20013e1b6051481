#include "core/app/transaction.h"

#include "core/app/reagent_database.h"

namespace {

// Every writing transaction of every workstation takes this one lock first, as SQLite's
// BEGIN IMMEDIATE takes its single write lock: checks and writes never interleave with
// another workstation's (a count of movements and the delete it allows, a duplicate check
// and the insert). Readers are never blocked.
constexpr qint64 writeLockKey = 0x4D61726C6F77; // "Marlow"

bool begin(ReagentDatabase& db) {
    if (db.isSqlite())
        return db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    if (!db.connection().transaction())
        return false;
    if (db.execute(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {writeLockKey}))
        return true;
    db.connection().rollback();
    return false;
}

void rollback(ReagentDatabase& db) {
    if (db.isSqlite())
        db.execute(QStringLiteral("ROLLBACK"));
    else
        db.connection().rollback();
}

} // namespace

Transaction::Transaction(ReagentDatabase& db) : db_(db) {
    // A transaction inside another would end the outer one at its commit on some engines.
    active_ = !db_.inTransaction_ && begin(db_);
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
    rollback(db_);
    end();
}

bool Transaction::commit() {
    if (!active_)
        return false;
    const bool committed =
        db_.isSqlite() ? db_.execute(QStringLiteral("COMMIT")) : db_.connection().commit();
    // A failed COMMIT leaves SQLite's transaction open; PostgreSQL has ended it already.
    if (!committed && db_.isSqlite())
        rollback(db_);
    end();
    return committed;
}

void Transaction::end() {
    active_ = false;
    db_.inTransaction_ = false;
}
