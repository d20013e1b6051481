/*
 * Builds and tears down the surroundings of one test. The constructor points HOME at the temporary
 * folder, makes the context, may create a database on a PostgreSQL server, prepares the database
 * and only then opens the connection that the other methods share. The destructor closes
 * connections before it drops a server database. A failed set-up step ends the process with
 * qFatal, as the test would have nothing to run on.
 */
#include "test_data.h"

#include "core/app/idle_connections.h"
#include "core/app/password_hash.h"
#include "core/app/startup.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Together with the process ID this keeps names apart: two databases made by process 4711 are
// marlowen_test_4711_0 and marlowen_test_4711_1.
QAtomicInt serverDatabases;

// An unset or empty variable gives nullopt, which means SQLite. A malformed address is fatal, so a
// typing mistake can't quietly turn a PostgreSQL run into an SQLite one.
std::optional<DatabaseLocation> testServer() {
    const QString url = qEnvironmentVariable("MARLOWEN_TEST_POSTGRESQL");
    if (url.isEmpty())
        return std::nullopt;
    QString problem;
    auto location = DatabaseLocation::fromUrl(url, &problem);
    if (!location)
        qFatal("MARLOWEN_TEST_POSTGRESQL: %s", qPrintable(problem));
    return location;
}

// A statement on the server's own database, for creating and dropping test databases.
void onServer(const DatabaseLocation& server, const QString& sql) {
    ReagentDatabase admin(server, QStringLiteral("测试服务器"));
    if (!admin.execute(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(admin.lastError()));
}

} // namespace

TestData::TestData(const QString& permissions) {
    // Comes before addUser can hash a password, so that making users costs the tests little time.
    PasswordHash::setStrength(PasswordHash::Strength::Minimum);
    // Default folders below the home folder (backups) must land in the temporary one.
    qputenv("HOME", dir_.path().toUtf8());
    app_ = std::make_unique<AppContext>(DataDirectory(dir_.path()), clock_);
    if (const auto server = testServer()) {
        // Only digits join the fixed prefix: the name is safe to place in the statement.
        serverDatabase_ = QStringLiteral("marlowen_test_%1_%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(serverDatabases.fetchAndAddRelaxed(1));
        // A database name can't be a bound value, hence the joined text. The database must exist
        // before prepareDatabase is pointed at it.
        onServer(*server, QStringLiteral("CREATE DATABASE ") + serverDatabase_);
        app_->database = *server;
        app_->database.name = serverDatabase_;
    }
    const QString problem =
        Startup::prepareDatabase(app_->dataDirectory, app_->database, app_->settings);
    if (!problem.isEmpty())
        qFatal("%s", qPrintable(problem));
    db_ = app_->openDatabase(QStringLiteral("测试"));
    // Read through db_, so it has to follow both the preparation and the opening.
    app_->control = ControlRecord::load(*db_, app_->controlCipher());
    app_->session = UserSession{QStringLiteral("管理员"), QStringLiteral("1"), permissions};
}

TestData::~TestData() {
    // PostgreSQL refuses to drop a database that is in use, so connections are closed first; FORCE
    // ends sessions that still remain.
    db_.reset();
    // The connections closed windows left stay open for later ones until closed here.
    IdleConnections::closeAll();
    if (!serverDatabase_.isEmpty())
        onServer(*testServer(), QStringLiteral("DROP DATABASE ") + serverDatabase_ +
                                    QStringLiteral(" WITH (FORCE)"));
}

qint64 TestData::addUser(const QString& name, const QString& password, const QString& permissions) {
    return db_->insertReturningKey(
        QStringLiteral(
            "INSERT INTO 用户名称及权限 (用户, 密码, 权限) VALUES (?, ?, ?) RETURNING ID"),
        {name, PasswordHash::hash(password), permissions});
}

// No rows and a single empty value both give an empty text.
QString TestData::joined(const QString& sql, const QVariantList& values) {
    QStringList texts;
    QSqlQuery query = db_->run(sql, values);
    while (query.next())
        texts << query.value(0).toString();
    return texts.join(QLatin1Char(','));
}

// Both settings count milliseconds and apply to this connection alone.
void TestData::waitBriefly() {
    db_->execute(onPostgreSql() ? QStringLiteral("SET lock_timeout = 300")
                                : QStringLiteral("PRAGMA busy_timeout = 300"));
}

// The trigger's name is unique per database in SQLite but per table in PostgreSQL, so fail one
// table per test.
void TestData::failInsertsInto(const QString& table) {
    const bool made =
        onPostgreSql()
            ? db_->execute(QStringLiteral("CREATE OR REPLACE FUNCTION 注入故障() RETURNS trigger "
                                          "LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION "
                                          "'injected fault'; END$$")) &&
                  db_->execute(QStringLiteral("CREATE TRIGGER 注入故障 BEFORE INSERT ON ") + table +
                               QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION 注入故障()"))
            : db_->execute(QStringLiteral("CREATE TRIGGER 注入故障 BEFORE INSERT ON ") + table +
                           QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    if (!made)
        qFatal("fault injection: %s", qPrintable(db_->lastError()));
}
