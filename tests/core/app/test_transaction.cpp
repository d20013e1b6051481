#include "core/app/transaction.h"
#include "test_data.h"

#include <QTest>

#include <thread>

class TransactionTest : public QObject {
    Q_OBJECT
private slots:
    void commitKeepsLeavingRollsBack();
    void writerWaitsForTheOpenTransaction();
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
    QCOMPARE(db.scalar("SELECT group_concat(名称) FROM 厂商").toString(), QString("甲"));
}

void TransactionTest::writerWaitsForTheOpenTransaction() {
    TestData data;
    const QString path = data.app().dataDirectory.databasePath();
    bool written = false;
    {
        Transaction t(data.db());
        // Another connection (another window or program) writes meanwhile: it must wait
        // for this transaction rather than fail or slip its row in between.
        std::thread other([&] {
            ReagentDatabase second(path, "另一窗口");
            written = second.execute("INSERT INTO 厂商 (名称) VALUES ('乙')");
        });
        QTest::qWait(300);
        const int seen = data.db().scalar("SELECT count(*) FROM 厂商").toInt();
        data.db().execute("INSERT INTO 厂商 (名称) VALUES ('甲')");
        QCOMPARE(seen, 0);
        QVERIFY(t.commit());
        other.join();
    }
    QVERIFY(written);
    QCOMPARE(data.db().scalar("SELECT group_concat(名称) FROM 厂商 ORDER BY 厂商ID").toString(),
             QString("甲,乙"));
}

QTEST_GUILESS_MAIN(TransactionTest)
#include "test_transaction.moc"
