/*
 * Checks the state a database is in after the start-up work: tables, seed rows and file
 * permissions of a new one, columns and indexes added to an older one, and a current one left as
 * it is. Several tests take the finished database from TestData, change it with SQL to the state
 * they need, run a function of Startup, Schema or SchemaUpgrade again and read the result back.
 * Login, the encrypted control record, the run counter and the backup folder are covered as well.
 * A repeated step must neither add rows nor overwrite what a user has changed.
 */
#include "core/app/control_record.h"
#include "core/app/login.h"
#include "core/app/password_hash.h"
#include "core/app/schema.h"
#include "core/app/schema_upgrade.h"
#include "core/app/startup.h"
#include "core/app/transaction.h"
#include "test_data.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

class DatabaseSetupTest : public QObject {
    Q_OBJECT
private slots:
    void newDatabaseHasTablesAndSeedRows();
    void existingDatabaseIsLeftAlone();
    void controlRecordReminderDays_data();
    void controlRecordReminderDays();
    void authenticate_data();
    void authenticate();
    void runCounterAndBackupFolder();
    void upgradeAddsMissingColumnsOnce();
    void upgradeLeavesCurrentSchemaAlone();
    void startAddsMissingIndexesAndDropsReplacedOnes();
    void startOnCurrentSchemaWaitsForNoWriter();
    void serverConnectionSettings();
};

void DatabaseSetupTest::newDatabaseHasTablesAndSeedRows() {
    TestData data;
    ReagentDatabase& db = data.db();
    for (const char* table : {"试剂信息表", "厂商", "供应商", "试剂变动", "库存表",
                              "用户名称及权限", "试剂基础设置", "订单表", "采购订单明细", "KZXX"})
        QVERIFY2(db.hasTable(QString::fromUtf8(table)), table);

    // Readers that take columns by position rely on this order (PostgreSQL gives the Latin
    // letters of names in lower case).
    QSqlQuery movement = db.run("SELECT * FROM 试剂变动 LIMIT 0");
    // LIMIT 0 returns no rows, but the result still describes its columns, which is what is
    // compared here.
    const QSqlRecord record = movement.record();
    QCOMPARE(record.fieldName(0).toLower(), QString("变动ID").toLower());
    QCOMPARE(record.fieldName(5).toLower(), QString("试剂ID").toLower());
    QCOMPARE(record.fieldName(8).toLower(), QString("数量").toLower());
    QCOMPARE(record.fieldName(12).toLower(), QString("供应商ID").toLower());
    QCOMPARE(record.fieldName(14).toLower(), QString("存放地点").toLower());
    QCOMPARE(record.fieldName(17).toLower(), QString("入库ID").toLower());

    // A new database has exactly one user. The password is stored as an Argon2id hash, so it can
    // be checked with verify() but not compared as text. The permissions are a string of 28
    // characters, all set for this user.
    QSqlQuery admin = db.run("SELECT ID, 用户, 密码, 权限 FROM 用户名称及权限");
    QVERIFY(admin.next());
    QCOMPARE(admin.value(0).toInt(), 1);
    QCOMPARE(admin.value(1).toString(), QString("管理员"));
    QVERIFY(admin.value(2).toString().startsWith("$argon2id$"));
    QVERIFY(PasswordHash::verify(admin.value(2).toString(), "8027"));
    QCOMPARE(admin.value(3).toString(), QString(28, '1'));
    QVERIFY(!admin.next());

    // The five headings hold the fixed ids 1 to 5 and have "0" as their FID. ORDER BY 1 sorts by
    // the first selected column, the id.
    QSqlQuery headings = db.run("SELECT 试剂基础设置ID, FID, 内容 FROM 试剂基础设置 ORDER BY 1");
    const QStringList names = {"科室部门", "人员名单", "试剂组别", "试剂单位", "存放地点"};
    for (int id = 1; id <= 5; ++id) {
        QVERIFY(headings.next());
        QCOMPARE(headings.value(0).toInt(), id);
        QCOMPARE(headings.value(1).toString(), QString("0"));
        QCOMPARE(headings.value(2).toString(), names[id - 1]);
    }

    const TextCipher cipher = data.app().controlCipher();
    QCOMPARE(data.app().control.reminderDays, 30);
    QVERIFY(!data.app().control.organisationName.isEmpty());
    QVERIFY(!data.app().control.organisationShortName.isEmpty());
    QVERIFY(ControlRecord::backupOnExit(db, cipher));
    QVERIFY(ControlRecord::startupWarning(db, cipher));
    // The reminder period loads as 30, yet the stored text must not read "30": the control record
    // goes through the cipher before it is written.
    QVERIFY(db.scalar("SELECT TXTS FROM KZXX WHERE ID = 1").toString() != "30");

    // On SQLite the database is a file, which the group and other accounts must not be able to
    // read. A PostgreSQL database gives the test no such file to look at.
    if (db.isSqlite()) {
        const QFile::Permissions permissions = QFile::permissions(db.location().filePath);
        QVERIFY(!(permissions & (QFile::ReadGroup | QFile::ReadOther)));
    }
}

