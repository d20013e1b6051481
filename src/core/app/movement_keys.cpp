#include "core/app/movement_keys.h"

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
};

const QString documentsTable = QStringLiteral("试剂变动单号汇总");
const QString invoicesTable = QStringLiteral("试剂变动发票号汇总");
// Made last: its presence means the three were made (one transaction).
const QString reagentsTable = QStringLiteral("试剂变动试剂汇总");

const QList<KeptTable>& keptTables() {
    static const QList<KeptTable> tables{
        {documentsTable,
         {{QStringLiteral("变动标志"), QStringLiteral("TEXT"), QStringLiteral("%1变动标志")},
          {QStringLiteral("单号"), QStringLiteral("TEXT"), QStringLiteral("COALESCE(%1单号, '')")}},
         QStringLiteral("变动标志, 单号")},
        {invoicesTable,
         {{QStringLiteral("变动标志"), QStringLiteral("TEXT"), QStringLiteral("%1变动标志")},
          {QStringLiteral("发票号"), QStringLiteral("TEXT"),
           QStringLiteral("COALESCE(%1发票号, '')")}},
         QStringLiteral("变动标志, 发票号")},
        {reagentsTable,
         {{QStringLiteral("试剂ID"), QStringLiteral("INTEGER"),
           QStringLiteral("COALESCE(%1试剂ID, 0)")}},
         QStringLiteral("试剂ID")},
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
    return QStringLiteral("INSERT INTO ") + t.name + QStringLiteral(" (") + columns(t) +
           QStringLiteral(", 行数) SELECT ") + values(t, QString()) +
           QStringLiteral(", COUNT(*) FROM 试剂变动 GROUP BY ") +
           positions.join(QStringLiteral(", "));
}

QString add(const KeptTable& t) {
    return QStringLiteral("INSERT INTO ") + t.name + QStringLiteral(" (") + columns(t) +
           QStringLiteral(", 行数) VALUES (") + values(t, QStringLiteral("NEW.")) +
           QStringLiteral(", 1) ON CONFLICT (") + columns(t) +
           QStringLiteral(") DO UPDATE SET 行数 = ") + t.name + QStringLiteral(".行数 + 1;");
}

// A key whose last line went is removed, so a list never offers a number nothing has.
QString subtract(const KeptTable& t) {
    QStringList matches;
    for (const Key& key : t.keys)
        matches << key.column + QStringLiteral(" = ") + key.value.arg(QStringLiteral("OLD."));
    const QString where = QStringLiteral(" WHERE ") + matches.join(QStringLiteral(" AND "));
    return QStringLiteral("UPDATE ") + t.name + QStringLiteral(" SET 行数 = 行数 - 1") + where +
           QStringLiteral("; DELETE FROM ") + t.name + where + QStringLiteral(" AND 行数 <= 0;");
}

QStringList sqliteTriggers(const KeptTable& t) {
    return {
        QStringLiteral("CREATE TRIGGER ") + t.name +
            QStringLiteral("_新增 AFTER INSERT ON 试剂变动 BEGIN ") + add(t) +
            QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER ") + t.name +
            QStringLiteral("_删除 AFTER DELETE ON 试剂变动 BEGIN ") + subtract(t) +
            QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER ") + t.name + QStringLiteral("_修改 AFTER UPDATE OF ") +
            t.watched + QStringLiteral(" ON 试剂变动 BEGIN ") + subtract(t) + add(t) +
            QStringLiteral(" END"),
    };
}

QStringList postgreSqlTriggers(const KeptTable& t) {
    const QString function = t.name + QStringLiteral("_维护");
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION ") + function +
            QStringLiteral("() RETURNS trigger AS $$ BEGIN IF TG_OP <> 'INSERT' THEN ") +
            subtract(t) + QStringLiteral(" END IF; IF TG_OP <> 'DELETE' THEN ") + add(t) +
            QStringLiteral(" END IF; RETURN NULL; END $$ LANGUAGE plpgsql"),
        QStringLiteral("CREATE TRIGGER ") + function +
            QStringLiteral(" AFTER INSERT OR DELETE OR UPDATE OF ") + t.watched +
            QStringLiteral(" ON 试剂变动 FOR EACH ROW EXECUTE FUNCTION ") + function +
            QStringLiteral("()"),
    };
}

} // namespace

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
    for (const KeptTable& table : keptTables()) {
        if (!db.execute(createTable(table)) || !db.execute(fill(table)))
            return false;
        for (const QString& sql : db.isSqlite() ? sqliteTriggers(table) : postgreSqlTriggers(table))
            if (!db.execute(sql))
                return false;
    }
    return t.commit();
}

QString numbersSql(ReagentDatabase& db, Number number) {
    const QString column =
        number == Number::Document ? QStringLiteral("单号") : QStringLiteral("发票号");
    if (available(db))
        return QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") +
               (number == Number::Document ? documentsTable : invoicesTable) +
               QStringLiteral(" WHERE 变动标志 = ? ORDER BY ") + column + QStringLiteral(" DESC");
    // Grouped, the numbers come in the order of the (flag, number) index, without a sort.
    return QStringLiteral("SELECT ") + column +
           QStringLiteral(" FROM 试剂变动 WHERE 变动标志 = ? GROUP BY ") + column +
           QStringLiteral(" ORDER BY ") + column + QStringLiteral(" DESC");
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
