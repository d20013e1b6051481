/*
 * Makes backups from a test database and reads them back, on SQLite or PostgreSQL as TestData
 * provides. manufacturersIn() hides the difference between the two file kinds, so a test can
 * compare names without caring which it has. The clock stands still unless a test sets it, which
 * makes file names and recorded times predictable. The last two tests write through a second
 * connection during a copy, to pin down which rows the copy may hold.
 */
#include "core/admin/backup.h"
#include "core/app/transaction.h"
#include "test_data.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

namespace {

// The manufacturer names a backup holds: read from the SQLite copy, or from the data of a
// PostgreSQL dump as pg_restore gives it back.
QStringList manufacturersIn(const QString& file, bool dump) {
    QStringList names;
    if (!dump) {
        ReagentDatabase copy(file, "副本");
        QSqlQuery q = copy.run("SELECT 名称 FROM 厂商 ORDER BY 厂商ID");
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
    QProcess restore;
    restore.start("pg_restore", {"--data-only", "--table=厂商", "--file=-", file});
    // Waits up to 60 seconds. A failure comes back as a one-item list, so it cannot pass for an
    // empty table and the comparison prints the cause.
    if (!restore.waitForFinished(60000) || restore.exitCode() != 0)
        return {"pg_restore failed"};
    // In the dump's text, rows stand between a line starting with COPY and a line holding just \.
    // and their fields are split by tabs. Section 1 is the second field: a row of 1, 罗氏 and so on
    // gives 罗氏.
    bool inData = false;
    for (const QString& line : QString::fromUtf8(restore.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("COPY "))
            inData = true;
        else if (line == "\\.")
            inData = false;
        else if (inData)
            names << line.section('\t', 1, 1);
    }
    return names;
}

} // namespace

class BackupTest : public QObject {
    Q_OBJECT
private slots:
    void fileName_data();
    void fileName();
    void exitTimeBackupCopiesConsistently();
    void exitTimeBackupToMissingFolderFails();
    void backupNowRecordsTimeAndFolder();
    void backupWhileAnotherWindowWritesHoldsCommittedRows();
    void copyInStepsTakesInRowsCommittedMeanwhile();
};

// Date and time parts carry no leading zeros, so 03:04:05 becomes 3时4分5秒, and a seconds part of
// zero is left out altogether.
void BackupTest::fileName_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("name");
    QTest::newRow("example") << "张三" << QDateTime(QDate(2015, 6, 30), QTime(14, 30, 5))
                             << "3.3版张三于2015年6月30日14时30分5秒备份.bak";
    QTest::newRow("zero seconds") << "李四" << QDateTime(QDate(2015, 6, 30), QTime(14, 30, 0))
                                  << "3.3版李四于2015年6月30日14时30分备份.bak";
    // Slashes turn into underscores while dots stay, so ../x/y becomes .._x_y and can no longer
    // lead out of the folder.
    QTest::newRow("separators in the user name stay inside the folder")
        << "../x/y" << QDateTime(QDate(2015, 1, 2), QTime(3, 4, 5))
        << "3.3版.._x_y于2015年1月2日3时4分5秒备份.bak";
    // One underscore replaces one character: the star gives one, and the run of five after b gives
    // five.
    QTest::newRow("characters file systems refuse")
        << "a*b?\"<>|c" << QDateTime(QDate(2015, 1, 2), QTime(3, 4, 5))
        << "3.3版a_b_____c于2015年1月2日3时4分5秒备份.bak";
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
    // The folder has to exist beforehand, since a backup to a missing one fails, as the next test
    // shows.
    QDir().mkpath(Backup::defaultFolder());

    const Message m =
        Backup::exitTimeBackup(data.db(), data.app().settings, "管理员", data.clock());
    QCOMPARE(m.text, QString("软件数据已备份成功!当需要时可以用〖数据恢复〗功能进行恢复!"));
    QCOMPARE(m.title, QString("Quorvex软件友情提示:"));
    QCOMPARE(data.app().settings.read("数据备份目录", "最后备份时间"),
             QString("2015年6月30日14时30分5秒"));

    // The clock has not moved, so the same folder, user and moment give the very path the backup
    // wrote to.
    const QString file = Backup::fileName(Backup::defaultFolder(), "管理员", data.clock().now());
    QVERIFY(QFile::exists(file));
    QCOMPARE(manufacturersIn(file, data.onPostgreSql()), QStringList{"罗氏"});

    // The same second overwrites the earlier backup.
    data.db().execute("INSERT INTO 厂商 (名称) VALUES ('雅培')");
    Backup::exitTimeBackup(data.db(), data.app().settings, "管理员", data.clock());
    QCOMPARE(manufacturersIn(file, data.onPostgreSql()), (QStringList{"罗氏", "雅培"}));
}

