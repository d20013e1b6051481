#include "core/app/idle_connections.h"
#include "core/app/reagent_database.h"
#include "core/app/transaction.h"
#include "test_data.h"

#include <QSqlDatabase>
#include <QTest>

// A closed window's connection serves the next window of the same database, unless it is of
// no use any more.
class IdleConnectionsTest : public QObject {
    Q_OBJECT
private slots:
    void closedWindowsConnectionServesTheNext();
    void connectionLeftInATransactionIsClosed();
    void sessionTheServerEndedIsNotReused();
};

void IdleConnectionsTest::closedWindowsConnectionServesTheNext() {
    TestData data;
    AppContext& app = data.app();
    IdleConnections::closeAll(); // whatever setting up the test left
    const qsizetype before = QSqlDatabase::connectionNames().size();
    for (int i = 0; i < 3; ++i) {
        const auto window = app.openDatabase("窗口");
        QVERIFY(window->execute("INSERT INTO 厂商 (名称) VALUES (?)", {QString("厂%1").arg(i)}));
    }
    QCOMPARE(QSqlDatabase::connectionNames().size(), before + 1);
    {
        // Side by side, two windows hold two connections.
        const auto window = app.openDatabase("窗口");
        const auto dialog = app.openDatabase("对话框");
        QCOMPARE(QSqlDatabase::connectionNames().size(), before + 2);
        QVERIFY(window->connection().connectionName() != dialog->connection().connectionName());
        QCOMPARE(window->scalar("SELECT count(*) FROM 厂商").toInt(), 3);
        QCOMPARE(dialog->scalar("SELECT count(*) FROM 厂商").toInt(), 3);
    }
    {
        const auto a = app.openDatabase("甲"), b = app.openDatabase("乙"),
                   c = app.openDatabase("丙");
    }
    QCOMPARE(QSqlDatabase::connectionNames().size(), before + 2); // two are kept at most

    // A connection that is not a window's is neither taken from them nor kept.
    {
        ReagentDatabase own(app.database, "副本");
        QCOMPARE(QSqlDatabase::connectionNames().size(), before + 3);
    }
    QCOMPARE(QSqlDatabase::connectionNames().size(), before + 2);

    // Nor does another database get them.
    TestData other;
    const auto window = other.app().openDatabase("窗口");
    QCOMPARE(window->scalar("SELECT count(*) FROM 厂商").toInt(), 0);

    IdleConnections::closeAll();
    QCOMPARE(QSqlDatabase::connectionNames().size(), before + 2); // other's own and `window`
}

void IdleConnectionsTest::connectionLeftInATransactionIsClosed() {
    TestData data;
    {
        const auto window = data.app().openDatabase("窗口");
        QVERIFY(window->connection().transaction());
        QVERIFY(window->execute("INSERT INTO 厂商 (名称) VALUES ('甲')"));
    }
    // Reused, the connection would still be inside that transaction: the row would show and
    // the next transaction could not start.
    const auto next = data.app().openDatabase("窗口");
    Transaction t(*next);
    QVERIFY(t.active());
    QCOMPARE(next->scalar("SELECT count(*) FROM 厂商").toInt(), 0);
}

void IdleConnectionsTest::sessionTheServerEndedIsNotReused() {
    TestData data;
    if (!data.onPostgreSql())
        QSKIP("a SQLite file has no server to end a session");
    qint64 session = 0;
    {
        const auto window = data.app().openDatabase("窗口");
        session = window->scalar("SELECT pg_backend_pid()").toLongLong();
    }
    QVERIFY(data.db().scalar("SELECT pg_terminate_backend(?)", {session}).toBool());
    QTRY_COMPARE(
        data.db().scalar("SELECT count(*) FROM pg_stat_activity WHERE pid = ?", {session}).toInt(),
        0);
    const auto next = data.app().openDatabase("窗口");
    const QVariant now = next->scalar("SELECT pg_backend_pid()");
    QVERIFY(now.isValid());
    QVERIFY(now.toLongLong() != session);
}

QTEST_GUILESS_MAIN(IdleConnectionsTest)
#include "test_idle_connections.moc"
