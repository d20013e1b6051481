#pragma once

#include "core/app/message.h"
#include "core/stock/document_numbers.h"

#include <QDate>
#include <QString>

class ReagentDatabase;

// Taking a quantity out of a lot, as a stock-out or a scrap line does: one transaction that
// reads the lot again, records the movement with the lot's own values and leaves the lot
// with the remainder, or deletes it when nothing remains.
namespace LotDraw {

struct Line {
    MovementKind kind = MovementKind::StockOut; // StockOut or Scrap
    qint64 lotId = 0;                           // 入库ID
    double quantity = 0;                        // the number checked, the number written
    QString documentNumber;
    QDate date;
    QString department;
    QString person;
    QString reason; // scrap lines only
    qint64 operatorId = 0;
};

enum class Status {
    Done,
    LotGone,   // the lot no longer exists (used up or undone meanwhile)
    NotEnough, // the lot holds less than the quantity now
    Failed,    // a statement failed or did not change exactly one lot; nothing is written
};

struct Result {
    Status status = Status::Failed;
    double lotQuantity = 0; // the lot as read inside the transaction (NotEnough, Done)
    double remainder = 0;   // Done: what the lot keeps; 0 when it was deleted
    qint64 movementId = 0;  // Done
};

// The remainder a lot keeps after a quantity is taken: rounded to six decimal places; a
// remainder within the tolerance of zero means the lot is used up.
double remainder(double lotQuantity, double quantity);
// Whether the quantity goes beyond what the lot holds (by more than the tolerance).
bool exceeds(double quantity, double lotQuantity);

Result draw(ReagentDatabase& db, const Line& line);

// What the user is told of a draw of the kind (出库 or 报损) on the lot named: its success,
// the lot gone, too little left (with the quantity read inside the transaction) or a failed
// write.
Message toldOf(MovementKind kind, const Result& drawn, const QString& lotName, const QString& unit);

// A stock-out's or scrap's result of a draw: its message, and its step (LotGone, Excess with
// the lot's quantity, Write) or success with the new line's key.
template <class ServiceResult>
ServiceResult resultOf(MovementKind kind, const Result& drawn, const QString& lotName,
                       const QString& unit) {
    using Step = decltype(ServiceResult::step);
    ServiceResult result;
    result.message = toldOf(kind, drawn, lotName, unit);
    switch (drawn.status) {
    case Status::LotGone:
        result.step = Step::LotGone;
        break;
    case Status::NotEnough:
        result.step = Step::Excess;
        result.lotQuantity = drawn.lotQuantity;
        break;
    case Status::Failed:
        result.step = Step::Write;
        break;
    case Status::Done:
        result.ok = true;
        result.movementId = drawn.movementId;
        break;
    }
    return result;
}

} // namespace LotDraw
