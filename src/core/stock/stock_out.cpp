/*
 * Takes a stock-out request through a chain of checks and hands a single line to LotDraw when none
 * of them fails. The first failing check ends the call with its own step and message, so the order
 * of the checks decides what the user hears first. What can be judged from the request alone comes
 * before the lot is read from the database. The lot kept in the request supplies the id, name and
 * unit, while quantity and expiry are judged on the lot just read.
 */
#include "core/stock/stock_out.h"

#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/app/rights.h"
#include "core/stock/expiry.h"
#include "core/stock/lot_draw.h"
#include "core/stock/stock_in.h"

namespace StockOut {

namespace {

// Builds the answer for a check that failed before anything was written; the step tells the caller
// which one it was.
Result refuse(Step step, const QString& text, MessageIcon icon = MessageIcon::Information,
              const QString& title = Titles::friendlyAscii) {
    Result result;
    result.ok = false;
    result.step = step;
    result.message = {text, icon, title};
    return result;
}

} // namespace

Result commit(ReagentDatabase& db, const UserSession& session, const Request& r, const QDate& today,
              const Confirm& confirmExpired) {
    if (!Rights::allowed(session, Right::StockOut)) {
        Result result;
        result.step = Step::Permission;
        result.message = Rights::denial(session.userName, Rights::wording(Right::StockOut));
        return result;
    }
    if (r.listedLots <= 0)
        return refuse(Step::NoLots, QStringLiteral("目前没有可出库的库存试剂！"));
    // This check and the next two also guard the dereferences of department, person and lot
    // further down.
    if (!r.department)
        return refuse(Step::Department,
                      QStringLiteral("请选择出库领取部门后再进行〖试剂出库〗操作!"));
    if (!r.person)
        return refuse(Step::Person, QStringLiteral("请选择出库领取人员后再进行〖试剂出库〗操作！"));
    if (!r.lot)
        return refuse(Step::Lot,
                      QStringLiteral("请在试剂检索表格中选择出库试剂后再进行〖试剂出库〗操作！"));
    if (r.quantity.trimmed().isEmpty())
        return refuse(Step::EmptyQuantity,
                      QStringLiteral("请选择出库试剂数量后再进行〖试剂出库〗操作！"));
    // Read once; exactly the value checked is the value written.
    const double quantity = StockIn::typedNumber(r.quantity);
    // Written as a negated "greater than" so that a value that is not a number is refused as well,
    // since every comparison with NaN is false.
    if (!(quantity > Format::tolerance))
        return refuse(Step::Quantity, QStringLiteral("出库数量负数或0，否则会引起软件出错！"));

    // The lot as it is now, not as the list showed it.
    const std::optional<Lots::Lot> now = Lots::find(db, r.lot->lotId);
    // The name and unit come from the request because there is no stored lot left to take them
    // from.
    if (!now)
        return LotDraw::resultOf<Result>(MovementKind::StockOut, {LotDraw::Status::LotGone},
                                         r.lot->name, r.lot->unit);
    if (LotDraw::exceeds(quantity, now->quantity))
        return LotDraw::resultOf<Result>(MovementKind::StockOut,
                                         {LotDraw::Status::NotEnough, now->quantity}, r.lot->name,
                                         r.lot->unit);
    // The question is asked only for an expired lot, and after the quantity has been found
    // sufficient, so the user never confirms an issue that would then be refused by the checks
    // above.
    if (Expiry::expiresByToday(now->expiry, today) &&
        !confirmExpired({QStringLiteral("〖") + r.lot->name +
                             QStringLiteral("〗已过期，建议你使用〖试剂报损〗功能进行报损！"
                                            "是否继续执行〖试剂出库〗操作？"),
                         MessageIcon::Exclamation, Titles::friendlyFullWidth,
                         MessageButtons::YesNo}))
        return refuse(Step::Expired, {});

    LotDraw::Line line;
    line.kind = MovementKind::StockOut;
    line.lotId = r.lot->lotId;
    line.quantity = quantity;
    line.documentNumber = r.documentNumber;
    line.date = r.date;
    line.department = *r.department;
    line.person = *r.person;
    line.operatorId = session.userId.toLongLong();
    // The stock may have changed while the question was open, so the outcome of the draw decides
    // what is reported, not the checks above.
    return LotDraw::resultOf<Result>(MovementKind::StockOut, LotDraw::draw(db, line), r.lot->name,
                                     r.lot->unit);
}

} // namespace StockOut
