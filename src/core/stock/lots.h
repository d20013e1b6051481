#pragma once

#include "core/app/message.h"
#include "core/app/text_list.h"
#include "core/stock/document_numbers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ReagentDatabase;
class RowReader;

// The stock lots the stock-out and scrap pages offer: one row of 库存表 with its reagent's
// catalogue entry and manufacturer, read by one joined query.
namespace Lots {

struct Lot {
    qint64 lotId = 0; // 入库ID: the 变动ID of the receipt that created the lot
    qint64 reagentId = 0;
    QString batch;
    QDate expiry;
    double quantity = 0; // what remains
    double price = 0;
    QString storagePlace;
    qint64 supplierId = 0;
    QString name;
    QString pinyinCode;
    QString specification;
    QString unit;
    QString group;
    QString approvalNumber;
    QString manufacturerId;   // 厂商ID as the catalogue keeps it (text)
    QString manufacturerName; // empty when the manufacturer no longer exists
};

// The lot list's columns, and the default widths both pages start from.
QStringList headers();
QString defaultWidths();
// A lot list has eighteen cells a row, the running number (row + 1) first.
inline constexpr int columnCount = 18;

// Lots as a page lists them: their keys and numbers beside their texts, the texts UTF-8 in one
// buffer. A list of hundreds of lots made ten strings a lot of which the page draws a screen;
// a cell's text is made when the list draws it, and a whole Lot when one is chosen.
class LotList {
public:
    qsizetype size() const { return numbers_.size(); }
    bool isEmpty() const { return numbers_.isEmpty(); }
    void append(const Lot& lot);
    // The lot of a statement's current row (the columns lotAt reads).
    void append(RowReader& row);

    Lot at(qsizetype row) const;
    qint64 lotId(qsizetype row) const { return numbers_[row].lotId; }
    // What remains of the lot once a line drew on it.
    void setQuantity(qsizetype row, double quantity) { numbers_[row].quantity = quantity; }
    QString cell(qsizetype row, int column) const;

private:
    enum Text {
        Batch,
        StoragePlace,
        Name,
        PinyinCode,
        Specification,
        Unit,
        Group,
        ApprovalNumber,
        ManufacturerId,
        ManufacturerName,
        TextCount,
    };
    struct Numbers {
        qint64 lotId;
        qint64 reagentId;
        qint64 supplierId;
        QDate expiry;
        double quantity;
        double price;
    };
    QString text(qsizetype row, Text field) const { return texts_.text(row * TextCount + field); }

    QList<Numbers> numbers_;
    TextList texts_; // TextCount texts a lot, in the order of Text
};
// The list columns a near-expiry or expired list colours (the running number stays).
inline constexpr int firstColouredColumn = 1;
inline constexpr int lastColouredColumn = 15;

// Lots whose reagent's pinyin code contains the text (letter case ignored; an empty text
// lists every lot), by reagent in pinyin order and, within a reagent, earliest expiry first.
// Expired lots and lots of retired reagents are included.
LotList search(ReagentDatabase& db, const QString& pinyinText);
// The lot of the current row of a statement whose first sixteen columns are those of a lot
// list: key, reagent, batch, expiry, quantity, price, place, supplier, then the reagent's
// name, pinyin code, specification, unit, group, approval number, manufacturer key and name.
Lot lotAt(RowReader& row);
// Lots that expire within `days` days from today (today included), and lots already
// expired; by expiry date. The one expiry rule of core/stock/expiry.h decides both.
LotList nearExpiry(ReagentDatabase& db, const QDate& today, int days);
LotList expired(ReagentDatabase& db, const QDate& today);
// The lot as it is now, if it still exists.
std::optional<Lot> find(ReagentDatabase& db, qint64 lotId);

// The date the lot was received on (the 登记日期 of its receipt); invalid when unknown.
QDate receivedOn(ReagentDatabase& db, qint64 lotId);
// The question asked when a lot was received after the page's date: move the page's date
// to the receipt's, so the reagent ledger never shows a negative balance?
Message laterReceiptQuestion(MovementKind kind, const QString& name, const QDate& received);

// The number of days the near-expiry list looks ahead, as typed: its leading number cut to
// a whole number (7.9 is 7), never below 0 and at most a century.
int typedDays(const QString& text);

} // namespace Lots
