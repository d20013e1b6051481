#pragma once

class SettingsFile;

// The hover-help switch "设置" / "帮助提醒": "打开" is on, anything else off.
namespace HelpTips {

bool enabled(const SettingsFile& settings);
void setEnabled(const SettingsFile& settings, bool on);

} // namespace HelpTips
