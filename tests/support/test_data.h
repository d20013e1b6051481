#pragma once

#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "fixed_clock.h"

#include <QTemporaryDir>

#include <memory>

// A fresh data directory in a temporary folder with a new database (seeded as on a first
// start), an AppContext on it with a fixed clock, and a connection for the test itself.
//
// The database is the SQLite file of the directory; when MARLOWEN_TEST_POSTGRESQL names a
// PostgreSQL server (postgresql://user@host:port/db of a user who may create databases),
// it is a new database there instead, dropped again at the end.
class TestData {
public:
    // Logged in as the administrator unless told otherwise.
    explicit TestData(const QString& permissions = QStringLiteral("1111111111111111111111111111"));
    ~TestData();

    QString root() const { return dir_.path(); }
    AppContext& app() { return *app_; }
    ReagentDatabase& db() { return *db_; }
    FixedClock& clock() { return clock_; }
    bool onPostgreSql() const { return !app_->database.isSqlite(); }

    // Adds a user with the given rights and password; returns its ID.
    qint64 addUser(const QString& name, const QString& password, const QString& permissions);
    // The first column of every row, joined by commas: the rows a statement gives, in one
    // text to compare.
    QString joined(const QString& sql, const QVariantList& values = {});
    // Makes this connection give up waiting for another connection's lock after a moment
    // instead of the usual ten seconds.
    void waitBriefly();
    // From now on every insert into `table` (a fixed name of the test) fails, as a full disk
    // or a broken connection would fail it half-way through an action.
    void failInsertsInto(const QString& table);

private:
    QTemporaryDir dir_;
    FixedClock clock_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<ReagentDatabase> db_;
    QString serverDatabase_; // the PostgreSQL database made for this test, if any
};
