/*
 * Looks each value up in one section of the settings file on every call, so an edited setting
 * takes effect at the next call.
 */
#include "core/app/security_settings.h"

#include "core/app/settings_file.h"

namespace {

const QString section = QStringLiteral("安全");

QString readOr(const SettingsFile& settings, const QString& key, const QString& builtIn) {
    const QString value = settings.read(section, key);
    // A missing file, section or key also reads as empty and gets the built-in text.
    return value.isEmpty() ? builtIn : value;
}

} // namespace

namespace SecuritySettings {

QString initialPassword(const SettingsFile& settings) {
    return readOr(settings, QStringLiteral("初始登陆密码"), QStringLiteral("8027"));
}

QString controlRecordKey(const SettingsFile& settings) {
    return readOr(settings, QStringLiteral("控制记录密钥"), QStringLiteral("QMKZXXMY"));
}

} // namespace SecuritySettings
