#include "core/admin/restore.h"

#include "core/app/clock.h"
#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/app/schema_upgrade.h"
#include "core/app/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

#include <cstdio>

namespace {

const QString unchanged = QStringLiteral("当前数据没有改变。");

QString notOurs() {
    return QStringLiteral("所选文件不是Marlowen的备份数据，不能用它恢复！") + unchanged;
}
QString damaged() {
    return QStringLiteral("所选备份文件已经损坏或不完整，不能用它恢复！") + unchanged;
}

const char* const requiredTables[] = {
    "试剂信息表",     "厂商",         "供应商", "试剂变动",     "库存表",
    "用户名称及权限", "试剂基础设置", "订单表", "采购订单明细", "KZXX"};

// The columns an upgraded file must have.
const char* const upgradedColumns[][2] = {{"试剂基础设置", "序号"},   {"厂商", "停用"},
                                          {"供应商", "停用"},         {"供应商", "组织机构"},
                                          {"供应商", "法人营业执照"}, {"供应商", "税务登记"},
                                          {"供应商", "器械许可"},     {"供应商", "序号"}};

Restore::Result refused(const QString& text) {
    return {false, {{text, MessageIcon::Information, Titles::friendlyAscii}}};
}

quint32 bigEndian(const QByteArray& bytes, int offset, int size) {
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// The first column of the first row of a statement, as text; empty when there is none.
QString firstValue(sqlite3* database, const char* sql, const QString& bound = {}) {
    sqlite3_stmt* statement = nullptr;
    QString value;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) == SQLITE_OK) {
        const QByteArray text = bound.toUtf8();
        if (!bound.isNull())
            sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW)
            value =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    return value;
}

QString canonical(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

// The program's connections to the file, closed so that the file can be replaced.
QStringList closeConnectionsTo(const QString& file) {
    QStringList closed;
    const QString target = canonical(file);
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlDatabase connection = QSqlDatabase::database(name, false);
        if (!connection.driver() || connection.driver()->dbmsType() != QSqlDriver::SQLite ||
            canonical(connection.databaseName()) != target)
            continue;
        if (connection.isOpen()) {
            connection.close();
            closed << name;
        }
    }
    return closed;
}

void reopen(const QStringList& names) {
    for (const QString& name : names)
        QSqlDatabase::database(name, false).open();
}

// Brings the staged copy up to date. Each step is all or nothing, and the copy replaces the
// database only when every step succeeded, so the upgrade as a whole lands completely or
// not at all. Returns false on failure; *message receives the base-list step's message.
bool upgrade(const QString& staged, std::optional<Message>* message) {
    ReagentDatabase copy(staged, QStringLiteral("恢复副本"));
    if (!copy.isOpen())
        return false;
    *message = SchemaUpgrade::ensureAll(copy);
    for (const auto& [table, column] : upgradedColumns)
        if (!copy.hasColumn(QString::fromUtf8(table), QString::fromUtf8(column)))
            return false;
    // One self-contained file, with no write-ahead log beside it.
    return copy.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

} // namespace

namespace Restore {

QString problemWith(const QString& file) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return notOurs();
    const QByteArray header = input.read(100);
    const qint64 size = input.size();
    input.close();
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return notOurs();
    // A truncated copy is shorter than the page count its header records.
    qint64 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 changeCounter = bigEndian(header, 24, 4);
    const quint32 pageCount = bigEndian(header, 28, 4);
    if (pageSize < 512 || size % pageSize != 0 ||
        (changeCounter == bigEndian(header, 92, 4) && pageCount > 0 &&
         size < qint64(pageCount) * pageSize))
        return damaged();

