/*
 * Ties one run's paths, settings and clock together; openDatabase and controlCipher build a new
 * object from the current members at each call, so changing database affects only connections
 * opened later.
 */
#include "core/app/app_context.h"

#include "core/app/reagent_database.h"
#include "core/app/security_settings.h"

AppContext::AppContext(const DataDirectory& directory, const Clock& clock)
    : dataDirectory(directory), database(DatabaseLocation::sqliteFile(directory.databasePath())),
      settings(directory.settingsPath()), clock(clock) {}

std::unique_ptr<ReagentDatabase> AppContext::openDatabase(const QString& owner) const {
    return std::make_unique<ReagentDatabase>(database, owner, ReagentDatabase::Sharing::Windows);
}

TextCipher AppContext::controlCipher() const {
    return TextCipher(SecuritySettings::controlRecordKey(settings));
}
