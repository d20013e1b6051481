/*
 * Tests SettingsFile, which reads and writes single values by section and key in an ini-style text
 * file. Each test works on a file in its own temporary directory, so no state passes from one to
 * the next. The binary has two roles: main normally runs the tests, but with the writer variables
 * set it becomes a plain second writer, which twoProgramsKeepEachOthersKeys starts to compete for
 * the same file. Two tests depend on the user's rights and skip themselves where these do not fit.
 */
#include "core/app/settings_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

namespace {

// A second program writing the settings file at the same time as the test: this test
// binary started again with these variables set.
const char* const writerPath = "MARLOWEN_TEST_SETTINGS_WRITER";
const char* const writerSection = "MARLOWEN_TEST_SETTINGS_SECTION";
// Shared by both writers and by the final check, which expects exactly this many keys in each
// section.
constexpr int keysPerWriter = 150;

// The return value becomes the exit code of the process: 1 at the first refused write, which the
// waiting test sees as a failure.
int writeKeysAsSecondProgram() {
    SettingsFile settings(qEnvironmentVariable(writerPath));
    const QString section = qEnvironmentVariable(writerSection);
    for (int i = 0; i < keysPerWriter; ++i)
        if (!settings.write(section, QStringLiteral("键%1").arg(i), QString::number(i)))
            return 1;
    return 0;
}

} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    void absentReadsEmpty();
    void writeCreatesFileSectionAndKeyReadably();
    void writeReplacesInPlaceAndKeepsOthers();
    void sameKeyInOtherSectionIsSeparate();
    void changesMadeElsewhereAreRead();
    void olderChineseCodePageFileIsRead();
    void unreadableFileIsNeverReplaced();
    void fullDiskKeepsTheOldFile();
    void twoProgramsKeepEachOthersKeys();
    void lockLeftByACrashedProgramDoesNotStopSaves();
    void undecodableByteCostsOnlyItself();
    void textsThatWouldBreakTheFileAreRefused_data();
    void textsThatWouldBreakTheFileAreRefused();
};

// Three ways of being absent, all giving an empty string: no file, no such section, and no such
// key in an existing section.
void SettingsFileTest::absentReadsEmpty() {
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath("qmpz.ini"));
    QCOMPARE(settings.read("运行次数", "次数"), QString());
    settings.write("设置", "帮助提醒", "打开");
    QCOMPARE(settings.read("运行次数", "次数"), QString());
    QCOMPARE(settings.read("设置", "其它"), QString());
}

void SettingsFileTest::writeCreatesFileSectionAndKeyReadably() {
    QTemporaryDir dir;
    const QString path = dir.filePath("qmpz.ini");
    SettingsFile settings(path);
    QVERIFY(settings.write("运行次数", "次数", "1"));
    QCOMPARE(settings.read("运行次数", "次数"), QString("1"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString raw = QString::fromUtf8(file.readAll());
    // Pins the layout on disk, UTF-8 with no blanks around the equals sign, so that people and
    // other programs can read it.
    QVERIFY2(raw.contains("[运行次数]\n次数=1"), qPrintable(raw));
}

void SettingsFileTest::writeReplacesInPlaceAndKeepsOthers() {
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath("qmpz.ini"));
    settings.write("试剂信息列表", "列宽", "1,2,3");
    settings.write("设置", "帮助提醒", "打开");
    settings.write("试剂信息列表", "列宽", "4,5,6");
    // The value itself holds an equals sign; the line must be split at the first one only.
    settings.write("试剂信息列表", "其它", "x=y");
    QCOMPARE(settings.read("试剂信息列表", "列宽"), QString("4,5,6"));
    QCOMPARE(settings.read("试剂信息列表", "其它"), QString("x=y"));
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("打开"));
}

void SettingsFileTest::sameKeyInOtherSectionIsSeparate() {
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath("qmpz.ini"));
    settings.write("查询入库单数量", "数量", "10");
    settings.write("发票单号数量", "数量", "20");
    QCOMPARE(settings.read("查询入库单数量", "数量"), QString("10"));
    QCOMPARE(settings.read("发票单号数量", "数量"), QString("20"));
}

