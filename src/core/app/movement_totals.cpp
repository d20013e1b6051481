#include "core/app/movement_totals.h"

#include "core/app/reagent_database.h"
#include "core/app/transaction.h"

namespace MovementTotals {

namespace {

const QString table = QStringLiteral("试剂变动日汇总");

// 值行数 counts the lines with a value, so a day whose lines all lack a price sums to NULL,
// as a sum over the lines would. A line without a date is kept under the first day of the
// calendar: the key must not be null, and every all-time figure still counts it.
QString createTable() {
    return QStringLiteral("CREATE TABLE 试剂变动日汇总 (变动标志 TEXT NOT NULL,"
                          " 登记日期 DATE NOT NULL, 金额 DOUBLE PRECISION NOT NULL DEFAULT 0,"
                          " 值行数 INTEGER NOT NULL DEFAULT 0, 行数 INTEGER NOT NULL DEFAULT 0,"
                          " PRIMARY KEY (变动标志, 登记日期))");
}

QString fill(const QString& noDate) {
    return QStringLiteral("INSERT INTO 试剂变动日汇总 (变动标志, 登记日期, 金额, 值行数, 行数)"
                          " SELECT 变动标志, COALESCE(登记日期, %1),"
                          " COALESCE(SUM(数量 * 单价), 0), COUNT(数量 * 单价), COUNT(*)"
                          " FROM 试剂变动 GROUP BY 变动标志, COALESCE(登记日期, %1)")
        .arg(noDate);
}

// The statements adding (sign "+", row NEW) or taking away (sign "-", row OLD) one line.
QString add(const QString& row, const QString& noDate) {
    return QStringLiteral(
               "INSERT INTO 试剂变动日汇总 (变动标志, 登记日期, 金额, 值行数, 行数)"
               " VALUES (%1.变动标志, COALESCE(%1.登记日期, %2), COALESCE(%1.数量 * %1.单价, 0),"
               " CASE WHEN %1.数量 * %1.单价 IS NULL THEN 0 ELSE 1 END, 1)"
               " ON CONFLICT (变动标志, 登记日期) DO UPDATE SET"
               " 金额 = 试剂变动日汇总.金额 + excluded.金额,"
               " 值行数 = 试剂变动日汇总.值行数 + excluded.值行数,"
               " 行数 = 试剂变动日汇总.行数 + 1;")
        .arg(row, noDate);
}

QString subtract(const QString& noDate) {
    return QStringLiteral(
               "UPDATE 试剂变动日汇总 SET 金额 = 金额 - COALESCE(OLD.数量 * OLD.单价, 0),"
               " 值行数 = 值行数 - CASE WHEN OLD.数量 * OLD.单价 IS NULL THEN 0 ELSE 1 END,"
               " 行数 = 行数 - 1"
               " WHERE 变动标志 = OLD.变动标志 AND 登记日期 = COALESCE(OLD.登记日期, %1);")
        .arg(noDate);
}

QStringList sqliteTriggers() {
    const QString noDate = QStringLiteral("'0001-01-01'");
    return {
        QStringLiteral("CREATE TRIGGER 试剂变动_汇总_新增 AFTER INSERT ON 试剂变动 BEGIN ") +
            add(QStringLiteral("NEW"), noDate) + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER 试剂变动_汇总_删除 AFTER DELETE ON 试剂变动 BEGIN ") +
            subtract(noDate) + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER 试剂变动_汇总_修改 AFTER UPDATE OF 变动标志, 登记日期,"
                       " 数量, 单价 ON 试剂变动 BEGIN ") +
            subtract(noDate) + add(QStringLiteral("NEW"), noDate) + QStringLiteral(" END"),
    };
}

QStringList postgreSqlTriggers() {
    const QString noDate = QStringLiteral("DATE '0001-01-01'");
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION 试剂变动_汇总() RETURNS trigger AS $$ BEGIN"
                       " IF TG_OP <> 'INSERT' THEN ") +
            subtract(noDate) + QStringLiteral(" END IF; IF TG_OP <> 'DELETE' THEN ") +
            add(QStringLiteral("NEW"), noDate) +
            QStringLiteral(" END IF; RETURN NULL; END $$ LANGUAGE plpgsql"),
        QStringLiteral("CREATE TRIGGER 试剂变动_汇总 AFTER INSERT OR DELETE OR UPDATE OF"
                       " 变动标志, 登记日期, 数量, 单价 ON 试剂变动"
                       " FOR EACH ROW EXECUTE FUNCTION 试剂变动_汇总()"),
    };
}

} // namespace

bool available(ReagentDatabase& db) {
    return db.hasTable(table);
}

bool ensure(ReagentDatabase& db) {
    if (available(db))
        return true;
    Transaction t(db);
    // Another workstation may have made it while this one waited for the lock.
    if (available(db))
        return true;
    const QString noDate =
        db.isSqlite() ? QStringLiteral("'0001-01-01'") : QStringLiteral("DATE '0001-01-01'");
    if (!db.execute(createTable()) || !db.execute(fill(noDate)))
        return false;
    for (const QString& sql : db.isSqlite() ? sqliteTriggers() : postgreSqlTriggers())
        if (!db.execute(sql))
            return false;
    return t.commit();
}

} // namespace MovementTotals
