#pragma once

#include <QString>

#include <memory>

class DataDirectory;
class ReagentDatabase;
class SettingsFile;
struct DatabaseLocation;

// The steps between the start of the process and the login window waiting for the user.
namespace Startup {

struct PreparedDatabase {
    QString problem; // for the user; empty when the database is ready
    // The connection that checked it, for the first window: a new connection reads the whole
    // schema again before its first statement.
    std::unique_ptr<ReagentDatabase> connection;
};

// Creates the data directory and, for a new database, its schema and seed rows.
PreparedDatabase openPreparedDatabase(const DataDirectory& directory,
                                      const DatabaseLocation& location,
                                      const SettingsFile& settings);
// The same, closing the connection: returns what went wrong, for the user, or an empty text.
QString prepareDatabase(const DataDirectory& directory, const DatabaseLocation& location,
                        const SettingsFile& settings);
// The same for the SQLite file of the data directory.
bool prepareDatabase(const DataDirectory& directory, const SettingsFile& settings);
// Creates the backup folder (the setting's, else the default; the default is not written).
void ensureBackupFolder(const SettingsFile& settings);
// Counts this run: returns the number of earlier runs and stores it plus one.
int countRun(const SettingsFile& settings);

} // namespace Startup
