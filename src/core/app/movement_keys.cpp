#include "core/app/movement_keys.h"

#include "core/app/line_triggers.h"
#include "core/app/reagent_database.h"
#include "core/app/transaction.h"

#include <QList>
#include <QStringList>

namespace MovementKeys {

namespace {

// A key column of a kept table. A key cannot be null: where the line's column may be null,
// the line counts under `none` ('' for a number, as the choice lists show both the same).
struct Key {
    QString column;
    QString type;
    QString none; // empty: the column is never null
};

// A table of the distinct keys of the lines. A key is added when its first line arrives and
// removed when its last line goes, found by an index of the lines; it is never updated, so
// concurrent writes of lines under one key do not wait for each other.
struct KeptTable {
    QString name;
    QList<Key> keys;
    QString watched; // the line's columns whose change moves the line to another key
    // The lines kept, when not all are; %1 is the line's row ("NEW.", "OLD." or nothing).
    // Only the receipts' invoices are kept: stock-out and scrap lines have none.
    QString keptLines;
};

const QString documentsTable = QStringLiteral("试剂变动单号汇总");
const QString invoicesTable = QStringLiteral("试剂入库发票号汇总");
// Made last: its presence means the three were made (one transaction).
const QString reagentsTable = QStringLiteral("试剂变动试剂汇总");

const QList<KeptTable>& keptTables() {
    static const QList<KeptTable> tables{
        {documentsTable,
         {{QStringLiteral("变动标志"), QStringLiteral("TEXT"), {}},
          {QStringLiteral("单号"), QStringLiteral("TEXT"), QStringLiteral("''")}},
         QStringLiteral("变动标志, 单号"),
         {}},
        {invoicesTable,
         {{QStringLiteral("发票号"), QStringLiteral("TEXT"), QStringLiteral("''")}},
         QStringLiteral("变动标志, 发票号"),
         QStringLiteral("%1变动标志 = '1'")},
        {reagentsTable,
         {{QStringLiteral("试剂ID"), QStringLiteral("INTEGER"), QStringLiteral("0")}},
         QStringLiteral("试剂ID"),
         {}},
    };
    return tables;
}

// The key a line of the row ("NEW.", "OLD." or nothing) has in the column.
QString value(const Key& key, const QString& row) {
    const QString column = row + key.column;
    return key.none.isEmpty() ? column
                              : QStringLiteral("COALESCE(") + column + QStringLiteral(", ") +
                                    key.none + QLatin1Char(')');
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
        texts << value(key, row);
    return texts.join(QStringLiteral(", "));
}

QString createTable(const KeptTable& t) {
    QString sql = QStringLiteral("CREATE TABLE ") + t.name + QStringLiteral(" (");
    for (const Key& key : t.keys)
        sql += key.column + QLatin1Char(' ') + key.type + QStringLiteral(" NOT NULL, ");
    return sql + QStringLiteral("PRIMARY KEY (") + columns(t) + QStringLiteral("))");
}

QString fill(const KeptTable& t) {
    const QString where =
        t.keptLines.isEmpty() ? QString() : QStringLiteral(" WHERE ") + t.keptLines.arg(QString());
    return QStringLiteral("INSERT INTO ") + t.name + QStringLiteral(" (") + columns(t) +
           QStringLiteral(") SELECT DISTINCT ") + values(t, QString()) +
           QStringLiteral(" FROM 试剂变动") + where;
}

// The SELECT of an upsert carries a WHERE clause, which SQLite needs to read it as one.
QString add(const KeptTable& t) {
    const QString row = QStringLiteral("NEW.");
    return QStringLiteral("INSERT INTO ") + t.name + QStringLiteral(" (") + columns(t) +
           QStringLiteral(") SELECT ") + values(t, row) + QStringLiteral(" WHERE ") +
           (t.keptLines.isEmpty() ? QStringLiteral("1 = 1") : t.keptLines.arg(row)) +
           QStringLiteral(" ON CONFLICT (") + columns(t) + QStringLiteral(") DO NOTHING;");
}

// The gone line's key is removed when no line has it any more, so a list never offers a
// number nothing has. The lines are looked for by their own columns, so an index serves: a
// key of '' by two probes, one for '' and one for NULL (a table has one such column at most),
// the second skipped at once when the key is not ''.
QString subtract(const KeptTable& t) {
    const QString row = QStringLiteral("OLD.");
    QStringList sameKey;
    QStringList withoutOne; // the key's none-column NULL instead
    for (const Key& key : t.keys) {
        const QString old = value(key, row);
        sameKey << key.column + QStringLiteral(" = ") + old;
        withoutOne << (key.none.isEmpty() ? key.column + QStringLiteral(" = ") + old
                                          : key.column + QStringLiteral(" IS NULL AND ") + old +
                                                QStringLiteral(" = ") + key.none);
    }
    QStringList ownKey = sameKey;
    if (!t.keptLines.isEmpty()) {
        ownKey << t.keptLines.arg(row);
        sameKey << t.keptLines.arg(QString());
        withoutOne << t.keptLines.arg(QString());
    }
    const auto noLine = [](const QStringList& conditions) {
        return QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM 试剂变动 WHERE ") +
               conditions.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    };
    return QStringLiteral("DELETE FROM ") + t.name + QStringLiteral(" WHERE ") +
           ownKey.join(QStringLiteral(" AND ")) + noLine(sameKey) + noLine(withoutOne) +
           QLatin1Char(';');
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

QString documentNumbersSql(ReagentDatabase& db) {
    if (available(db))
        return QStringLiteral("SELECT 单号 FROM ") + documentsTable +
               QStringLiteral(" WHERE 变动标志 = ? ORDER BY 单号 DESC");
    // Grouped, the lines' numbers come in the order of the (flag, number) index, unsorted.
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
