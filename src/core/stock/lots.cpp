#include "core/stock/lots.h"

#include "core/app/formats.h"
#include "core/app/like_pattern.h"
#include "core/app/reagent_database.h"
#include "core/stock/expiry.h"

#include <QSqlQuery>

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

const QString byReagent =
    QStringLiteral(" ORDER BY r.拼音代码, r.试剂名称, r.试剂ID, l.有效期, l.入库ID");
const QString byExpiry =
    QStringLiteral(" ORDER BY l.有效期, r.拼音代码, r.试剂名称, r.试剂ID, l.入库ID");

// No laboratory plans a century ahead, and the date stays a valid date.
constexpr int mostDays = 36500;

QList<Lot> read(QSqlQuery&& q) {
    QList<Lot> lots;
    while (q.next())
        lots.append(lotAt(q));
    return lots;
}

QList<Lot> where(ReagentDatabase& db, const Expiry::Condition& condition) {
    return read(db.run(lotColumns + QStringLiteral(" WHERE ") + condition.sql + byExpiry,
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

QString defaultWidths() {
    return QStringLiteral("34,65,124,65,68,97,72,60,46,47,30,69,85,91,52,49,59,49");
}

QStringList cells(const Lot& lot, int number) {
    return {QString::number(number),
            lot.pinyinCode,
            lot.name,
            lot.specification,
            lot.batch,
            Format::dateText(lot.expiry),
            lot.manufacturerName,
            lot.group,
            Format::plainNumber(lot.quantity),
            Format::plainNumber(lot.price),
            lot.unit,
            QStringLiteral("￥") + Format::plainNumber(lot.quantity * lot.price),
            lot.storagePlace,
            lot.approvalNumber,
            QString::number(lot.reagentId),
            QString::number(lot.lotId),
            QString::number(lot.supplierId),
            lot.manufacturerId};
}

Lot lotAt(const QSqlQuery& q) {
    Lot lot;
    lot.lotId = q.value(0).toLongLong();
    lot.reagentId = q.value(1).toLongLong();
    lot.batch = q.value(2).toString();
    lot.expiry = Format::fromSqlDate(q.value(3));
    lot.quantity = q.value(4).toDouble();
    lot.price = q.value(5).toDouble();
    lot.storagePlace = q.value(6).toString();
    lot.supplierId = q.value(7).toLongLong();
    lot.name = q.value(8).toString();
    lot.pinyinCode = q.value(9).toString();
    lot.specification = q.value(10).toString();
    lot.unit = q.value(11).toString();
    lot.group = q.value(12).toString();
    lot.approvalNumber = q.value(13).toString();
    lot.manufacturerId = q.value(14).toString();
    lot.manufacturerName = q.value(15).toString();
    return lot;
}

QList<Lot> search(ReagentDatabase& db, const QString& pinyinText) {
    if (pinyinText.isEmpty())
        return read(db.run(lotColumns + byReagent));
    return read(db.run(lotColumns + QStringLiteral(" WHERE ") +
                           LikePattern::condition(QStringLiteral("COALESCE(r.拼音代码, '')")) +
                           byReagent,
                       {LikePattern::contains(pinyinText)}));
}

QList<Lot> nearExpiry(ReagentDatabase& db, const QDate& today, int days) {
    return where(db,
                 Expiry::near(QStringLiteral("l.有效期"), today, std::clamp(days, 0, mostDays)));
}

QList<Lot> expired(ReagentDatabase& db, const QDate& today) {
    return where(db, Expiry::expired(QStringLiteral("l.有效期"), today));
}

std::optional<Lot> find(ReagentDatabase& db, qint64 lotId) {
    QList<Lot> found =
        read(db.run(lotColumns + QStringLiteral(" WHERE l.入库ID = ? ORDER BY l.库存ID"), {lotId}));
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QDate receivedOn(ReagentDatabase& db, qint64 lotId) {
    const QVariant date =
        db.scalar(QStringLiteral("SELECT 登记日期 FROM 试剂变动 WHERE 变动ID = ?"), {lotId});
    return date.isValid() ? Format::fromSqlDate(date) : QDate();
}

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
    if (!(value > 0))
        return 0;
    return value >= mostDays ? mostDays : static_cast<int>(std::trunc(value));
}

} // namespace Lots
