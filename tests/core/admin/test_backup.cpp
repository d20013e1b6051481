#include "core/admin/backup.h"
#include "test_data.h"

#include <QDir>
#include <QFile>
#include <QTest>

class BackupTest : public QObject {
    Q_OBJECT
private slots:
    void fileName_data();
    void fileName();
    void exitTimeBackupCopiesConsistently();
    void exitTimeBackupToMissingFolderFails();
};

void BackupTest::fileName_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("name");
    QTest::newRow("example") << "张三" << QDateTime(QDate(2015, 6, 30), QTime(14, 30, 5))
                             << "3.3版张三于2015年6月30日14时30分5秒备份.bak";
    QTest::newRow("zero seconds") << "李四" << QDateTime(QDate(2015, 6, 30), QTime(14, 30, 0))
                                  << "3.3版李四于2015年6月30日14时30分备份.bak";
    QTest::newRow("separators in the user name stay inside the folder")
        << "../x/y" << QDateTime(QDate(2015, 1, 2), QTime(3, 4, 5))
        << "3.3版.._x_y于2015年1月2日3时4分5秒备份.bak";
}

void BackupTest::fileName() {
    QFETCH(QString, user);
    QFETCH(QDateTime, moment);
    QFETCH(QString, name);
    QCOMPARE(Backup::fileName("/backups", user, moment), "/backups/" + name);
}

void BackupTest::exitTimeBackupCopiesConsistently() {
    TestData data;
    data.db().execute("INSERT INTO 厂商 (名称) VALUES ('罗氏')");
    QDir().mkpath(Backup::defaultFolder());

    const Message m =
        Backup::exitTimeBackup(data.db(), data.app().settings, "管理员", data.clock());
    QCOMPARE(m.text, QString("软件数据已备份成功!当需要时可以用〖数据恢复〗功能进行恢复!"));
    QCOMPARE(m.title, QString("Quorvex软件友情提示:"));
    QCOMPARE(data.app().settings.read("数据备份目录", "最后备份时间"),
             QString("2015年6月30日14时30分5秒"));

    const QString file = Backup::fileName(Backup::defaultFolder(), "管理员", data.clock().now());
    QVERIFY(QFile::exists(file));
    ReagentDatabase copy(file, "副本");
    QCOMPARE(copy.scalar("SELECT 名称 FROM 厂商").toString(), QString("罗氏"));
    QCOMPARE(copy.scalar("SELECT count(*) FROM 用户名称及权限").toInt(), 1);

    // The same second overwrites the earlier backup.
    data.db().execute("INSERT INTO 厂商 (名称) VALUES ('雅培')");
    Backup::exitTimeBackup(data.db(), data.app().settings, "管理员", data.clock());
    ReagentDatabase second(file, "副本二");
    QCOMPARE(second.scalar("SELECT count(*) FROM 厂商").toInt(), 2);
}

void BackupTest::exitTimeBackupToMissingFolderFails() {
    TestData data;
    data.app().settings.write("数据备份目录", "路径", data.root() + "/不存在");
    const Message m =
        Backup::exitTimeBackup(data.db(), data.app().settings, "管理员", data.clock());
    QCOMPARE(m.text, QString("软件数据备份失败!"));
    QCOMPARE(data.app().settings.read("数据备份目录", "最后备份时间"), QString());
}

QTEST_GUILESS_MAIN(BackupTest)
#include "test_backup.moc"
