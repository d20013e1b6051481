/*
 * Reads and stores options kept in two places: enciphered fields in row 1 of the table KZXX, and
 * plain text in the settings file. load gathers values from both into one OptionsValues, and each
 * setter checks its input, where there is any to check, before writing to one of the two.
 * Control-record setters pass through writeControl, which enciphers what load later deciphers, so
 * both sides need the same cipher and the same fixed texts. Failures carry a message for the user,
 * while most successes are silent.
 */
#include "core/admin/options.h"

#include "core/admin/backup.h"
#include "core/app/reagent_database.h"
#include "core/app/settings_file.h"
#include "core/app/text_cipher.h"

#include <QSqlQuery>

#include <optional>

namespace {

// These names are shared by load, setQueryCounts and resetToInitial. Changing one makes counts
// already stored under the old name unreachable.
const QString countKey = QStringLiteral("数量");
const QString stockInCountSection = QStringLiteral("查询入库单数量");
const QString invoiceCountSection = QStringLiteral("发票单号数量");

Outcome failed(const QString& text) {
    return Outcome::refused({text, MessageIcon::Information, Titles::friendlyAscii});
}

Outcome silent() {
    return Outcome::success({});
}

// One field of row 1 of KZXX; the column name is fixed by the caller.
bool writeControl(ReagentDatabase& db, const TextCipher& cipher, const char* column,
                  const QString& plain) {
    // SQL cannot bind an identifier, so the column name is put into the statement text and must
    // never come from user input. The value is bound.
    QSqlQuery query = db.run(
        QStringLiteral("UPDATE KZXX SET %1 = ? WHERE ID = 1").arg(QString::fromLatin1(column)),
        {cipher.encipher(plain)});
    // An UPDATE that matches no row still runs without error, so the row count is what reveals a
    // missing row 1. Saving the value already stored still counts as one row.
    return query.isActive() && query.numRowsAffected() == 1;
}

// Digits only (full-width digits count as theirs), nothing else but surrounding blanks.
std::optional<qint64> wholeNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    // Nine characters keep the result at or below 999999999, which also fits an int. Leading zeros
    // count towards the limit.
    if (trimmed.isEmpty() || trimmed.size() > 9)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : trimmed) {
        int digit = -1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = c.unicode() - '0';
        else if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            digit = c.unicode() - 0xFF10;
        if (digit < 0)
            return std::nullopt;
        // For "１2" the value goes from 0 to 1 and then to 1 * 10 + 2 = 12.
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

namespace Options {

OptionsValues load(ReagentDatabase& db, const TextCipher& cipher, const SettingsFile& settings) {
    OptionsValues values;
    QSqlQuery query =
        db.run(QStringLiteral("SELECT DWMC, DWJC, BFCK, JSCK FROM KZXX WHERE ID = 1"));
    // Without row 1 the names stay empty and both flags stay false; the settings-file values below
    // are still read.
    if (query.next()) {
        values.organisationName = cipher.decipher(query.value(0).toString());
        values.organisationShortName = cipher.decipher(query.value(1).toString());
        values.backupReminder = cipher.decipher(query.value(2).toString()) == QStringLiteral("是");
        values.startupWarning =
            cipher.decipher(query.value(3).toString()) == QStringLiteral("加载窗口");
    }
    // A settings value may decide what the box shows, without changing JSCK.
    const QString override =
        settings.read(QStringLiteral("是否加载设置"), QStringLiteral("加载值"));
    // Tested after the database read so that it can overrule it. Any text other than these two,
    // empty included, leaves the value from JSCK standing.
    if (override == QStringLiteral("真"))
        values.startupWarning = true;
    else if (override == QStringLiteral("假"))
        values.startupWarning = false;
    values.helpTipsOff =
        settings.read(QStringLiteral("设置"), QStringLiteral("帮助提醒")) != QStringLiteral("打开");
    // Both counts are passed on as stored text, without a number check, so that empty can still
    // mean no limit.
    values.stockInCount = settings.read(stockInCountSection, countKey);
    values.invoiceCount = settings.read(invoiceCountSection, countKey);
    return values;
}

// The trimmed text serves only the blank test; the name is stored as typed, surrounding blanks
// included.
Outcome setShortName(ReagentDatabase& db, const TextCipher& cipher, const QString& text) {
    if (text.trimmed().isEmpty())
        return failed(QStringLiteral("请输入单位的简称!"));
    if (!writeControl(db, cipher, "DWJC", text))
        return failed(QStringLiteral("单位简称设置失败!"));
    return Outcome::success(
        {QStringLiteral("单位简称设置成功"), MessageIcon::Information, Titles::friendlyAscii});
}

Outcome setReminderDays(ReagentDatabase& db, const TextCipher& cipher, const QString& text,
                        int* days) {
    // wholeNumber would refuse a minus sign too, but testing it first gives "-5" the message about
    // empty or negative values instead of the one about the range.
    if (text.trimmed().isEmpty() || text.trimmed().startsWith(QLatin1Char('-')))
        return failed(QStringLiteral("提醒天数不能设置为空或者负数!"));
    const std::optional<qint64> value = wholeNumber(text);
    if (value && *value == 0)
        return failed(QStringLiteral("提醒天数不能设置为空或者负数!"));
    // The value is dereferenced only once it is known to exist. "3650" passes, while "3651", "1.5"
    // and "abc" are refused here.
    if (!value || *value > maximumReminderDays)
        return failed(QStringLiteral("提醒天数只能是1到%1之间的整数!").arg(maximumReminderDays));
    // The parsed number is written rather than the typed text, so " ０30 " is stored as "30". The
    // caller's *days stays untouched on every failure.
    if (!writeControl(db, cipher, "TXTS", QString::number(*value)))
        return failed(QStringLiteral("提醒天数设置失败!"));
    *days = static_cast<int>(*value);
    return silent();
}

// load compares JSCK with the exact text for on, so that text must stay the same in both places;
// the other one reads as off.
Outcome setStartupWarning(ReagentDatabase& db, const TextCipher& cipher, bool on) {
    if (!writeControl(db, cipher, "JSCK",
                      on ? QStringLiteral("加载窗口") : QStringLiteral("不加载窗口")))
        return failed(QStringLiteral("启动提示设置保存失败!"));
    return silent();
}

Outcome setBackupReminder(ReagentDatabase& db, const TextCipher& cipher, bool on) {
    if (!writeControl(db, cipher, "BFCK", on ? QStringLiteral("是") : QStringLiteral("否")))
        return failed(QStringLiteral("备份提醒设置保存失败!"));
    return silent();
}

// The stored text says whether tips are shown, the reverse of the parameter: off = true stores
// "关闭".
Outcome setHelpTipsOff(const SettingsFile& settings, bool off) {
    if (!settings.write(QStringLiteral("设置"), QStringLiteral("帮助提醒"),
                        off ? QStringLiteral("关闭") : QStringLiteral("打开")))
        return failed(QStringLiteral("帮助提示设置保存失败!"));
    return silent();
}

Outcome setQueryCounts(const SettingsFile& settings, const QString& stockInCount,
                       const QString& invoiceCount) {
    // Filled in the order of the loop, stock-in count first and invoice count second. Both inputs
    // are checked before anything is written, so an invalid second count leaves the first setting
    // unchanged.
    QStringList stored;
    for (const QString& text : {stockInCount, invoiceCount}) {
        if (text.trimmed().isEmpty()) {
            stored << QString();
            continue;
        }
        const std::optional<qint64> value = wholeNumber(text);
        // wholeNumber accepts no sign, so zero is the one number refused here. No limit is
        // expressed by an empty text, not by 0.
        if (!value || *value <= 0)
            return failed(QStringLiteral("显示数量只能不填（全部显示）或填写正整数!"));
        stored << QString::number(*value);
    }
    if (!settings.write(stockInCountSection, countKey, stored[0]) ||
        !settings.write(invoiceCountSection, countKey, stored[1]))
        return failed(QStringLiteral("显示数量设置保存失败!"));
    return silent();
}

// Each pair is a settings section and its comma-separated widths; resetToInitial supplies the key
// "列宽". The number of widths differs from list to list.
QList<std::pair<QString, QString>> initialColumnWidths() {
    return {
        {QStringLiteral("厂商表列宽"), QStringLiteral("34,80,80,64,97,72,74,71,102,59,122,26")},
        {QStringLiteral("供应商表列宽"), QStringLiteral("36,85,94,60,135,86,78,60,68,121,167,45")},
        {QStringLiteral("试剂信息列表"), QStringLiteral("42,79,73,72,50,78,99,119,75,70,49,0,32")},
        {QStringLiteral("试剂信息检索列表"), QStringLiteral("38,68,71,81,47,60,111,97,0,0,100")},
        {QStringLiteral("入库试剂信息列表"),
         QStringLiteral("37,88,65,62,76,90,83,46,48,42,72,74,57,50,71,86,108,79,0,0")},
        {QStringLiteral("试剂信息出库检索列表"),
         QStringLiteral("34,65,64,58,68,97,72,60,46,47,30,69,85,91,52,49,59,49")},
        {QStringLiteral("出库试剂信息列表"),
         QStringLiteral("39,91,60,60,72,74,60,40,60,60,60,60,60,109,53,48")},
        {QStringLiteral("报损试剂信息列表"),
         QStringLiteral("38,92,65,65,76,79,60,33,60,60,60,60,60,64,112,46,40")},
        {QStringLiteral("试剂信息报损检索列表"),
         QStringLiteral("34,65,64,58,68,97,72,60,46,47,30,69,85,91,52,49,59,49")},
        {QStringLiteral("查询信息列表"),
         QStringLiteral("38,92,77,66,66,87,35,45,33,60,92,60,89,65,112,79,71,60")},
        {QStringLiteral("库存查询列表"),
         QStringLiteral("39,68,67,69,91,71,60,42,40,37,48,79,81,74")},
        {QStringLiteral("试剂采购列表"), QStringLiteral("43,78,75,87,101,63,77,51,53,70,229")},
        {QStringLiteral("试剂采购订单列表"), QStringLiteral("38,113,115,168,84,49")},
        {QStringLiteral("库存查询列表零库存"), QStringLiteral("39,64,71,69,87,71,85,107")},
        {QStringLiteral("失效提示列宽"), QStringLiteral("41,69,60,60,105,106,49,60,51,68,67")},
        {QStringLiteral("总账查询列宽"),
         QStringLiteral("41,73,75,93,67,60,60,60,60,45,69,74,70,70")},
    };
}

Outcome resetToInitial(const SettingsFile& settings) {
    bool written = settings.write(QStringLiteral("数据备份目录"), QStringLiteral("路径"),
                                  Backup::defaultFolder());
    // The write stands to the left of && so that it runs even after an earlier one failed. One
    // failure therefore does not stop the remaining settings from being reset, yet it is still
    // reported at the end.
    for (const auto& [list, widths] : initialColumnWidths())
        written = settings.write(list, QStringLiteral("列宽"), widths) && written;
    written = settings.write(stockInCountSection, countKey, QStringLiteral("10")) && written;
    written = settings.write(invoiceCountSection, countKey, QStringLiteral("10")) && written;
    if (!written)
        return failed(QStringLiteral("设置文件无法写入，各项设置没有全部恢复!"));
    return silent();
}

} // namespace Options
