/*
 * Takes back one recorded movement line together with its effect on stock. undo runs its checks in
 * a fixed order, each stop returning a Result whose step tells where it ended, and then does the
 * writing in one transaction. There it reads the line again, deletes a receipt's lot or returns an
 * issued or written-off quantity through giveBack, deletes the line and writes the audit record.
 * The lot has to be handled before the line is deleted, because giveBack may copy values from that
 * line. Both dialogs are answered before the transaction starts, so no lock waits for the user.
 */
#include "core/stock/line_undo.h"

#include "core/app/reagent_database.h"
#include "core/app/rights.h"
#include "core/app/transaction.h"
#include "core/stock/audit_log.h"
#include "core/stock/recorded_line.h"

#include <QSqlQuery>

namespace LineUndo {

namespace {

Result stop(Step step, const QString& text, MessageIcon icon = MessageIcon::Information,
            const QString& title = Titles::friendlyAscii) {
    Result result;
    result.step = step;
    result.message = {text, icon, title};
    return result;
}

QString kindWord(MovementKind kind) {
    return DocumentNumbers::kindWord(kind);
}

Result used(const QString& name) {
    return stop(Step::Used,
                QStringLiteral("〖") + name +
                    QStringLiteral("〗已有出库或报损记录，不能进行撤消入库操作！"),
                MessageIcon::Exclamation, Titles::friendlyFullWidth);
}

Result gone(MovementKind kind, const QString& name) {
    return stop(Step::Gone,
                QStringLiteral("试剂名称为〖") + name + QStringLiteral("〗的") + kindWord(kind) +
                    QStringLiteral("记录已不存在，可能已在别处撤消！"),
                MessageIcon::Exclamation, Titles::friendlyFullWidth);
}

Result failed(MovementKind kind, const QString& name) {
    return stop(Step::Write,
                QStringLiteral("试剂名称为〖") + name + QStringLiteral("〗的") + kindWord(kind) +
                    QStringLiteral("记录撤消失败！"),
                MessageIcon::Information, Titles::friendlyFullWidth);
}

// Gives the line's quantity back to its lot in one statement: the lot increased when it
// still exists, else re-created with the values of the receipt line that created it (its
// storage place included), or of the undone line where that receipt is gone.
bool giveBack(ReagentDatabase& db, const RecordedLine::Values& line) {
    // excluded is the row the INSERT proposed, so its 数量 is the amount given back; the other
    // columns of an existing lot stay as they are. Rounding to 6 places removes binary residue:
    // 0.1 + 0.2 is stored as 0.3. The cast to NUMERIC is needed because PostgreSQL's two-argument
    // ROUND does not take a double. ON CONFLICT relies on 入库ID being unique.
    const QString upsert = QStringLiteral(
        " ON CONFLICT (入库ID) DO UPDATE SET 数量 ="
        " CAST(ROUND(CAST(库存表.数量 + excluded.数量 AS NUMERIC), 6) AS DOUBLE PRECISION)");
    // A lot carries the 变动ID of the receipt that created it, so this count tells whether that
    // receipt can still supply the lot's values. The caller must have made sure that lotId is set.
    const qint64 receiptLines =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM 试剂变动 WHERE 变动ID = ?"
                                 " AND 变动标志 = '1'"),
                  {*line.lotId})
            .toLongLong();
    // With the receipt present, all values come from it except the quantity, which is the undone
    // line's. For a receipt of 10 whose lot is used up, undoing an issue of 4 re-creates the lot
    // with 4, not 10. Without the receipt, the undone line supplies everything, its quantity
    // included.
    QSqlQuery q =
        receiptLines > 0
            ? db.run(
                  QStringLiteral(
                      "INSERT INTO 库存表 (试剂ID, 批号, 有效期, 数量, 单价, 存放地点,"
                      " 供应商ID, 入库ID) SELECT 试剂ID, COALESCE(批号, ''), 有效期,"
                      " CAST(? AS DOUBLE PRECISION), 单价, COALESCE(存放地点, ''), 供应商ID, 变动ID"
                      " FROM 试剂变动 WHERE 变动ID = ?") +
                      upsert,
                  {line.quantity, *line.lotId})
            : db.run(
                  QStringLiteral("INSERT INTO 库存表 (试剂ID, 批号, 有效期, 数量, 单价, 存放地点,"
                                 " 供应商ID, 入库ID) SELECT 试剂ID, COALESCE(批号, ''), 有效期,"
                                 " 数量, 单价, COALESCE(存放地点, ''), 供应商ID, 入库ID"
                                 " FROM 试剂变动 WHERE 变动ID = ?") +
                      upsert,
                  {line.movementId});
    // Inserting and updating both count as one row; a SELECT that found no source row gives 0 and
    // fails.
    return q.isActive() && q.numRowsAffected() == 1;
}

} // namespace

QString passwordTitle(MovementKind kind) {
    switch (kind) {
    case MovementKind::StockIn:
        return QStringLiteral("撤消试剂入库信息身份验证密码输入窗口");
    case MovementKind::StockOut:
        return QStringLiteral("撤消试剂出库信息身份验证密码输入窗口");
    case MovementKind::Scrap:
        break;
    }
    return QStringLiteral("试剂报损信息修改身份密码输入窗口");
}

