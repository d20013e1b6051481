/*
 * Turns every lot of one receipt into issue lines within a single transaction. commit() first
 * checks what the caller passed, then reads the receipt with receiptLines(), refuses if a line has
 * been drawn on, and asks about expired lots while no transaction is open. Inside the transaction
 * it reads the line keys and each lot again, and what it writes comes from that second reading.
 * For each line it inserts the issue, deletes the lot and writes the audit record; a failure at
 * any of these returns before t.commit().
 */
#include "core/stock/batch_stock_out.h"

#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/app/rights.h"
#include "core/app/row_reader.h"
#include "core/app/transaction.h"
#include "core/stock/audit_log.h"
#include "core/stock/expiry.h"
#include "core/stock/recorded_line.h"

#include <QSqlQuery>

#include <algorithm>

namespace BatchStockOut {

namespace {

Result stop(Step step, const QString& text, MessageIcon icon = MessageIcon::Information,
            const QString& title = Titles::friendlyAscii) {
    Result result;
    result.step = step;
    result.message = {text, icon, title};
    return result;
}

Result used(const QString& name) {
    return stop(Step::Used,
                QStringLiteral("〖") + name +
                    QStringLiteral("〗有出库或报损记录,不能进入批量出库操作!"),
                MessageIcon::Exclamation, Titles::friendlyFullWidth);
}

Result failed(const QString& receipt) {
    return stop(Step::Write,
                QStringLiteral("入库单号为〖") + receipt +
                    QStringLiteral("〗的试剂批量出库失败,没有出库任何试剂！"),
                MessageIcon::Information, Titles::friendlyFullWidth);
}

// The issue line records the manufacturer the reagent names now, as a single issue does.
QVariant manufacturerKey(const QString& stored) {
    // The reagent keeps this key as text: " 12 " gives the number 12, while empty or non-numeric
    // text gives a NULL typed as a 64-bit integer, so no key is stored instead of 0.
    bool ok = false;
    const qint64 id = stored.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(QMetaType(QMetaType::LongLong));
}

// Qt binds a null QString as SQL NULL; this turns it into an empty string for the text columns.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

QList<ReceiptLine> receiptLines(ReagentDatabase& db, const QString& receiptNumber) {
    // The indexes used below follow this SELECT: 4 is the received quantity, 16 the number of
    // lines drawn on the lot, 17 their summed quantity. The left joins keep a line even when its
    // reagent or manufacturer row is gone.
    RowReader row(
        db,
        QStringLiteral(
            "SELECT v.变动ID, v.试剂ID, COALESCE(v.批号, ''), v.有效期, COALESCE(v.数量, 0),"
            " COALESCE(v.单价, 0), COALESCE(v.存放地点, ''), COALESCE(v.供应商ID, 0),"
            " COALESCE(r.试剂名称, ''), COALESCE(r.拼音代码, ''), COALESCE(r.规格, ''),"
            " COALESCE(r.单位, ''), COALESCE(r.组别, ''), COALESCE(r.批准文号, ''),"
            " COALESCE(r.厂商ID, ''), COALESCE(m.名称, ''),"
            " (SELECT COUNT(*) FROM 试剂变动 d WHERE d.入库ID = v.变动ID"
            " AND d.变动标志 <> '1'),"
            " (SELECT COALESCE(SUM(d.数量), 0) FROM 试剂变动 d WHERE d.入库ID = v.变动ID"
            " AND d.变动标志 <> '1')"
            " FROM 试剂变动 v LEFT JOIN 试剂信息表 r ON r.试剂ID = v.试剂ID"
            " LEFT JOIN 厂商 m ON CAST(m.厂商ID AS TEXT) = r.厂商ID"
            " WHERE v.单号 = ? AND v.变动标志 = '1' ORDER BY v.变动ID"),
        {receiptNumber});
    QList<ReceiptLine> lines;
    while (row.next()) {
        ReceiptLine line;
        // lotAt() assigns the whole lot, so it has to come before the quantity is replaced. With
        // 10 received and issues of 3 and 2, drawnLines is 2 and the quantity becomes 5.
        line.lot = Lots::lotAt(row);
        line.drawnLines = static_cast<int>(row.integer(16));
        // What remains of the receipt: the received quantity less every line drawn on it.
        line.lot.quantity = row.real(4) - row.real(17);
        lines.append(line);
    }
    return lines;
}

Result commit(ReagentDatabase& db, const UserSession& session, const QDateTime& now,
              const Request& r, const Confirm& confirmExpired) {
    if (!Rights::allowed(session, Right::BatchStockOut)) {
        Result result;
        result.step = Step::Permission;
        result.message = Rights::denial(session.userName, Rights::wording(Right::BatchStockOut));
        return result;
    }
    if (!r.receipt)
        return stop(Step::Receipt, QStringLiteral("请选择要批量出库的〖试剂入库单号〗！"));
    if (!r.department)
        return stop(Step::Department,
                    QStringLiteral("请选择出库领取部门后再进行〖试剂出库〗操作!"));
    if (!r.person)
        return stop(Step::Person, QStringLiteral("请选择出库领取人员后再进行〖试剂出库〗操作！"));
    const QString receipt = *r.receipt;

    // The receipt as recorded, not as the list shows it.
    const QList<ReceiptLine> lines = receiptLines(db, receipt);
    // One drawn line refuses the whole receipt. The count of lines decides, not the remaining
    // quantity, so a fully issued receipt ends here and not at Empty, which is for a number
    // without stock-in lines.
    for (const ReceiptLine& line : lines)
        if (line.drawnLines > 0)
            return used(line.lot.name);
    if (lines.isEmpty())
        return stop(Step::Empty, QStringLiteral("入库单号为〖") + receipt +
                                     QStringLiteral("〗的试剂已没有可出库的库存！"));
    const QDate today = now.date();
    const bool anyExpired = std::any_of(lines.begin(), lines.end(), [&](const ReceiptLine& l) {
        return l.lot.expiry.isValid() && Expiry::isExpired(l.lot.expiry, today);
    });
    // One question covers all expired lots and is skipped when there are none. It comes before the
    // transaction so that no row stays locked while the user decides.
    if (anyExpired &&
        !confirmExpired(
            {QStringLiteral("入库单号为〖") + receipt +
                 QStringLiteral("〗的试剂中包含有过期试剂，建议你使用〖试剂报损〗功能进行"
                                "报损！是否继续执行〖批量试剂出库〗操作？"),
             MessageIcon::Exclamation, Titles::friendlyFullWidth, MessageButtons::YesNo}))
        return stop(Step::Expired, {});

    Transaction t(db);
    // Everything again under the lock: the same lines, each lot whole and untouched.
    QList<qint64> ids;
    {
        // Same filter and order as receiptLines(), which makes the two key lists comparable and
        // lets ids[i] stand for lines[i] in the loop below.
        QSqlQuery q = db.run(QStringLiteral("SELECT 变动ID FROM 试剂变动 WHERE 单号 = ?"
                                            " AND 变动标志 = '1' ORDER BY 变动ID") +
                                 db.forUpdate(),
                             {receipt});
        if (!q.isActive())
            return failed(receipt);
        while (q.next())
            ids.append(q.value(0).toLongLong());
    }
    QList<qint64> checked;
    for (const ReceiptLine& line : lines)
        checked.append(line.lot.lotId);
    // Catches lines added or removed since the first reading, such as 5, 7 against 5, 7, 9. An
    // edited quantity leaves the keys equal and passes; the loop works with the values it reads
    // anew.
    if (ids != checked)
        return stop(Step::Changed,
                    QStringLiteral("入库单号为〖") + receipt +
                        QStringLiteral("〗的试剂已在别处变动,请重新选择批量出库的入库单号！"),
                    MessageIcon::Exclamation, Titles::friendlyFullWidth);

    int issued = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const Lots::Lot& shown = lines[i].lot;
        const std::optional<RecordedLine::Values> receiptLine =
            RecordedLine::read(db, MovementKind::StockIn, ids[i]);
        if (!receiptLine)
            return failed(receipt);
        QSqlQuery lot = db.run(QStringLiteral("SELECT 数量, 批号, 有效期, 单价, 存放地点, 供应商ID"
                                              " FROM 库存表 WHERE 入库ID = ?") +
                                   db.forUpdate(),
                               {ids[i]});
        if (!lot.isActive())
            return failed(receipt);
        // lot.next() must run first, as it puts the query on the row that value(0) reads. A
        // missing lot, a line drawn on it, or a lot of 7 against a receipt of 10 all mean it is no
        // longer whole. The comparison is tolerant because the quantities are doubles.
        if (!lot.next() || RecordedLine::referringLines(db, ids[i]) > 0 ||
            !Format::nearlyEqual(lot.value(0).toDouble(), receiptLine->quantity))
            return used(shown.name);
        const double quantity = lot.value(0).toDouble();
        const QString batch = lot.value(1).toString();
        const QVariant expiry = lot.value(2).isNull()
                                    ? QVariant(QMetaType(QMetaType::QString))
                                    : QVariant(Format::sqlDate(Format::fromSqlDate(lot.value(2))));
        const double price = lot.value(3).toDouble();
        const QString place = lot.value(4).toString();
        const QVariant supplier = lot.value(5);
        // All values are copied by now; finish() releases the cursor before the same row is
        // deleted.
        lot.finish();
        const QString maker =
            db.scalar(QStringLiteral("SELECT 厂商ID FROM 试剂信息表 WHERE 试剂ID = ?"),
                      {receiptLine->reagentId})
                .toString();
        // Flag '2' marks an issue, and 入库ID ties it to its receipt line. receiptLines() counts
        // that link, so a second batch on this receipt stops at Used. The returned key identifies
        // the line in the audit record.
        const qint64 issueId = db.insertReturningKey(
            QStringLiteral(
                "INSERT INTO 试剂变动 (变动标志, 单号, 发票号, 登记日期, 试剂ID, 批号, 有效期,"
                " 数量, 单价, 认领部门, 认领人, 供应商ID, 操作者ID, 存放地点, 厂家ID, 报损原因,"
                " 入库ID) VALUES ('2', ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)"
                " RETURNING 变动ID"),
            {text(r.documentNumber), Format::sqlDate(r.date), receiptLine->reagentId, text(batch),
             expiry, quantity, price, text(*r.department), text(*r.person), supplier,
             session.userId.toLongLong(), text(place), manufacturerKey(maker), ids[i]});
        if (issueId < 0)
            return failed(receipt);
        // The lot is issued in full, so its row goes instead of dropping to zero. Exactly one row
        // must be removed; any other count ends the batch.
        QSqlQuery removed = db.run(QStringLiteral("DELETE FROM 库存表 WHERE 入库ID = ?"), {ids[i]});
        if (!removed.isActive() || removed.numRowsAffected() != 1)
            return failed(receipt);
        removed.finish();

        RecordedLine::Values issue = *receiptLine;
        issue.movementId = issueId;
        issue.number = r.documentNumber;
        issue.quantity = quantity;
        issue.price = price;
        issue.batch = batch;
        issue.department = *r.department;
        issue.person = *r.person;
        AuditLog::Record record;
        record.action = AuditLog::Action::BatchStockOut;
        record.movementId = issueId;
        record.number = r.documentNumber;
        record.reagentId = receiptLine->reagentId;
        record.before = QStringLiteral("入库单号：") + receipt + QStringLiteral("；") +
                        RecordedLine::describe(MovementKind::StockIn, *receiptLine);
        record.after = RecordedLine::describe(MovementKind::StockOut, issue);
        if (!AuditLog::write(db, session, now, record))
            return failed(receipt);
        ++issued;
    }
    // Success is reported only once the commit went through; issued then equals the number of
    // receipt lines.
    if (!t.commit())
        return failed(receipt);
    Result result;
    result.ok = true;
    result.issued = issued;
    result.message = {QStringLiteral("入库单号为〖") + receipt +
                          QStringLiteral("〗的试剂已批量出库成功！"),
                      MessageIcon::Information, Titles::friendlyFullWidth};
    return result;
}

} // namespace BatchStockOut
