#pragma once

#include "core/admin/backup.h"
#include "core/app/message.h"

#include <QList>
#include <QString>

class Clock;
class ReagentDatabase;
class SettingsFile;

// Replaces the database file by a backup. The live data is never at risk: the chosen file is
// copied beside the database, checked and brought up to date there; a copy of the current
// data goes to the backup folder; then every connection of the program to the file is
// closed and the checked copy takes the file's name in one rename. After a success the
// program must end: its connections stay closed.
namespace Restore {

// The schema version this program writes and reads (SQLite's user_version); a backup of a
// later version is refused.
inline constexpr int programSchemaVersion = 0;

struct Result {
    bool ok = false;
    // Shown in order: the upgrade message of an older backup, then the outcome.
    QList<Message> messages;
};

// Why the file cannot be restored (not a database of this program, damaged, of a later
// version), or an empty text. The file is checked as it is; it is opened read-only.
QString problemWith(const QString& file);

Result restore(ReagentDatabase& db, const SettingsFile& settings, const QString& userName,
               const Clock& clock, const QString& chosenFile,
               const Backup::Progress& progress = {});

} // namespace Restore
