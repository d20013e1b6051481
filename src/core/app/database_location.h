#pragma once

#include <QString>

#include <optional>

class DataDirectory;
class SettingsFile;

// Where the inventory lives: the SQLite file of the data directory (one workstation), or a
// PostgreSQL database that several workstations share. The password of a server is never
// held here: libpq takes it from ~/.pgpass, PGPASSWORD or a service file.
struct DatabaseLocation {
    enum class Engine { Sqlite, PostgreSql };

    Engine engine = Engine::Sqlite;
    QString filePath; // SQLite
    QString host;     // PostgreSQL
    int port = 5432;
    QString user;
    QString name;

    static DatabaseLocation sqliteFile(const QString& path);
    // postgresql://user@host:port/dbname (user and port optional). Nothing, and the reason in
    // `problem`, for any other text, and for a URL that carries a password.
    static std::optional<DatabaseLocation> fromUrl(const QString& url, QString* problem);
    // The --database value if given, else the settings' [数据库] 连接, else the SQLite file
    // of the data directory.
    static std::optional<DatabaseLocation> choose(const QString& commandLineUrl,
                                                  const SettingsFile& settings,
                                                  const DataDirectory& directory, QString* problem);

    bool isSqlite() const { return engine == Engine::Sqlite; }
    // The file path, or the URL (it holds no secret).
    QString displayName() const;
};
