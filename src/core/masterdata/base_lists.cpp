/*
 * Reads and edits the pick lists, which share one table with their headings: a heading has FID
 * '0', and an entry has its heading's ID as FID. Functions that read before they write, add() and
 * exchange(), do both inside one Transaction, while rename() and remove() are single statements.
 * Edits made by the user come back as an Outcome with the message to show; exchange() gives a
 * plain bool. The remembered list is separate from all this: it lives in process memory and never
 * reaches the database.
 */
#include "core/masterdata/base_lists.h"

#include "core/app/reagent_database.h"
#include "core/app/transaction.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace {

// Entries without a 序号 come after the numbered ones; the key breaks ties.
const QString entriesQuery =
    QStringLiteral("SELECT 试剂基础设置ID, 内容, 序号 FROM 试剂基础设置 WHERE FID = ? "
                   "ORDER BY 序号 IS NULL, 序号, 试剂基础设置ID");

// FID is compared as text, like the '0' literal in headings(), so the number is bound as a string:
// list 12 becomes "12", and 0 addresses the headings themselves.
QString fidOf(qint64 listId) {
    return QString::number(listId);
}

QString quoted(const QString& listName) {
    return QStringLiteral("〖") + listName + QStringLiteral("〗");
}

// A position counted from 1, not a 试剂基础设置ID; 0 stands for none.
int remembered = 0;

} // namespace

namespace BaseLists {

QList<BaseListHeading> headings(ReagentDatabase& db) {
    QSqlQuery query = db.run(QStringLiteral("SELECT 试剂基础设置ID, 内容 FROM 试剂基础设置 "
                                            "WHERE FID = '0' ORDER BY 试剂基础设置ID"));
    QList<BaseListHeading> result;
    while (query.next())
        result.append({query.value(0).toLongLong(), query.value(1).toString()});
    return result;
}

QList<BaseListEntry> entries(ReagentDatabase& db, qint64 listId) {
    QSqlQuery query = db.run(entriesQuery, {fidOf(listId)});
    QList<BaseListEntry> result;
    // A query that failed gives no rows, so the result is then empty, just as for a list without
    // entries.
    while (query.next())
        result.append({query.value(0).toLongLong(), query.value(1).toString(),
                       query.value(2).isNull() ? QString() : query.value(2).toString()});
    return result;
}

QStringList texts(ReagentDatabase& db, qint64 listId) {
    QStringList result;
    for (const BaseListEntry& entry : entries(db, listId))
        result << entry.text;
    return result;
}

// The number comes from MAX(序号) inside the INSERT itself: a list whose highest is 7 gives the new
// entry 8. An aggregate without GROUP BY returns one row even when nothing matches, so an empty
// list still gets its first entry, numbered 1.
Outcome add(ReagentDatabase& db, qint64 listId, const QString& listName, const QString& text) {
    if (text.trimmed().isEmpty())
        return Outcome::refused({QStringLiteral("请在信息操作框中填写相关内容！"),
                                 MessageIcon::Exclamation, Titles::friendlyFullWidth});

    const Message failed{quoted(listName) + QStringLiteral("添加失败！"), MessageIcon::None, {}};
    // The duplicate check and the next number are taken from the rows as they are when the
    // entry is written.
    Transaction transaction(db);
    const QVariant taken =
        db.scalar(QStringLiteral("SELECT count(内容) FROM 试剂基础设置 WHERE FID = ? AND 内容 = ?"),
                  {fidOf(listId), text.trimmed()});
    // A count that ran is a number, even if 0. An invalid value means the statement failed, which
    // is also how a transaction that could not start shows up here.
    if (!taken.isValid())
        return Outcome::refused(failed);
    if (taken.toLongLong() > 0)
        return Outcome::refused({QStringLiteral("列表中已有 【") + text +
                                     QStringLiteral("】记录，请检查后再执行添加操作！"),
                                 MessageIcon::Exclamation, Titles::friendlyFullWidth});
    // A new entry goes last in its list.
    if (!db.execute(QStringLiteral("INSERT INTO 试剂基础设置 (FID, 内容, 序号) "
                                   "SELECT ?, ?, COALESCE(MAX(序号), 0) + 1 FROM 试剂基础设置 "
                                   "WHERE FID = ?"),
                    {fidOf(listId), text, fidOf(listId)}) ||
        !transaction.commit())
        return Outcome::refused(failed);
    return Outcome::success(
        {quoted(listName) + QStringLiteral("添加成功！"), MessageIcon::None, {}});
}

Outcome rename(ReagentDatabase& db, qint64 entryId, const QString& listName, const QString& text) {
    const Message failed{quoted(listName) + QStringLiteral("修改失败！"), MessageIcon::Information,
                         Titles::failure};
    if (entryId <= 0)
        return Outcome::refused(failed);
    if (!db.execute(QStringLiteral("UPDATE 试剂基础设置 SET 内容 = ? WHERE 试剂基础设置ID = ?"),
                    {text, entryId}))
        return Outcome::refused(failed);
    return Outcome::success({quoted(listName) + QStringLiteral("修改成功！"),
                             MessageIcon::Information, Titles::success});
}

Message deleteQuestion(const QString& text) {
    return {QStringLiteral("您真的要删除〖") + text + QStringLiteral("〗吗？"),
            MessageIcon::Exclamation, Titles::deletion, MessageButtons::OkCancel};
}

// The numbers of the remaining entries are not closed up: deleting the middle of 1, 2, 3 leaves 1,
// 3. That still sorts correctly, and exchange() accepts gaps.
Outcome remove(ReagentDatabase& db, qint64 entryId, const QString& listName) {
    if (!db.execute(QStringLiteral("DELETE FROM 试剂基础设置 WHERE 试剂基础设置ID = ?"), {entryId}))
        return Outcome::refused({quoted(listName) + QStringLiteral("删除失败！"),
                                 MessageIcon::Information, Titles::friendlyShort});
    return Outcome::success({quoted(listName) + QStringLiteral("删除成功！"),
                             MessageIcon::Information, Titles::friendlyShort});
}

bool exchange(ReagentDatabase& db, qint64 listId, qint64 firstId, qint64 secondId) {
    if (firstId == secondId)
        return false;
    Transaction transaction(db);
    if (!transaction.active())
        return false;

    // The same query as entries(), so ids below holds the list in the order the user sees it.
    QSqlQuery query = db.run(entriesQuery, {fidOf(listId)});
    if (!query.isActive())
        return false;
    QList<qint64> ids;
    QHash<qint64, int> orders;
    QSet<int> seen;
    bool numbered = true;
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        ids.append(id);
        // Swapping needs two distinct numbers, so one missing or repeated 序号 marks the whole list
        // for renumbering. The loop still runs on, because ids must be complete for the membership
        // check and for the new numbers.
        if (query.value(2).isNull() || seen.contains(query.value(2).toInt())) {
            numbered = false;
            continue;
        }
        seen.insert(query.value(2).toInt());
        orders.insert(id, query.value(2).toInt());
    }
    // Closes the result set before the updates below write to the same table.
    query.finish();
    // Both entries must still be in this list; one deleted meanwhile or belonging to another list
    // ends the exchange with nothing written.
    if (!ids.contains(firstId) || !ids.contains(secondId))
        return false;

