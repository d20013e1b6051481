#pragma once

#include "core/app/message.h"

#include <QList>
#include <QString>

#include <utility>

class ReagentDatabase;
class SettingsFile;
class TextCipher;

// What the options window shows when it opens.
struct OptionsValues {
    QString organisationName;
    QString organisationShortName;
    bool backupReminder = false; // BFCK "是"
    bool startupWarning = false; // JSCK "加载窗口", unless the settings override the box
    bool helpTipsOff = false;    // "设置" / "帮助提醒" anything but "打开"
    QString stockInCount;        // "查询入库单数量" / "数量"
    QString invoiceCount;        // "发票单号数量" / "数量"
};

// The rarely changed settings: control-record fields and settings-file values. Every write
// reports a failure; a success that the user sees already is silent (empty message text).
namespace Options {

inline constexpr int maximumReminderDays = 3650;

OptionsValues load(ReagentDatabase& db, const TextCipher& cipher, const SettingsFile& settings);

Outcome setShortName(ReagentDatabase& db, const TextCipher& cipher, const QString& text);
// A whole number of days 1–3650, stored as digits; *days receives it after the write.
Outcome setReminderDays(ReagentDatabase& db, const TextCipher& cipher, const QString& text,
                        int* days);
Outcome setStartupWarning(ReagentDatabase& db, const TextCipher& cipher, bool on);
Outcome setBackupReminder(ReagentDatabase& db, const TextCipher& cipher, bool on);
Outcome setHelpTipsOff(const SettingsFile& settings, bool off);
// Each count is empty (no limit) or a positive whole number.
Outcome setQueryCounts(const SettingsFile& settings, const QString& stockInCount,
                       const QString& invoiceCount);

// The (section, key, value) triples the reset writes, in order.
QList<std::pair<QString, QString>> initialColumnWidths();
// Writes the initial backup folder, column widths and query counts.
Outcome resetToInitial(const SettingsFile& settings);

} // namespace Options
