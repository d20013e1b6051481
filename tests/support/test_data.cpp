#include "test_data.h"

#include "core/app/password_hash.h"
#include "core/app/startup.h"

TestData::TestData(const QString& permissions) {
    PasswordHash::setStrength(PasswordHash::Strength::Minimum);
    // Default folders below the home folder (backups) must land in the temporary one.
    qputenv("HOME", dir_.path().toUtf8());
    app_ = std::make_unique<AppContext>(DataDirectory(dir_.path()), clock_);
    Startup::prepareDatabase(app_->dataDirectory, app_->settings);
    db_ = app_->openDatabase(QStringLiteral("测试"));
    app_->control = ControlRecord::load(*db_, app_->controlCipher());
    app_->session = UserSession{QStringLiteral("管理员"), QStringLiteral("1"), permissions};
}

qint64 TestData::addUser(const QString& name, const QString& password, const QString& permissions) {
    return db_->insertReturningKey(
        QStringLiteral(
            "INSERT INTO 用户名称及权限 (用户, 密码, 权限) VALUES (?, ?, ?) RETURNING ID"),
        {name, PasswordHash::hash(password), permissions});
}