void DatabaseSetupTest::existingDatabaseIsLeftAlone() {
    TestData data;
    // Renaming the seeded user makes a second round of seeding visible: either the old name would
    // be back or there would be two users.
    data.db().execute("UPDATE 用户名称及权限 SET 用户 = '张三' WHERE ID = 1");
    // An empty string means that preparation met no error.
    QCOMPARE(Startup::prepareDatabase(data.app().dataDirectory, data.app().database,
                                      data.app().settings),
             QString());
    QCOMPARE(data.db().scalar("SELECT 用户 FROM 用户名称及权限 WHERE ID = 1").toString(),
             QString("张三"));
    QCOMPARE(data.db().scalar("SELECT count(*) FROM 用户名称及权限").toInt(), 1);
}

void DatabaseSetupTest::controlRecordReminderDays_data() {
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("days");
    QTest::newRow("whole") << "15" << 15;
    QTest::newRow("decimals truncated") << "45.9" << 45;
    QTest::newRow("not a number") << "abc" << 0;
}

void DatabaseSetupTest::controlRecordReminderDays() {
    QFETCH(QString, plain);
    QFETCH(int, days);
    TestData data;
    const TextCipher cipher = data.app().controlCipher();
    // The text passes through encryption, decryption and conversion. "45.9" loses its fraction and
    // is not rounded up to 46; text that is no number gives 0, a period for which the near-expiry
    // list is empty.
    QVERIFY(ControlRecord::write(data.db(), cipher, ControlRecord::Field::ReminderDays, plain));
    QCOMPARE(ControlRecord::load(data.db(), cipher).reminderDays, days);
}

// Passwords count character for character: case and a trailing blank matter, and an empty stored
// password admits an empty entry. Quotes in the stored or the typed text are data, not SQL.
void DatabaseSetupTest::authenticate_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enters");
    QTest::newRow("right") << "secret"
                           << "secret" << true;
    QTest::newRow("case counts") << "Secret"
                                 << "secret" << false;
    QTest::newRow("no trimming") << "secret"
                                 << "secret " << false;
    QTest::newRow("empty password") << ""
                                    << "" << true;
    QTest::newRow("quote in password") << "a'b\"c"
                                       << "a'b\"c" << true;
    QTest::newRow("sql text is only text") << "x"
                                           << "' OR '1'='1" << false;
}

void DatabaseSetupTest::authenticate() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, enters);
    TestData data;
    // The name carries an apostrophe too, so adding, logging in and listing the user all have to
    // cope with it.
    const qint64 id = data.addUser("O'Brien", stored, "0000001000000000000000000000");
    const auto session = Login::authenticate(data.db(), id, typed);
    // QCOMPARE leaves the test when the two differ, so the session is dereferenced below just when
    // there is one.
    QCOMPARE(session.has_value(), enters);
    if (enters) {
        QCOMPARE(session->userName, QString("O'Brien"));
        QCOMPARE(session->userId, QString::number(id));
        QCOMPARE(session->permissions, QString("0000001000000000000000000000"));
    }
    // An unknown id gives no session whatever is typed, including the row with the empty password.
    QVERIFY(!Login::authenticate(data.db(), 999, typed));
    const QList<UserEntry> users = Login::users(data.db());
    QCOMPARE(users.size(), 2);
    QCOMPARE(users[1].name, QString("O'Brien"));
}

