#pragma once

#include "core/app/app_context.h"
#include "core/app/reagent_database.h"
#include "fixed_clock.h"

#include <QTemporaryDir>

#include <memory>

// A fresh data directory in a temporary folder with a new database (seeded as on a first
// start), an AppContext on it with a fixed clock, and a connection for the test itself.
class TestData {
public:
    // Logged in as the administrator unless told otherwise.
    explicit TestData(const QString& permissions = QStringLiteral("1111111111111111111111111111"));

    QString root() const { return dir_.path(); }
    AppContext& app() { return *app_; }
    ReagentDatabase& db() { return *db_; }
    FixedClock& clock() { return clock_; }

    // Adds a user with the given rights and password; returns its ID.
    qint64 addUser(const QString& name, const QString& password, const QString& permissions);

private:
    QTemporaryDir dir_;
    FixedClock clock_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<ReagentDatabase> db_;
};
