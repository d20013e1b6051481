/*
 * Builds the queries behind the reagent picker and turns their rows into plain values. The
 * supplier listing and the search share one SELECT, which each extends with conditions, an order
 * and bound values before a single reader converts the rows. Stock and price come from a separate
 * query for one reagent. Nothing is kept between calls.
 */
#include "core/purchasing/purchase_picker.h"

#include "core/app/formats.h"
#include "core/app/like_pattern.h"
#include "core/app/reagent_database.h"

#include <QSqlQuery>

namespace PurchasePicker {

namespace {

// The reader takes these ten columns by position, so both must change together. The text ends
// inside its WHERE clause, so further conditions start with AND.
const QString reagentColumns = QStringLiteral(
    "SELECT r.试剂ID, COALESCE(r.拼音代码, ''), COALESCE(r.试剂名称, ''), COALESCE(r.规格, ''),"
    " COALESCE(r.单位, ''), COALESCE(r.组别, ''), COALESCE(r.批准文号, ''),"
    " COALESCE(m.名称, ''), COALESCE(r.厂商ID, ''), COALESCE(r.条形码, '')"
    " FROM 试剂信息表 r LEFT JOIN 厂商 m ON CAST(m.厂商ID AS TEXT) = r.厂商ID"
    " WHERE r.停用 = '1'");
// IN keeps a reagent to one row however many movements it has with the supplier; a join would
// repeat it.
const QString ofSupplierCondition =
    QStringLiteral(" AND r.试剂ID IN (SELECT v.试剂ID FROM 试剂变动 v WHERE v.供应商ID = ?)");
const QString order = QStringLiteral(" ORDER BY r.试剂ID");

QList<Reagent> read(QSqlQuery&& q) {
    QList<Reagent> result;
    while (q.next())
        result.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                       q.value(6).toString(), q.value(7).toString(), q.value(8).toString(),
                       q.value(9).toString()});
    return result;
}

} // namespace

QList<Supplier> suppliers(ReagentDatabase& db) {
    QList<Supplier> result;
    QSqlQuery q =
        db.run(QStringLiteral("SELECT 供应商ID, COALESCE(名称, '') FROM 供应商 ORDER BY 供应商ID"));
    while (q.next())
        result.append({q.value(0).toLongLong(), q.value(1).toString()});
    return result;
}

QList<Reagent> ofSupplier(ReagentDatabase& db, qint64 supplierId) {
    return read(db.run(reagentColumns + ofSupplierCondition + order, {supplierId}));
}

QList<Reagent> search(ReagentDatabase& db, const QString& typed, bool onlySupplier,
                      std::optional<qint64> supplierId) {
    const QString text = StockInSearch::normalised(typed);
    const StockInSearch::SearchClass searchClass = StockInSearch::classify(text);
    // Unclassifiable text must stop here, or className would be asked for a column that None does
    // not have.
    if (!text.isEmpty() && searchClass == StockInSearch::SearchClass::None)
        return {};
    if (onlySupplier && !supplierId)
        return {};
    QString sql = reagentColumns;
    // Values are bound by position, so they are appended in the order their conditions join the
    // SQL: supplier 7 with the text "ab" binds 7, then the pattern for "AB".
    QVariantList values;
    if (onlySupplier) {
        sql += ofSupplierCondition;
        values.append(*supplierId);
    }
    if (!text.isEmpty()) {
        const QString column = QStringLiteral("COALESCE(r.") +
                               StockInSearch::className(searchClass) + QStringLiteral(", '')");
        sql += QStringLiteral(" AND ") + LikePattern::condition(db, column);
        // Pinyin codes are kept in capitals.
        values.append(LikePattern::contains(
            searchClass == StockInSearch::SearchClass::Pinyin ? text.toUpper() : text));
    }
    return read(db.run(sql + order, values));
}

Extras extrasOf(ReagentDatabase& db, qint64 reagentId) {
    // The outer SELECT has no FROM, so it yields one row even for an unknown id. Receipts sharing
    // the latest date are decided by the highest 变动ID.
    QSqlQuery q = db.run(
        QStringLiteral("SELECT (SELECT SUM(l.数量) FROM 库存表 l WHERE l.试剂ID = ?),"
                       " (SELECT p.单价 FROM 试剂变动 p WHERE p.试剂ID = ? AND p.变动标志 = '1'"
                       " ORDER BY p.登记日期 DESC, p.变动ID DESC LIMIT 1)"),
        {reagentId, reagentId});
    Extras extras;
    if (q.next()) {
        // NULL would convert to 0, so it is tested first: lots summing to 0 show a zero, no lots
        // an empty text.
        if (!q.value(0).isNull())
            extras.stock = Format::plainNumber(q.value(0).toDouble());
        if (!q.value(1).isNull())
            extras.price = Format::plainNumber(q.value(1).toDouble());
    }
    return extras;
}

QString duplicateMessage(const QString& name) {
    return QStringLiteral("软件自动生成的采购订单中已有名为〖") + name +
           QStringLiteral("〗的试剂,请勿重复添加!");
}

} // namespace PurchasePicker
