#include "core/app/schema.h"

#include "core/app/reagent_database.h"
#include "core/app/transaction.h"

#include <QSet>

#include <algorithm>
#include <iterator>

namespace {

// %KEY% is the key column's type of the engine: a key assigned by the database and never
// reused after a delete. Texts are TEXT everywhere (a fixed-width type would pad them).
const char* const tableStatements[] = {
    // Column order matters: some readers take columns by position.
    "CREATE TABLE 试剂信息表 (试剂ID %KEY%, 试剂名称 TEXT DEFAULT '',"
    " 拼音代码 TEXT DEFAULT '', 规格 TEXT DEFAULT '', 单位 TEXT DEFAULT '', 组别 TEXT DEFAULT '',"
    " 厂商ID TEXT DEFAULT '', 批准文号 TEXT DEFAULT '', 条形码 TEXT DEFAULT '',"
    " 停用 TEXT DEFAULT '1', 下限 DOUBLE PRECISION DEFAULT 0, 上限 DOUBLE PRECISION DEFAULT 0)",

    "CREATE TABLE 厂商 (厂商ID %KEY%, 名称 TEXT DEFAULT '',"
    " 拼音代码 TEXT DEFAULT '', 地址 TEXT DEFAULT '', 电话 TEXT DEFAULT '', 传真 TEXT DEFAULT '',"
    " 联系人 TEXT DEFAULT '', 邮政编码 TEXT DEFAULT '', 电子邮件 TEXT DEFAULT '',"
    " 主页 TEXT DEFAULT '', 全称 TEXT DEFAULT '', 停用 TEXT NOT NULL DEFAULT '使用中')",

    "CREATE TABLE 供应商 (供应商ID %KEY%, 名称 TEXT DEFAULT '',"
    " 拼音代码 TEXT DEFAULT '', 地址 TEXT DEFAULT '', 电话 TEXT DEFAULT '', 传真 TEXT DEFAULT '',"
    " 联系人 TEXT DEFAULT '', 邮政编码 TEXT DEFAULT '', 电子邮件 TEXT DEFAULT '',"
    " 主页 TEXT DEFAULT '', 全称 TEXT DEFAULT '', 停用 TEXT NOT NULL DEFAULT '使用中',"
    " 组织机构 TEXT DEFAULT '', 法人营业执照 TEXT DEFAULT '',"
    " 税务登记 TEXT DEFAULT '', 器械许可 TEXT DEFAULT '', 序号 TEXT DEFAULT '')",

    "CREATE TABLE 试剂变动 (变动ID %KEY%, 变动标志 TEXT NOT NULL,"
    " 单号 TEXT DEFAULT '', 发票号 TEXT DEFAULT '', 登记日期 DATE, 试剂ID INTEGER,"
    " 批号 TEXT DEFAULT '', 有效期 DATE, 数量 DOUBLE PRECISION DEFAULT 0,"
    " 单价 DOUBLE PRECISION DEFAULT 0, 认领部门 TEXT DEFAULT '', 认领人 TEXT DEFAULT '',"
    " 供应商ID INTEGER, 操作者ID INTEGER, 存放地点 TEXT DEFAULT '', 厂家ID INTEGER,"
    " 报损原因 TEXT DEFAULT '', 入库ID INTEGER)",

    "CREATE TABLE 库存表 (库存ID %KEY%, 试剂ID INTEGER,"
    " 批号 TEXT DEFAULT '', 有效期 DATE, 数量 DOUBLE PRECISION DEFAULT 0,"
    " 单价 DOUBLE PRECISION DEFAULT 0, 存放地点 TEXT DEFAULT '', 供应商ID INTEGER,"
    " 入库ID INTEGER)",

    "CREATE TABLE 用户名称及权限 (ID %KEY%, 用户 TEXT NOT NULL,"
    " 密码 TEXT NOT NULL, 权限 TEXT NOT NULL)",

    "CREATE TABLE 试剂基础设置 (试剂基础设置ID %KEY%, FID TEXT NOT NULL,"
    " 内容 TEXT DEFAULT '', 序号 SMALLINT)",

    "CREATE TABLE 订单表 (订单ID %KEY%, 订单号码 TEXT DEFAULT '',"
    " 下单日期 TEXT DEFAULT '', 下单时间 TEXT DEFAULT '', 操作人员 TEXT DEFAULT '')",

    "CREATE TABLE 采购订单明细 (明细ID %KEY%, 订单表ID INTEGER,"
    " 试剂名称 TEXT DEFAULT '', 规格 TEXT DEFAULT '', 生产厂商 TEXT DEFAULT '',"
    " 供应商 TEXT DEFAULT '', 库存数量 DOUBLE PRECISION DEFAULT 0,"
    " 拟采购数量 DOUBLE PRECISION DEFAULT 0, 单价 DOUBLE PRECISION DEFAULT 0,"
    " 单位 TEXT DEFAULT '', 金额 DOUBLE PRECISION DEFAULT 0, 备注 TEXT DEFAULT '')",

    "CREATE TABLE KZXX (ID INTEGER PRIMARY KEY, TXTS TEXT, DWMC TEXT, DWJC TEXT, BFCK TEXT,"
    " JSCK TEXT)",
};

// Tables added by later versions: created on a new database and added to an older one at
// start. The audit trail of undone and corrected lines: who, when, which line, and its values
// before and after as readable text. 时间 is ISO text, so periods compare as text.
const char* const laterTableStatements[] = {
    "CREATE TABLE IF NOT EXISTS 操作日志 (日志ID %KEY%, 时间 TEXT NOT NULL DEFAULT '',"
    " 用户ID INTEGER, 用户名 TEXT DEFAULT '', 操作 TEXT DEFAULT '', 变动ID INTEGER,"
    " 单号 TEXT DEFAULT '', 试剂ID INTEGER, 修改前 TEXT DEFAULT '', 修改后 TEXT DEFAULT '')",
};

const char* const indexStatements[] = {
    "CREATE INDEX IF NOT EXISTS 试剂变动_单号 ON 试剂变动 (单号)",
    "CREATE INDEX IF NOT EXISTS 试剂变动_标志日期 ON 试剂变动 (变动标志, 登记日期)",
    // The number lists of each kind (document boxes, the batch receipt box, query modes).
    "CREATE INDEX IF NOT EXISTS 试剂变动_标志单号 ON 试剂变动 (变动标志, 单号)",
    // With the quantity, a reagent's movement rate over a period is read from the index alone
    // (purchase suggestions); with the price and kind too, so are the quantities and values
    // before a reagent ledger's first day, tens of thousands of lines for a busy reagent. It
    // replaces the indexes with fewer of these columns.
    "CREATE INDEX IF NOT EXISTS 试剂变动_试剂日期数量单价 ON 试剂变动"
    " (试剂ID, 登记日期, 数量, 单价, 变动标志)",
    "DROP INDEX IF EXISTS 试剂变动_试剂日期数量",
    "DROP INDEX IF EXISTS 试剂变动_试剂日期",
    "CREATE INDEX IF NOT EXISTS 试剂变动_入库ID ON 试剂变动 (入库ID)",
    // The departments that ever received or scrapped anything, a seek each.
    "CREATE INDEX IF NOT EXISTS 试剂变动_部门标志 ON 试剂变动 (认领部门, 变动标志)",
    // The invoice list of the receipts, read from the index alone, and a receipt invoice's
    // lines; it replaces the index of the invoice alone, under which every stock-out line sat
    // as one missing invoice.
    "CREATE INDEX IF NOT EXISTS 试剂变动_标志发票号 ON 试剂变动 (变动标志, 发票号)",
    "DROP INDEX IF EXISTS 试剂变动_发票号",
    // A supplier's reagents moved within a period (purchase suggestions), and every look-up by
    // supplier; it replaces the index of the supplier alone.
    "CREATE INDEX IF NOT EXISTS 试剂变动_供应商日期 ON 试剂变动 (供应商ID, 登记日期, 试剂ID)",
    "DROP INDEX IF EXISTS 试剂变动_供应商",
    "CREATE INDEX IF NOT EXISTS 试剂变动_厂家 ON 试剂变动 (厂家ID)",
    "CREATE INDEX IF NOT EXISTS 试剂变动_操作者 ON 试剂变动 (操作者ID)",
    "CREATE INDEX IF NOT EXISTS 库存表_有效期 ON 库存表 (有效期)",
    "CREATE INDEX IF NOT EXISTS 库存表_试剂 ON 库存表 (试剂ID)",
    "CREATE INDEX IF NOT EXISTS 试剂信息表_拼音代码 ON 试剂信息表 (拼音代码)",
    "CREATE INDEX IF NOT EXISTS 试剂信息表_条形码 ON 试剂信息表 (条形码)",
    // A manufacturer's lots in the stock query: without it every reagent is read to find the
    // few of one manufacturer.
    "CREATE INDEX IF NOT EXISTS 试剂信息表_厂商 ON 试剂信息表 (厂商ID)",
    // The reagent editor lists one group at a time, and the groups in use, as a group is
    // compared: an empty one however an older row stored it.
    "CREATE INDEX IF NOT EXISTS 试剂信息表_组别 ON 试剂信息表 ((COALESCE(组别, '')))",
    "CREATE INDEX IF NOT EXISTS 试剂基础设置_列表 ON 试剂基础设置 (FID, 序号)",
    "CREATE INDEX IF NOT EXISTS 采购订单明细_订单 ON 采购订单明细 (订单表ID)",
    // Reagents name their manufacturer by its key written as text: the joins compare that
    // text, which a plain key index cannot serve.
    "CREATE INDEX IF NOT EXISTS 厂商_编号文本 ON 厂商 ((CAST(厂商ID AS TEXT)))",
    "CREATE INDEX IF NOT EXISTS 操作日志_时间 ON 操作日志 (时间)",
};

QString keyType(ReagentDatabase& db) {
    return db.isSqlite() ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                         : QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
}

bool createLaterTables(ReagentDatabase& db) {
    for (const char* sql : laterTableStatements)
        if (!db.execute(QString::fromUtf8(sql).replace(QStringLiteral("%KEY%"), keyType(db))))
            return false;
    return true;
}

bool createIndexes(ReagentDatabase& db) {
    for (const char* sql : indexStatements)
        if (!db.execute(QString::fromUtf8(sql)))
            return false;
    return true;
}

// The table or index a statement of the lists above creates or drops: the word after
// "EXISTS", in lower case as the catalogue's names are compared.
QString objectName(const char* sql) {
    const QString text = QString::fromUtf8(sql);
    const qsizetype start = text.indexOf(QLatin1String("EXISTS ")) + 7;
    return text.mid(start, text.indexOf(QLatin1Char(' '), start) - start).toLower();
}

const QString uniqueLotKey = QStringLiteral("库存表_入库ID_唯一");
const QString plainLotKey = QStringLiteral("库存表_入库ID");

// Whether every later table and index is there and every replaced index gone, read from the
// catalogue by one statement. The statements that would add them take locks even where there
// is nothing to add: SQLite's write lock, and on PostgreSQL a share lock on each table that
// holds back the other workstations' writes until the start's transaction ends.
bool upToDate(ReagentDatabase& db) {
    const QSet<QString> present = db.tableAndIndexNames();
    const auto done = [&present](const char* sql) {
        const bool drops = qstrncmp(sql, "DROP ", 5) == 0;
        return present.contains(objectName(sql)) != drops;
    };
    return std::all_of(std::begin(laterTableStatements), std::end(laterTableStatements), done) &&
           std::all_of(std::begin(indexStatements), std::end(indexStatements), done) &&
           present.contains(uniqueLotKey.toLower()) && !present.contains(plainLotKey.toLower());
}

// One lot per receipt line: an undo gives a quantity back to its lot, or re-creates it, in
// one statement keyed on 入库ID. A database of an earlier version may hold two lots of one
// line; it then keeps its plain index and the give-back fails (changing nothing) until the
// duplicates are resolved, rather than the start failing. Run in a transaction of its own,
// so its failure cannot end the one around the other indexes.
void ensureUniqueLotKey(ReagentDatabase& db) {
    Transaction transaction(db);
    if (db.execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON 库存表 (入库ID)")
                       .arg(uniqueLotKey)) &&
        db.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(plainLotKey)))
        transaction.commit();
}

} // namespace

