#include "core/app/settings_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    void absentReadsEmpty();
    void writeCreatesFileSectionAndKeyReadably();
    void writeReplacesInPlaceAndKeepsOthers();
    void sameKeyInOtherSectionIsSeparate();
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

QTEST_APPLESS_MAIN(SettingsFileTest)
#include "test_settings_file.moc"
