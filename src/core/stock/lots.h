#pragma once

#include "core/app/message.h"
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
// The eighteen cells of a lot in the list, the running number (row + 1) first; a cell is
// made when the list draws it.
inline constexpr int columnCount = 18;
QString cell(const Lot& lot, qsizetype row, int column);
// The list columns a near-expiry or expired list colours (the running number stays).
inline constexpr int firstColouredColumn = 1;
inline constexpr int lastColouredColumn = 15;

// Lots whose reagent's pinyin code contains the text (letter case ignored; an empty text
// lists every lot), by reagent in pinyin order and, within a reagent, earliest expiry first.
// Expired lots and lots of retired reagents are included.
QList<Lot> search(ReagentDatabase& db, const QString& pinyinText);
// The lot of the current row of a statement whose first sixteen columns are those of a lot
// list: key, reagent, batch, expiry, quantity, price, place, supplier, then the reagent's
// name, pinyin code, specification, unit, group, approval number, manufacturer key and name.
Lot lotAt(RowReader& row);
// Lots that expire within `days` days from today (today included), and lots already
// expired; by expiry date. The one expiry rule of core/stock/expiry.h decides both.
QList<Lot> nearExpiry(ReagentDatabase& db, const QDate& today, int days);
QList<Lot> expired(ReagentDatabase& db, const QDate& today);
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