namespace Schema {

QStringList baseListNames() {
    return {QStringLiteral("科室部门"), QStringLiteral("人员名单"), QStringLiteral("试剂组别"),
            QStringLiteral("试剂单位"), QStringLiteral("存放地点")};
}

bool createIfEmpty(ReagentDatabase& db, const SchemaSeed& seed) {
    if (!db.isOpen())
        return false;
    Transaction transaction(db);
    // Checked under the write lock: two programs started together create it once.
    if (db.hasTable(QStringLiteral("试剂信息表")))
        return true;
    const QString key = keyType(db);
    for (const char* sql : tableStatements)
        if (!db.execute(QString::fromUtf8(sql).replace(QStringLiteral("%KEY%"), key)))
            return false;
    if (!createLaterTables(db) || !createIndexes(db) ||
        !db.execute(QStringLiteral("CREATE UNIQUE INDEX %1 ON 库存表 (入库ID)").arg(uniqueLotKey)))
        return false;

    // The keys come from the database, so its own key sequence knows them: the administrator
    // is the first user and the headings the first five entries of a fresh table.
    if (db.insertReturningKey(QStringLiteral("INSERT INTO 用户名称及权限 (用户, 密码, 权限) "
                                             "VALUES (?, ?, ?) RETURNING ID"),
                              {adminName, seed.adminPasswordHash, allRights}) != 1)
        return false;

    const QStringList names = baseListNames();
    for (int i = 0; i < names.size(); ++i)
        if (db.insertReturningKey(QStringLiteral("INSERT INTO 试剂基础设置 (FID, 内容, 序号) "
                                                 "VALUES ('0', ?, ?) RETURNING 试剂基础设置ID"),
                                  {names[i], i + 1}) != i + 1)
            return false;

    if (!db.execute(QStringLiteral("INSERT INTO KZXX (ID, TXTS, DWMC, DWJC, BFCK, JSCK) "
                                   "VALUES (1, ?, ?, ?, ?, ?)"),
                    {seed.encipher(QStringLiteral("30")),
                     seed.encipher(QStringLiteral("示范医院检验科")),
                     seed.encipher(QStringLiteral("检验科")), seed.encipher(QStringLiteral("是")),
                     seed.encipher(QStringLiteral("加载窗口"))}))
        return false;

    return transaction.commit();
}

bool ensureIndexes(ReagentDatabase& db) {
    if (upToDate(db))
        return true;
    bool done = false;
    {
        Transaction transaction(db);
        done = createLaterTables(db) && createIndexes(db) && transaction.commit();
    }
    ensureUniqueLotKey(db);
    return done;
}

} // namespace Schema
