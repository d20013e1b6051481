/*
 * Restores backup files over a working database and checks that the data is either replaced
 * completely or not changed at all. Backups are made with Backup::copyDatabase and some are then
 * altered or damaged; snapshots of the listed tables before and after show what the restore did.
 * On SQLite a success closes every connection to the live file, so a test must reopen it before
 * reading, while a refusal keeps them all open. A PostgreSQL database is refused with instructions
 * instead, so some tests are skipped depending on which database is in use.
 */
#include "core/admin/backup.h"
#include "core/admin/restore.h"
#include "test_data.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// The tables that snapshot compares. A change in a table outside this list goes unnoticed, so a
// new table belongs here too.
const QStringList tables = {"试剂信息表",     "厂商",         "供应商", "试剂变动",     "库存表",
                            "用户名称及权限", "试剂基础设置", "订单表", "采购订单明细", "KZXX"};

// Every row of every table, value by value.
QStringList snapshot(ReagentDatabase& db) {
    // Each entry starts with the table name, so equal rows of two tables stay distinct, and
    // sorting by the first column makes two snapshots comparable. NULL and empty text look the
    // same here.
    QStringList rows;
    for (const QString& table : tables) {
        QSqlQuery query = db.run("SELECT * FROM " + table + " ORDER BY 1");
        while (query.next()) {
            QStringList values{table};
            for (int c = 0; c < query.record().count(); ++c)
                values << query.value(c).toString();
            rows << values.join('|');
        }
    }
    return rows;
}

// Holds the data as it is at the time of the call; rows inserted later are missing from it, which
// the tests use to tell old data from new. A failed copy aborts the whole test program.
QString backupOf(TestData& data) {
    const QString file = data.root() + "/备份.bak";
    if (!Backup::copyDatabase(data.db(), file))
        qFatal("backup failed");
    return file;
}

QStringList manufacturers(ReagentDatabase& db) {
    QStringList names;
    QSqlQuery query = db.run("SELECT 名称 FROM 厂商 ORDER BY 厂商ID");
    while (query.next())
        names << query.value(0).toString();
    return names;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Changes a backup through a connection of its own, left as one self-contained file.
void alter(const QString& file, const QStringList& statements) {
    ReagentDatabase copy(file, "改动备份");
    for (const QString& sql : statements)
        if (!copy.execute(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(copy.lastError()));
    // Leaving write-ahead logging moves pending changes into the main file and removes the log.
    // Otherwise a restore given only this path could miss the alterations.
    copy.execute("PRAGMA journal_mode=DELETE");
}

} // namespace

class RestoreTest : public QObject {
    Q_OBJECT
private slots:
    void refusedFilesLeaveTheDataAlone_data();
    void refusedFilesLeaveTheDataAlone();
    void restoreReplacesTheDataAndKeepsASafetyCopy();
    void olderBackupIsUpgraded();
    void sharedDatabaseIsRestoredWithPgRestore();
};

void RestoreTest::refusedFilesLeaveTheDataAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    const QString notOurs = "所选文件不是Marlowen的备份数据，不能用它恢复！当前数据没有改变。";
    const QString damaged = "所选备份文件已经损坏或不完整，不能用它恢复！当前数据没有改变。";
    QTest::newRow("text file") << "text" << notOurs;
    QTest::newRow("empty file") << "empty" << notOurs;
    QTest::newRow("database of another program") << "other" << notOurs;
    // The right tables are not enough: a backup without user 1 is refused like a foreign file.
    QTest::newRow("backup without the administrator") << "no admin" << notOurs;
    QTest::newRow("truncated backup") << "truncated" << damaged;
    QTest::newRow("damaged page") << "scribbled" << damaged;
    QTest::newRow("later version")
        << "newer"
        << "所选备份来自更新版本的Marlowen，本版本不能使用它！当前数据没有改变。";
    QTest::newRow("the live database") << "live"
                                       << "所选文件就是软件正在使用的数据库，不能用它恢复！";
    QTest::newRow("the live write-ahead log") << "live wal"
                                              << "所选文件就是软件正在使用的数据库，不能用它恢复！";
    QTest::newRow("missing file") << "missing"
                                  << "数据恢复失败!";
}

