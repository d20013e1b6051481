/*
 * Reads stock lots through one shared SELECT: search, nearExpiry, expired and find add their own
 * WHERE and ORDER BY to lotColumns, and read turns each row into a Lot through lotAt. The column
 * order of that SELECT and the indexes in lotAt have to change together. The display side hangs on
 * a second order, the list columns, which headers, defaultWidths and cell share. The remaining
 * functions serve the page around the list: the receipt date of a lot, the question about that
 * date and the typed number of days.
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

// The reagent key keeps the lots of two reagents with the same code and name from mixing, and the
// lot key settles equal expiry dates, so the order is repeatable.
const QString byReagent =
    QStringLiteral(" ORDER BY r.拼音代码, r.试剂名称, r.试剂ID, l.有效期, l.入库ID");
const QString byExpiry =
    QStringLiteral(" ORDER BY l.有效期, r.拼音代码, r.试剂名称, r.试剂ID, l.入库ID");

// No laboratory plans a century ahead, and the date stays a valid date.
constexpr int mostDays = 36500;

// The reader arrives as a temporary but is an ordinary named object in here, so lotAt can take it
// by reference. No rows gives an empty list.
QList<Lot> read(RowReader&& row) {
    QList<Lot> lots;
    while (row.next())
        lots.append(lotAt(row));
    return lots;
}

// The condition carries its SQL and the values for its placeholders as a pair. A further
// placeholder put before it would need its value put before condition.values as well.
QList<Lot> where(ReagentDatabase& db, const Expiry::Condition& condition) {
    return read(RowReader(db, lotColumns + QStringLiteral(" WHERE ") + condition.sql + byExpiry,
                          condition.values));
}

} // namespace

QStringList headers() {
    return {QStringLiteral("序号"),     QStringLiteral("拼音代码"), QStringLiteral("试剂名称"),
            QStringLiteral("规格"),     QStringLiteral("批  号"),   QStringLiteral("有效期"),
            QStringLiteral("生产厂家"), QStringLiteral("组别"),     QStringLiteral("库存"),
            QStringLiteral("单价"),     QStringLiteral("单位"),     QStringLiteral("金额"),
            QStringLiteral("存放地点"), QStringLiteral("批准文号"), QStringLiteral("试剂ID"),
            QStringLiteral("入库ID"),   QStringLiteral("供应商ID"), QStringLiteral("厂商ID")};
}

// One width for each entry of headers, in the same order; a column added there needs a width here,
// a case in cell and a higher columnCount.
QString defaultWidths() {
    return QStringLiteral("34,65,124,65,68,97,72,60,46,47,30,69,85,91,52,49,59,49");
}

QString cell(const Lot& lot, qsizetype row, int column) {
    switch (column) {
    case 0:
        return QString::number(row + 1);
    case 1:
        return lot.pinyinCode;
    case 2:
        return lot.name;
    case 3:
        return lot.specification;
    case 4:
        return lot.batch;
    case 5:
        return Format::dateText(lot.expiry);
    case 6:
        return lot.manufacturerName;
    case 7:
        return lot.group;
    case 8:
        return Format::plainNumber(lot.quantity);
    case 9:
        return Format::plainNumber(lot.price);
    case 10:
        return lot.unit;
    case 11:
        // The amount is worked out from the lot's current quantity and price whenever the cell is
        // made, so a lot of 2.5 at 12 shows 30 after the currency sign.
        return QStringLiteral("￥") + Format::plainNumber(lot.quantity * lot.price);
    case 12:
        return lot.storagePlace;
    case 13:
        return lot.approvalNumber;
    case 14:
        return QString::number(lot.reagentId);
    case 15:
        return QString::number(lot.lotId);
    case 16:
        return QString::number(lot.supplierId);
    case 17:
        return lot.manufacturerId;
    // A column outside 0 to 17 gives an empty cell.
    default:
        return {};
    }
}

// Reads by position, so any statement passed in must keep the column order of lotColumns. The
// expiry has no COALESCE there: a missing date reaches fromSqlDate as NULL instead of being
// replaced by a made-up one.
Lot lotAt(RowReader& row) {
    Lot lot;
    lot.lotId = row.integer(0);
    lot.reagentId = row.integer(1);
    lot.batch = row.string(2);
    lot.expiry = Format::fromSqlDate(row.text(3));
    lot.quantity = row.real(4);
    lot.price = row.real(5);
    lot.storagePlace = row.string(6);
    lot.supplierId = row.integer(7);
    lot.name = row.string(8);
    lot.pinyinCode = row.string(9);
    lot.specification = row.string(10);
    lot.unit = row.string(11);
    lot.group = row.string(12);
    lot.approvalNumber = row.string(13);
    lot.manufacturerId = row.string(14);
    lot.manufacturerName = row.string(15);
    return lot;
}

QList<Lot> search(ReagentDatabase& db, const QString& pinyinText) {
    // Without a text there is no WHERE clause and nothing to bind. Otherwise the typed text goes
    // in as a bound pattern and is not pasted into the SQL.
    if (pinyinText.isEmpty())
        return read(RowReader(db, lotColumns + byReagent));
    return read(RowReader(db,
                          lotColumns + QStringLiteral(" WHERE ") +
                              LikePattern::condition(QStringLiteral("COALESCE(r.拼音代码, '')")) +
                              byReagent,
                          {LikePattern::contains(pinyinText)}));
}

// The range is enforced here too, because a caller may pass a number that did not come from
// typedDays: -5 becomes 0 and 40000 becomes 36500.
QList<Lot> nearExpiry(ReagentDatabase& db, const QDate& today, int days) {
    return where(db,
                 Expiry::near(QStringLiteral("l.有效期"), today, std::clamp(days, 0, mostDays)));
}

QList<Lot> expired(ReagentDatabase& db, const QDate& today) {
    return where(db, Expiry::expired(QStringLiteral("l.有效期"), today));
}

// Uses the same inner join as the lists, so a lot whose reagent has left the catalogue gives
// nullopt as well. Should several rows carry the same 入库ID, the one with the lowest 库存ID is
// returned.
std::optional<Lot> find(ReagentDatabase& db, qint64 lotId) {
    QList<Lot> found = read(RowReader(
        db, lotColumns + QStringLiteral(" WHERE l.入库ID = ? ORDER BY l.库存ID"), {lotId}));
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// The lot's key is itself the key of the receipt movement, so the look-up needs no join with 库存表.
QDate receivedOn(ReagentDatabase& db, qint64 lotId) {
    const QVariant date =
        db.scalar(QStringLiteral("SELECT 登记日期 FROM 试剂变动 WHERE 变动ID = ?"), {lotId});
    return date.isValid() ? Format::fromSqlDate(date) : QDate();
}

// Only builds the question. Comparing the dates beforehand and moving the page's date after a yes
// are left to the caller.
Message laterReceiptQuestion(MovementKind kind, const QString& name, const QDate& received) {
    const QString word = DocumentNumbers::kindWord(kind);
    return {QStringLiteral("试剂〖") + name + QStringLiteral("〗入库时间为: ") +
                Format::dateText(received) + QStringLiteral(" 建议在入库日期后") + word +
                QStringLiteral(",\n\n否则试剂台账中将会出现负数记录!是否调整〖") + name +
                QStringLiteral("〗的") + word + QStringLiteral("时间?"),
            MessageIcon::Information, Titles::friendlyAscii, MessageButtons::YesNo};
}

// The negated comparison sends NaN to 0 along with zero and negative numbers. The upper limit is
// tested before the cast, since converting a double beyond the range of int is undefined; 99999
// gives 36500.
int typedDays(const QString& text) {
    const double value = Format::leadingNumber(text);
    if (!(value > 0))
        return 0;
    return value >= mostDays ? mostDays : static_cast<int>(std::trunc(value));
}

} // namespace Lots
