#include "core/purchasing/purchase_suggestions.h"

#include "core/app/formats.h"
#include "core/app/reagent_database.h"

#include <QSqlQuery>

#include <cmath>

namespace PurchaseSuggestions {

namespace {

// Reagents in use that have no stock lot at all.
const QString zeroStockCondition =
    QStringLiteral(" AND v.试剂ID IN (SELECT r0.试剂ID FROM 试剂信息表 r0 WHERE r0.停用 = '1'"
                   " AND NOT EXISTS (SELECT 1 FROM 库存表 l0 WHERE l0.试剂ID = r0.试剂ID))");
// Reagents in use with lots whose sum lies below the reagent's lower limit.
const QString belowLimitCondition = QStringLiteral(
    " AND v.试剂ID IN (SELECT r0.试剂ID FROM 试剂信息表 r0"
    " JOIN (SELECT l0.试剂ID, SUM(l0.数量) AS 新数量 FROM 库存表 l0 GROUP BY l0.试剂ID) b"
    " ON b.试剂ID = r0.试剂ID WHERE r0.停用 = '1' AND b.新数量 < r0.下限)");

// One statement per batch: the candidates with their names, their whole history, the price
// of their latest receipt and their stock. The history covers every movement of the reagent,
// not only the candidate window.
QString batchStatement(const QString& condition) {
    return QStringLiteral(
               "SELECT c.试剂ID, COALESCE(r.试剂名称, ''), COALESCE(r.规格, ''),"
               " COALESCE(r.单位, ''), COALESCE(m.名称, ''),"
               " (SELECT MIN(h.登记日期) FROM 试剂变动 h WHERE h.试剂ID = c.试剂ID),"
               " (SELECT MAX(h.登记日期) FROM 试剂变动 h WHERE h.试剂ID = c.试剂ID),"
               " (SELECT SUM(h.数量) FROM 试剂变动 h WHERE h.试剂ID = c.试剂ID),"
               " (SELECT p.单价 FROM 试剂变动 p WHERE p.试剂ID = c.试剂ID AND p.变动标志 = '1'"
               " ORDER BY p.登记日期 DESC, p.变动ID DESC LIMIT 1),"
               " (SELECT SUM(l.数量) FROM 库存表 l WHERE l.试剂ID = c.试剂ID)"
               " FROM (SELECT DISTINCT v.试剂ID FROM 试剂变动 v WHERE v.供应商ID = ?"
               " AND v.登记日期 >= ? AND v.登记日期 < ?") +
           condition +
           QStringLiteral(") c LEFT JOIN 试剂信息表 r ON r.试剂ID = c.试剂ID"
                          " LEFT JOIN 厂商 m ON CAST(m.厂商ID AS TEXT) = r.厂商ID"
                          " ORDER BY c.试剂ID");
}

struct Batch {
    int yearsBack;
    const QString* condition; // null: every reagent of the supplier
    QuantityRule rule;
};

QList<Batch> batchesOf(Mode mode) {
    switch (mode) {
    case Mode::ZeroStock:
        return {{2, &zeroStockCondition, QuantityRule::AtLeastOne}};
    case Mode::BelowLowerLimit:
        return {{1, &belowLimitCondition, QuantityRule::StockAware}};
    case Mode::ZeroStockThenBelowLimit:
        return {{2, &zeroStockCondition, QuantityRule::AtLeastOne},
                {2, &belowLimitCondition, QuantityRule::StockAware}};
    case Mode::AllOfSupplier:
        return {{1, nullptr, QuantityRule::StockAware}};
    }
    return {};
}

} // namespace

QList<Period> periods() {
    return {{QStringLiteral("半个月采购一次(15天)"), 15},
            {QStringLiteral("一个月采购一次(30天)"), 30},
            {QStringLiteral("二个月采购一次(60天)"), 60},
            {QStringLiteral("三个月采购一次(90天)"), 90},
            {QStringLiteral("四个月采购一次(120天)"), 120},
            {QStringLiteral("半年采购一次(180天)"), 180}};
}

QList<Supplier> suppliersInUse(ReagentDatabase& db) {
    QList<Supplier> result;
    QSqlQuery q = db.run(QStringLiteral("SELECT 供应商ID, COALESCE(名称, '') FROM 供应商"
                                        " WHERE 停用 = '使用中' ORDER BY 供应商ID"));
    while (q.next())
        result.append({q.value(0).toLongLong(), q.value(1).toString()});
    return result;
}

int quantity(const History& history, int periodDays, double stock, QuantityRule rule) {
    if (!history.first.isValid() || !history.last.isValid())
        return 1;
    const qint64 days = history.first.daysTo(history.last);
    if (days == 0)
        return 1; // one day of history gives no finite rate
    // Multiplying before dividing keeps 30 × 30 / 60 an exact 15; the nudge keeps a half
    // that division left a hair short of it rounding away from zero.
    const double need = history.total * periodDays / static_cast<double>(days);
    const double n = std::round(need + std::copysign(1e-9, need));
    if (rule == QuantityRule::AtLeastOne)
        return n < 1 ? 1 : static_cast<int>(n);
    return n - stock < 1 - Format::tolerance ? 1 : static_cast<int>(n);
}

QStringList Line::cells(int number) const {
    return {QString::number(number),
            name,
            specification,
            manufacturer,
            supplier,
            stock,
            quantity,
            price,
            unit,
            amount,
            remark};
}

Suggestion generate(ReagentDatabase& db, const Supplier& supplier, int periodDays, Mode mode,
                    const QDate& today) {
    Suggestion result;
    const QString end = Format::sqlDate(today.addDays(1));
    const QList<Batch> batches = batchesOf(mode);
    for (int b = 0; b < batches.size(); ++b) {
        const Batch& batch = batches[b];
        QSqlQuery q = db.run(batchStatement(batch.condition ? *batch.condition : QString()),
                             {supplier.id, Format::sqlDate(today.addYears(-batch.yearsBack)), end});
        while (q.next()) {
            Line line;
            line.name = q.value(1).toString();
            line.specification = q.value(2).toString();
            line.unit = q.value(3).toString();
            line.manufacturer = q.value(4).toString();
            line.supplier = supplier.name;
            const History history{Format::fromSqlDate(q.value(5)), Format::fromSqlDate(q.value(6)),
                                  q.value(7).toDouble()};
            const bool received = !q.value(8).isNull();
            const double price = q.value(8).toDouble();
            line.price = received ? Format::plainNumber(price) : QString();
            double stock = 0;
            if (batch.rule == QuantityRule::StockAware) {
                stock = q.value(9).toDouble();
                line.stock = Format::plainNumber(stock);
            } else {
                line.stock = QStringLiteral("0");
            }
            const int q_ = quantity(history, periodDays, stock, batch.rule);
            line.quantity = QString::number(q_);
            const double amount = received ? price * q_ : 0.0;
            line.amount = Format::plainNumber(amount);
            line.firstBatch = mode == Mode::ZeroStockThenBelowLimit && b == 0;
            result.total += amount;
            result.lines.append(line);
        }
    }
    result.summary = summary(periodDays, supplier.name, result.total);
    return result;
}

QString summary(int periodDays, const QString& supplierName, double total) {
    return QStringLiteral(" 在未来〖") + QString::number(periodDays) +
           QStringLiteral("〗天内应向〖") + supplierName + QStringLiteral("〗采购如下,共计:") +
           Format::money(total);
}

} // namespace PurchaseSuggestions
