/*
 * Stores a purchase list as one head row in 订单表 and one row per line in 采购订单明细, converting between
 * the list's text cells and the number columns. On the way in a leading ￥ is dropped and the
 * leading number kept; on the way out open() formats the numbers and puts ￥ before the amounts.
 * Saving, rewriting and deleting each run in one transaction and report success only after its
 * commit. Running numbers are not stored: open() counts them anew.
 */
#include "core/purchasing/purchase_orders.h"

#include "core/app/clock.h"
#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/app/transaction.h"
#include "core/app/user_session.h"

#include <QSqlQuery>

namespace PurchaseOrders {

namespace {

const QString yuan = QStringLiteral("￥");

// The first trim lets the sign be found behind spaces, the second removes spaces after it: " ￥
// 12.5" becomes "12.5". Only one sign is dropped.
QString withoutYuan(const QString& cell) {
    const QString text = cell.trimmed();
    return text.startsWith(yuan) ? text.mid(yuan.size()).trimmed() : text;
}

// A number cell as stored: empty stays empty (NULL in the number column), anything else is
// its leading number.
QVariant storedNumber(const QString& cell) {
    // The emptiness test comes after the sign is removed, so a cell holding just "￥" is stored as
    // NULL too, while "0" is stored as the number 0.
    const QString text = withoutYuan(cell);
    if (text.isEmpty())
        return QVariant(QMetaType::fromType<double>());
    return Format::leadingNumber(text);
}

// Counterpart of storedNumber(): NULL comes back as an empty cell, and a stored 0 stays visible as
// a number.
QString shownNumber(const QVariant& stored) {
    return stored.isNull() ? QString() : Format::plainNumber(stored.toDouble());
}

// Inserts the lines under the order, value by value; false at the first failure.
bool insertLines(ReagentDatabase& db, qint64 orderId, const QList<Line>& lines) {
    const QString sql =
        QStringLiteral("INSERT INTO 采购订单明细 (订单表ID, 试剂名称, 规格, 生产厂商, 供应商,"
                       " 库存数量, 拟采购数量, 单价, 单位, 金额, 备注)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Line& line : lines) {
        // value() yields an empty text for a position past the end, so a line with fewer than 11
        // cells is stored with empty cells instead of being read out of range.
        const auto cell = [&line](int column) {
            return line.value(column);
        };
        // The running number in cell 0 is left out. On failure the lines before this one are
        // already inserted, so the caller must leave without committing.
        if (!db.execute(sql, {orderId, cell(Name), cell(Specification), cell(Manufacturer),
                              cell(Supplier), storedNumber(cell(Stock)),
                              storedNumber(cell(Quantity)), storedNumber(cell(Price)), cell(Unit),
                              storedNumber(cell(Amount)), cell(Remark)}))
            return false;
    }
    return true;
}

// Meant to run inside the transaction that then writes the lines, so that the check and the writes
// belong together.
bool orderExists(ReagentDatabase& db, qint64 orderId) {
    return db
        .scalar(QStringLiteral("SELECT 订单ID FROM 订单表 WHERE 订单ID = ?") + db.forUpdate(),
                {orderId})
        .isValid();
}

} // namespace

double amountOf(const QString& cell) {
    return Format::leadingNumber(withoutYuan(cell));
}

// Only the price may carry the sign. "￥2.5" and "4" give ￥ followed by the plain form of 10; an
// empty cell counts as 0.
QString editedAmount(const QString& price, const QString& quantity) {
    return yuan + Format::plainNumber(Format::leadingNumber(withoutYuan(price)) *
                                      Format::leadingNumber(quantity));
}

double total(const QList<Line>& lines) {
    double sum = 0;
    for (const Line& line : lines)
        sum += amountOf(line.value(Amount));
    return sum;
}

// The total is in plain form here, while the summary of an opened order uses the money format.
QString listSummary(const QList<Line>& lines) {
    return QStringLiteral("  本次有") + QString::number(lines.size()) +
           QStringLiteral("条试剂采购记录,合计金额：￥") + Format::plainNumber(total(lines));
}

// A line without cells has no cell 0 to write and is skipped, but its place still counts: with the
// second of three lines empty, the others get 1 and 3.
void renumber(QList<Line>& lines) {
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            lines[i][0] = QString::number(i + 1);
}

Message nothingToSave() {
    return {QStringLiteral("目前还没有可保存的试剂采购订单信息！"), MessageIcon::Exclamation,
            Titles::friendlyFullWidth};
}

SaveResult saveNew(ReagentDatabase& db, const UserSession& session, const Clock& clock,
                   const QList<Line>& lines) {
    SaveResult result;
    if (lines.isEmpty()) {
        result.outcome = Outcome::refused(nothingToSave());
        return result;
    }
    // The clock is read once, so the order number, the date and the time of the row all describe
    // the same moment.
    const QDateTime now = clock.now();
    // Fourteen digits from year to second. The number is set before anything is written and stays
    // in the result after a failed save; orderId, set after the commit, remains 0 then.
    result.number = now.toString(QStringLiteral("yyyyMMddHHmmss"));
    const Outcome failed = Outcome::refused(
        {QStringLiteral("采购订单保存失败！"), MessageIcon::Stop, Titles::friendlyFullWidth});
    Transaction t(db);
    const qint64 id = db.insertReturningKey(
        QStringLiteral("INSERT INTO 订单表 (订单号码, 下单日期, 下单时间, 操作人员)"
                       " VALUES (?, ?, ?, ?) RETURNING 订单ID"),
        {result.number, Format::dateText(now.date()), Format::dateTimeText(now), session.userName});
    // The order of the three steps matters: the lines need the key of the head row, and the commit
    // must come after both.
    if (id < 0 || !insertLines(db, id, lines) || !t.commit()) {
        result.outcome = failed;
        return result;
    }
    result.orderId = id;
    result.outcome =
        Outcome::success({QStringLiteral("采购订单保存成功，订单号为〖") + result.number +
                              QStringLiteral("〗,你可以在历史订单中查看详细订单信息！"),
                          MessageIcon::Information, QString()});
    return result;
}

Outcome rewrite(ReagentDatabase& db, qint64 orderId, const QString& itemText,
                const QList<Line>& lines) {
    if (lines.isEmpty())
        return Outcome::refused(nothingToSave());
    // The bracket is left open here; each message below closes it with its own ending.
    const QString head = QStringLiteral("订单号为〖") + itemText;
    Transaction t(db);
    if (!orderExists(db, orderId)) {
        // Deleted meanwhile (or the transaction could not start): writing its lines again
        // would leave lines without an order.
        return Outcome::refused({head + QStringLiteral("〗的试剂采购订单已不存在，修改未保存！"),
                                 MessageIcon::Exclamation, Titles::friendlyFullWidth});
    }
    // All old lines go and the whole list is inserted again, so the lines get new 明细ID values in
    // list order. The head row keeps its number, time and operator.
    if (!db.execute(QStringLiteral("DELETE FROM 采购订单明细 WHERE 订单表ID = ?"), {orderId}) ||
        !insertLines(db, orderId, lines) || !t.commit())
        return Outcome::refused({head + QStringLiteral("〗的试剂采购信息修改失败！"),
                                 MessageIcon::Stop, Titles::friendlyFullWidth});
    return Outcome::success(
        {head + QStringLiteral("〗的试剂采购信息修改成功！"), MessageIcon::Information, QString()});
}

Message deleteQuestion(const QString& number) {
    return {QStringLiteral("你确定要删除定单号为〖") + number +
                QStringLiteral("〗的试剂采购定单吗？"),
            MessageIcon::Question, Titles::friendlyFullWidth, MessageButtons::YesNo};
}

Outcome remove(ReagentDatabase& db, qint64 orderId, const QString& number) {
    const QString head = QStringLiteral("定单号为〖") + number;
    Transaction t(db);
    // The lines are removed before the head row they refer to. Only the head's row count is
    // checked below: it must be exactly one, so an order that is already gone reports failure.
    bool ok = db.execute(QStringLiteral("DELETE FROM 采购订单明细 WHERE 订单表ID = ?"), {orderId});
    if (ok) {
        QSqlQuery q = db.run(QStringLiteral("DELETE FROM 订单表 WHERE 订单ID = ?"), {orderId});
        ok = q.isActive() && q.numRowsAffected() == 1;
    }
    if (!ok || !t.commit())
        return Outcome::refused(
            {head + QStringLiteral("〗采购定单删除失败的！"), MessageIcon::Information, QString()});
    return Outcome::success(
        {head + QStringLiteral("〗采购定单删除成功的！"), MessageIcon::Information, QString()});
}

QList<HistoryItem> history(ReagentDatabase& db) {
    QList<HistoryItem> result;
    QSqlQuery q =
        db.run(QStringLiteral("SELECT 订单ID, COALESCE(订单号码, '') FROM 订单表 ORDER BY 订单ID"));
    while (q.next())
        result.append({q.value(0).toLongLong(), q.value(1).toString()});
    return result;
}

std::optional<OpenedOrder> open(ReagentDatabase& db, qint64 orderId) {
    QSqlQuery head = db.run(QStringLiteral("SELECT COALESCE(订单号码, ''), COALESCE(下单时间, ''),"
                                           " COALESCE(操作人员, '') FROM 订单表 WHERE 订单ID = ?"),
                            {orderId});
    if (!head.next())
        return std::nullopt;
    OpenedOrder order;
    order.id = orderId;
    order.number = head.value(0).toString();
    order.time = head.value(1).toString();
    order.operatorName = head.value(2).toString();
    // Sorting by 明细ID restores the sequence in which insertLines() wrote the lines. The four
    // number columns are read without COALESCE so that NULL can still be told from 0.
    QSqlQuery q =
        db.run(QStringLiteral(
                   "SELECT COALESCE(试剂名称, ''), COALESCE(规格, ''), COALESCE(生产厂商, ''),"
                   " COALESCE(供应商, ''), 库存数量, 拟采购数量, 单价, COALESCE(单位, ''), 金额,"
                   " COALESCE(备注, '') FROM 采购订单明细 WHERE 订单表ID = ? ORDER BY 明细ID"),
               {orderId});
    double sum = 0;
    while (q.next()) {
        const QVariant amount = q.value(8);
        // A NULL amount converts to 0 and leaves the sum unchanged.
        sum += amount.toDouble();
        // The cells must follow the Column enum. Because the running number comes first, query
        // position n lands in cell n + 1: the amount, at position 8, becomes cell 9. The size is
        // taken before the append, so the first line gets 1.
        order.lines.append(
            {QString::number(order.lines.size() + 1), q.value(0).toString(), q.value(1).toString(),
             q.value(2).toString(), q.value(3).toString(), shownNumber(q.value(4)),
             shownNumber(q.value(5)), shownNumber(q.value(6)), q.value(7).toString(),
             amount.isNull() ? QString() : yuan + shownNumber(amount), q.value(9).toString()});
    }
    order.summary = QStringLiteral("  定单号为〖") + order.number + QStringLiteral("〗采购订单有") +
                    QString::number(order.lines.size()) +
                    QStringLiteral("条采购记录,合计金额：￥") + Format::money(sum);
    return order;
}

} // namespace PurchaseOrders
