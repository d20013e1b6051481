/*
 * Lets a PostgreSQL server add up its own statement times: once enable() has returned true,
 * reset() opens a span and read() returns the totals counted since.
 */
#include "benchmark/server_timing.h"

#include "core/app/reagent_database.h"

#include <QSqlQuery>
#include <QString>

namespace ServerTiming {

bool enable(ReagentDatabase& db) {
    const bool loaded =
        db.scalar(QStringLiteral("SELECT current_setting('shared_preload_libraries')"))
            .toString()
            .contains(QStringLiteral("pg_stat_statements"));
    if (!loaded)
        return false;
    db.run(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_stat_statements"));
    // Loading alone is not enough: the statistics must also answer a query from this connection.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_statements")).isValid();
}

void reset(ReagentDatabase& db) {
    db.run(QStringLiteral("SELECT pg_stat_statements_reset()"));
}

Totals read(ReagentDatabase& db) {
    // SUM over no rows is NULL, so COALESCE turns a span without statements into zeros.
    // Transaction commands are left out as well.
    QSqlQuery q = db.run(QStringLiteral(
        "SELECT COALESCE(SUM(total_exec_time + total_plan_time), 0), COALESCE(SUM(calls), 0)"
        " FROM pg_stat_statements WHERE dbid = (SELECT oid FROM pg_database"
        " WHERE datname = current_database()) AND query NOT LIKE '%pg_stat_statements%'"
        " AND query NOT IN ('BEGIN', 'COMMIT', 'ROLLBACK')"));
    Totals totals;
    if (q.next()) {
        totals.milliseconds = q.value(0).toDouble();
        totals.statements = q.value(1).toLongLong();
    }
    return totals;
}

} // namespace ServerTiming