// Reads are kept between changes of the file; whoever changes it, and however, the next read
// sees the change.
void SettingsFileTest::changesMadeElsewhereAreRead() {
    QTemporaryDir dir;
    const QString path = dir.filePath("qmpz.ini");
    // Two objects on one path stand in for two programs, since neither is told of the other's
    // writes.
    const SettingsFile settings(path);
    const SettingsFile otherProgram(path);
    QVERIFY(otherProgram.write("设置", "帮助提醒", "打开"));
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("打开"));
    // Both words take six bytes in UTF-8, so the file keeps its size; a check for changes by size
    // alone would return the old value.
    QVERIFY(otherProgram.write("设置", "帮助提醒", "关闭"));
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("关闭"));

    // Rewritten in place by an editor, the same file under the same name.
    QFile file(path);
    // Truncating keeps the file itself and changes only its content, so a check for a replaced
    // file would not be enough either.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("[设置]\n帮助提醒=打开\n备份路径=/备份\n").toUtf8());
    // Closing flushes the buffered text; before that the read could find the file still empty.
    file.close();
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("打开"));
    QCOMPARE(settings.read("设置", "备份路径"), QString("/备份"));

    // A removed file must also clear what was read before, and the file created next must be
    // noticed in turn.
    QVERIFY(QFile::remove(path));
    QCOMPARE(settings.read("设置", "帮助提醒"), QString());
    QVERIFY(otherProgram.write("设置", "帮助提醒", "关闭"));
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("关闭"));
}

void SettingsFileTest::olderChineseCodePageFileIsRead() {
    QTemporaryDir dir;
    const QString path = dir.filePath("qmpz.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // "[设置]\r\n帮助提醒=打开\r\n" in GBK.
    file.write(QByteArray::fromHex("5bc9e8d6c35d0d0ab0efd6facce1d0d13db4f2bfaa0d0a"));
    file.close();
    SettingsFile settings(path);
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("打开"));
    // Writing one key carries over the rest of the file, so the old text has to be decoded
    // properly to survive the save.
    QVERIFY(settings.write("运行次数", "次数", "3"));
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("打开"));
    QCOMPARE(settings.read("运行次数", "次数"), QString("3"));
}

void SettingsFileTest::unreadableFileIsNeverReplaced() {
    if (geteuid() == 0)
        QSKIP("the superuser reads any file");
    QTemporaryDir dir;
    const QString path = dir.filePath("qmpz.ini");
    SettingsFile settings(path);
    settings.write("设置", "帮助提醒", "打开");
    // Leaves the file writable but not readable. A save that took the failed read for an empty
    // file would replace all settings with its single key.
    QFile::setPermissions(path, QFile::WriteOwner);
    QVERIFY(!settings.write("运行次数", "次数", "1"));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("打开"));
}

void SettingsFileTest::fullDiskKeepsTheOldFile() {
    QTemporaryDir dir;
    const QByteArray small = QFile::encodeName(dir.path());
    // Mounts a 16 KB memory file system over the directory, so that it can be filled without
    // touching the real disk.
    if (mount("tmpfs", small.constData(), "tmpfs", 0, "size=16k") != 0)
        QSKIP("a small file system needs the right to mount one");
    // Declared after dir and so run before its destructor, which could not remove a directory
    // still used as a mount point.
    const auto unmount = qScopeGuard([&] { umount(small.constData()); });

    const QString path = dir.filePath("qmpz.ini");
    SettingsFile settings(path);
    QVERIFY(settings.write("运行次数", "次数", "7"));
    QVERIFY(settings.write("数据备份目录", "路径", "/srv/备份"));
    QFile filler(dir.filePath("filler"));
    // Unbuffered, so that a full disk shows at once as a short or failed write in the loop below.
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size()) {
    }
    filler.close();

    // 3000 characters do not fit in what is left, so the save must fail and leave the old file
    // whole.
    QVERIFY(!settings.write("入库试剂信息列表", "列宽", QString(3000, QLatin1Char('9'))));
    QCOMPARE(settings.read("运行次数", "次数"), QString("7"));
    QCOMPARE(settings.read("数据备份目录", "路径"), QString("/srv/备份"));
    // The refused value must not be served from memory either.
    QCOMPARE(settings.read("入库试剂信息列表", "列宽"), QString());
}

