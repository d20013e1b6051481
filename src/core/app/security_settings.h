#pragma once

#include <QString>

class SettingsFile;

// Secrets the program needs a value for: each is a setting, and a built-in value stands in
// while the setting is empty.
namespace SecuritySettings {

// The password the shipped administrator account starts with.
QString initialPassword(const SettingsFile& settings);
// The key text that enciphers the fields of the control record.
QString controlRecordKey(const SettingsFile& settings);

} // namespace SecuritySettings
