/*
 * Reads stock lots with one joined select, to which each query adds its own condition and order.
 * The rows pass into a LotList, which keeps the numbers of a lot in one store and its texts in
 * another, and builds a cell or a whole lot from both on demand. The column order of the select,
 * the order of the text fields and the order of the headings are therefore agreements between
 * several functions and must change together. The remaining functions look up a receipt date, word
 * a question about it and read a typed number of days.
 */
#include "core/stock/lots.h"

#include "core/app/formats.h"
#include "core/app/like_pattern.h"
#include "core/app/reagent_database.h"
#include "core/app/row_reader.h"
#include "core/stock/expiry.h"

#include <algorithm>
#include <cmath>

namespace Lots {

namespace {

// Lots whose reagent is gone from the catalogue are not offered: nothing could name them.
const QString lotColumns =
    QStringLiteral("SELECT l.入库ID, l.试剂ID, COALESCE(l.批号, ''), l.有效期, COALESCE(l.数量, 0),"
                   " COALESCE(l.单价, 0), COALESCE(l.存放地点, ''), COALESCE(l.供应商ID, 0),"
                   " COALESCE(r.试剂名称, ''), COALESCE(r.拼音代码, ''), COALESCE(r.规格, ''),"
                   " COALESCE(r.单位, ''), COALESCE(r.组别, ''), COALESCE(r.批准文号, ''),"
                   " COALESCE(r.厂商ID, ''), COALESCE(m.名称, '')"
                   " FROM 库存表 l JOIN 试剂信息表 r ON r.试剂ID = l.试剂ID"
                   " LEFT JOIN 厂商 m ON CAST(m.厂商ID AS TEXT) = r.厂商ID");

// The reagent key comes before the expiry so that two reagents with the same code and name do not
// have their lots mixed; the lot key settles equal expiry dates.
const QString byReagent =
    QStringLiteral(" ORDER BY r.拼音代码, r.试剂名称, r.试剂ID, l.有效期, l.入库ID");
const QString byExpiry =
    QStringLiteral(" ORDER BY l.有效期, r.拼音代码, r.试剂名称, r.试剂ID, l.入库ID");

// No laboratory plans a century ahead, and the date stays a valid date.
constexpr int mostDays = 36500;

// Runs the statement to its end, so the reader is used up afterwards; the list keeps the order of
// the query.
LotList read(RowReader&& row) {
    LotList lots;
    while (row.next())
        lots.append(row);
    return lots;
}

// The condition's values are bound in the order of its placeholders, and nothing else in the
// statement may take one.
LotList where(ReagentDatabase& db, const Expiry::Condition& condition) {
    return read(RowReader(db, lotColumns + QStringLiteral(" WHERE ") + condition.sql + byExpiry,
                          condition.values));
}

} // namespace

// Position in this list is the column number of LotList::cell: 库存 is column 8 here and case 8
// there.
QStringList headers() {
    return {QStringLiteral("序号"),     QStringLiteral("拼音代码"), QStringLiteral("试剂名称"),
            QStringLiteral("规格"),     QStringLiteral("批  号"),   QStringLiteral("有效期"),
            QStringLiteral("生产厂家"), QStringLiteral("组别"),     QStringLiteral("库存"),
            QStringLiteral("单价"),     QStringLiteral("单位"),     QStringLiteral("金额"),
            QStringLiteral("存放地点"), QStringLiteral("批准文号"), QStringLiteral("试剂ID"),
            QStringLiteral("入库ID"),   QStringLiteral("供应商ID"), QStringLiteral("厂商ID")};
}

// One width for each heading, in the same order: the third, 124, belongs to 试剂名称.
QString defaultWidths() {
    return QStringLiteral("34,65,124,65,68,97,72,60,46,47,30,69,85,91,52,49,59,49");
}

void LotList::append(const Lot& lot) {
    // The order is that of Numbers, with the supplier third; the three keys share a type, so a
    // swap would compile unnoticed.
    numbers_.append(
        {lot.lotId, lot.reagentId, lot.supplierId, lot.expiry, lot.quantity, lot.price});
    // Exactly TextCount texts must go in, in the order of Text, because a text is found at row *
    // TextCount + field: Unit (5) of row 2 is text 25. One too many or too few would shift every
    // later lot.
    for (const QString* text :
         {&lot.batch, &lot.storagePlace, &lot.name, &lot.pinyinCode, &lot.specification, &lot.unit,
          &lot.group, &lot.approvalNumber, &lot.manufacturerId, &lot.manufacturerName})
        texts_.append(*text);
}

void LotList::append(RowReader& row) {
    // The supplier is column 7 of the select but third in Numbers.
    numbers_.append({row.integer(0), row.integer(1), row.integer(7),
                     Format::fromSqlDate(row.text(3)), row.real(4), row.real(5)});
    // The statement's text columns in the order of Text.
    for (const int column : {2, 6, 8, 9, 10, 11, 12, 13, 14, 15})
        texts_.append(row.text(column));
}

// The row must exist, as it is not checked here. The lot is a copy: a later setQuantity on the
// list does not reach it.
Lot LotList::at(qsizetype row) const {
    const Numbers& n = numbers_[row];
    Lot lot;
    lot.lotId = n.lotId;
    lot.reagentId = n.reagentId;
    lot.batch = text(row, Batch);
    lot.expiry = n.expiry;
    lot.quantity = n.quantity;
    lot.price = n.price;
    lot.storagePlace = text(row, StoragePlace);
    lot.supplierId = n.supplierId;
    lot.name = text(row, Name);
    lot.pinyinCode = text(row, PinyinCode);
    lot.specification = text(row, Specification);
    lot.unit = text(row, Unit);
    lot.group = text(row, Group);
    lot.approvalNumber = text(row, ApprovalNumber);
    lot.manufacturerId = text(row, ManufacturerId);
    lot.manufacturerName = text(row, ManufacturerName);
    return lot;
}

QString LotList::cell(qsizetype row, int column) const {
    // This has to come before the numbers are indexed, which needs an existing row.
    if (row < 0 || row >= size())
        return {};
    const Numbers& n = numbers_[row];
    switch (column) {
    case 0:
        return QString::number(row + 1);
    case 1:
        return text(row, PinyinCode);
    case 2:
        return text(row, Name);
    case 3:
        return text(row, Specification);
    case 4:
        return text(row, Batch);
    case 5:
        return Format::dateText(n.expiry);
    case 6:
        return text(row, ManufacturerName);
    case 7:
        return text(row, Group);
    case 8:
        return Format::plainNumber(n.quantity);
    case 9:
        return Format::plainNumber(n.price);
    case 10:
        return text(row, Unit);
    case 11:
        // The amount is worked out from the current quantity, so it follows setQuantity: 2.5 left
        // at a price of 40 is 100.
        return QStringLiteral("￥") + Format::plainNumber(n.quantity * n.price);
    case 12:
        return text(row, StoragePlace);
    case 13:
        return text(row, ApprovalNumber);
    case 14:
        return QString::number(n.reagentId);
    case 15:
        return QString::number(n.lotId);
    case 16:
        return QString::number(n.supplierId);
    case 17:
        return text(row, ManufacturerId);
    default:
        return {};
    }
}

// Goes through a list of one row so that the mapping of columns to fields exists only in append
// and at. The reader must already stand on a row.
Lot lotAt(RowReader& row) {
    LotList lot;
    lot.append(row);
    return lot.at(0);
}

LotList search(ReagentDatabase& db, const QString& pinyinText) {
    if (pinyinText.isEmpty())
        return read(RowReader(db, lotColumns + byReagent));
    // The typed text travels as a bound value and only the column expression enters the SQL; a lot
    // whose reagent has no pinyin code is compared as an empty text.
    return read(RowReader(
        db,
        lotColumns + QStringLiteral(" WHERE ") +
            LikePattern::condition(db, QStringLiteral("COALESCE(r.拼音代码, '')")) + byReagent,
        {LikePattern::contains(pinyinText)}));
}

LotList nearExpiry(ReagentDatabase& db, const QDate& today, int days) {
    // Callers need not limit the days themselves: -3 is taken as 0 and 50000 as 36500. The column
    // carries the alias l because the condition is placed in the joined select.
    return where(db,
                 Expiry::near(QStringLiteral("l.有效期"), today, std::clamp(days, 0, mostDays)));
}

LotList expired(ReagentDatabase& db, const QDate& today) {
    return where(db, Expiry::expired(QStringLiteral("l.有效期"), today));
}

std::optional<Lot> find(ReagentDatabase& db, qint64 lotId) {
    // Should several stock rows carry the same 入库ID, the one with the lowest 库存ID is taken.
    RowReader row(db, lotColumns + QStringLiteral(" WHERE l.入库ID = ? ORDER BY l.库存ID"),
                  {lotId});
    // No row means that the lot is gone, or that its reagent is, since the select joins the
    // catalogue.
    if (!row.next())
        return std::nullopt;
    return lotAt(row);
}

QDate receivedOn(ReagentDatabase& db, qint64 lotId) {
    const QVariant date =
        db.scalar(QStringLiteral("SELECT 登记日期 FROM 试剂变动 WHERE 变动ID = ?"), {lotId});
    return date.isValid() ? Format::fromSqlDate(date) : QDate();
}

// Only words the question; moving the date after a yes is left to the caller.
Message laterReceiptQuestion(MovementKind kind, const QString& name, const QDate& received) {
    const QString word = DocumentNumbers::kindWord(kind);
    return {QStringLiteral("试剂〖") + name + QStringLiteral("〗入库时间为: ") +
                Format::dateText(received) + QStringLiteral(" 建议在入库日期后") + word +
                QStringLiteral(",\n\n否则试剂台账中将会出现负数记录!是否调整〖") + name +
                QStringLiteral("〗的") + word + QStringLiteral("时间?"),
            MessageIcon::Information, Titles::friendlyAscii, MessageButtons::YesNo};
}

int typedDays(const QString& text) {
    const double value = Format::leadingNumber(text);
    // Written as a negation so that a value that is not a number also gives 0.
    if (!(value > 0))
        return 0;
    // The limit is tested before the conversion, because converting a double beyond the range of
    // int is undefined.
    return value >= mostDays ? mostDays : static_cast<int>(std::trunc(value));
}

} // namespace Lots
