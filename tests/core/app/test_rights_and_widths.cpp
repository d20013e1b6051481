/*
 * Checks how a user's permission text is read and refused, and how column widths are kept in the
 * settings file. Rights::allowed() is tried on texts and positions at and past their limits, and
 * ColumnWidths::load() on stored texts that do or don't fit the list. The width tests work on a
 * settings file in a temporary directory, so no test sees another's values.
 */
#include "core/app/column_widths.h"
#include "core/app/rights.h"
#include "core/app/settings_file.h"

#include <QTemporaryDir>
#include <QTest>

class RightsAndWidthsTest : public QObject {
    Q_OBJECT
private slots:
    void allowed_data();
    void allowed();
    void denialWording();
    void loadWidths_data();
    void loadWidths();
    void saveWidths();
};

void RightsAndWidthsTest::allowed_data() {
    QTest::addColumn<QString>("permissions");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("expected");
    // Positions count from 1, so the seventh character answers for position 7 and its neighbour 6
    // stays refused.
    const QString only7 = "0000001000000000000000000000";
    QTest::newRow("all") << QString(28, '1') << 28 << true;
    QTest::newRow("none") << QString(28, '0') << 1 << false;
    QTest::newRow("batch only: batch") << only7 << 7 << true;
    QTest::newRow("batch only: single stock-out") << only7 << 6 << false;
    QTest::newRow("short string: inside") << "1111" << 4 << true;
    // A position past the end of the text is refused rather than read.
    QTest::newRow("short string: beyond its length") << "1111" << 5 << false;
    QTest::newRow("empty") << "" << 1 << false;
    QTest::newRow("position 0") << QString(28, '1') << 0 << false;
    // The text does have a 29th character, and it is 1, so this row fails unless positions above
    // 28 are refused as such.
    QTest::newRow("position 29") << QString(29, '1') << 29 << false;
    // Only the character 1 grants a right.
    QTest::newRow("other character") << "2" << 1 << false;
}

void RightsAndWidthsTest::allowed() {
    QFETCH(QString, permissions);
    QFETCH(int, position);
    QFETCH(bool, expected);
    QCOMPARE(Rights::allowed(permissions, position), expected);
}

void RightsAndWidthsTest::denialWording() {
    const Message m = Rights::denial("张三", Rights::wording(Right::Suppliers));
    QCOMPARE(m.text,
             QString("用户〖张三〗目前没有使用本功能的权限，如果要使用本功能请与管理员联系！"));
    QCOMPARE(m.icon, MessageIcon::Information);
    QCOMPARE(m.title, QString("Quorvex软件友情提示："));
    QCOMPARE(Rights::wording(Right::BatchStockOut), QString("批量出库"));
    QCOMPARE(Rights::wording(Right::Restore), QString("恢复数据"));
    // This right has no wording of its own and gets the general one, which also appears in the
    // sentence for Suppliers above.
    QCOMPARE(Rights::wording(Right::UndoScrap), QString("使用本功能"));
}

void RightsAndWidthsTest::loadWidths_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("widths");
    const QString defaults = "10,20,30";
    QTest::newRow("absent: default") << QString() << 3 << QList<int>{10, 20, 30};
    QTest::newRow("fits") << "5,0,7" << 3 << QList<int>{5, 0, 7};
    QTest::newRow("one too few: default") << "5,6" << 3 << QList<int>{10, 20, 30};
    QTest::newRow("one too many: default") << "5,6,7,8" << 3 << QList<int>{10, 20, 30};
    QTest::newRow("empty piece is zero") << "5,,7" << 3 << QList<int>{5, 0, 7};
    // The stored single width doesn't match two columns, and the default is then returned whole,
    // with all three widths.
    QTest::newRow("default used whatever its length") << "1" << 2 << QList<int>{10, 20, 30};
}

void RightsAndWidthsTest::loadWidths() {
    QFETCH(QString, stored);
    QFETCH(int, columns);
    QFETCH(QList<int>, widths);
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath("qmpz.ini"));
    // A null text means the key is not written at all, which tests the absent case.
    if (!stored.isNull())
        settings.write("某列表", "列宽", stored);
    QCOMPARE(ColumnWidths::load(settings, "某列表", "10,20,30", columns), widths);
}

void RightsAndWidthsTest::saveWidths() {
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath("qmpz.ini"));
    // A width of 0 has to survive saving, or the widths after it would move to the wrong columns.
    ColumnWidths::save(settings, "试剂信息列表", {49, 0, 81});
    QCOMPARE(settings.read("试剂信息列表", "列宽"), QString("49,0,81"));
}

QTEST_APPLESS_MAIN(RightsAndWidthsTest)
#include "test_rights_and_widths.moc"
