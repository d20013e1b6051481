/*
 * Inserts test rows with bound values and returns the keys the database generates. The rows refer
 * to each other by key, so callers add manufacturers, suppliers and reagents before the lines and
 * lots that name them. A lot is made either alone, with its own key as 入库ID, or from a receipt,
 * where the stock-in line is written first and its key links the two.
 */
#include "stock_fixture.h"

#include "core/app/formats.h"
#include "core/app/reagent_database.h"

namespace StockFixture {

qint64 addManufacturer(ReagentDatabase& db, const QString& name) {
    return db.insertReturningKey(
        QStringLiteral("INSERT INTO 厂商 (名称, 拼音代码) VALUES (?, '') RETURNING 厂商ID"),
        {name});
}

qint64 addSupplier(ReagentDatabase& db, const QString& name, const QString& pinyin) {
    return db.insertReturningKey(
        QStringLiteral("INSERT INTO 供应商 (名称, 拼音代码) VALUES (?, ?) RETURNING 供应商ID"),
        {name, pinyin});
}

qint64 addReagent(ReagentDatabase& db, const QString& name, const QString& pinyin,
                  qint64 manufacturer, const QString& barCode, const QString& group,
                  const QString& state) {
    // The pack size 100T, the unit 盒 and the limits of 0 are fixed. The manufacturer's key is
    // bound as text.
    return db.insertReturningKey(
        QStringLiteral(
            "INSERT INTO 试剂信息表 (试剂名称, 拼音代码, 规格, 单位, 组别, 厂商ID, 批准文号,"
            " 条形码, 停用, 下限, 上限) VALUES (?, ?, '100T', '盒', ?, ?, '', ?, ?, 0, 0)"
            " RETURNING 试剂ID"),
        {name, pinyin, group, QString::number(manufacturer), barCode, state});
}

qint64 addBaseEntry(ReagentDatabase& db, int list, const QString& text, int order) {
    return db.insertReturningKey(
        QStringLiteral("INSERT INTO 试剂基础设置 (FID, 内容, 序号) VALUES (?, ?, ?)"
                       " RETURNING 试剂基础设置ID"),
        {QString::number(list), text, order});
}

// Writes the line alone and leaves 库存表 unchanged. The expiry is a year after the line's date, the
// operator is 1, and a 入库ID of 0 stands for no lot.
qint64 addLine(ReagentDatabase& db, const Line& l) {
    return db.insertReturningKey(
        QStringLiteral(
            "INSERT INTO 试剂变动 (变动标志, 单号, 发票号, 登记日期, 试剂ID, 批号, 有效期,"
            " 数量, 单价, 认领部门, 认领人, 供应商ID, 操作者ID, 存放地点, 厂家ID, 报损原因,"
            " 入库ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, '', ?, ?, 0)"
            " RETURNING 变动ID"),
        {l.flag, l.number, l.invoice, Format::sqlDate(l.date), l.reagent, l.batch,
         Format::sqlDate(l.date.addYears(1)), l.quantity, l.price, l.department, l.person,
         l.supplier, l.manufacturer, l.reason});
}

qint64 addLot(ReagentDatabase& db, const Lot& l) {
    const qint64 id = db.insertReturningKey(
        QStringLiteral("INSERT INTO 库存表 (试剂ID, 批号, 有效期, 数量, 单价, 存放地点, 供应商ID,"
                       " 入库ID) VALUES (?, ?, ?, ?, ?, ?, ?, 0) RETURNING 库存ID"),
        {l.reagent, l.batch, Format::sqlDate(l.expiry), l.quantity, l.price, l.place, l.supplier});
    // The key is known only after the insert, so 入库ID starts as 0 and is replaced at once. The
    // column has a unique index, so a second lot could not be added while this one still held 0.
    db.execute(QStringLiteral("UPDATE 库存表 SET 入库ID = ? WHERE 库存ID = ?"), {id, id});
    return id;
}

qint64 addLot(ReagentDatabase& db, const Receipt& r) {
    // The same expiry goes into the line and the lot; a receipt of 1 June 2015 without one expires
    // on 1 June 2016.
    const QDate expiry = r.expiry.isValid() ? r.expiry : r.date.addYears(1);
    const qint64 id = db.insertReturningKey(
        QStringLiteral(
            "INSERT INTO 试剂变动 (变动标志, 单号, 发票号, 登记日期, 试剂ID, 批号, 有效期,"
            " 数量, 单价, 认领部门, 认领人, 供应商ID, 操作者ID, 存放地点, 厂家ID, 报损原因)"
            " VALUES ('1', ?, '', ?, ?, ?, ?, ?, ?, '', '', ?, 1, ?, 1, '') RETURNING 变动ID"),
        {r.number, Format::sqlDate(r.date), r.reagent, r.batch, Format::sqlDate(expiry), r.quantity,
         r.price, r.supplier, r.place});
    // A negative key means that the line was not written, and the lot is then not attempted. The
    // caller gets -1 if either insert fails.
    if (id < 0 || !db.execute(QStringLiteral("INSERT INTO 库存表 (试剂ID, 批号, 有效期, 数量, 单价,"
                                             " 存放地点, 供应商ID, 入库ID)"
                                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                              {r.reagent, r.batch, Format::sqlDate(expiry), r.quantity, r.price,
                               r.place, r.supplier, id}))
        return -1;
    return id;
}

} // namespace StockFixture