void BackupTest::exitTimeBackupToMissingFolderFails() {
    TestData data;
    // Points the setting at a folder that was never created.
    data.app().settings.write("数据备份目录", "路径", data.root() + "/不存在");
    const Message m =
        Backup::exitTimeBackup(data.db(), data.app().settings, "管理员", data.clock());
    QCOMPARE(m.text, QString("软件数据备份失败!"));
    // Still empty, so a failed backup does not count as the last one.
    QCOMPARE(data.app().settings.read("数据备份目录", "最后备份时间"), QString());
}

void BackupTest::backupNowRecordsTimeAndFolder() {
    TestData data;
    const QString chosen = data.root() + "/备份处";
    QDir().mkpath(chosen);
    Backup::setFolder(data.app().settings, chosen);
    const Outcome done = Backup::backupNow(data.db(), data.app().settings, "张/三", data.clock());
    QVERIFY(done.ok);
    QCOMPARE(done.message.text,
             QString("数据已备份成功!当软件数据出错时,可以用〖数据恢复〗功能进行恢复!"));
    // The slash in the user name has become an underscore and has not opened a subfolder.
    QVERIFY(QFile::exists(chosen + "/3.3版张_三于2015年6月30日14时30分5秒备份.bak"));
    QCOMPARE(QDir(chosen).entryList(QDir::Files).size(), 1); // no .part left behind
    QCOMPARE(Backup::lastBackupTime(data.app().settings), QString("2015年6月30日14时30分5秒"));

    // A folder gone since it was chosen: the failure changes no setting.
    Backup::setFolder(data.app().settings, data.root() + "/没有了");
    // Moving the clock to 2016 makes a time recorded by mistake differ from the 2015 one checked
    // below.
    data.clock().set(QDateTime(QDate(2016, 1, 1), QTime(8, 0, 0)));
    const Outcome failed = Backup::backupNow(data.db(), data.app().settings, "张三", data.clock());
    QVERIFY(!failed.ok);
    QCOMPARE(failed.message.text, QString("数据备份失败!"));
    QCOMPARE(Backup::lastBackupTime(data.app().settings), QString("2015年6月30日14时30分5秒"));
}

// The second connection holds an open transaction with an inserted row while the copy is made. The
// copy must succeed without that row, and the writer must still be able to commit afterwards.
void BackupTest::backupWhileAnotherWindowWritesHoldsCommittedRows() {
    TestData data;
    data.db().execute("INSERT INTO 厂商 (名称) VALUES ('罗氏')");
    const std::unique_ptr<ReagentDatabase> other = data.app().openDatabase("另一窗口");
    const QString file = data.root() + "/写入中.bak";
    {
        Transaction writing(*other);
        QVERIFY(writing.active());
        QVERIFY(other->execute("INSERT INTO 厂商 (名称) VALUES ('未提交')"));
        QVERIFY(Backup::copyDatabase(data.db(), file));
        QVERIFY(writing.commit());
    }
    // Read after the commit, yet the file shows the database as it stood during the copy.
    QCOMPARE(manufacturersIn(file, data.onPostgreSql()), QStringList{"罗氏"});
}

void BackupTest::copyInStepsTakesInRowsCommittedMeanwhile() {
    TestData data;
    if (data.onPostgreSql())
        QSKIP("pg_dump copies one snapshot; the copy in steps is SQLite's online backup");
    {
        Transaction filling(data.db());
        // Addresses of 3000 characters, 9000 bytes each in UTF-8, make the database too large to
        // copy in one step. A single transaction spares 1500 separate commits.
        for (int i = 0; i < 1500; ++i)
            data.db().execute("INSERT INTO 厂商 (名称, 地址) VALUES (?, ?)",
                              {QString::number(i), QString(3000, QChar(u'址'))});
        QVERIFY(filling.commit());
    }
    const std::unique_ptr<ReagentDatabase> other = data.app().openDatabase("另一窗口");
    int calls = 0;
    const QString file = data.root() + "/分步.bak";
    // The callback runs while the copy is under way, and its first call adds a row through the
    // other connection. A failing check inside the lambda leaves just the lambda, not the test.
    QVERIFY(Backup::copyDatabase(data.db(), file, [&](qint64 done, qint64 total) {
        QVERIFY(done <= total);
        if (++calls == 1)
            QVERIFY(other->execute("INSERT INTO 厂商 (名称) VALUES ('中途')"));
    }));
    // More than two calls show that steps followed the insertion, so the row really arrived
    // midway.
    QVERIFY(calls > 2);
    QStringList names = manufacturersIn(file, false);
    // The 1500 rows plus the late one. Names are read in id order, so the late one must come last.
    QCOMPARE(names.size(), 1501);
    QCOMPARE(names.last(), QString("中途"));
}

QTEST_GUILESS_MAIN(BackupTest)
#include "test_backup.moc"
