/*
 * Opens transactions on a real test database and reads the tables back to see what was kept. Each
 * test builds its own TestData, so rows of one test are not seen by another, and the 厂商 table
 * serves as a simple place to write to. Two of the tests open a further ReagentDatabase on the
 * same database to play a second program competing for the write lock.
 */
#include "core/app/transaction.h"
#include "core/masterdata/base_lists.h"
#include "core/masterdata/reagent_catalog.h"
#include "test_data.h"

#include <QTest>

#include <thread>

class TransactionTest : public QObject {
    Q_OBJECT
private slots:
    void commitKeepsLeavingRollsBack();
    void writerWaitsForTheOpenTransaction();
    void nestedTransactionRunsNothing();
    void actionsStopWhenTheLockStaysTaken();
};

void TransactionTest::commitKeepsLeavingRollsBack() {
    TestData data;
    ReagentDatabase& db = data.db();
    {
        Transaction t(db);
        QVERIFY(t.active());
        db.execute("INSERT INTO 厂商 (名称) VALUES ('甲')");
        QVERIFY(t.commit());
        QVERIFY(!t.active());
    }
    {
        Transaction t(db);
        db.execute("INSERT INTO 厂商 (名称) VALUES ('乙')");
    }
    QCOMPARE(data.joined("SELECT 名称 FROM 厂商"), QString("甲"));
}

void TransactionTest::writerWaitsForTheOpenTransaction() {
    TestData data;
    bool written = false;
    {
        Transaction t(data.db());
        // Another connection (another window or workstation) writes meanwhile: it must
        // wait for this transaction rather than fail or slip its row in between.
        std::thread other([&] {
            ReagentDatabase second(data.app().database, "另一窗口");
            Transaction theirs(second);
            written = second.execute("INSERT INTO 厂商 (名称) VALUES ('乙')") && theirs.commit();
        });
        // The pause lets the thread reach its own Transaction while t is still open. If it could
        // write by then, the count read next would be 1 instead of 0.
        QTest::qWait(300);
        const int seen = data.db().scalar("SELECT count(*) FROM 厂商").toInt();
        data.db().execute("INSERT INTO 厂商 (名称) VALUES ('甲')");
        QCOMPARE(seen, 0);
        QVERIFY(t.commit());
        // The join has to follow the commit, because the thread is waiting for the lock that t
        // holds. It also has to come before written is read, which the thread sets by reference.
        other.join();
    }
    QVERIFY(written);
    QCOMPARE(data.joined("SELECT 名称 FROM 厂商 ORDER BY 厂商ID"), QString("甲,乙"));
}

void TransactionTest::nestedTransactionRunsNothing() {
    TestData data;
    ReagentDatabase& db = data.db();
    Transaction outer(db);
    QVERIFY(outer.active());
    QVERIFY(db.execute("INSERT INTO 厂商 (名称) VALUES ('甲')"));
    {
        Transaction inner(db);
        QVERIFY(!inner.active());
        // An inner commit would end the outer transaction on some engines: refuse instead.
        QVERIFY(!db.execute("INSERT INTO 厂商 (名称) VALUES ('乙')"));
        QVERIFY(!inner.commit());
    }
    // The refused 乙 leaves the outer transaction usable, so 丙 still goes in and the final list is
    // 甲,丙.
    QVERIFY(db.execute("INSERT INTO 厂商 (名称) VALUES ('丙')"));
    QVERIFY(outer.commit());
    QCOMPARE(data.joined("SELECT 名称 FROM 厂商 ORDER BY 厂商ID"), QString("甲,丙"));
}

void TransactionTest::actionsStopWhenTheLockStaysTaken() {
    TestData data;
    ReagentDatabase& db = data.db();
    const qint64 reagent = db.insertReturningKey(
        "INSERT INTO 试剂信息表 (试剂名称, 停用) VALUES ('总蛋白', '1') RETURNING 试剂ID");
    data.waitBriefly();

    // Another program holds the write lock past the wait and meanwhile records a movement of
    // the reagent.
    ReagentDatabase other(data.app().database, "另一程序");
    Transaction held(other);
    QVERIFY(held.active());
    QVERIFY(other.execute("INSERT INTO 试剂变动 (变动标志, 试剂ID) VALUES ('1', ?)", {reagent}));

    const Outcome removal = ReagentCatalog::remove(db, reagent, "总蛋白");
    QVERIFY(!removal.ok);
    QCOMPARE(removal.message.text, QString("〖总蛋白〗删除失败！"));
    const Outcome addition = BaseLists::add(db, 4, "单位", "盒");
    QVERIFY(!addition.ok);
    QCOMPARE(addition.message.text, QString("〖单位〗添加失败！"));

    // The lock is released only after both refusals. The counts that follow then show that neither
    // call left anything behind: the reagent is still there and list 4 has no entry.
    QVERIFY(held.commit());
    QCOMPARE(db.scalar("SELECT count(*) FROM 试剂信息表").toInt(), 1);
    QCOMPARE(db.scalar("SELECT count(*) FROM 试剂基础设置 WHERE FID = '4'").toInt(), 0);
}

QTEST_GUILESS_MAIN(TransactionTest)
#include "test_transaction.moc"
