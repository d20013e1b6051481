#include "core/app/transaction.h"

#include "core/app/reagent_database.h"

Transaction::Transaction(ReagentDatabase& db) : db_(db) {
    active_ = db_.connection().transaction();
}

Transaction::~Transaction() {
    if (active_)
        db_.connection().rollback();
}

bool Transaction::commit() {
    if (!active_)
        return false;
    active_ = false;
    return db_.connection().commit();
}
