/*
 * Runs the option setters, the loader and the reset against a newly built TestData in each test,
 * then checks both the returned outcome and what was really stored. Values are read back from two
 * places: reminder days, short name and the two switches from the control record through the
 * cipher, and query counts, help tips and column widths from the settings file. Tests with a _data
 * slot run once for each row it adds, and a refused value must leave the earlier one in place.
 */
#include "core/admin/backup.h"
#include "core/admin/options.h"
#include "core/app/control_record.h"
#include "test_data.h"

#include <QTest>

namespace {

// Reads one control record field through the same cipher the setters are given, so tests can
// compare it with plain text such as "30".
QString field(TestData& data, ControlRecord::Field f) {
    return ControlRecord::read(data.db(), data.app().controlCipher(), f);
}

} // namespace

// Qt Test finds tests through the private slots and pairs a _data slot with the one of the same
// name without the suffix, so both must be renamed together.
class OptionsTest : public QObject {
    Q_OBJECT
private slots:
    void reminderDays_data();
    void reminderDays();
    void queryCounts_data();
    void queryCounts();
    void shortNameAndSwitches();
    void writesWithoutTheControlRowFail();
    void loadFollowsTheDisplayOverride_data();
    void loadFollowsTheDisplayOverride();
    void resetWritesTheInitialValues();
};

// Refused rows expect 30, the value the control record holds before the call, which shows that a
// bad entry overwrites nothing.
void OptionsTest::reminderDays_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("stored");
    const QString emptyOrNegative = "提醒天数不能设置为空或者负数!";
    const QString range = "提醒天数只能是1到3650之间的整数!";
    QTest::newRow("0") << "0" << emptyOrNegative << "30";
    QTest::newRow("-5") << "-5" << emptyOrNegative << "30";
    // A lone blank counts as empty, so it gets the first message and not the one for text that is
    // no number.
    QTest::newRow("empty") << " " << emptyOrNegative << "30";
    // 3651 is one past the upper limit and 3650 below is the limit itself. 7.5 and abc get the
    // range message too, because neither is a whole number.
    QTest::newRow("3651") << "3651" << range << "30";
    QTest::newRow("7.5") << "7.5" << range << "30";
    QTest::newRow("abc") << "abc" << range << "30";
    QTest::newRow("3650") << "3650"
                          << ""
                          << "3650";
    // Mixes outer blanks, an ASCII zero and a full-width zero. Storing "15" shows that the parsed
    // number is saved, not the typed text.
    QTest::newRow("normalised") << " 0０15 "
                                << ""
                                << "15";
}

void OptionsTest::reminderDays() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    TestData data;
    // Starts at a value no accepted entry can produce, so an untouched output can be told from a
    // written one.
    int days = -1;
    const Outcome outcome =
        Options::setReminderDays(data.db(), data.app().controlCipher(), typed, &days);
    QCOMPARE(outcome.ok, message.isEmpty());
    QCOMPARE(outcome.message.text, message);
    QCOMPARE(field(data, ControlRecord::Field::ReminderDays), stored);
    // On success the output equals the stored number, for example 15 for the normalised row; on
    // refusal it is still -1.
    QCOMPARE(days, message.isEmpty() ? stored.toInt() : -1);
}

// The two counts are saved together or not at all: in the first row the invoice count 5 is valid,
// yet 7 and 8 both stay because "abc" is refused.
void OptionsTest::queryCounts_data() {
    QTest::addColumn<QString>("stockIn");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("storedStockIn");
    QTest::addColumn<QString>("storedInvoice");
    QTest::newRow("abc") << "abc"
                         << "5" << false << "7"
                         << "8";
    QTest::newRow("-1") << "5"
                        << "-1" << false << "7"
                        << "8";
    // Zero is refused although an empty field is accepted, so the two must not be treated alike.
    QTest::newRow("0") << "0"
                       << "5" << false << "7"
                       << "8";
    // The leading blank is dropped before storing, and the empty invoice count really replaces the
    // earlier 8.
    QTest::newRow("20 and empty") << " 20"
                                  << "" << true << "20"
                                  << "";
}

void OptionsTest::queryCounts() {
    QFETCH(QString, stockIn);
    QFETCH(QString, invoice);
    QFETCH(bool, accepted);
    QFETCH(QString, storedStockIn);
    QFETCH(QString, storedInvoice);
    TestData data;
    const SettingsFile& settings = data.app().settings;
    // The two starting values differ from each other and from everything typed in the rows, so a
    // swapped or partial write shows up.
    settings.write("查询入库单数量", "数量", "7");
    settings.write("发票单号数量", "数量", "8");
    const Outcome outcome = Options::setQueryCounts(settings, stockIn, invoice);
    QCOMPARE(outcome.ok, accepted);
    // An accepted save carries no message; a refusal must carry one.
    QCOMPARE(outcome.message.text.isEmpty(), accepted);
    QCOMPARE(settings.read("查询入库单数量", "数量"), storedStockIn);
    QCOMPARE(settings.read("发票单号数量", "数量"), storedInvoice);
}

