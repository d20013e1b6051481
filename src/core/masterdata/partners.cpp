/*
 * Keeps manufacturers and suppliers through one set of functions, with the kind choosing the
 * table. tableOf() supplies the names, while columnsOf() and valuesOf() supply the columns and
 * their values in matching order; the SQL is assembled from these fixed names, and the record's
 * data is bound as parameters. An older table has to pass through ensureColumns() first, since the
 * queries name columns it may lack. list() gives the short entries for the tree, load() a full
 * record, which add() and modify() write back in the same column order. Deletion is handed to
 * removeUnlessMoved().
 */
#include "core/masterdata/partners.h"

#include "core/app/reagent_database.h"
#include "core/app/schema_upgrade.h"
#include "core/app/transaction.h"
#include "core/masterdata/unused_row_removal.h"

#include <QSqlQuery>

namespace {

// Table and column names differ between the two kinds; everything else is shared.
struct Table {
    // This and the key are spliced into SQL text, where a bound parameter cannot stand, so they
    // must stay fixed names from tableOf() and never come from input.
    QString table;
    QString key;
    QString noun;     // how messages name one entry of the table
    QString usedWord; // how a refusal to delete names the entry's role
    // Not a column of this table: remove() passes it on for the check against movements.
    QString movementColumn;
};

Table tableOf(PartnerKind kind) {
    if (kind == PartnerKind::Manufacturer)
        return {QStringLiteral("厂商"), QStringLiteral("厂商ID"), QStringLiteral("厂商"),
                QStringLiteral("生产厂家"), QStringLiteral("厂家ID")};
    return {QStringLiteral("供应商"), QStringLiteral("供应商ID"), QStringLiteral("供应商"),
            QStringLiteral("供应商"), QStringLiteral("供应商ID")};
}

// The columns every kind has, in the order both the reads and the writes use.
const QString commonColumns =
    QStringLiteral("名称,拼音代码,地址,电话,传真,联系人,邮政编码,电子邮件,主页,全称,停用");
// valuesOf() and load() handle the pictures in this order: organisation, licence, tax, trading.
// Reordering the names here alone would store each path under the wrong certificate.
const QString pictureColumns = QStringLiteral("组织机构,法人营业执照,税务登记,器械许可");

// Values are matched to columns by position only, so this list must follow columnsOf() exactly: 11
// values for a manufacturer, 15 for a supplier. The key is left out, and modify() appends it
// itself.
QVariantList valuesOf(PartnerKind kind, const PartnerRecord& r) {
    QVariantList values{r.name,     r.pinyin, r.address,  r.phone,    r.fax,  r.contact,
                        r.postcode, r.email,  r.homepage, r.fullName, r.state};
    if (kind == PartnerKind::Supplier)
        values << r.certificates.organisation << r.certificates.licence << r.certificates.tax
               << r.certificates.trading;
    return values;
}

// modify() splits this text at each comma, so it has to remain a plain list of column names; an
// expression containing a comma would be torn apart.
QString columnsOf(PartnerKind kind) {
    return kind == PartnerKind::Supplier ? commonColumns + QLatin1Char(',') + pictureColumns
                                         : commonColumns;
}

} // namespace

// Only the exact retired text adds the mark, so 甲 becomes 甲(已停用). An entry with an empty or
// different state shows its bare name.
QString PartnerTreeEntry::text() const {
    return state == Partners::retired ? name + QStringLiteral("(") + state + QStringLiteral(")")
                                      : name;
}