    if (!numbered) {
        // One statement numbers the whole list 1..n in the order it is shown.
        if (!db.execute(QStringLiteral(
                            "UPDATE 试剂基础设置 SET 序号 = (SELECT ranked.n FROM (SELECT "
                            "试剂基础设置ID AS id, ROW_NUMBER() OVER (ORDER BY 序号 IS NULL, 序号, "
                            "试剂基础设置ID) AS n FROM 试剂基础设置 WHERE FID = ?) AS ranked "
                            "WHERE ranked.id = 试剂基础设置.试剂基础设置ID) WHERE FID = ?"),
                        {fidOf(listId), fidOf(listId)}))
            return false;
        // Mirrors in memory what the UPDATE has just stored, without reading it back. This holds
        // only while the ORDER BY in ROW_NUMBER matches the one in entriesQuery: numbers 3, 3 and
        // none become 1, 2 and 3 in both places.
        orders.clear();
        for (int i = 0; i < ids.size(); ++i)
            orders.insert(ids[i], i + 1);
    }
    const QString setOrder =
        QStringLiteral("UPDATE 试剂基础设置 SET 序号 = ? WHERE 试剂基础设置ID = ?");
    // Each entry takes the other's number: with 2 and 5, the first gets 5 and the second 2. A
    // failing step skips the rest, including the commit, so the guard rolls back any renumbering
    // as well.
    return db.execute(setOrder, {orders.value(secondId), firstId}) &&
           db.execute(setOrder, {orders.value(firstId), secondId}) && transaction.commit();
}

int rememberedList() {
    return remembered;
}

void rememberList(int position) {
    if (position > 0)
        remembered = position;
}

// rememberList() ignores 0, so this is the way back to having no remembered list.
void forgetRememberedList() {
    remembered = 0;
}

} // namespace BaseLists