void DatabaseSetupTest::runCounterAndBackupFolder() {
    TestData data;
    const SettingsFile& settings = data.app().settings;
    // countRun() returns the number of runs before this one and stores one more. With no entry yet
    // it returns 0 and leaves "1", then it returns 1 and leaves "2".
    QCOMPARE(Startup::countRun(settings), 0);
    QCOMPARE(settings.read("运行次数", "次数"), QString("1"));
    QCOMPARE(Startup::countRun(settings), 1);
    QCOMPARE(settings.read("运行次数", "次数"), QString("2"));

    // With no folder set, a default one is made in the home directory. The setting stays empty, so
    // the default is not recorded as if the user had chosen it.
    Startup::ensureBackupFolder(settings);
    QVERIFY(QDir(QDir::homePath() + "/Marlowen数据_备份").exists());
    QCOMPARE(settings.read("数据备份目录", "路径"), QString());

    const QString chosen = data.root() + "/备份";
    settings.write("数据备份目录", "路径", chosen);
    Startup::ensureBackupFolder(settings);
    QVERIFY(QDir(chosen).exists());
    Startup::ensureBackupFolder(settings); // an existing folder is no error
}

void DatabaseSetupTest::upgradeAddsMissingColumnsOnce() {
    TestData data;
    ReagentDatabase& db = data.db();
    // An older file: the lists without their order, partners without state and pictures.
    for (const char* sql :
         {"DROP TABLE 试剂基础设置",
          "CREATE TABLE 试剂基础设置 (试剂基础设置ID INTEGER PRIMARY KEY, FID TEXT, 内容 TEXT)",
          "INSERT INTO 试剂基础设置 VALUES (1,'0','甲'),(2,'0','乙'),(7,'1','丙')",
          "DROP TABLE 厂商", "CREATE TABLE 厂商 (厂商ID INTEGER PRIMARY KEY, 名称 TEXT)",
          "INSERT INTO 厂商 VALUES (1,'罗氏')", "DROP TABLE 供应商",
          "CREATE TABLE 供应商 (供应商ID INTEGER PRIMARY KEY, 名称 TEXT)",
          "INSERT INTO 供应商 VALUES (1,'国药')"})
        QVERIFY2(db.execute(QString::fromUtf8(sql)), sql);

    // Adding the state for one kind first leaves the database half upgraded: 厂商 has 停用, 供应商 does
    // not. ensureAll() must then neither fail on the column that exists nor pass over the one that
    // is missing.
    SchemaUpgrade::ensureManufacturerState(db);
    QVERIFY(db.hasColumn("厂商", "停用"));
    QVERIFY(!db.hasColumn("供应商", "停用")); // only the table of the window's kind

    const auto message = SchemaUpgrade::ensureAll(db);
    QVERIFY(message);
    QCOMPARE(message->text, QString("数据库基础设置数据表升级成功！"));
    QCOMPARE(message->title, QString("Quorvex软件工作室"));
    QCOMPARE(message->icon, MessageIcon::Information);

    // The order numbers are given out by id without gaps: ids 1, 2 and 7 become 1, 2 and 3.
    // Copying the id would leave 7 on the last row.
    QSqlQuery order = db.run("SELECT 序号 FROM 试剂基础设置 ORDER BY 试剂基础设置ID");
    for (int expected = 1; expected <= 3; ++expected) {
        QVERIFY(order.next());
        QCOMPARE(order.value(0).toInt(), expected);
    }
    // Rows older than the column are filled with 使用中, so existing partners count as in use after
    // the upgrade.
    QCOMPARE(db.scalar("SELECT 停用 FROM 厂商").toString(), QString("使用中"));
    QCOMPARE(db.scalar("SELECT 停用 FROM 供应商").toString(), QString("使用中"));
    for (const char* column : {"组织机构", "法人营业执照", "税务登记", "器械许可", "序号"})
        QVERIFY2(db.hasColumn("供应商", QString::fromUtf8(column)), column);

    QVERIFY(!SchemaUpgrade::ensureAll(db)); // the next opening shows nothing
}

