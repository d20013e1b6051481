/*
 * Stores and reads back the trace of undos, corrections and batches in 操作日志. A caller takes an
 * Action, directly or from a movement's kind, and write() stores its text in one row with the user
 * and the values; list() later returns the rows of a date range, which headers() and cells() lay
 * out as a table. Both directions share storedFormat, so rows written in another format would not
 * parse when listed. No transaction is opened here: the caller of write() holds it.
 */
#include "core/stock/audit_log.h"

#include "core/app/formats.h"
#include "core/app/like_pattern.h"
#include "core/app/reagent_database.h"

#include <QSqlQuery>

namespace AuditLog {

namespace {

// Stored as ISO text: ordered and compared with date bounds as text on every engine.
const QString storedFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

// The text itself is what write() stores, and list() returns it unconverted, so a word changed
// here applies to new records only.
QString actionText(Action action) {
    switch (action) {
    case Action::UndoStockIn:
        return QStringLiteral("撤消入库");
    case Action::UndoStockOut:
        return QStringLiteral("撤消出库");
    case Action::UndoScrap:
        return QStringLiteral("撤消报损");
    case Action::EditStockIn:
        return QStringLiteral("修改入库");
    case Action::EditStockOut:
        return QStringLiteral("修改出库");
    case Action::EditScrap:
        return QStringLiteral("修改报损");
    case Action::BatchStockOut:
        return QStringLiteral("批量出库");
    }
    return {};
}

Action undoAction(MovementKind kind) {
    switch (kind) {
    case MovementKind::StockIn:
        return Action::UndoStockIn;
    case MovementKind::StockOut:
        return Action::UndoStockOut;
    case MovementKind::Scrap:
        break;
    }
    // Scrap ends here too; with no default label, a compiler can warn when a kind is added and not
    // handled.
    return Action::UndoScrap;
}

Action editAction(MovementKind kind) {
    switch (kind) {
    case MovementKind::StockIn:
        return Action::EditStockIn;
    case MovementKind::StockOut:
        return Action::EditStockOut;
    case MovementKind::Scrap:
        break;
    }
    return Action::EditScrap;
}

// The insert hands back the new 日志ID, and a key above 0 counts as success. Qt binds a null QString
// as SQL NULL, so the text fields are replaced by an empty string first.
bool write(ReagentDatabase& db, const UserSession& session, const QDateTime& now, const Record& r) {
    return db.insertReturningKey(
               QStringLiteral("INSERT INTO 操作日志 (时间, 用户ID, 用户名, 操作, 变动ID, 单号,"
                              " 试剂ID, 修改前, 修改后) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"
                              " RETURNING 日志ID"),
               {now.toString(storedFormat), session.userId.toLongLong(),
                session.userName.isNull() ? QStringLiteral("") : session.userName,
                actionText(r.action), r.movementId,
                r.number.isNull() ? QStringLiteral("") : r.number, r.reagentId,
                r.before.isNull() ? QStringLiteral("") : r.before,
                r.after.isNull() ? QStringLiteral("") : r.after}) > 0;
}

QList<Entry> list(ReagentDatabase& db, const QDate& first, const QDate& end,
                  const QString& filter) {
    // The LEFT JOIN keeps a record whose reagent is not found, with an empty name. As text,
    // '2024-03-01 00:00:00' sorts after '2024-03-01', so midnight of first is included and
    // midnight of end is not.
    QString sql = QStringLiteral(
        "SELECT a.时间, COALESCE(a.用户名, ''), COALESCE(a.操作, ''), COALESCE(a.变动ID, 0),"
        " COALESCE(a.单号, ''), COALESCE(r.试剂名称, ''), COALESCE(a.修改前, ''),"
        " COALESCE(a.修改后, '')"
        " FROM 操作日志 a LEFT JOIN 试剂信息表 r ON r.试剂ID = a.试剂ID"
        " WHERE a.时间 >= ? AND a.时间 < ?");
    QVariantList values{Format::sqlDate(first), Format::sqlDate(end)};
    const QString text = filter.trimmed();
    if (!text.isEmpty()) {
        sql += QStringLiteral(" AND (") + LikePattern::condition(db, QStringLiteral("a.用户名")) +
               QStringLiteral(" OR ") +
               LikePattern::condition(db, QStringLiteral("COALESCE(r.拼音代码, '')")) +
               QStringLiteral(" OR ") +
               LikePattern::condition(db, QStringLiteral("COALESCE(r.试剂名称, '')")) +
               QStringLiteral(")");
        const QString pattern = LikePattern::contains(text);
        // One pattern for each of the three conditions, bound after the two dates as the
        // placeholders stand in the text.
        values << pattern << pattern << pattern;
    }
    // Times are kept to the second, so the key orders records written within the same one.
    sql += QStringLiteral(" ORDER BY a.时间 DESC, a.日志ID DESC");
    QList<Entry> entries;
    QSqlQuery q = db.run(sql, values);
    while (q.next()) {
        Entry e;
        e.time = QDateTime::fromString(q.value(0).toString(), storedFormat);
        e.user = q.value(1).toString();
        e.action = q.value(2).toString();
        e.movementId = q.value(3).toLongLong();
        e.number = q.value(4).toString();
        e.reagent = q.value(5).toString();
        e.before = q.value(6).toString();
        e.after = q.value(7).toString();
        entries.append(e);
    }
    return entries;
}

QStringList headers() {
    return {QStringLiteral("序号"),   QStringLiteral("时间"),   QStringLiteral("操作员"),
            QStringLiteral("操作"),   QStringLiteral("单号"),   QStringLiteral("试剂名称"),
            QStringLiteral("修改前"), QStringLiteral("修改后"), QStringLiteral("变动ID")};
}

// The order must stay that of headers(); number is the row number the caller gives.
QStringList cells(const Entry& e, int number) {
    return {QString::number(number),
            Format::dateTimeText(e.time),
            e.user,
            e.action,
            e.number,
            e.reagent,
            e.before,
            e.after,
            QString::number(e.movementId)};
}

} // namespace AuditLog