void OptionsTest::shortNameAndSwitches() {
    TestData data;
    const TextCipher cipher = data.app().controlCipher();
    QCOMPARE(Options::setShortName(data.db(), cipher, "  ").message.text,
             QString("请输入单位的简称!"));
    QCOMPARE(Options::setShortName(data.db(), cipher, "二院检验").message.text,
             QString("单位简称设置成功"));
    QCOMPARE(field(data, ControlRecord::Field::OrganisationShortName), QString("二院检验"));

    // Both switches are turned off and then on again, so each direction is proved whatever the
    // starting state was.
    QVERIFY(Options::setStartupWarning(data.db(), cipher, false).ok);
    QVERIFY(Options::setBackupReminder(data.db(), cipher, false).ok);
    QVERIFY(!ControlRecord::startupWarning(data.db(), cipher));
    QVERIFY(!ControlRecord::backupOnExit(data.db(), cipher));
    // The switch is stored as a phrase, not as a digit, so changing the wording would change how
    // existing records read.
    QCOMPARE(field(data, ControlRecord::Field::StartupWarning), QString("不加载窗口"));
    QVERIFY(Options::setStartupWarning(data.db(), cipher, true).ok);
    QVERIFY(Options::setBackupReminder(data.db(), cipher, true).ok);
    QVERIFY(ControlRecord::startupWarning(data.db(), cipher));
    QVERIFY(ControlRecord::backupOnExit(data.db(), cipher));

    // The argument means "off": true stores 关闭 and false stores 打开.
    QVERIFY(Options::setHelpTipsOff(data.app().settings, true).ok);
    QCOMPARE(data.app().settings.read("设置", "帮助提醒"), QString("关闭"));
    QVERIFY(Options::setHelpTipsOff(data.app().settings, false).ok);
    QCOMPARE(data.app().settings.read("设置", "帮助提醒"), QString("打开"));
}

void OptionsTest::writesWithoutTheControlRowFail() {
    TestData data;
    const TextCipher cipher = data.app().controlCipher();
    // Without the control row the setters have nothing to update, and each must report failure
    // instead of a success that saved nothing.
    QVERIFY(data.db().execute("DELETE FROM KZXX"));
    int days = -1;
    QVERIFY(!Options::setReminderDays(data.db(), cipher, "20", &days).ok);
    QCOMPARE(days, -1);
    QCOMPARE(Options::setShortName(data.db(), cipher, "x").message.text,
             QString("单位简称设置失败!"));
    QVERIFY(!Options::setStartupWarning(data.db(), cipher, true).ok);
    QVERIFY(!Options::setBackupReminder(data.db(), cipher, true).ok);
}

// 真 and 假 win over the stored switch, so those rows store the opposite value. An empty or unknown
// override falls back to the stored one, which the last two rows try with true and with false.
void OptionsTest::loadFollowsTheDisplayOverride_data() {
    QTest::addColumn<QString>("override");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("shown");
    QTest::newRow("真 over 不加载窗口") << "真" << false << true;
    QTest::newRow("假 over 加载窗口") << "假" << true << false;
    QTest::newRow("absent") << "" << true << true;
    QTest::newRow("other text") << "x" << false << false;
}

void OptionsTest::loadFollowsTheDisplayOverride() {
    QFETCH(QString, override);
    QFETCH(bool, stored);
    QFETCH(bool, shown);
    TestData data;
    const TextCipher cipher = data.app().controlCipher();
    Options::setStartupWarning(data.db(), cipher, stored);
    data.app().settings.write("是否加载设置", "加载值", override);
    const OptionsValues values = Options::load(data.db(), cipher, data.app().settings);
    QCOMPARE(values.startupWarning, shown);
    // The override changes only what is shown; loading must not write it back to the control
    // record.
    QCOMPARE(ControlRecord::startupWarning(data.db(), cipher), stored);
    QCOMPARE(values.organisationName, data.app().control.organisationName);
    QVERIFY(values.helpTipsOff); // nothing stored: anything but "打开" is off
}

void OptionsTest::resetWritesTheInitialValues() {
    TestData data;
    const SettingsFile& settings = data.app().settings;
    // One width list that the reset must replace, then a width list and a switch that it must
    // leave alone.
    settings.write("试剂采购列表", "列宽", "1,2");
    settings.write("高低库存列宽", "列宽", "5,6");
    settings.write("设置", "帮助提醒", "打开");
    QVERIFY(Options::resetToInitial(settings).ok);
    QCOMPARE(settings.read("数据备份目录", "路径"), Backup::defaultFolder());
    QCOMPARE(settings.read("试剂采购列表", "列宽"), QString("43,78,75,87,101,63,77,51,53,70,229"));
    QCOMPARE(settings.read("总账查询列宽", "列宽"),
             QString("41,73,75,93,67,60,60,60,60,45,69,74,70,70"));
    QCOMPARE(settings.read("查询入库单数量", "数量"), QString("10"));
    QCOMPARE(settings.read("发票单号数量", "数量"), QString("10"));
    // Untouched by the reset.
    QCOMPARE(settings.read("高低库存列宽", "列宽"), QString("5,6"));
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("打开"));
    // Pins the number of initial width lists. Adding or removing one means changing this number,
    // since only two lists are compared by content here.
    QCOMPARE(Options::initialColumnWidths().size(), 16);
}

// Runs on QCoreApplication, so no display is needed. The .moc include that follows is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(OptionsTest)
#include "test_options.moc"
