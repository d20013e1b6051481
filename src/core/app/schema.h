#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ReagentDatabase;

// What a new database file is seeded with: texts that depend on settings and keys.
struct SchemaSeed {
    QString adminPasswordHash;
    std::function<QString(const QString&)> encipher;
};

namespace Schema {

inline const QString allRights = QStringLiteral("1111111111111111111111111111");
inline const QString adminName = QStringLiteral("管理员");

// The names of the five base lists, in the order of their heading IDs 1–5.
QStringList baseListNames();

// Gives an empty database file its tables, their indexes and the seed rows. A file
// that already has tables is left alone. Returns false when the creation failed.
bool createIfEmpty(ReagentDatabase& db, const SchemaSeed& seed);
// Adds the tables and indexes a database made by an earlier version lacks (present ones
// stay), run at every start. The unique lot key is added only where no two lots share a
// receipt line; its absence does not count as a failure.
bool ensureIndexes(ReagentDatabase& db);

} // namespace Schema
