#pragma once

#include <QString>

class ReagentDatabase;
class TextCipher;

// The values of row 1 of KZXX held for the whole run.
struct ControlValues {
    int reminderDays = 0;
    QString organisationName;
    QString organisationShortName;
};

// Row 1 of KZXX: every field is kept enciphered with the control-record key.
namespace ControlRecord {

enum class Field {
    ReminderDays,
    OrganisationName,
    OrganisationShortName,
    BackupOnExit,
    StartupWarning
};

ControlValues load(ReagentDatabase& db, const TextCipher& cipher);
// The plain text of one field; empty when the row or field is missing or unreadable.
QString read(ReagentDatabase& db, const TextCipher& cipher, Field field);
bool write(ReagentDatabase& db, const TextCipher& cipher, Field field, const QString& plain);

// BFCK "是": leaving the program offers a backup first.
bool backupOnExit(ReagentDatabase& db, const TextCipher& cipher);
// JSCK "加载窗口": the warning window may open after login.
bool startupWarning(ReagentDatabase& db, const TextCipher& cipher);

} // namespace ControlRecord
