/*
 * Takes a write-off request through a fixed series of checks and, once all have passed, hands it
 * to LotDraw::draw. The first check that fails ends commit with its step and message, before
 * anything is written. The chosen lot supplies only its key, name and unit; whether it still holds
 * enough is decided inside the draw. LotDraw::resultOf then turns the outcome into this
 * namespace's Result.
 */
#include "core/stock/scrap.h"

#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/app/rights.h"
#include "core/stock/lot_draw.h"
#include "core/stock/stock_in.h"

namespace Scrap {

namespace {

Result refuse(Step step, const QString& text, MessageIcon icon = MessageIcon::Information,
              const QString& title = Titles::friendlyAscii) {
    Result result;
    result.ok = false;
    result.step = step;
    result.message = {text, icon, title};
    return result;
}

} // namespace

QStringList reasons() {
    return {QStringLiteral("试剂过期"), QStringLiteral("试剂破损"), QStringLiteral("试剂变质"),
            QStringLiteral("其它原因")};
}

Result commit(ReagentDatabase& db, const UserSession& session, const Request& r) {
    // Comes even before the rights check, so with an empty list the user hears about that first,
    // whatever their rights.
    if (r.listedLots <= 0)
        return refuse(Step::NoLots, QStringLiteral("目前没有可报损的库存试剂！"));
    if (!Rights::allowed(session, Right::Scrap)) {
        Result result;
        result.step = Step::Permission;
        result.message = Rights::denial(session.userName, Rights::wording(Right::Scrap));
        return result;
    }
    if (!r.department)
        return refuse(Step::Department, QStringLiteral("请选择报损部门后再进行〖试剂报损〗操作!"));
    if (!r.person)
        return refuse(Step::Person, QStringLiteral("请选择报损人员后再进行〖试剂报损〗操作！"));
    if (r.nameText.isEmpty())
        return refuse(Step::Name, QStringLiteral("请选择报损试剂名称后再进行〖试剂报损〗操作！"));
    if (!r.reason)
        return refuse(Step::Reason, QStringLiteral("请选择报损试剂原因后再进行〖试剂报损〗操作！"));
    if (r.quantity.trimmed().isEmpty())
        return refuse(Step::EmptyQuantity,
                      QStringLiteral("请选择报损试剂数量后再进行〖试剂报损〗操作！"));
    // Read once; exactly the value checked is the value written.
    const double quantity = StockIn::typedNumber(r.quantity);
    // typedNumber turns a value that is not finite into 0, so it is refused here together with
    // negative numbers and amounts within the tolerance of zero.
    if (!(quantity > Format::tolerance))
        return refuse(Step::Quantity, QStringLiteral("报损数量不能为负数及0，否则会使软件出错！"));
    // A filled name box does not prove that a lot was chosen, so a name without a chosen row
    // passes the earlier check and stops here.
    if (!r.lot)
        return refuse(Step::Lot,
                      QStringLiteral("请在试剂检索表格中选择报损试剂后再进行〖试剂报损〗操作！"));

    LotDraw::Line line;
    line.kind = MovementKind::Scrap;
    line.lotId = r.lot->lotId;
    line.quantity = quantity;
    line.documentNumber = r.documentNumber;
    line.date = r.date;
    // The optionals can be dereferenced from here on because an unset department, person or reason
    // has already returned above.
    line.department = *r.department;
    line.person = *r.person;
    line.reason = *r.reason;
    line.operatorId = session.userId.toLongLong();
    // The quantity is compared with the lot as the transaction reads it.
    return LotDraw::resultOf<Result>(MovementKind::Scrap, LotDraw::draw(db, line), r.lot->name,
                                     r.lot->unit);
}

} // namespace Scrap
