#include "core/admin/backup.h"

#include "core/app/clock.h"
#include "core/app/formats.h"
#include "core/app/native_handle.h"
#include "core/app/reagent_database.h"
#include "core/app/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sqlite3.h>

#include <cstdio>

namespace {

const QString section = QStringLiteral("数据备份目录");

} // namespace

namespace Backup {

QString defaultFolder() {
    return QDir::homePath() + QStringLiteral("/Marlowen数据_备份");
}

QString folder(const SettingsFile& settings) {
    const QString chosen = settings.read(section, QStringLiteral("路径"));
    return chosen.isEmpty() ? defaultFolder() : chosen;
}

QString fileName(const QString& folder, const QString& userName, const QDateTime& moment) {
    QString safeUser = userName;
    for (QChar& c : safeUser)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return QDir(folder).filePath(QStringLiteral("3.3版") + safeUser + QStringLiteral("于") +
                                 Format::dateTimeText(moment) + QStringLiteral("备份.bak"));
}

QString lastBackupTime(const SettingsFile& settings) {
    return settings.read(section, QStringLiteral("最后备份时间"));
}

bool setFolder(const SettingsFile& settings, const QString& folder) {
    return settings.write(section, QStringLiteral("路径"), folder);
}

namespace {

// Pages per step of a copy that reports progress (4 MB of 4 KB pages).
constexpr int pagesPerStep = 1024;

bool quickCheckPasses(sqlite3* database) {
    sqlite3_stmt* statement = nullptr;
    bool ok =
        sqlite3_prepare_v2(database, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK;
    // One row "ok" when the file is sound; a row per problem otherwise.
    ok = ok && sqlite3_step(statement) == SQLITE_ROW &&
         qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "ok") == 0 &&
         sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return ok;
}

// SQLite's online backup: a consistent copy even while another window writes. A copy in
// steps starts again when another connection changes the source between steps; after a few
// such restarts the rest is copied in one step, which holds one snapshot throughout.
bool copySqlite(ReagentDatabase& db, const QString& partial, const Backup::Progress& progress) {
    sqlite3* source = sqliteHandle(db.connection());
    if (!source)
        return false;
    sqlite3* destination = nullptr;
    bool ok = sqlite3_open_v2(partial.toUtf8().constData(), &destination,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
        ok = backup != nullptr;
        int result = SQLITE_OK;
        int restarts = 0;
        qint64 lastRemaining = -1;
        while (ok && result != SQLITE_DONE) {
            const bool stepped = progress && restarts < 3;
            result = sqlite3_backup_step(backup, stepped ? pagesPerStep : -1);
            ok = result == SQLITE_OK || result == SQLITE_DONE;
            const qint64 total = sqlite3_backup_pagecount(backup);
            const qint64 remaining = sqlite3_backup_remaining(backup);
            if (lastRemaining >= 0 && remaining > lastRemaining)
                ++restarts;
            lastRemaining = remaining;
            if (ok && progress)
                progress(total - remaining, total);
        }
        if (backup)
            ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        // A backup is one self-contained file, not a WAL database with companions.
        ok = ok && sqlite3_exec(destination, "PRAGMA journal_mode=DELETE", nullptr, nullptr,
                                nullptr) == SQLITE_OK;
        ok = ok && quickCheckPasses(destination);
    }
    sqlite3_close(destination);
    return ok;
}

// pg_dump's custom format, restored with pg_restore; it reads one snapshot of the shared
// database. It never asks for a password: libpq's usual sources supply it.
bool dumpPostgreSql(const DatabaseLocation& location, const QString& partial) {
    QStringList arguments{QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                          QStringLiteral("--file"),          partial,
                          QStringLiteral("--host"),          location.host,
                          QStringLiteral("--port"),          QString::number(location.port)};
    if (!location.user.isEmpty())
        arguments << QStringLiteral("--username") << location.user;
    arguments << QStringLiteral("--dbname") << location.name;
    QProcess dump;
    dump.start(QStringLiteral("pg_dump"), arguments);
    return dump.waitForFinished(-1) && dump.exitStatus() == QProcess::NormalExit &&
           dump.exitCode() == 0;
}

} // namespace

bool copyDatabase(ReagentDatabase& db, const QString& target, const Progress& progress) {
    if (!QFileInfo(target).absoluteDir().exists())
        return false;
    // Written beside the target first, so a failed copy never replaces a good backup.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    const bool copied =
        db.isSqlite() ? copySqlite(db, partial, progress) : dumpPostgreSql(db.location(), partial);
    if (!copied) {
        QFile::remove(partial);
        return false;
    }
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    // rename() replaces an earlier backup of the same name in one step.
    if (std::rename(QFile::encodeName(partial).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

Outcome backupNow(ReagentDatabase& db, const SettingsFile& settings, const QString& userName,
                  const Clock& clock, const Progress& progress) {
    const QDateTime moment = clock.now();
    const QString used = folder(settings);
    if (!copyDatabase(db, fileName(used, userName, moment), progress))
        return Outcome::refused(
            {QStringLiteral("数据备份失败!"), MessageIcon::Information, Titles::friendlyAscii});
    settings.write(section, QStringLiteral("最后备份时间"), Format::dateTimeText(moment));
    setFolder(settings, used);
    return Outcome::success(
        {QStringLiteral("数据已备份成功!当软件数据出错时,可以用〖数据恢复〗功能进行恢复!"),
         MessageIcon::Information, Titles::friendlyAscii});
}

std::optional<QString> backupInto(ReagentDatabase& db, const SettingsFile& settings,
                                  const QString& folder, const QString& userName,
                                  const Clock& clock) {
    const QDateTime moment = clock.now();
    const QString target = fileName(folder, userName, moment);
    if (!copyDatabase(db, target))
        return std::nullopt;
    settings.write(section, QStringLiteral("最后备份时间"), Format::dateTimeText(moment));
    return target;
}

Message exitTimeBackup(ReagentDatabase& db, const SettingsFile& settings, const QString& userName,
                       const Clock& clock) {
    const QDateTime moment = clock.now();
    if (!copyDatabase(db, fileName(folder(settings), userName, moment)))
        return {QStringLiteral("软件数据备份失败!"), MessageIcon::Information,
                Titles::friendlyAscii};
    settings.write(section, QStringLiteral("最后备份时间"), Format::dateTimeText(moment));
    return {QStringLiteral("软件数据已备份成功!当需要时可以用〖数据恢复〗功能进行恢复!"),
            MessageIcon::Information, Titles::friendlyAscii};
}

} // namespace Backup
