/*
 * Validates a receipt and records it as two linked rows, a movement in 试剂变动 and a lot in 库存表.
 * commit runs the checks in order, stops at the first failure and passes the parsed quantity and
 * price to write, which does both inserts in one transaction. write relies on those checks, since
 * it dereferences the reagent, supplier and storage place without testing them. Its negative
 * return value becomes the Write step.
 */
#include "core/stock/stock_in.h"

#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/app/rights.h"
#include "core/app/transaction.h"

#include <cmath>

namespace StockIn {

namespace {

Result refuse(Step step, const QString& text, MessageIcon icon = MessageIcon::Information) {
    Result result;
    result.ok = false;
    result.step = step;
    result.message = {text, icon, Titles::friendlyFullWidth};
    return result;
}

// Accepts values above the tolerance up to and including largestNumber: 1e12 passes, while 0 and
// 2e12 are refused.
bool aboveZero(double value) {
    return value > Format::tolerance && value <= largestNumber;
}

// Empty texts are stored as '', never NULL: a cleared box gives a null QString.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

// The catalogue holds this key as text, but the movement gets a number. "12" becomes 12; an empty
// text or one such as "A7" becomes a NULL typed as a 64-bit integer, and the receipt is still
// written.
QVariant manufacturerKey(const QString& manufacturerId) {
    bool ok = false;
    const qint64 id = manufacturerId.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(QMetaType(QMetaType::LongLong));
}

// Returns the new movement's key, or -1 when the transaction did not start, an insert failed or
// the commit failed. Each early return leaves without committing.
qint64 write(ReagentDatabase& db, const UserSession& session, const Request& r, double quantity,
             double price) {
    Transaction t(db);
    if (!t.active())
        return -1;
    const QString date = Format::sqlDate(r.date);
    const QString expiry = Format::sqlDate(r.expiry);
    // The movement has to go in first because its generated key is stored in the lot. The bound
    // values follow the question marks, not the column list: the flag, department, person and
    // reason are literals in the SQL and take no value.
    const qint64 movementId = db.insertReturningKey(
        QStringLiteral(
            "INSERT INTO 试剂变动 (变动标志, 单号, 发票号, 登记日期, 试剂ID, 批号, 有效期,"
            " 数量, 单价, 认领部门, 认领人, 供应商ID, 操作者ID, 存放地点, 厂家ID,"
            " 报损原因) VALUES ('1', ?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, ?, ?, '')"
            " RETURNING 变动ID"),
        {text(r.documentNumber), text(r.invoiceNumber), date, r.reagent->id, text(r.batchNumber),
         expiry, quantity, price, *r.supplierId, session.userId.toLongLong(), text(*r.storagePlace),
         manufacturerKey(r.reagent->manufacturerId)});
    if (movementId < 0)
        return -1;
    // Repeats the movement's batch, expiry, quantity, price, place and supplier, and stores its
    // key as 入库ID. That link is how a lot's receipt date is found later.
    if (!db.execute(QStringLiteral("INSERT INTO 库存表 (试剂ID, 批号, 有效期, 数量, 单价, 存放地点,"
                                   " 供应商ID, 入库ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {r.reagent->id, text(r.batchNumber), expiry, quantity, price,
                     text(*r.storagePlace), *r.supplierId, movementId}))
        return -1;
    // A key already generated is worth nothing if the commit fails, so it is not passed on.
    return t.commit() ? movementId : -1;
}

} // namespace

// Infinity and NaN become 0, which the callers' checks then refuse as not above zero. Scrap reads
// its quantity through this function too.
double typedNumber(const QString& text) {
    const double value = Format::leadingNumber(text);
    return std::isfinite(value) ? value : 0.0;
}

Result commit(ReagentDatabase& db, const UserSession& session, const Request& r) {
    if (!Rights::allowed(session, Right::StockIn)) {
        Result result;
        result.step = Step::Permission;
        result.message = Rights::denial(session.userName, Rights::wording(Right::StockIn));
        return result;
    }
    // The shared ending of the messages for empty boxes; each check supplies only the beginning.
    const QString operation = QStringLiteral("后再进行〖试剂入库操作〗！");
    if (!r.reagent)
        return refuse(Step::Reagent,
                      QStringLiteral("请在检索列表中选择入库试剂后方可进行〖试剂入库操作〗！"));
    if (!r.supplierId)
        return refuse(Step::Supplier, QStringLiteral("供应商不能为空，请选择供应商") + operation);
    if (r.nameText.isEmpty())
        return refuse(Step::Name, QStringLiteral("试剂名称不能为空，请填写试剂") + operation);
    // An empty batch number is refused only when the page requires one; otherwise it is stored as
    // an empty text.
    if (r.batchRequired && r.batchNumber.isEmpty())
        return refuse(Step::Batch, QStringLiteral("试剂批号不能为空，请填写试剂指") + operation);
    if (r.unitText.isEmpty())
        return refuse(Step::Unit, QStringLiteral("包装单位称不能为空，请填写包装单位") + operation);
    if (!r.storagePlace)
        return refuse(Step::StoragePlace,
                      QStringLiteral("存放地点不能为空，请选择存放地点") + operation);
    // Each number is read once; exactly the value checked is the value written.
    const double quantity = typedNumber(r.quantity);
    if (!aboveZero(quantity))
        return refuse(Step::Quantity,
                      QStringLiteral("试剂〖入库数量〗必需大于零，请修改后再进行试剂入库操作！"),
                      MessageIcon::Exclamation);
    const double price = typedNumber(r.price);
    if (!aboveZero(price))
        return refuse(Step::Price,
                      QStringLiteral("试剂〖入库单价〗必需大于零，请修改后再进行试剂入库操作！"),
                      MessageIcon::Exclamation);

    const QString name = r.reagent->name;
    const qint64 movementId = write(db, session, r, quantity, price);
    // All failures inside write end in this one message and step.
    if (movementId < 0)
        return refuse(Step::Write,
                      QStringLiteral("试剂〖") + name + QStringLiteral("〗入库失败！"));
    Result result;
    result.ok = true;
    result.movementId = movementId;
    result.message = {QStringLiteral("试剂〖") + name + QStringLiteral("〗已成功入库！"),
                      MessageIcon::Information, Titles::friendlyFullWidth};
    return result;
}

} // namespace StockIn
