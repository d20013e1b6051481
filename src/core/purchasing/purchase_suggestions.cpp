#include "core/purchasing/purchase_suggestions.h"

#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/app/row_reader.h"

#include <QSqlQuery>

#include <cmath>

namespace PurchaseSuggestions {

namespace {

// Which batch a candidate belongs to: 0 in use without any lot (zero stock), 1 in use with
// lots summing below its lower limit, 2 any other (retired, stock enough, not catalogued).
// Zero stock needs no lot and below the limit at least one, so no reagent is in both.
const QString batchColumn =
    QStringLiteral("CASE WHEN r.停用 = '1' AND st.试剂ID IS NULL THEN 0"
                   " WHEN r.停用 = '1' AND st.数量 < r.下限 THEN 1 ELSE 2 END");

// One statement per generation: the supplier's reagents moved within the window, with their
// batch, names, whole history (every movement of every kind, not only the window's), the
// price of their latest receipt and their stock. The window's movements are read once, for
// both batches of the combined mode.
QString generationStatement(Mode mode) {
    QString batches;
    QString order = QStringLiteral(" ORDER BY c.试剂ID");
    switch (mode) {
    case Mode::ZeroStock:
        batches = QStringLiteral(" WHERE ") + batchColumn + QStringLiteral(" = 0");
        break;
    case Mode::BelowLowerLimit:
        batches = QStringLiteral(" WHERE ") + batchColumn + QStringLiteral(" = 1");
        break;
    case Mode::ZeroStockThenBelowLimit:
        batches = QStringLiteral(" WHERE ") + batchColumn + QStringLiteral(" < 2");
        order = QStringLiteral(" ORDER BY 1, c.试剂ID");
        break;
    case Mode::AllOfSupplier:
        break;
    }
    return QStringLiteral("SELECT ") + batchColumn +
           QStringLiteral(
               ", c.试剂ID, COALESCE(r.试剂名称, ''), COALESCE(r.规格, ''),"
               " COALESCE(r.单位, ''), COALESCE(m.名称, ''),"
               " (SELECT MIN(h.登记日期) FROM 试剂变动 h WHERE h.试剂ID = c.试剂ID),"
               " (SELECT MAX(h.登记日期) FROM 试剂变动 h WHERE h.试剂ID = c.试剂ID),"
               " (SELECT SUM(h.数量) FROM 试剂变动 h WHERE h.试剂ID = c.试剂ID),"
               " (SELECT p.单价 FROM 试剂变动 p WHERE p.试剂ID = c.试剂ID AND p.变动标志 = '1'"
               " ORDER BY p.登记日期 DESC, p.变动ID DESC LIMIT 1),"
               " COALESCE(st.数量, 0)"
               " FROM (SELECT DISTINCT v.试剂ID FROM 试剂变动 v WHERE v.供应商ID = ?"
               " AND v.登记日期 >= ? AND v.登记日期 < ?) c"
               " LEFT JOIN 试剂信息表 r ON r.试剂ID = c.试剂ID"
               " LEFT JOIN 厂商 m ON CAST(m.厂商ID AS TEXT) = r.厂商ID"
               " LEFT JOIN (SELECT l.试剂ID, SUM(l.数量) AS 数量 FROM 库存表 l GROUP BY l.试剂ID) "
               "st"
               " ON st.试剂ID = c.试剂ID") +
           batches + order;
}

// Zero stock and the combined mode look back two years, the others one.
int yearsBack(Mode mode) {
    return mode == Mode::ZeroStock || mode == Mode::ZeroStockThenBelowLimit ? 2 : 1;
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
    RowReader row(db, generationStatement(mode),
                  {supplier.id, Format::sqlDate(today.addYears(-yearsBack(mode))),
                   Format::sqlDate(today.addDays(1))});
    while (row.next()) {
        const int batch = static_cast<int>(row.integer(0));
        // Zero-stock lines need at least one; every other line is weighed against its stock.
        const QuantityRule rule =
            mode == Mode::ZeroStock || (mode == Mode::ZeroStockThenBelowLimit && batch == 0)
                ? QuantityRule::AtLeastOne
                : QuantityRule::StockAware;
        Line line;
        line.name = row.string(2);
        line.specification = row.string(3);
        line.unit = row.string(4);
        line.manufacturer = row.string(5);
        line.supplier = supplier.name;
        const History history{Format::fromSqlDate(row.text(6)), Format::fromSqlDate(row.text(7)),
                              row.real(8)};
        const bool received = !row.isNull(9);
        const double price = row.real(9);
        line.price = received ? Format::plainNumber(price) : QString();
        const double stock = rule == QuantityRule::StockAware ? row.real(10) : 0.0;
        line.stock = Format::plainNumber(stock);
        const int quantity = PurchaseSuggestions::quantity(history, periodDays, stock, rule);
        line.quantity = QString::number(quantity);
        const double amount = received ? price * quantity : 0.0;
        line.amount = Format::plainNumber(amount);
        line.firstBatch = mode == Mode::ZeroStockThenBelowLimit && batch == 0;
        result.total += amount;
        result.lines.append(line);
    }
    if (!row.isActive())
        return Suggestion{{}, 0, summary(periodDays, supplier.name, 0), false};
    result.summary = summary(periodDays, supplier.name, result.total);
    return result;
}

Message readFailure(const QString& error) {
    return {QStringLiteral("读取采购数据失败：") + error, MessageIcon::Stop, Titles::failure};
}

QString summary(int periodDays, const QString& supplierName, double total) {
    return QStringLiteral(" 在未来〖") + QString::number(periodDays) +
           QStringLiteral("〗天内应向〖") + supplierName + QStringLiteral("〗采购如下,共计:") +
           Format::money(total);
}

} // namespace PurchaseSuggestions