namespace Partners {

QString kindText(PartnerKind kind) {
    return kind == PartnerKind::Manufacturer ? QStringLiteral("厂商信息资料设置")
                                             : QStringLiteral("供应商信息资料设置");
}

QString rootText(PartnerKind kind) {
    return kind == PartnerKind::Manufacturer ? QStringLiteral("所有厂商")
                                             : QStringLiteral("所有供应商");
}

void ensureColumns(ReagentDatabase& db, PartnerKind kind) {
    if (kind == PartnerKind::Manufacturer)
        SchemaUpgrade::ensureManufacturerState(db);
    else
        SchemaUpgrade::ensureSupplierColumns(db);
}

QList<PartnerTreeEntry> list(ReagentDatabase& db, PartnerKind kind) {
    const Table t = tableOf(kind);
    // In-use entries ("使用中") sort before retired ones ("已停用"); the key keeps the
    // order of entries with the same state stable.
    QSqlQuery query =
        db.run(QStringLiteral("SELECT 名称, 停用, %1 FROM %2 ORDER BY 停用 ASC, %1 ASC")
                   .arg(t.key, t.table));
    QList<PartnerTreeEntry> entries;
    // The key is selected last but is the first member of the entry, hence value 2 before 0 and 1.
    while (query.next())
        entries.append(
            {query.value(2).toLongLong(), query.value(0).toString(), query.value(1).toString()});
    return entries;
}

std::optional<PartnerRecord> load(ReagentDatabase& db, PartnerKind kind, qint64 id) {
    const Table t = tableOf(kind);
    QSqlQuery query = db.run(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?").arg(t.key, columnsOf(kind), t.table),
        {id});
    // A failed query and an id without a row both end here, so the caller cannot tell them apart.
    if (!query.next())
        return std::nullopt;
    PartnerRecord r;
    // Walks the selected columns in step with the fields: 0 is the key, 1 to 11 are the common
    // columns and, for a supplier, 12 to 15 the pictures. A new column must go into commonColumns,
    // valuesOf() and the field list below at the same place.
    int c = 0;
    r.id = query.value(c++).toLongLong();
    for (QString* field : {&r.name, &r.pinyin, &r.address, &r.phone, &r.fax, &r.contact,
                           &r.postcode, &r.email, &r.homepage, &r.fullName, &r.state})
        *field = query.value(c++).toString();
    // A manufacturer's query does not select these columns, so its certificate paths stay empty.
    if (kind == PartnerKind::Supplier)
        for (QString* path : {&r.certificates.organisation, &r.certificates.licence,
                              &r.certificates.tax, &r.certificates.trading})
            *path = query.value(c++).toString();
    return r;
}

Outcome add(ReagentDatabase& db, PartnerKind kind, const PartnerRecord& record) {
    const Table t = tableOf(kind);
    if (record.name.trimmed().isEmpty())
        return Outcome::refused({QStringLiteral("请输入名称内容后再进行添加操作！"),
                                 MessageIcon::Information, Titles::friendlyAscii});

    const Message failed{t.noun + QStringLiteral("资料添加失败！"), MessageIcon::Information,
                         Titles::friendlyPlain};
    // Taken before the count, so two workstations adding the same name cannot both count 0 and
    // both insert it. Every early return below leaves the guard uncommitted, which rolls back.
    Transaction transaction(db);
    const QVariant taken =
        db.scalar(QStringLiteral("SELECT count(名称) FROM %1 WHERE 名称 = ?").arg(t.table),
                  {record.name.trimmed()});
    // Also reached when the transaction could not start, because the count is then refused; a
    // count that ran would be 0 or more.
    if (!taken.isValid())
        return Outcome::refused(failed);
    if (taken.toLongLong() > 0)
        return Outcome::refused({QStringLiteral("列表中已有 【") + record.name +
                                     QStringLiteral("】") + t.noun +
                                     QStringLiteral("记录，请检查后再执行添加操作！"),
                                 MessageIcon::Exclamation, Titles::friendlyFullWidth});

    const QVariantList values = valuesOf(kind, record);
    // One placeholder for each value, so the statement fits either kind without a separate text.
    // record.id is not written; the new row's key is left to the database.
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    if (!db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(t.table, columnsOf(kind), marks.join(QLatin1Char(','))),
                    values) ||
        !transaction.commit())
        return Outcome::refused(failed);
    return Outcome::success({t.noun + QStringLiteral("资料添加成功！"), MessageIcon::Information,
                             Titles::friendlyPlain});
}

// One UPDATE replaces every column, empty fields included, so the record should come from load()
// or be filled completely. Names are not checked for duplicates here, unlike in add().
Outcome modify(ReagentDatabase& db, PartnerKind kind, const PartnerRecord& record) {
    const Table t = tableOf(kind);
    const Message done{t.noun + QStringLiteral("信息资料修改成功"), MessageIcon::Information,
                       Titles::success};
    if (record.id <= 0)
        return Outcome::success(done);

    QStringList assignments;
    for (const QString& column : columnsOf(kind).split(QLatin1Char(',')))
        assignments << column + QStringLiteral(" = ?");
    QVariantList values = valuesOf(kind, record);
    // The key goes last because its placeholder, in the WHERE clause, follows those of the SET
    // list: it is the 12th value for a manufacturer and the 16th for a supplier.
    values << record.id;
    if (!db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                        .arg(t.table, assignments.join(QStringLiteral(", ")), t.key),
                    values))
        return Outcome::refused({t.noun + QStringLiteral("信息资料修改失败"),
                                 MessageIcon::Information, Titles::failure});
    return Outcome::success(done);
}

Message deleteQuestion(const QString& itemText) {
    return {QStringLiteral("你直的要删除〖") + itemText + QStringLiteral("〗商家信息吗？"),
            MessageIcon::Exclamation, Titles::deletion, MessageButtons::OkCancel};
}

// The kind decides which movement column is checked, 厂家ID or 供应商ID. A wrong pairing in tableOf()
// would test the id against the other kind's entries.
Outcome remove(ReagentDatabase& db, PartnerKind kind, qint64 id, const QString& itemText) {
    const Table t = tableOf(kind);
    return removeUnlessMoved(db, {t.table, t.key, t.movementColumn, t.usedWord, id, itemText});
}

} // namespace Partners
