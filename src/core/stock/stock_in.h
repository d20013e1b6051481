#pragma once

#include "core/app/message.h"
#include "core/app/user_session.h"

#include <QDate>
#include <QString>

#include <optional>

class ReagentDatabase;

// Recording a receipt: one stock-in movement and the stock lot it creates, written together.
namespace StockIn {

// The reagent the user chose in the search list, kept from the moment of choosing.
struct ChosenReagent {
    qint64 id = 0;
    QString manufacturerId; // 厂商ID as the catalogue keeps it (text)
    QString name;
    QString unit;
};

// What the page holds when the user commits: the boxes as texts, the choices as values.
struct Request {
    std::optional<ChosenReagent> reagent;
    QString documentNumber;
    QString invoiceNumber;
    QDate date;
    std::optional<qint64> supplierId;
    QString nameText; // the name box: emptied when the user returns to the search box
    QString unitText;
    QString batchNumber;
    bool batchRequired = true;
    QDate expiry;
    QString quantity; // as typed
    QString price;    // as typed
    std::optional<QString> storagePlace;
};

// The checks in the order the user is told about them, then the write.
enum class Step {
    Permission,
    Reagent,
    Supplier,
    Name,
    Batch,
    Unit,
    StoragePlace,
    Quantity,
    Price,
    Write,
    Done
};

struct Result : Outcome {
    Step step = Step::Done; // the check that failed, Write for a failed write, else Done
    qint64 movementId = 0;
};

// Typed numbers above this are refused like numbers not above zero: no receipt is that
// large, and the amount must stay a finite number.
inline constexpr double largestNumber = 1e12;

// The quantity or price as it is checked and written: the leading number of the text.
double typedNumber(const QString& text);

// Checks the request and writes the movement (flag '1') and its lot (入库ID = the new
// 变动ID) in one transaction. Success is reported only after the commit.
Result commit(ReagentDatabase& db, const UserSession& session, const Request& request);

} // namespace StockIn