void RestoreTest::refusedFilesLeaveTheDataAlone() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestData data;
    if (data.onPostgreSql())
        QSKIP("restoring a file is for the SQLite database; a shared one is refused (own test)");
    data.db().execute("INSERT INTO 厂商 (名称) VALUES ('罗氏')");
    const QString live = data.app().database.filePath;
    QString file = data.root() + "/选择.bak";
    if (kind == "text")
        writeFile(file, "这不是数据库\n");
    else if (kind == "empty")
        writeFile(file, {});
    else if (kind == "other") {
        alter(file, {"CREATE TABLE 别的 (x INTEGER)", "INSERT INTO 别的 VALUES (1)"});
    } else if (kind == "no admin") {
        file = backupOf(data);
        alter(file, {"DELETE FROM 用户名称及权限 WHERE ID = 1"});
    } else if (kind == "truncated" || kind == "scribbled") {
        file = backupOf(data);
        QFile backup(file);
        QVERIFY(backup.open(QIODevice::ReadWrite));
        if (kind == "truncated") {
            // Keeps half of the 4096-byte blocks, rounded down: 45 blocks (184320 bytes) become 22
            // (90112 bytes). The file header survives, so the file still looks like a database and
            // must be recognised as incomplete.
            QVERIFY(backup.resize(backup.size() / 4096 / 2 * 4096));
        } else {
            // Garbage over the root page of the tables after the header's page.
            backup.seek(4096 * 2);
            // Overwrites bytes 8192 to 12287 only. The header stays intact, so opening the file is
            // not enough to notice the damage.
            backup.write(QByteArray(4096, '\x5a'));
        }
    } else if (kind == "newer") {
        file = backupOf(data);
        // A user_version of 1 has to count as later than the program's own. If that number is ever
        // raised, this one must stay above it.
        alter(file, {"PRAGMA user_version = 1"});
    } else if (kind == "live") {
        file = live;
    } else if (kind == "live wal") {
        file = live + "-wal";
    } else if (kind == "missing") {
        file = data.root() + "/没有.bak";
    }
    // Added after any backup was taken, so a restore that wrongly went ahead would lose this row
    // and the comparison below would fail.
    data.db().execute("INSERT INTO 厂商 (名称) VALUES ('雅培')");
    const QStringList before = snapshot(data.db());
    // A second connection to the live file stands for another open window, which a refusal must
    // not disconnect.
    ReagentDatabase otherWindow(live, "另一窗口");

    const Restore::Result result =
        Restore::restore(data.db(), data.app().settings, "管理员", data.clock(), file);
    QVERIFY(!result.ok);
    QCOMPARE(result.messages.size(), 1);
    QCOMPARE(result.messages[0].text, message);
    // Every window keeps working on the unchanged data.
    QVERIFY(data.db().isOpen());
    QVERIFY(otherWindow.isOpen());
    QCOMPARE(snapshot(data.db()), before);
    QCOMPARE(manufacturers(otherWindow), (QStringList{"罗氏", "雅培"}));
    // A refusal must also leave no .restore file beside the live database.
    QVERIFY(!QFile::exists(live + ".restore"));
}