void SettingsFileTest::twoProgramsKeepEachOthersKeys() {
    QTemporaryDir dir;
    const QString path = dir.filePath("qmpz.ini");
    SettingsFile settings(path);
    // Neither writer touches this key again, so any other value read in the loop means the file
    // was seen missing or incomplete.
    QVERIFY(settings.write("运行次数", "次数", "5"));

    QProcess other;
    // Starts from the current environment, because the one set here replaces what the child would
    // inherit.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(writerPath, path);
    env.insert(writerSection, "另一程序");
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(other.waitForStarted());
    // While the other program replaces the file again and again, a read here must never
    // find it missing or empty, and neither program's writes may be lost.
    for (int i = 0; i < keysPerWriter; ++i) {
        QVERIFY(settings.write("本程序", QStringLiteral("键%1").arg(i), QString::number(i)));
        // Reading after each write falls at many different moments of the other program's saves.
        QCOMPARE(settings.read("运行次数", "次数"), QString("5"));
    }
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitCode(), 0);
    // Each save rewrites a file both programs change. If one read it before the other's save and
    // wrote it after, a key would be missing here.
    for (const QString section : {QStringLiteral("本程序"), QStringLiteral("另一程序")})
        for (int i = 0; i < keysPerWriter; ++i)
            QCOMPARE(settings.read(section, QStringLiteral("键%1").arg(i)), QString::number(i));
}

// A program that ended while saving leaves its lock file behind, with its process number in it.
void SettingsFileTest::lockLeftByACrashedProgramDoesNotStopSaves() {
    QTemporaryDir dir;
    const QString path = dir.filePath("qmpz.ini");
    QFile left(path + ".lock");
    QVERIFY(left.open(QIODevice::WriteOnly));
    // Process number, program name and host name, one per line.
    left.write("4242\nmarlowen\nlab-pc\n");
    left.close();
    SettingsFile settings(path);
    QVERIFY(settings.write("运行次数", "次数", "1"));
    // A second save shows that the first one got past the leftover lock and did not leave the file
    // locked itself.
    QVERIFY(settings.write("运行次数", "次数", "2"));
    QCOMPARE(settings.read("运行次数", "次数"), QString("2"));
}

void SettingsFileTest::undecodableByteCostsOnlyItself() {
    QTemporaryDir dir;
    const QString path = dir.filePath("qmpz.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The byte ff cannot occur in UTF-8. Falling back to GBK for the whole file, as the older file
    // needs, would garble every Chinese name in it, so the other keys must still be found by
    // theirs.
    file.write("[运行次数]\n次数=4\n[数据备份目录]\n路径=/srv/\xff备份\n[设置]\n帮助提醒=打开\n");
    file.close();
    SettingsFile settings(path);
    QCOMPARE(settings.read("运行次数", "次数"), QString("4"));
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("打开"));
    QVERIFY(settings.write("运行次数", "次数", "5"));
    QCOMPARE(settings.read("运行次数", "次数"), QString("5"));
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("打开"));
}

void SettingsFileTest::textsThatWouldBreakTheFileAreRefused_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Written as it is, this value would end its line and open a second [设置] section.
    QTest::newRow("line break in value") << "数据备份目录"
                                         << "路径"
                                         << "/a\n[设置]";
    QTest::newRow("carriage return") << "数据备份目录"
                                     << "路径"
                                     << "/a\r";
    QTest::newRow("bracket in section") << "a]b"
                                        << "k"
                                        << "v";
    // The line would be k=1=v and read back as key k with the value 1=v.
    QTest::newRow("equals in key") << "s"
                                   << "k=1"
                                   << "v";
    QTest::newRow("empty key") << "s"
                               << ""
                               << "v";
}

void SettingsFileTest::textsThatWouldBreakTheFileAreRefused() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath("qmpz.ini"));
    settings.write("设置", "帮助提醒", "打开");
    // Refusal must be reported, and the checks after it make sure that the existing file was left
    // as it was.
    QVERIFY(!settings.write(section, key, value));
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("打开"));
    QCOMPARE(settings.read("数据备份目录", "路径"), QString());
}

int main(int argc, char** argv) {
    // Tested before anything else, so the child never runs the tests and cannot start further
    // children.
    if (qEnvironmentVariableIsSet(writerPath))
        return writeKeysAsSecondProgram();
    QCoreApplication app(argc, argv);
    SettingsFileTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_settings_file.moc"
