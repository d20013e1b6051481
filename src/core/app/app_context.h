#pragma once

#include "core/app/clock.h"
#include "core/app/control_record.h"
#include "core/app/data_directory.h"
#include "core/app/database_location.h"
#include "core/app/settings_file.h"
#include "core/app/text_cipher.h"
#include "core/app/user_session.h"

#include <memory>

class ReagentDatabase;

// What every window of one run shares: where the data lives, the settings, the clock, the
// control values loaded at start-up and the session fixed by the login.
struct AppContext {
    // On the SQLite file of the data directory until told another database.
    AppContext(const DataDirectory& directory, const Clock& clock);

    DataDirectory dataDirectory;
    DatabaseLocation database;
    SettingsFile settings;
    const Clock& clock;
    ControlValues control;
    UserSession session;

    // A connection of the window's own while it is open: one a closed window left, or a new
    // one named after it.
    std::unique_ptr<ReagentDatabase> openDatabase(const QString& owner) const;
    TextCipher controlCipher() const;
};