void DatabaseSetupTest::upgradeLeavesCurrentSchemaAlone() {
    TestData data;
    // Numbering by id would give this row 1. The 9 stands for an order the user has set, so a
    // needless renumbering would show.
    data.db().execute("UPDATE 试剂基础设置 SET 序号 = 9 WHERE 试剂基础设置ID = 1");
    QVERIFY(!SchemaUpgrade::ensureAll(data.db()));
    QCOMPARE(data.db().scalar("SELECT 序号 FROM 试剂基础设置 WHERE 试剂基础设置ID = 1").toInt(), 9);
}

void DatabaseSetupTest::startAddsMissingIndexesAndDropsReplacedOnes() {
    TestData data;
    ReagentDatabase& db = data.db();
    QVERIFY(db.execute("DROP INDEX 试剂变动_标志发票号"));
    QVERIFY(db.execute("DROP INDEX 试剂信息表_组别"));
    // Puts back the single-column index that 试剂变动_标志发票号 replaces, so the one ensureIndexes() call
    // below has to work in both directions: create the two that are missing and drop this one.
    QVERIFY(db.execute("CREATE INDEX 试剂变动_发票号 ON 试剂变动 (发票号)"));
    QVERIFY(Schema::ensureIndexes(db));
    const QSet<QString> names = db.tableAndIndexNames();
    QVERIFY(names.contains(QString("试剂变动_标志发票号").toLower()));
    QVERIFY(names.contains(QString("试剂信息表_组别").toLower()));
    QVERIFY(!names.contains(QString("试剂变动_发票号").toLower()));
}

// Another workstation in the middle of a write: a start whose schema is current reads the
// catalogue and goes on, instead of waiting for the write lock (or, on PostgreSQL, the
// tables' share locks) until its lock wait ends.
void DatabaseSetupTest::startOnCurrentSchemaWaitsForNoWriter() {
    TestData data;
    // A second connection to the same database plays the other workstation. Its commit comes after
    // ensureIndexes() in the same thread, so if that call waited for the lock, nothing could
    // release it and the wait could end just by timing out.
    ReagentDatabase writer(data.app().database, "另一工作站");
    Transaction write(writer);
    QVERIFY(write.active());
    // The insert makes this a real write. On PostgreSQL it holds a row-exclusive lock on the
    // table, which conflicts with the share lock that CREATE INDEX asks for.
    QVERIFY(
        writer.execute("INSERT INTO 试剂变动 (变动标志, 单号) VALUES ('1', '[入]20150105-001')"));
    QVERIFY(Schema::ensureIndexes(data.db()));
    // The writer must still be able to finish, so the other connection's start has not broken its
    // transaction.
    QVERIFY(write.commit());
}

// What a new PostgreSQL connection sets in its one round trip, each one read back.
void DatabaseSetupTest::serverConnectionSettings() {
    TestData data;
    if (!data.onPostgreSql())
        QSKIP("a PostgreSQL setting");
    // These settings belong to a session, so a connection opened just now is asked for its own
    // values. YMD makes the server read ambiguous dates as year, month, day, whatever its own
    // default is.
    ReagentDatabase db(data.app().database, "设置检查");
    QCOMPARE(db.scalar("SHOW DateStyle").toString(), QString("ISO, YMD"));
    // A statement that waits for a lock gives up after ten seconds instead of hanging. SHOW prints
    // a time in the largest unit that fits, so a setting of 10000 milliseconds also reads as 10s.
    QCOMPARE(db.scalar("SHOW lock_timeout").toString(), QString("10s"));
    QCOMPARE(db.scalar("SHOW client_min_messages").toString(), QString("warning"));
}

QTEST_GUILESS_MAIN(DatabaseSetupTest)
#include "test_database_setup.moc"
