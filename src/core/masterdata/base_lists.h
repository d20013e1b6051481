#pragma once

#include "core/app/message.h"

#include <QList>
#include <QString>
#include <QStringList>

class ReagentDatabase;

// A list heading: one of the pick lists (departments, persons, groups, units, places).
struct BaseListHeading {
    qint64 id = 0;
    QString name;
};

// One entry of a pick list, in the list's display order.
struct BaseListEntry {
    qint64 id = 0;
    QString text;
    QString order; // 序号 as stored; empty when the entry has none yet
};

namespace BaseLists {

// The list headings (FID '0') in table order.
QList<BaseListHeading> headings(ReagentDatabase& db);
// The entries of the list whose heading is listId, by 序号; entries without a 序号 (only
// files older than the ordering have them) follow the numbered ones, oldest first.
QList<BaseListEntry> entries(ReagentDatabase& db, qint64 listId);
// The texts of a list for its drop-down lists, in display order.
QStringList texts(ReagentDatabase& db, qint64 listId);

// Adds an entry to the list listId (0: a new heading), after the last one. Refuses an empty
// text and one that, trimmed, the list already holds; the text is stored as typed.
// listName is how the messages name the list.
Outcome add(ReagentDatabase& db, qint64 listId, const QString& listName, const QString& text);
// Renames an entry; any text is accepted, even one the list already holds.
Outcome rename(ReagentDatabase& db, qint64 entryId, const QString& listName, const QString& text);
// The question asked before deleting the entry with the given text.
Message deleteQuestion(const QString& text);
Outcome remove(ReagentDatabase& db, qint64 entryId, const QString& listName);

// Exchanges the places of two entries of the list listId. When some entry of the list has
// no 序号, or two share one, the whole list is numbered 1..n in display order first, so a
// move always takes effect. All or nothing; returns whether it took effect.
bool exchange(ReagentDatabase& db, qint64 listId, qint64 firstId, qint64 secondId);

// The list the base-list window selects when opened without being told one: the last one
// a shortcut asked for in this run, 0 (none) before any did.
int rememberedList();
// Remembers list 1..n; 0 leaves the remembered one as it is.
void rememberList(int position);
// Forgets the remembered list, as at the start of a run.
void forgetRememberedList();

} // namespace BaseLists
