#pragma once

class DataDirectory;
class SettingsFile;

// The steps between the start of the process and the login window waiting for the user.
namespace Startup {

// Creates the data directory and, for a new file, the database with its seed rows.
bool prepareDatabase(const DataDirectory& directory, const SettingsFile& settings);
// Creates the backup folder (the setting's, else the default; the default is not written).
void ensureBackupFolder(const SettingsFile& settings);
// Counts this run: returns the number of earlier runs and stores it plus one.
int countRun(const SettingsFile& settings);

} // namespace Startup
