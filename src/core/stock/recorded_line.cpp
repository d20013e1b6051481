/*
 * Loads a recorded movement with its reagent and supplier names, and puts such a line into words.
 * read fills a Values from three separate queries, and describe formats that Values without
 * touching the database again. referringLines tells how many later lines depend on a lot, and
 * check compares a typed password through Login.
 */
#include "core/stock/recorded_line.h"

#include "core/app/formats.h"
#include "core/app/login.h"
#include "core/app/reagent_database.h"

#include <QSqlQuery>

namespace RecordedLine {

namespace {

// Keeps a missing key apart from a key of 0, since toLongLong would turn NULL into 0.
std::optional<qint64> key(const QVariant& stored) {
    if (stored.isNull())
        return std::nullopt;
    return stored.toLongLong();
}

} // namespace

// The flag is part of the condition, so the key of a movement of another kind is treated like a
// key that does not exist. The locking clause is added last because it has to follow the WHERE
// clause.
std::optional<Values> read(ReagentDatabase& db, MovementKind kind, qint64 movementId) {
    // The row alone is locked: names come from separate look-ups (a row lock cannot reach
    // the missing side of an outer join).
    QSqlQuery q = db.run(
        QStringLiteral("SELECT 变动ID, COALESCE(单号, ''), COALESCE(发票号, ''), 登记日期, 试剂ID,"
                       " COALESCE(批号, ''), 有效期, COALESCE(数量, 0), COALESCE(单价, 0),"
                       " COALESCE(认领部门, ''), COALESCE(认领人, ''), COALESCE(报损原因, ''),"
                       " COALESCE(存放地点, ''), 供应商ID, 入库ID FROM 试剂变动"
                       " WHERE 变动ID = ? AND 变动标志 = ?") +
            db.forUpdate(),
        {movementId, DocumentNumbers::flag(kind)});
    // A failed statement and a missing row both come back as nullopt; the caller cannot tell them
    // apart.
    if (!q.isActive() || !q.next())
        return std::nullopt;
    Values v;
    v.movementId = q.value(0).toLongLong();
    v.number = q.value(1).toString();
    v.invoice = q.value(2).toString();
    v.date = Format::fromSqlDate(q.value(3));
    v.reagentId = q.value(4).toLongLong();
    v.batch = q.value(5).toString();
    v.expiry = Format::fromSqlDate(q.value(6));
    v.quantity = q.value(7).toDouble();
    v.price = q.value(8).toDouble();
    v.department = q.value(9).toString();
    v.person = q.value(10).toString();
    v.reason = q.value(11).toString();
    v.place = q.value(12).toString();
    v.supplierId = key(q.value(13));
    v.lotId = key(q.value(14));
    // All values are copied by now, so the result set can be released before the next statements
    // run on the database.
    q.finish();
    QSqlQuery reagent =
        db.run(QStringLiteral("SELECT COALESCE(试剂名称, ''), COALESCE(单位, '') FROM 试剂信息表"
                              " WHERE 试剂ID = ?"),
               {v.reagentId});
    // A reagent no longer in the catalogue leaves name and unit empty; the line itself is still
    // returned.
    if (reagent.next()) {
        v.reagentName = reagent.value(0).toString();
        v.unit = reagent.value(1).toString();
    }
    // A line stored without a supplier skips the look-up and keeps an empty supplier name.
    if (v.supplierId)
        v.supplierName = db.scalar(QStringLiteral("SELECT COALESCE(名称, '') FROM 供应商"
                                                  " WHERE 供应商ID = ?"),
                                   {*v.supplierId})
                             .toString();
    return v;
}

// Every flag other than '1' counts, so a lot with two issues and one scrap gives 3, while receipts
// are left out.
int referringLines(ReagentDatabase& db, qint64 lotId) {
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM 试剂变动 WHERE 入库ID = ?"
                               " AND 变动标志 <> '1'"),
                {lotId})
        .toInt();
}

// The reagent comes first for every kind. A receipt then lists expiry, place, supplier and
// invoice, where the other kinds list department and person; only a scrap adds the reason. The
// quantity is followed directly by its unit, as in 5 and 盒 giving 5盒.
QString describe(MovementKind kind, const Values& v) {
    QStringList parts{QStringLiteral("试剂：") + v.reagentName};
    const auto add = [&parts](const char* label, const QString& value) {
        parts << QString::fromUtf8(label) + QStringLiteral("：") + value;
    };
    if (kind == MovementKind::StockIn) {
        add("批号", v.batch);
        add("有效期", Format::dateText(v.expiry));
        add("数量", Format::plainNumber(v.quantity) + v.unit);
        add("单价", Format::money(v.price));
        add("存放地点", v.place);
        add("供应商", v.supplierName);
        add("发票号", v.invoice);
    } else {
        add("批号", v.batch);
        add("数量", Format::plainNumber(v.quantity) + v.unit);
        add("单价", Format::money(v.price));
        add("领取部门", v.department);
        add("领取人", v.person);
        if (kind == MovementKind::Scrap)
            add("报损原因", v.reason);
    }
    return parts.join(QStringLiteral("；"));
}

// Only an absent text means the box was cancelled. An empty text that was confirmed still goes to
// Login and is judged there.
Password check(ReagentDatabase& db, const UserSession& session,
               const std::optional<QString>& typed) {
    if (!typed)
        return Password::Cancelled;
    return Login::authenticate(db, session.userId.toLongLong(), *typed) ? Password::Right
                                                                        : Password::Wrong;
}

} // namespace RecordedLine
