/*
 * Decides which database a run uses and gives its address as text. choose picks where the address
 * comes from, fromUrl checks it and splits it into parts, and displayName joins the parts again.
 * An address that is given but refused yields nothing instead of the SQLite file, so a mistyped
 * server never turns into work on a local database.
 */
#include "core/app/database_location.h"

#include "core/app/data_directory.h"
#include "core/app/settings_file.h"

#include <QUrl>

DatabaseLocation DatabaseLocation::sqliteFile(const QString& path) {
    DatabaseLocation location;
    location.filePath = path;
    return location;
}

std::optional<DatabaseLocation> DatabaseLocation::fromUrl(const QString& url, QString* problem) {
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    // The path begins with a slash, so /lab gives the name lab; any further slash is refused
    // below.
    const QString name = parsed.path().mid(1);
    if (!parsed.isValid() ||
        (scheme != QLatin1String("postgresql") && scheme != QLatin1String("postgres")) ||
        parsed.host().isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')) ||
        parsed.hasQuery() || parsed.hasFragment()) {
        if (problem)
            *problem =
                QStringLiteral("数据库地址应为 postgresql://用户@主机:端口/数据库名：") + url;
        return std::nullopt;
    }
    if (!parsed.password().isEmpty()) {
        if (problem)
            *problem = QStringLiteral("数据库地址中不能写密码，请把密码写入 ~/.pgpass 文件。");
        return std::nullopt;
    }
    DatabaseLocation location;
    location.engine = Engine::PostgreSql;
    location.host = parsed.host();
    location.port = parsed.port(5432);
    location.user = parsed.userName();
    location.name = name;
    return location;
}

std::optional<DatabaseLocation> DatabaseLocation::choose(const QString& commandLineUrl,
                                                         const SettingsFile& settings,
                                                         const DataDirectory& directory,
                                                         QString* problem) {
    const QString url = commandLineUrl.isEmpty()
                            ? settings.read(QStringLiteral("数据库"), QStringLiteral("连接"))
                            : commandLineUrl;
    // A command-line value of blanks still takes precedence over the settings, and so selects the
    // SQLite file.
    if (url.trimmed().isEmpty())
        return sqliteFile(directory.databasePath());
    return fromUrl(url, problem);
}

QString DatabaseLocation::displayName() const {
    if (isSqlite())
        return filePath;
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setHost(host);
    url.setPort(port);
    url.setUserName(user);
    // With a host set, QUrl rejects a path that lacks its leading slash, and toString would then
    // return an empty text.
    url.setPath(QLatin1Char('/') + name);
    return url.toString();
}
