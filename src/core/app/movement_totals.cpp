#include "core/app/movement_totals.h"

#include "core/app/line_triggers.h"
#include "core/app/reagent_database.h"
#include "core/app/transaction.h"

#include <optional>

namespace MovementTotals {

QString dayTable() {
    return QStringLiteral("试剂变动日汇总");
}

QString departmentTable() {
    return QStringLiteral("试剂变动部门日汇总");
}

namespace {

// A table of totals: its name, a key column beyond the kind and the day if it has one, and
// the name of the triggers that keep it.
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
    static const TotalsTable t{dayTable(), std::nullopt, QStringLiteral("试剂变动_汇总")};
    return t;
}

// Stock-out and scrap values per department and day, for the yearly summaries.
const TotalsTable& departmentTotals() {
    static const TotalsTable t{departmentTable(),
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

bool make(ReagentDatabase& db, const TotalsTable& t) {
    const QString noDate =
        db.isSqlite() ? QStringLiteral("'0001-01-01'") : QStringLiteral("DATE '0001-01-01'");
    return db.execute(createTable(t)) && db.execute(fill(t, noDate)) &&
           LineTriggers::create(db, t.triggerName,
                                QStringLiteral("变动标志, 登记日期, 数量, 单价") + extraColumn(t),
                                add(t, QStringLiteral("NEW"), noDate), subtract(t, noDate));
}

} // namespace

bool drop(ReagentDatabase& db) {
    Transaction t(db);
    for (const TotalsTable* table : {&dayTotals(), &departmentTotals()})
        if (!LineTriggers::drop(db, table->triggerName) ||
            !db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + table->name))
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
