/*
 * Compares the column names of three tables with what the program expects and adds what is missing
 * with ALTER TABLE. A column whose rows also need an UPDATE gets it in the same transaction,
 * committed only when both statements succeed. Only the base-list step reports its outcome; after
 * a failure elsewhere the column simply stays missing, and the next call tries again.
 */
#include "core/app/schema_upgrade.h"

#include "core/app/reagent_database.h"
#include "core/app/transaction.h"

namespace {

// `existing`: the table's column names as read before.
void ensureStateColumn(ReagentDatabase& db, const QString& table, const QStringList& existing) {
    if (existing.contains(QStringLiteral("停用"), Qt::CaseInsensitive))
        return;
    Transaction transaction(db);
    if (db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN 停用 TEXT NOT NULL "
                                  "DEFAULT '使用中'")
                       .arg(table)) &&
        db.execute(QStringLiteral("UPDATE %1 SET 停用='使用中'").arg(table)))
        transaction.commit();
}

// Texts of any length: a fixed width would pad them on some engines and cut long paths.
void ensureTextColumn(ReagentDatabase& db, const QString& table, const QString& column,
                      const QStringList& existing) {
    // A single statement needs no transaction around it. Its result is dropped, so one column that
    // fails does not stop the ones after it.
    if (!existing.contains(column, Qt::CaseInsensitive))
        db.execute(
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT DEFAULT ''").arg(table, column));
}

} // namespace

namespace SchemaUpgrade {

std::optional<Message> ensureBaseListOrder(ReagentDatabase& db) {
    const QString table = QStringLiteral("试剂基础设置");
    if (db.hasColumn(table, QStringLiteral("序号")))
        return std::nullopt;

    // The column and the numbering land together or not at all.
    Transaction transaction(db);
    // Each row's number is the count of rows whose key is not above its own: keys 3, 7 and 9
    // become 1, 2 and 3. The count runs over the whole table, not per FID, so a list's numbers may
    // have gaps but keep key order.
    const bool added =
        db.execute(QStringLiteral("ALTER TABLE 试剂基础设置 ADD COLUMN 序号 SMALLINT")) &&
        db.execute(QStringLiteral(
            "UPDATE 试剂基础设置 SET 序号 = (SELECT count(*) FROM 试剂基础设置 AS earlier "
            "WHERE earlier.试剂基础设置ID <= 试剂基础设置.试剂基础设置ID)")) &&
        transaction.commit();
    if (!added)
        return Message{QStringLiteral("数据库基础设置数据表升级失败！"), MessageIcon::Stop,
                       Titles::studio};
    return Message{QStringLiteral("数据库基础设置数据表升级成功！"), MessageIcon::Information,
                   Titles::studio};
}

void ensureManufacturerState(ReagentDatabase& db) {
    const QString table = QStringLiteral("厂商");
    ensureStateColumn(db, table, db.columnNames(table));
}

void ensureSupplierColumns(ReagentDatabase& db) {
    const QString table = QStringLiteral("供应商");
    const QStringList existing = db.columnNames(table);
    ensureStateColumn(db, table, existing);
    for (const char* column : {"组织机构", "法人营业执照", "税务登记", "器械许可", "序号"})
        ensureTextColumn(db, table, QString::fromUtf8(column), existing);
}

std::optional<Message> ensureAll(ReagentDatabase& db) {
    // The other two steps run even when this one failed; its message is only carried through.
    auto message = ensureBaseListOrder(db);
    ensureManufacturerState(db);
    ensureSupplierColumns(db);
    return message;
}

} // namespace SchemaUpgrade
