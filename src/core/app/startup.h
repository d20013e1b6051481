#pragma once

#include "core/app/data_directory.h"
#include "core/app/database_location.h"
#include "core/app/reagent_database.h"
#include "core/app/settings_file.h"
#include "core/app/side_result.h"

#include <QString>

#include <memory>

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
// The same on a side thread, while the thread that makes this goes on: opening the SQLite file
// and reading its schema takes about as long as the application object takes to start. The
// connection then belongs to the thread that made this, and is kept for its windows as a
// window's own is.
class DatabaseOpening {
public:
    DatabaseOpening(const DataDirectory& directory, const DatabaseLocation& location,
                    const SettingsFile& settings);
    // Waits for the opening when it is still under way; once only.
    PreparedDatabase take() { return opening_.take(); }

private:
    SideResult<PreparedDatabase> opening_;
};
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
