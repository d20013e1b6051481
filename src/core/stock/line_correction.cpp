/*
 * Corrects an already recorded movement line and, for a receipt, keeps its lot row in step. open
 * runs the checks that come before the edit window, load and suppliers provide what the window
 * shows, and saveStockIn or saveIssue writes the result. A save does not rely on what open found:
 * inside its own transaction it reads the line, updates it, reads it again and hands both readings
 * to the audit record. The commit comes last, so any earlier return leaves without one.
 */
#include "core/stock/line_correction.h"

#include "core/app/formats.h"
#include "core/app/pinyin_order.h"
#include "core/app/reagent_database.h"
#include "core/app/transaction.h"
#include "core/stock/audit_log.h"
#include "core/stock/stock_in.h"

#include <QHash>
#include <QSqlQuery>

namespace LineCorrection {

namespace {

// A null QString would be bound as SQL NULL, so a non-null literal takes its place in the text
// columns.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

// ok is left at its default here; open sets it only after the last check has passed.
Opening openStop(OpenStep step, const QString& text, MessageIcon icon, const QString& title) {
    Opening o;
    o.step = step;
    o.message = {text, icon, title};
    return o;
}

Saved refuse(const QString& message, const QString& title = Titles::friendlyAscii,
             MessageIcon icon = MessageIcon::Information) {
    Saved s;
    s.message = {message, icon, title};
    return s;
}

Saved failure(MovementKind kind) {
    return refuse(kindText(kind) + QStringLiteral("失败!"), Titles::friendlyPlain);
}

Saved used(const QString& name) {
    return refuse(QStringLiteral("〖") + name +
                      QStringLiteral("〗有出库或报损记录,不能进行试剂入库信息修改!"),
                  Titles::friendlyFullWidth, MessageIcon::Exclamation);
}

// The lower bound is the tolerance rather than zero, so a tiny positive amount is refused too. NaN
// fails the comparison and is refused as well.
bool aboveZero(double value) {
    return value > Format::tolerance && value <= StockIn::largestNumber;
}

// Exactly one row changed, or the save fails.
bool changedOne(QSqlQuery&& q) {
    // A failed statement is not active. One that ran but matched no row is active with a count of
    // 0, and that must fail too, or a vanished line would be reported as saved.
    return q.isActive() && q.numRowsAffected() == 1;
}

bool record(ReagentDatabase& db, const UserSession& session, const QDateTime& now,
            MovementKind kind, const RecordedLine::Values& before,
            const RecordedLine::Values& after) {
    // The identifying fields come from the reading before the change; the updates in this file
    // leave number and reagent alone, so they fit both descriptions.
    AuditLog::Record r;
    r.action = AuditLog::editAction(kind);
    r.movementId = before.movementId;
    r.number = before.number;
    r.reagentId = before.reagentId;
    r.before = RecordedLine::describe(kind, before);
    r.after = RecordedLine::describe(kind, after);
    return AuditLog::write(db, session, now, r);
}

} // namespace

// Also the stem of the password title, of the failure message and of saveIssue's success message,
// so a new wording here changes all of those.
QString kindText(MovementKind kind) {
    return QStringLiteral("试剂") + DocumentNumbers::kindWord(kind) + QStringLiteral("信息修改");
}

Opening open(ReagentDatabase& db, const UserSession& session, const OpenRequest& r,
             const AskPassword& askPassword) {
    const QString word = DocumentNumbers::kindWord(r.kind);
    if (!r.movementId) {
        if (r.kind == MovementKind::StockIn && r.byDoubleClick)
            return openStop(OpenStep::NoLine, QStringLiteral("列表中没有可以修改的试剂入库信息!"),
                            MessageIcon::Information, Titles::friendlyPlain);
        return openStop(OpenStep::NoLine,
                        QStringLiteral("请选择你要修改的试剂") + word + QStringLiteral("信息!"),
                        MessageIcon::Exclamation, Titles::friendlyAscii);
    }
    // Only a receipt is blocked by lines drawn on its lot, since correcting an issue or write-off
    // changes no quantity. Asking before the password spares the user a pointless entry;
    // saveStockIn repeats the check because the answer can change while the window is open.
    if (r.kind == MovementKind::StockIn && RecordedLine::referringLines(db, *r.movementId) > 0)
        return openStop(OpenStep::Used,
                        QStringLiteral("〖") + r.name +
                            QStringLiteral("〗有出库或报损记录,不能进行试剂入库信息修改!"),
                        MessageIcon::Exclamation, Titles::friendlyFullWidth);
    switch (RecordedLine::check(
        db, session, askPassword(kindText(r.kind) + QStringLiteral("身份密码输入窗口")))) {
    case RecordedLine::Password::Cancelled:
        // The message is empty on purpose: the caller tells a cancelled password box from a
        // refusal by the step.
        return openStop(OpenStep::Cancelled, {}, MessageIcon::None, {});
    case RecordedLine::Password::Wrong:
        return openStop(OpenStep::WrongPassword,
                        QStringLiteral("密码不正确,不能修改试剂") + word + QStringLiteral("信息!"),
                        MessageIcon::Exclamation, Titles::friendlyAscii);
    case RecordedLine::Password::Right:
        break;
    }
    Opening o;
    o.ok = true;
    return o;
}

std::optional<RecordedLine::Values> load(ReagentDatabase& db, MovementKind kind,
                                         qint64 movementId) {
    return RecordedLine::read(db, kind, movementId);
}

QList<Supplier> suppliers(ReagentDatabase& db) {
    QList<Supplier> list;
    QSqlQuery q =
        db.run(QStringLiteral("SELECT 供应商ID, COALESCE(名称, '') FROM 供应商 ORDER BY 供应商ID"));
    // Several suppliers can share a name, so each name is sorted once and its suppliers are kept
    // as a group in ID order. Rows (1, B), (2, A), (3, B) come out as 2, 1, 3 when A sorts before
    // B. The separate name list is needed because QHash has no dependable order.
    QHash<QString, QList<Supplier>> byName;
    QStringList names;
    while (q.next()) {
        const Supplier s{q.value(0).toLongLong(), q.value(1).toString()};
        if (!byName.contains(s.name))
            names << s.name;
        byName[s.name].append(s);
    }
    PinyinOrder::sort(names);
    for (const QString& name : names)
        list.append(byName.value(name));
    return list;
}

Saved saveStockIn(ReagentDatabase& db, const UserSession& session, const QDateTime& now,
                  const StockInChange& c) {
    const MovementKind kind = MovementKind::StockIn;
    if (!c.supplierId)
        return refuse(QStringLiteral("供应商不能为空，请选择供应商后再进行〖试剂入库信息修改〗！"));
    // Read once: exactly the value checked is the value written.
    const double quantity = StockIn::typedNumber(c.quantity);
    if (!aboveZero(quantity))
        return refuse(QStringLiteral("入库数量不能为小于或等于0"));
    const double price = StockIn::typedNumber(c.price);
    if (!aboveZero(price))
        return refuse(QStringLiteral("入库单价不能为小于或等于0"));

    // The typed values are checked above this point, so refused input never starts a transaction.
    Transaction t(db);
    const std::optional<RecordedLine::Values> before = RecordedLine::read(db, kind, c.movementId);
    if (!before)
        return failure(kind);
    // Checked again under the lock: the lot takes the new quantity outright, which is only
    // right while nothing was drawn from it.
    if (RecordedLine::referringLines(db, c.movementId) > 0)
        return used(before->reagentName);
    // A missing expiry date is bound as a null value, which stores NULL instead of a text that is
    // no date.
    const QVariant expiry = c.expiry.isValid() ? QVariant(Format::sqlDate(c.expiry))
                                               : QVariant(QMetaType(QMetaType::QString));
    // The receipt line and its lot must each change exactly one row. The lot is found by its 入库ID,
    // which equals the receipt's 变动ID. If either update misses, the save ends without a commit, so
    // the two rows cannot drift apart. The invoice number is written to the line only.
    if (!changedOne(db.run(QStringLiteral("UPDATE 试剂变动 SET 批号 = ?, 有效期 = ?, 存放地点 = ?,"
                                          " 发票号 = ?, 供应商ID = ?, 数量 = ?, 单价 = ?"
                                          " WHERE 变动ID = ? AND 变动标志 = '1'"),
                           {text(c.batch), expiry, text(c.place), text(c.invoice), *c.supplierId,
                            quantity, price, c.movementId})) ||
        !changedOne(db.run(
            QStringLiteral("UPDATE 库存表 SET 批号 = ?, 有效期 = ?, 存放地点 = ?,"
                           " 供应商ID = ?, 数量 = ?, 单价 = ? WHERE 入库ID = ?"),
            {text(c.batch), expiry, text(c.place), *c.supplierId, quantity, price, c.movementId})))
        return failure(kind);
    const std::optional<RecordedLine::Values> after = RecordedLine::read(db, kind, c.movementId);
    // The order matters: the audit record is written before the commit and inside the same
    // transaction, so a correction is not committed when its record could not be written.
    if (!after || !record(db, session, now, kind, *before, *after) || !t.commit())
        return failure(kind);
    Saved s;
    s.ok = true;
    s.line = after;
    s.message = {QStringLiteral("试剂入库信息修改成功!"), MessageIcon::Information,
                 Titles::friendlyPlain};
    return s;
}

Saved saveIssue(ReagentDatabase& db, const UserSession& session, const QDateTime& now,
                const IssueChange& c) {
    const bool scrap = c.kind == MovementKind::Scrap;
    Transaction t(db);
    const std::optional<RecordedLine::Values> before = RecordedLine::read(db, c.kind, c.movementId);
    if (!before)
        return failure(c.kind);
    // The flag in the WHERE makes an ID that belongs to another kind match no row, which
    // changedOne then reports as a failure. The reason is written for write-offs only; for an
    // issue c.reason is ignored. The lot is not touched, as no quantity or price changes here.
    QSqlQuery q =
        scrap ? db.run(QStringLiteral("UPDATE 试剂变动 SET 认领部门 = ?, 认领人 = ?, 报损原因 = ?"
                                      " WHERE 变动ID = ? AND 变动标志 = ?"),
                       {text(c.department), text(c.person), text(c.reason), c.movementId,
                        DocumentNumbers::flag(c.kind)})
              : db.run(QStringLiteral("UPDATE 试剂变动 SET 认领部门 = ?, 认领人 = ?"
                                      " WHERE 变动ID = ? AND 变动标志 = ?"),
                       {text(c.department), text(c.person), c.movementId,
                        DocumentNumbers::flag(c.kind)});
    if (!changedOne(std::move(q)))
        return failure(c.kind);
    const std::optional<RecordedLine::Values> after = RecordedLine::read(db, c.kind, c.movementId);
    if (!after || !record(db, session, now, c.kind, *before, *after) || !t.commit())
        return failure(c.kind);
    Saved s;
    s.ok = true;
    // The caller gets the values as read back from the database, not as typed.
    s.line = after;
    s.message = {kindText(c.kind) + QStringLiteral("成功!"), MessageIcon::Information,
                 Titles::friendlyPlain};
    return s;
}

} // namespace LineCorrection