void RestoreTest::restoreReplacesTheDataAndKeepsASafetyCopy() {
    TestData data;
    if (data.onPostgreSql())
        QSKIP("restoring a file is for the SQLite database; a shared one is refused (own test)");
    data.db().execute("INSERT INTO 厂商 (名称) VALUES ('罗氏')");
    const QString file = backupOf(data);
    // Taken before 雅培 is added, so it is exactly what the restored database must contain.
    const QStringList backedUp = snapshot(data.db());
    data.db().execute("INSERT INTO 厂商 (名称) VALUES ('雅培')");
    const QString live = data.app().database.filePath;
    ReagentDatabase otherWindow(live, "另一窗口");
    // Reading here shows that the second connection is in use and sees both rows before the
    // restore closes it.
    QVERIFY(manufacturers(otherWindow).size() == 2);

    const Restore::Result result =
        Restore::restore(data.db(), data.app().settings, "张三", data.clock(), file);
    QVERIFY(result.ok);
    QCOMPARE(result.messages.size(), 1);
    QCOMPARE(result.messages[0].text, QString("数据已恢复成功,请重新启动软件!"));
    QCOMPARE(result.messages[0].title, QString("Quorvex软件友情提示:"));
    // Every connection to the file is closed; nothing stale lies beside the new file.
    QVERIFY(!data.db().isOpen());
    QVERIFY(!otherWindow.isOpen());
    // SQLite finds a write-ahead log by the name of its database, so one left from the old data
    // would be matched with the restored file.
    for (const char* companion : {"-wal", "-shm", ".restore"})
        QVERIFY2(!QFile::exists(live + companion), companion);

    // The restore leaves this connection closed, so nothing can be queried until it is reopened.
    QVERIFY(data.db().reopen());
    QCOMPARE(snapshot(data.db()), backedUp);
    // The name is built from the user passed to restore and the test clock, which therefore has to
    // stand still. Date and time parts have no leading zeros, as in 6月 and 5秒.
    const QString safety =
        Backup::defaultFolder() + "/3.3版张三于2015年6月30日14时30分5秒恢复前备份.bak";
    QVERIFY(QFile::exists(safety));
    ReagentDatabase before(safety, "恢复前");
    // Both rows are present, so the copy was taken from the live data before it was replaced, not
    // from the chosen backup.
    QCOMPARE(manufacturers(before), (QStringList{"罗氏", "雅培"}));
    // The chosen file itself is left as it was.
    ReagentDatabase chosen(file, "所选");
    QCOMPARE(manufacturers(chosen), QStringList{"罗氏"});
}

void RestoreTest::olderBackupIsUpgraded() {
    TestData data;
    if (data.onPostgreSql())
        QSKIP("restoring a file is for the SQLite database; a shared one is refused (own test)");
    const QString file = backupOf(data);
    // Imitates an older layout by removing what later versions added. The index goes first because
    // SQLite refuses to drop a column that an index uses.
    alter(file, {"DROP INDEX 试剂基础设置_列表", "ALTER TABLE 试剂基础设置 DROP COLUMN 序号",
                 "ALTER TABLE 供应商 DROP COLUMN 器械许可"});
    const Restore::Result result =
        Restore::restore(data.db(), data.app().settings, "管理员", data.clock(), file);
    QVERIFY(result.ok);
    // An upgrade adds a message of its own, and it comes first in the list.
    QCOMPARE(result.messages.size(), 2);
    QCOMPARE(result.messages[0].text, QString("数据库基础设置数据表升级成功！"));
    QVERIFY(data.db().reopen());
    // The returned column must be filled, not just present: the rows are numbered from 1 in id
    // order.
    QCOMPARE(data.joined("SELECT 序号 FROM 试剂基础设置 ORDER BY 试剂基础设置ID"),
             QString("1,2,3,4,5"));
    QVERIFY(data.db().hasColumn("供应商", "器械许可"));
}

void RestoreTest::sharedDatabaseIsRestoredWithPgRestore() {
    TestData data;
    if (!data.onPostgreSql())
        QSKIP("needs MARLOWEN_TEST_POSTGRESQL: the refusal is for a shared PostgreSQL database");
    data.db().execute("INSERT INTO 厂商 (名称) VALUES ('罗氏')");
    const QString file = data.root() + "/共用.bak";
    // Making the backup has to work on the shared database as well, so the refusal below is not
    // caused by a missing file.
    QVERIFY(Backup::copyDatabase(data.db(), file));
    data.db().execute("INSERT INTO 厂商 (名称) VALUES ('雅培')");
    const QStringList before = snapshot(data.db());
    const Restore::Result result =
        Restore::restore(data.db(), data.app().settings, "管理员", data.clock(), file);
    QVERIFY(!result.ok);
    QCOMPARE(result.messages.size(), 1);
    // Only the essential parts of the text are checked: the tool to use, and that every
    // workstation must leave the program first.
    QVERIFY(result.messages[0].text.contains("pg_restore"));
    QVERIFY(result.messages[0].text.contains("所有工作站都退出软件后"));
    QVERIFY(data.db().isOpen());
    QCOMPARE(snapshot(data.db()), before);
}

QTEST_GUILESS_MAIN(RestoreTest)
#include "test_restore.moc"