    // Opened as an unchanging file: nothing is written, not even beside it.
    QUrl uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    uri.setQuery(QStringLiteral("immutable=1"));
    sqlite3* database = nullptr;
    QString problem;
    if (sqlite3_open_v2(uri.toString(QUrl::FullyEncoded).toUtf8().constData(), &database,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        problem = damaged();
    else if (firstValue(database, "PRAGMA quick_check") != QStringLiteral("ok"))
        problem = damaged();
    else if (firstValue(database, "PRAGMA user_version").toInt() > programSchemaVersion)
        problem = QStringLiteral("所选备份来自更新版本的Marlowen，本版本不能使用它！") + unchanged;
    else {
        for (const char* table : requiredTables)
            if (firstValue(database,
                           "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                           QString::fromUtf8(table)) != QStringLiteral("1"))
                problem = notOurs();
        if (problem.isEmpty() &&
            (firstValue(database, "SELECT count(*) FROM 用户名称及权限 WHERE ID = 1") !=
                 QStringLiteral("1") ||
             firstValue(database, "SELECT count(*) FROM KZXX WHERE ID = 1") != QStringLiteral("1")))
            problem = notOurs();
    }
    sqlite3_close(database);
    return problem;
}

Result restore(ReagentDatabase& db, const SettingsFile& settings, const QString& userName,
               const Clock& clock, const QString& chosenFile, const Backup::Progress& progress) {
    if (!db.isSqlite())
        return refused(
            QStringLiteral(
                "共用的PostgreSQL数据库不能在软件中恢复：其他工作站正在使用它，恢复会丢失它们的数据"
                "。"
                "请在所有工作站都退出软件后，由数据库管理员用 pg_restore 恢复备份文件。") +
            unchanged);

    const QString live = db.location().filePath;
    const QString chosen = canonical(chosenFile);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (chosen == canonical(live + QString::fromLatin1(suffix)))
            return refused(QStringLiteral("所选文件就是软件正在使用的数据库，不能用它恢复！"));

    // The copy is staged beside the database, so the final rename stays on one file system.
    const QString staged = live + QStringLiteral(".restore");
    const auto discardStaged = [&] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(staged + QString::fromLatin1(suffix));
    };
    discardStaged();
    if (!QFile::copy(chosenFile, staged)) {
        discardStaged();
        return refused(QStringLiteral("数据恢复失败!"));
    }
    QFile::setPermissions(staged, QFile::ReadOwner | QFile::WriteOwner);
    if (const QString problem = problemWith(staged); !problem.isEmpty()) {
        discardStaged();
        return refused(problem);
    }
    std::optional<Message> upgradeMessage;
    if (!upgrade(staged, &upgradeMessage) || QFile::exists(staged + QStringLiteral("-wal"))) {
        discardStaged();
        return refused(QStringLiteral("所选备份数据无法升级到本版本，不能用它恢复！") + unchanged);
    }

    // The current data is kept first, where the backups are.
    const QString folder = Backup::folder(settings);
    QDir().mkpath(folder);
    const QDateTime moment = clock.now();
    // The usual backup name with 恢复前 before its ending 备份.bak.
    QString safety = Backup::fileName(folder, userName, moment);
    safety.insert(safety.size() - QStringLiteral("备份.bak").size(), QStringLiteral("恢复前"));
    if (!Backup::copyDatabase(db, safety, progress)) {
        discardStaged();
        return refused(
            QStringLiteral("当前数据未能先备份到备份文件夹，为免丢失数据，恢复没有进行！") +
            unchanged);
    }

    const QStringList closed = closeConnectionsTo(live);
    // The last connection to close folds the write-ahead log into the file and removes it;
    // a log still there means another program holds the database open.
    if (QFile::exists(live + QStringLiteral("-wal"))) {
        reopen(closed);
        discardStaged();
        return refused(
            QStringLiteral("数据恢复失败!另一个Marlowen程序正在使用数据库，请先关闭它。"));
    }
    QFile::remove(live + QStringLiteral("-shm"));
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(live).constData()) !=
        0) {
        reopen(closed);
        discardStaged();
        return refused(QStringLiteral("数据恢复失败!"));
    }

    Result result{true, {}};
    if (upgradeMessage)
        result.messages << *upgradeMessage;
    result.messages << Message{QStringLiteral("数据已恢复成功,请重新启动软件!"),
                               MessageIcon::Information, Titles::friendlyAscii};
    return result;
}

} // namespace Restore
