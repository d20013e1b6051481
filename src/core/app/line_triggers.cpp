/*
 * Wraps two pieces of SQL, one for an arriving line and one for a leaving line, in the triggers
 * each engine needs, and removes those triggers again. Statements run in order and stop at the
 * first failure without undoing earlier ones, so callers such as MovementKeys and MovementTotals
 * hold a transaction around them.
 */
#include "core/app/line_triggers.h"

#include "core/app/reagent_database.h"

#include <QStringList>

namespace LineTriggers {

bool create(ReagentDatabase& db, const QString& name, const QString& watched, const QString& add,
            const QString& subtract) {
    QStringList statements;
    if (db.isSqlite()) {
        // The SQL goes in verbatim, and the update trigger joins `subtract` and `add` directly, so
        // each must end with its own semicolon.
        statements = {
            QStringLiteral("CREATE TRIGGER ") + name +
                QStringLiteral("_新增 AFTER INSERT ON 试剂变动 BEGIN ") + add +
                QStringLiteral(" END"),
            QStringLiteral("CREATE TRIGGER ") + name +
                QStringLiteral("_删除 AFTER DELETE ON 试剂变动 BEGIN ") + subtract +
                QStringLiteral(" END"),
            QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral("_修改 AFTER UPDATE OF ") +
                watched + QStringLiteral(" ON 试剂变动 BEGIN ") + subtract + add +
                QStringLiteral(" END"),
        };
    } else {
        // The TG_OP tests keep OLD unread on insert and NEW unread on delete; an update passes
        // both. The function is made first because the trigger refers to it.
        statements = {
            QStringLiteral("CREATE OR REPLACE FUNCTION ") + name +
                QStringLiteral("() RETURNS trigger AS $$ BEGIN IF TG_OP <> 'INSERT' THEN ") +
                subtract + QStringLiteral(" END IF; IF TG_OP <> 'DELETE' THEN ") + add +
                QStringLiteral(" END IF; RETURN NULL; END $$ LANGUAGE plpgsql"),
            QStringLiteral("CREATE TRIGGER ") + name +
                QStringLiteral(" AFTER INSERT OR DELETE OR UPDATE OF ") + watched +
                QStringLiteral(" ON 试剂变动 FOR EACH ROW EXECUTE FUNCTION ") + name +
                QStringLiteral("()"),
        };
    }
    for (const QString& sql : statements)
        if (!db.execute(sql))
            return false;
    return true;
}

bool drop(ReagentDatabase& db, const QString& name) {
    // The names must match those create() builds. On PostgreSQL the trigger goes first, as its
    // function cannot be dropped while the trigger depends on it.
    const QStringList statements =
        db.isSqlite()
            ? QStringList{QStringLiteral("DROP TRIGGER IF EXISTS ") + name +
                              QStringLiteral("_新增"),
                          QStringLiteral("DROP TRIGGER IF EXISTS ") + name +
                              QStringLiteral("_删除"),
                          QStringLiteral("DROP TRIGGER IF EXISTS ") + name +
                              QStringLiteral("_修改")}
            : QStringList{QStringLiteral("DROP TRIGGER IF EXISTS ") + name +
                              QStringLiteral(" ON 试剂变动"),
                          QStringLiteral("DROP FUNCTION IF EXISTS ") + name + QStringLiteral("()")};
    for (const QString& sql : statements)
        if (!db.execute(sql))
            return false;
    return true;
}

} // namespace LineTriggers
