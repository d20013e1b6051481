#include "core/app/settings_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    void absentReadsEmpty();
    void writeCreatesFileSectionAndKeyReadably();
    void writeReplacesInPlaceAndKeepsOthers();
    void sameKeyInOtherSectionIsSeparate();
    void olderChineseCodePageFileIsRead();
    void unreadableFileIsNeverReplaced();
    void textsThatWouldBreakTheFileAreRefused_data();
    void textsThatWouldBreakTheFileAreRefused();
};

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
    QVERIFY2(raw.contains("[运行次数]\n次数=1"), qPrintable(raw));
}

void SettingsFileTest::writeReplacesInPlaceAndKeepsOthers() {
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath("qmpz.ini"));
    settings.write("试剂信息列表", "列宽", "1,2,3");
    settings.write("设置", "帮助提醒", "打开");
    settings.write("试剂信息列表", "列宽", "4,5,6");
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
    QFile::setPermissions(path, QFile::WriteOwner);
    QVERIFY(!settings.write("运行次数", "次数", "1"));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("打开"));
}

void SettingsFileTest::textsThatWouldBreakTheFileAreRefused_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("line break in value") << "数据备份目录"
                                         << "路径"
                                         << "/a\n[设置]";
    QTest::newRow("carriage return") << "数据备份目录"
                                     << "路径"
                                     << "/a\r";
    QTest::newRow("bracket in section") << "a]b"
                                        << "k"
                                        << "v";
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
    QVERIFY(!settings.write(section, key, value));
    QCOMPARE(settings.read("设置", "帮助提醒"), QString("打开"));
    QCOMPARE(settings.read("数据备份目录", "路径"), QString());
}

QTEST_APPLESS_MAIN(SettingsFileTest)
#include "test_settings_file.moc"