Result undo(ReagentDatabase& db, const UserSession& session, const QDateTime& now, const Request& r,
            const Confirm& confirm, const AskPassword& askPassword) {
    const bool stockIn = r.kind == MovementKind::StockIn;
    const bool scrap = r.kind == MovementKind::Scrap;
    const Right right = stockIn ? Right::UndoStockIn
                        : scrap ? Right::UndoScrap
                                : Right::UndoStockOut;
    if (!Rights::allowed(session, right)) {
        Result result;
        result.step = Step::Permission;
        result.message = Rights::denial(session.userName, Rights::wording(right));
        return result;
    }
    // An empty list is reported apart from a missing selection, so the user is not told to choose
    // from nothing.
    if (r.listedLines <= 0)
        return stop(Step::NoLines, stockIn ? QStringLiteral("目前没有可撤消的试剂入库记录!")
                                   : scrap ? QStringLiteral("报损列表中没有可撤消报损的试剂!!")
                                           : QStringLiteral("目前没有可撤消的试剂出库记录!"));
    if (!r.movementId)
        return stop(Step::NoLine, stockIn ? QStringLiteral("请选择你要撤消入库的试剂记录!")
                                  : scrap ? QStringLiteral("请选择你要撤消报损的试剂!")
                                          : QStringLiteral("请选择你要撤消出库的试剂!"));
    // This early answer only saves the user the question and the password; the binding check is
    // the one inside the transaction.
    if (stockIn && RecordedLine::referringLines(db, *r.movementId) > 0)
        return used(r.name);
    if (!confirm({QStringLiteral("你是否确定撤消试剂名为〖") + r.name + QStringLiteral("〗的") +
                      DocumentNumbers::kindWord(r.kind) + QStringLiteral("记录？"),
                  MessageIcon::Exclamation, Titles::friendlyFullWidth, MessageButtons::OkCancel}))
        return stop(Step::Declined, {});
    switch (RecordedLine::check(db, session, askPassword(passwordTitle(r.kind)))) {
    case RecordedLine::Password::Cancelled:
        // The empty text lets the caller stay silent after a cancelled password box.
        return stop(Step::Cancelled, {});
    case RecordedLine::Password::Wrong:
        return stop(Step::WrongPassword,
                    QStringLiteral("密码不正确,不能撤消试剂") + DocumentNumbers::kindWord(r.kind) +
                        QStringLiteral("信息!"),
                    MessageIcon::Exclamation);
    case RecordedLine::Password::Right:
        break;
    }

    Transaction t(db);
    // The line as it is now: undone meanwhile (another window, another workstation) means
    // nothing to do, and the quantity given back is the stored one.
    const std::optional<RecordedLine::Values> line = RecordedLine::read(db, r.kind, *r.movementId);
    // A missing line has two readings: with an active transaction the line is taken as already
    // undone, without one nothing could be read and the undo is reported as failed.
    if (!line)
        return t.active() ? gone(r.kind, r.name) : failed(r.kind, r.name);
    if (stockIn) {
        // Checked again under the lock: an issue may have been recorded since the question.
        if (RecordedLine::referringLines(db, line->movementId) > 0)
            return used(r.name);
        // Only an error stops the undo here; the number of deleted lots is not compared with one,
        // unlike the deletion of the line below.
        QSqlQuery lot =
            db.run(QStringLiteral("DELETE FROM 库存表 WHERE 入库ID = ?"), {line->movementId});
        if (!lot.isActive())
            return failed(r.kind, r.name);
    } else if (!line->lotId || !giveBack(db, *line)) {
        // A line without a lot ID has nowhere to return its quantity to, so it is kept rather than
        // deleted.
        return failed(r.kind, r.name);
    }
    // The ID alone is enough here, as the line was read above for the requested kind.
    QSqlQuery removed =
        db.run(QStringLiteral("DELETE FROM 试剂变动 WHERE 变动ID = ?"), {line->movementId});
    if (!removed.isActive() || removed.numRowsAffected() != 1)
        return failed(r.kind, r.name);
    removed.finish();
    AuditLog::Record record;
    record.action = AuditLog::undoAction(r.kind);
    record.movementId = line->movementId;
    record.number = line->number;
    record.reagentId = line->reagentId;
    // The description is built from the values read earlier, since the row itself is deleted by
    // now. No after text is set because nothing of the line remains.
    record.before = RecordedLine::describe(r.kind, *line);
    // The audit record belongs to the same transaction, so a deletion whose record fails is not
    // committed.
    if (!AuditLog::write(db, session, now, record) || !t.commit())
        return failed(r.kind, r.name);
    Result result;
    result.ok = true;
    result.message = {QStringLiteral("试剂名称为〖") + r.name + QStringLiteral("〗的") +
                          DocumentNumbers::kindWord(r.kind) + QStringLiteral("记录已成功撤消！"),
                      MessageIcon::Information, Titles::friendlyFullWidth};
    return result;
}

} // namespace LineUndo
