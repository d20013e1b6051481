/*
 * Keeps the help reminder switch as text in the settings file; only the exact word for on enables
 * it, so an empty entry means off.
 */
#include "core/app/help_tips.h"

#include "core/app/settings_file.h"

namespace {

const QString section = QStringLiteral("设置");
const QString key = QStringLiteral("帮助提醒");

} // namespace

namespace HelpTips {

bool enabled(const SettingsFile& settings) {
    return settings.read(section, key) == QStringLiteral("打开");
}

void setEnabled(const SettingsFile& settings, bool on) {
    settings.write(section, key, on ? QStringLiteral("打开") : QStringLiteral("关闭"));
}

} // namespace HelpTips
