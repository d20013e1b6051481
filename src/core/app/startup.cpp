/*
 * Takes the program from a data directory and a database location to an open, usable connection,
 * and does two small start-up chores with the settings. The presence of one table decides the
 * path: an existing database gets its later additions, a new one is created and seeded first. The
 * two prepareDatabase forms reduce the result to a text and then to a bool.
 */
#include "core/app/startup.h"

#include "core/admin/backup.h"
#include "core/app/data_directory.h"
#include "core/app/database_location.h"
#include "core/app/formats.h"
#include "core/app/movement_keys.h"
#include "core/app/movement_totals.h"
#include "core/app/password_hash.h"
#include "core/app/reagent_database.h"
#include "core/app/schema.h"
#include "core/app/security_settings.h"
#include "core/app/settings_file.h"
#include "core/app/text_cipher.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace Startup {

PreparedDatabase openPreparedDatabase(const DataDirectory& directory,
                                      const DatabaseLocation& location,
                                      const SettingsFile& settings) {
    if (!directory.ensureExists())
        return {QStringLiteral("无法创建数据目录：") + directory.root(), nullptr};
    // The login window's connection, which the main window takes over after the login.
    auto db = std::make_unique<ReagentDatabase>(location, QStringLiteral("启动"),
                                                ReagentDatabase::Sharing::Windows);
    const QString failed = QStringLiteral("无法打开或创建数据库：") + location.displayName();
    if (!db->isOpen())
        return {failed + QLatin1Char('\n') + db->lastError(), nullptr};
    // The results below are ignored on this path, while for a new database any failed step is
    // reported as a problem.
    if (db->hasTable(QStringLiteral("试剂信息表"))) {
        // Only faster look-ups depend on it: a database locked by another program for the
        // moment still opens, and the next start adds what is missing.
        Schema::ensureIndexes(*db);
        MovementTotals::ensure(*db);
        MovementKeys::ensure(*db);
        return {QString(), std::move(db)};
    }
    const TextCipher cipher(SecuritySettings::controlRecordKey(settings));
    SchemaSeed seed;
    seed.adminPasswordHash = PasswordHash::hash(SecuritySettings::initialPassword(settings));
    // The lambda holds a reference to the local cipher, so the seed must not be kept beyond this
    // function.
    seed.encipher = [&cipher](const QString& plain) {
        return cipher.encipher(plain);
    };
    // The schema comes first and a failure skips the rest, so lastError() is read with no later
    // step run in between.
    if (!Schema::createIfEmpty(*db, seed) || !MovementTotals::ensure(*db) ||
        !MovementKeys::ensure(*db))
        return {failed + QLatin1Char('\n') + db->lastError(), nullptr};
    return {QString(), std::move(db)};
}

QString prepareDatabase(const DataDirectory& directory, const DatabaseLocation& location,
                        const SettingsFile& settings) {
    // The connection belongs to the temporary result and closes with it at the end of this
    // statement.
    return openPreparedDatabase(directory, location, settings).problem;
}

bool prepareDatabase(const DataDirectory& directory, const SettingsFile& settings) {
    return prepareDatabase(directory, DatabaseLocation::sqliteFile(directory.databasePath()),
                           settings)
        .isEmpty();
}

void ensureBackupFolder(const SettingsFile& settings) {
    QDir().mkpath(Backup::folder(settings));
}

int countRun(const SettingsFile& settings) {
    const QString section = QStringLiteral("运行次数");
    const QString key = QStringLiteral("次数");
    const double stored = Format::leadingNumber(settings.read(section, key));
    // A stored 12.7 counts as 12 and a negative number as 0. The upper bound is one below the
    // largest int, so adding one cannot overflow.
    const int runs = static_cast<int>(std::clamp(std::trunc(stored), 0.0, 2147483646.0));
    // If this write fails, the next start returns the same count again.
    settings.write(section, key, QString::number(runs + 1));
    return runs;
}

} // namespace Startup
