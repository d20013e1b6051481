/*
 * Takes a quantity out of one lot for an issue or a write-off. draw reads and locks the lot,
 * compares the quantity with it, records a movement line carrying the lot's own values, and then
 * reduces or deletes the lot, all in one transaction. exceeds and remainder absorb floating-point
 * noise in the comparison and the subtraction. toldOf turns the Result into the user's message; a
 * status other than Done means that no commit succeeded.
 */
#include "core/stock/lot_draw.h"

#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/app/transaction.h"

#include <QSqlQuery>

namespace LotDraw {

namespace {

// Empty texts are stored as '', never NULL: a cleared box gives a null QString.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

// The manufacturer the line records: the reagent's own at the time of recording, as its
// receipt recorded it.
QVariant manufacturerKey(ReagentDatabase& db, qint64 reagentId) {
    const QVariant stored =
        db.scalar(QStringLiteral("SELECT 厂商ID FROM 试剂信息表 WHERE 试剂ID = ?"), {reagentId});
    // The key is parsed from text, so a stored " 12 " gives 12, while NULL, blank or non-numeric
    // content gives a NULL key instead of 0.
    bool ok = false;
    const qint64 id = stored.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(QMetaType(QMetaType::LongLong));
}

// A default-constructed Result stands for failure here, so changing its default status would
// change what every failed draw reports.
Result failed() {
    return {};
}

} // namespace

// A rest that counts as zero is returned as exactly 0.0, because draw compares it with == to
// decide between deleting and updating the lot.
double remainder(double lotQuantity, double quantity) {
    const double left = Format::lotQuantity(lotQuantity - quantity);
    return Format::isZero(left) ? 0.0 : left;
}

// The tolerance lets a lot be emptied despite binary residue: 0.1 + 0.2 lies about 5.6e-17 above
// 0.3 and should not count as more than the lot holds.
bool exceeds(double quantity, double lotQuantity) {
    return quantity - lotQuantity > Format::tolerance;
}

Result draw(ReagentDatabase& db, const Line& line) {
    Transaction t(db);
    if (!t.active())
        return failed();
    // The lot as it is now, locked until the commit: the remainder is computed from this
    // row, never from the list the user chose from.
    QSqlQuery lot = db.run(QStringLiteral("SELECT 试剂ID, 批号, 有效期, 数量, 单价, 存放地点,"
                                          " 供应商ID FROM 库存表 WHERE 入库ID = ?") +
                               db.forUpdate(),
                           {line.lotId});
    if (!lot.isActive())
        return failed();
    // The query ran but found no row: the lot was used up or undone since the list was shown,
    // which gets its own message instead of a general failure.
    if (!lot.next())
        return {Status::LotGone};
    const qint64 reagentId = lot.value(0).toLongLong();
    const QString batch = lot.value(1).toString();
    // A lot without an expiry date gives its line none either (NULL, as a DATE column
    // holds no text).
    const QDate expiryDate = Format::fromSqlDate(lot.value(2));
    const QVariant expiry = expiryDate.isValid() ? QVariant(Format::sqlDate(expiryDate))
                                                 : QVariant(QMetaType(QMetaType::QString));
    const double lotQuantity = lot.value(3).toDouble();
    const double price = lot.value(4).toDouble();
    const QString storagePlace = lot.value(5).toString();
    const QVariant supplierId = lot.value(6);
    // The needed columns are copied out first, as the row can no longer be read once the query is
    // finished.
    lot.finish();

    Result result;
    // Set before the comparison because toldOf prints it when there is not enough.
    result.lotQuantity = lotQuantity;
    if (exceeds(line.quantity, lotQuantity)) {
        result.status = Status::NotEnough;
        return result;
    }
    const bool scrap = line.kind == MovementKind::Scrap;
    // Reagent, batch, expiry, price and supplier come from the locked lot, so the line keeps them
    // after the lot is deleted. The storage place is recorded for issues only and the reason for
    // write-offs only. 入库ID links the line to its lot, which a later undo needs to give the
    // quantity back.
    const qint64 movementId = db.insertReturningKey(
        QStringLiteral(
            "INSERT INTO 试剂变动 (变动标志, 单号, 发票号, 登记日期, 试剂ID, 批号, 有效期,"
            " 数量, 单价, 认领部门, 认领人, 供应商ID, 操作者ID, 存放地点, 厂家ID, 报损原因,"
            " 入库ID) VALUES (?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
            " RETURNING 变动ID"),
        {DocumentNumbers::flag(line.kind), text(line.documentNumber), Format::sqlDate(line.date),
         reagentId, text(batch), expiry, line.quantity, price, text(line.department),
         text(line.person), supplierId, line.operatorId,
         scrap ? QStringLiteral("") : text(storagePlace), manufacturerKey(db, reagentId),
         scrap ? text(line.reason) : QStringLiteral(""), line.lotId});
    // A negative key is taken as a failed insert.
    if (movementId < 0)
        return failed();

    // A used-up lot is removed, not kept at zero: from a lot of 10, drawing 4 updates it to 6 and
    // drawing 10 deletes it.
    const double left = remainder(lotQuantity, line.quantity);
    QSqlQuery change =
        left == 0.0 ? db.run(QStringLiteral("DELETE FROM 库存表 WHERE 入库ID = ?"), {line.lotId})
                    : db.run(QStringLiteral("UPDATE 库存表 SET 数量 = ? WHERE 入库ID = ?"),
                             {left, line.lotId});
    // Exactly the one lot read above, or nothing at all.
    if (!change.isActive() || change.numRowsAffected() != 1)
        return failed();
    change.finish();
    if (!t.commit())
        return failed();
    // Done is set only after the commit succeeded, so the caller never reports a draw that was not
    // stored.
    result.status = Status::Done;
    result.remainder = left;
    result.movementId = movementId;
    return result;
}

Message toldOf(MovementKind kind, const Result& drawn, const QString& lotName,
               const QString& unit) {
    const QString word = DocumentNumbers::kindWord(kind);
    switch (drawn.status) {
    case Status::LotGone:
        return {QStringLiteral("试剂〖") + lotName +
                    QStringLiteral("〗的这批库存已不存在,可能已在别处出库、报损或撤消,"
                                   "请在列表中重新选择") +
                    word + QStringLiteral("试剂!"),
                MessageIcon::Exclamation, Titles::friendlyAscii};
    case Status::NotEnough:
        return {QStringLiteral("〖") + lotName + QStringLiteral("〗只有") +
                    Format::plainNumber(drawn.lotQuantity) + unit + QStringLiteral("库存,") + word +
                    QStringLiteral("数量不能大于库存数量!"),
                MessageIcon::Exclamation, Titles::friendlyAscii};
    case Status::Failed:
        return {QStringLiteral("试剂〖") + lotName + QStringLiteral("〗") + word +
                    QStringLiteral("失败！"),
                MessageIcon::Information, Titles::friendlyFullWidth};
    // Done leaves the switch for the success message below; without a default label, compilers can
    // warn about a new status that is not handled.
    case Status::Done:
        break;
    }
    return {QStringLiteral("试剂〖") + lotName + QStringLiteral("〗已成功") + word +
                QStringLiteral("！"),
            MessageIcon::Information, Titles::friendlyFullWidth};
}

} // namespace LotDraw
