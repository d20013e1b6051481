#pragma once

#include "core/app/message.h"

#include <QDateTime>
#include <QString>

class Clock;
class ReagentDatabase;
class SettingsFile;

// Copies of the database file in the backup folder.
namespace Backup {

// ~/Marlowen数据_备份: used while the setting "数据备份目录" / "路径" is empty.
QString defaultFolder();
// The folder of the setting, or the default one.
QString folder(const SettingsFile& settings);
// folder/3.3版<user>于<date-time text>备份.bak; path separators in the user name are
// replaced so the name cannot point outside the folder.
QString fileName(const QString& folder, const QString& userName, const QDateTime& moment);

// A consistent copy of the open database written to target, replacing a file of the same
// name: SQLite's online backup of the file, or a pg_dump (custom format) of a shared
// PostgreSQL database.
bool copyDatabase(ReagentDatabase& db, const QString& target);

// The backup offered when the program is left: copies, records the time of a success in
// the settings, and returns the message reporting the outcome.
Message exitTimeBackup(ReagentDatabase& db, const SettingsFile& settings, const QString& userName,
                       const Clock& clock);

} // namespace Backup
