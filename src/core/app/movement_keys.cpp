#include "core/app/movement_keys.h"

#include "core/app/line_triggers.h"
#include "core/app/reagent_database.h"
#include "core/app/transaction.h"

#include <QList>
#include <QStringList>

namespace MovementKeys {

namespace {

// A key column of a kept table and the value a line gives it; %1 is the line's row ("NEW.",
// "OLD.", or nothing when the table is filled from the lines). A key cannot be null: a line
// without a number counts under '', as the choice lists show both the same.
struct Key {
    QString column;
    QString type;
    QString value;
};

struct KeptTable {
    QString name;
    QList<Key> keys;
    QString watched; // the line's columns whose change moves the line to another key
    // The lines counted, when not all are; %1 is the line's row as above. Only the receipts'
    // invoices are kept: every stock-out and scrap line has none, and counting them all
    // under one key would make every such write update the same row.
    QString counted;
};

const QString documentsTable = QStringLiteral("试剂变动单号汇总");
const QString invoicesTable = QStringLiteral("试剂入库发票号汇总");
// Made last: its presence means the three were made (one transaction).
const QString reagentsTable = QStringLiteral("试剂变动试剂汇总");

const QList<KeptTable>& keptTables() {
    static const QList<KeptTable> tables{
        {documentsTable,
         {{QStringLiteral("变动标志"), QStringLiteral("TEXT"), QStringLiteral("%1变动标志")},
          {QStringLiteral("单号"), QStringLiteral("TEXT"), QStringLiteral("COALESCE(%1单号, '')")}},
         QStringLiteral("变动标志, 单号"),
         {}},
        {invoicesTable,
         {{QStringLiteral("发票号"), QStringLiteral("TEXT"),
           QStringLiteral("COALESCE(%1发票号, '')")}},
         QStringLiteral("变动标志, 发票号"),
         QStringLiteral("%1变动标志 = '1'")},
        {reagentsTable,
         {{QStringLiteral("试剂ID"), QStringLiteral("INTEGER"),
           QStringLiteral("COALESCE(%1试剂ID, 0)")}},
         QStringLiteral("试剂ID"),
         {}},
    };
    return tables;
}

QString columns(const KeptTable& t) {
    QStringList names;
    for (const Key& key : t.keys)
        names << key.column;
    return names.join(QStringLiteral(", "));
}

QString values(const KeptTable& t, const QString& row) {
    QStringList texts;
    for (const Key& key : t.keys)
        texts << key.value.arg(row);
    return texts.join(QStringLiteral(", "));
}

QString createTable(const KeptTable& t) {
    QString sql = QStringLiteral("CREATE TABLE ") + t.name + QStringLiteral(" (");
    for (const Key& key : t.keys)
        sql += key.column + QLatin1Char(' ') + key.type + QStringLiteral(" NOT NULL, ");
    return sql + QStringLiteral("行数 INTEGER NOT NULL, PRIMARY KEY (") + columns(t) +
           QStringLiteral("))");
}

QString fill(const KeptTable& t) {
    QStringList positions;
    for (int i = 1; i <= t.keys.size(); ++i)
        positions << QString::number(i);
    const QString where =
        t.counted.isEmpty() ? QString() : QStringLiteral(" WHERE ") + t.counted.arg(QString());
    return QStringLiteral("INSERT INTO ") + t.name + QStringLiteral(" (") + columns(t) +
           QStringLiteral(", 行数) SELECT ") + values(t, QString()) +
           QStringLiteral(", COUNT(*) FROM 试剂变动") + where + QStringLiteral(" GROUP BY ") +
           positions.join(QStringLiteral(", "));
}

// An upsert's SELECT carries a WHERE clause, which SQLite needs to read it as one.
QString add(const KeptTable& t) {
    const QString row = QStringLiteral("NEW.");
    const QString where = QStringLiteral(" WHERE ") +
                          (t.counted.isEmpty() ? QStringLiteral("1 = 1") : t.counted.arg(row));
    return QStringLiteral("INSERT INTO ") + t.name + QStringLiteral(" (") + columns(t) +
           QStringLiteral(", 行数) SELECT ") + values(t, row) + QStringLiteral(", 1") + where +
           QStringLiteral(" ON CONFLICT (") + columns(t) +
           QStringLiteral(") DO UPDATE SET 行数 = ") + t.name + QStringLiteral(".行数 + 1;");
}

// A key whose last line went is removed, so a list never offers a number nothing has.
QString subtract(const KeptTable& t) {
    const QString row = QStringLiteral("OLD.");
    QStringList matches;
    for (const Key& key : t.keys)
        matches << key.column + QStringLiteral(" = ") + key.value.arg(row);
    if (!t.counted.isEmpty())
        matches << t.counted.arg(row);
    const QString where = QStringLiteral(" WHERE ") + matches.join(QStringLiteral(" AND "));
    return QStringLiteral("UPDATE ") + t.name + QStringLiteral(" SET 行数 = 行数 - 1") + where +
           QStringLiteral("; DELETE FROM ") + t.name + where + QStringLiteral(" AND 行数 <= 0;");
}

// The triggers' name; on SQLite the three triggers add "_新增", "_删除" and "_修改" to it.
QString triggerName(const KeptTable& t) {
    return t.name + QStringLiteral("_维护");
}

} // namespace

bool drop(ReagentDatabase& db) {
    Transaction t(db);
    for (const KeptTable& table : keptTables())
        if (!LineTriggers::drop(db, triggerName(table)) ||
            !db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + table.name))
            return false;
    return t.commit();
}

bool available(ReagentDatabase& db) {
    return db.hasTable(reagentsTable);
}

bool ensure(ReagentDatabase& db) {
    if (available(db))
        return true;
    Transaction t(db);
    // Another workstation may have made them while this one waited for the lock.
    if (available(db))
        return true;
    for (const KeptTable& table : keptTables())
        if (!db.execute(createTable(table)) || !db.execute(fill(table)) ||
            !LineTriggers::create(db, triggerName(table), table.watched, add(table),
                                  subtract(table)))
            return false;
    return t.commit();
}

// Grouped, the lines' numbers come in the order of the (flag, number) index, without a sort.
QString documentNumbersSql(ReagentDatabase& db) {
    if (available(db))
        return QStringLiteral("SELECT 单号 FROM ") + documentsTable +
               QStringLiteral(" WHERE 变动标志 = ? ORDER BY 单号 DESC");
    return QStringLiteral(
        "SELECT 单号 FROM 试剂变动 WHERE 变动标志 = ? GROUP BY 单号 ORDER BY 单号 DESC");
}

QString receiptInvoicesSql(ReagentDatabase& db) {
    if (available(db))
        return QStringLiteral("SELECT 发票号 FROM ") + invoicesTable +
               QStringLiteral(" ORDER BY 发票号 DESC");
    return QStringLiteral("SELECT 发票号 FROM 试剂变动 WHERE 变动标志 = '1'"
                          " GROUP BY 发票号 ORDER BY 发票号 DESC");
}

QString movedCondition(ReagentDatabase& db, const QString& reagentAlias) {
    const QString reagentId = reagentAlias + QStringLiteral(".试剂ID");
    if (available(db))
        return QStringLiteral("EXISTS (SELECT 1 FROM ") + reagentsTable +
               QStringLiteral(" c WHERE c.试剂ID = ") + reagentId + QStringLiteral(")");
    return QStringLiteral("EXISTS (SELECT 1 FROM 试剂变动 v WHERE v.试剂ID = ") + reagentId +
           QStringLiteral(")");
}

} // namespace MovementKeys
