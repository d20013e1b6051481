#include "core/app/movement_totals.h"

#include "core/app/reagent_database.h"
#include "core/app/transaction.h"

#include <optional>

namespace MovementTotals {

namespace {

// A table of totals: its name, a key column beyond the kind and the day if it has one, and
// the name of its triggers (SQLite) or of its trigger and function (PostgreSQL).
struct ExtraKey {
    QString column;
    QString type;
    QString value; // what a line gives it; %1 is the line's row: "NEW.", "OLD." or nothing
};

struct TotalsTable {
    QString name;
    std::optional<ExtraKey> extraKey;
    QString triggerName;
};

const TotalsTable& dayTotals() {
    static const TotalsTable t{QStringLiteral("试剂变动日汇总"), std::nullopt,
                               QStringLiteral("试剂变动_汇总")};
    return t;
}

// Stock-out and scrap values per department and day, for the yearly summaries.
const TotalsTable& departmentTotals() {
    static const TotalsTable t{QStringLiteral("试剂变动部门日汇总"),
                               ExtraKey{QStringLiteral("认领部门"), QStringLiteral("TEXT"),
                                        QStringLiteral("COALESCE(%1认领部门, '')")},
                               QStringLiteral("试剂变动部门日汇总_维护")};
    return t;
}

// ", 认领部门" and the like, or nothing.
QString extraColumn(const TotalsTable& t) {
    return t.extraKey ? QStringLiteral(", ") + t.extraKey->column : QString();
}

QString extraValue(const TotalsTable& t, const QString& row) {
    return t.extraKey ? QStringLiteral(", ") + t.extraKey->value.arg(row) : QString();
}

QString keyColumns(const TotalsTable& t) {
    return QStringLiteral("变动标志, 登记日期") + extraColumn(t);
}

// 值行数 counts the lines with a value, so a day whose lines all lack a price sums to NULL,
// as a sum over the lines would. A line without a date is kept under the first day of the
// calendar: the key must not be null, and every all-time figure still counts it.
QString createTable(const TotalsTable& t) {
    return QStringLiteral("CREATE TABLE ") + t.name +
           QStringLiteral(" (变动标志 TEXT NOT NULL, 登记日期 DATE NOT NULL") +
           (t.extraKey ? QStringLiteral(", ") + t.extraKey->column + QLatin1Char(' ') +
                             t.extraKey->type + QStringLiteral(" NOT NULL")
                       : QString()) +
           QStringLiteral(", 金额 DOUBLE PRECISION NOT NULL DEFAULT 0,"
                          " 值行数 INTEGER NOT NULL DEFAULT 0, 行数 INTEGER NOT NULL DEFAULT 0,"
                          " PRIMARY KEY (") +
           keyColumns(t) + QStringLiteral("))");
}

QString fill(const TotalsTable& t, const QString& noDate) {
    const QString extra = extraValue(t, QString());
    return QStringLiteral("INSERT INTO %1 (%2, 金额, 值行数, 行数)"
                          " SELECT 变动标志, COALESCE(登记日期, %3)%4,"
                          " COALESCE(SUM(数量 * 单价), 0), COUNT(数量 * 单价), COUNT(*)"
                          " FROM 试剂变动 GROUP BY 变动标志, COALESCE(登记日期, %3)%4")
        .arg(t.name, keyColumns(t), noDate, extra);
}

// The statements adding (row NEW) or taking away (row OLD) one line.
QString add(const TotalsTable& t, const QString& row, const QString& noDate) {
    return QStringLiteral(
               "INSERT INTO %1 (%2, 金额, 值行数, 行数)"
               " VALUES (%3.变动标志, COALESCE(%3.登记日期, %4)%5, COALESCE(%3.数量 * %3.单价, 0),"
               " CASE WHEN %3.数量 * %3.单价 IS NULL THEN 0 ELSE 1 END, 1)"
               " ON CONFLICT (%2) DO UPDATE SET"
               " 金额 = %1.金额 + excluded.金额,"
               " 值行数 = %1.值行数 + excluded.值行数,"
               " 行数 = %1.行数 + 1;")
        .arg(t.name, keyColumns(t), row, noDate, extraValue(t, row + QLatin1Char('.')));
}

QString subtract(const TotalsTable& t, const QString& noDate) {
    QString where =
        QStringLiteral(" WHERE 变动标志 = OLD.变动标志 AND 登记日期 = COALESCE(OLD.登记日期, %1)")
            .arg(noDate);
    if (t.extraKey)
        where += QStringLiteral(" AND ") + t.extraKey->column + QStringLiteral(" = ") +
                 t.extraKey->value.arg(QStringLiteral("OLD."));
    return QStringLiteral("UPDATE ") + t.name +
           QStringLiteral(
               " SET 金额 = 金额 - COALESCE(OLD.数量 * OLD.单价, 0),"
               " 值行数 = 值行数 - CASE WHEN OLD.数量 * OLD.单价 IS NULL THEN 0 ELSE 1 END,"
               " 行数 = 行数 - 1") +
           where + QLatin1Char(';');
}

QStringList sqliteTriggers(const TotalsTable& t) {
    const QString noDate = QStringLiteral("'0001-01-01'");
    return {
        QStringLiteral("CREATE TRIGGER ") + t.triggerName +
            QStringLiteral("_新增 AFTER INSERT ON 试剂变动 BEGIN ") +
            add(t, QStringLiteral("NEW"), noDate) + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER ") + t.triggerName +
            QStringLiteral("_删除 AFTER DELETE ON 试剂变动 BEGIN ") + subtract(t, noDate) +
            QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER ") + t.triggerName +
            QStringLiteral("_修改 AFTER UPDATE OF 变动标志, 登记日期, 数量, 单价") +
            extraColumn(t) + QStringLiteral(" ON 试剂变动 BEGIN ") + subtract(t, noDate) +
            add(t, QStringLiteral("NEW"), noDate) + QStringLiteral(" END"),
    };
}

QStringList postgreSqlTriggers(const TotalsTable& t) {
    const QString noDate = QStringLiteral("DATE '0001-01-01'");
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION ") + t.triggerName +
            QStringLiteral("() RETURNS trigger AS $$ BEGIN IF TG_OP <> 'INSERT' THEN ") +
            subtract(t, noDate) + QStringLiteral(" END IF; IF TG_OP <> 'DELETE' THEN ") +
            add(t, QStringLiteral("NEW"), noDate) +
            QStringLiteral(" END IF; RETURN NULL; END $$ LANGUAGE plpgsql"),
        QStringLiteral("CREATE TRIGGER ") + t.triggerName +
            QStringLiteral(" AFTER INSERT OR DELETE OR UPDATE OF 变动标志, 登记日期, 数量, 单价") +
            extraColumn(t) + QStringLiteral(" ON 试剂变动 FOR EACH ROW EXECUTE FUNCTION ") +
            t.triggerName + QStringLiteral("()"),
    };
}

bool make(ReagentDatabase& db, const TotalsTable& t) {
    const QString noDate =
        db.isSqlite() ? QStringLiteral("'0001-01-01'") : QStringLiteral("DATE '0001-01-01'");
    if (!db.execute(createTable(t)) || !db.execute(fill(t, noDate)))
        return false;
    for (const QString& sql : db.isSqlite() ? sqliteTriggers(t) : postgreSqlTriggers(t))
        if (!db.execute(sql))
            return false;
    return true;
}

QStringList dropStatements(const TotalsTable& t, bool sqlite) {
    if (sqlite)
        return {QStringLiteral("DROP TRIGGER IF EXISTS ") + t.triggerName + QStringLiteral("_新增"),
                QStringLiteral("DROP TRIGGER IF EXISTS ") + t.triggerName + QStringLiteral("_删除"),
                QStringLiteral("DROP TRIGGER IF EXISTS ") + t.triggerName + QStringLiteral("_修改"),
                QStringLiteral("DROP TABLE IF EXISTS ") + t.name};
    return {QStringLiteral("DROP TRIGGER IF EXISTS ") + t.triggerName +
                QStringLiteral(" ON 试剂变动"),
            QStringLiteral("DROP FUNCTION IF EXISTS ") + t.triggerName + QStringLiteral("()"),
            QStringLiteral("DROP TABLE IF EXISTS ") + t.name};
}

} // namespace

bool drop(ReagentDatabase& db) {
    Transaction t(db);
    for (const TotalsTable* table : {&dayTotals(), &departmentTotals()})
        for (const QString& sql : dropStatements(*table, db.isSqlite()))
            if (!db.execute(sql))
                return false;
    return t.commit();
}

bool available(ReagentDatabase& db) {
    return db.hasTable(dayTotals().name);
}

bool byDepartmentAvailable(ReagentDatabase& db) {
    return db.hasTable(departmentTotals().name);
}

bool ensure(ReagentDatabase& db) {
    if (available(db) && byDepartmentAvailable(db))
        return true;
    Transaction t(db);
    // Another workstation may have made them while this one waited for the lock.
    if (!available(db) && !make(db, dayTotals()))
        return false;
    if (!byDepartmentAvailable(db) && !make(db, departmentTotals()))
        return false;
    return t.commit();
}

} // namespace MovementTotals
