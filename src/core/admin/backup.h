#pragma once

#include "core/app/message.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class Clock;
class ReagentDatabase;
class SettingsFile;

// Copies of the database file in the backup folder.
namespace Backup {

// ~/Marlowen数据_备份: used while the setting "数据备份目录" / "路径" is empty.
QString defaultFolder();
// The folder of the setting, or the default one.
QString folder(const SettingsFile& settings);
// folder/3.3版<user>于<date-time text>备份.bak; characters that file systems refuse or read
// as path separators are replaced in the user name, so the name stays one file of the folder.
QString fileName(const QString& folder, const QString& userName, const QDateTime& moment);
// The time of the last successful backup as stored, empty when there was none.
QString lastBackupTime(const SettingsFile& settings);
// Stores the folder chosen for backups.
bool setFolder(const SettingsFile& settings, const QString& folder);

// Told the pages copied so far and the pages in all, while a large copy runs.
using Progress = std::function<void(qint64 done, qint64 total)>;

// A consistent copy of the open database written to target, replacing a file of the same
// name: SQLite's online backup of the file, checked before it takes the target's name, or a
// pg_dump (custom format) of a shared PostgreSQL database.
bool copyDatabase(ReagentDatabase& db, const QString& target, const Progress& progress = {});

// The backup of the data-management page, into the folder of the settings: on success the
// settings record the time and the folder used.
Outcome backupNow(ReagentDatabase& db, const SettingsFile& settings, const QString& userName,
                  const Clock& clock, const Progress& progress = {});

// A copy into the given folder under the usual name, for scheduled backups: on success the
// settings record the time, while the folder chosen in the options stays. Returns the file
// written, or nothing when the copy failed.
std::optional<QString> backupInto(ReagentDatabase& db, const SettingsFile& settings,
                                  const QString& folder, const QString& userName,
                                  const Clock& clock);

// The backup offered when the program is left: copies, records the time of a success in
// the settings, and returns the message reporting the outcome.
Message exitTimeBackup(ReagentDatabase& db, const SettingsFile& settings, const QString& userName,
                       const Clock& clock);

} // namespace Backup
