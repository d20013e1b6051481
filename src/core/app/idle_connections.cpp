#include "core/app/idle_connections.h"

#include "core/app/native_handle.h"
#include "core/app/postgres_library.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QSqlDatabase>
#include <QThread>

#include <cerrno>

#include <sys/socket.h>

namespace IdleConnections {

namespace {

struct IdleConnection {
    QString database; // the location's display name
    QString name;
    QElapsedTimer since;
};

// Enough for a window and the dialog it opens; on PostgreSQL each is a server process.
constexpr qsizetype maxIdleConnections = 2;
// Unused for longer, a connection is closed rather than reused: a server or a firewall may
// have dropped it without a word.
constexpr qint64 maxIdleMilliseconds = 5 * 60 * 1000;

QList<IdleConnection>& idleConnections() {
    static QList<IdleConnection> idle;
    return idle;
}

bool onApplicationThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Nothing waits to be read on an idle connection's socket unless the server has ended the
// session: it sends its reason and closes the socket.
bool quiet(int socket) {
    char byte;
    return recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 &&
           (errno == EAGAIN || errno == EWOULDBLOCK);
}

// Open, outside any transaction, and not ended by the server as far as can be told without
// a round trip.
bool reusable(const QSqlDatabase& db) {
    if (!db.isOpen())
        return false;
    if (sqlite3* handle = sqliteHandle(db))
        return sqlite3_get_autocommit(handle) != 0;
    PGconn* server = postgresHandle(db);
    const PostgresLibrary* pq = server ? PostgresLibrary::get() : nullptr;
    return pq && pq->PQstatus(server) == CONNECTION_OK &&
           pq->PQtransactionStatus(server) == PQTRANS_IDLE && quiet(pq->PQsocket(server));
}

} // namespace

void close(const QString& name) {
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString take(const QString& database) {
    if (!onApplicationThread())
        return {};
    QList<IdleConnection>& idle = idleConnections();
    for (qsizetype i = idle.size() - 1; i >= 0; --i) {
        if (idle[i].database != database)
            continue;
        const IdleConnection kept = idle.takeAt(i);
        if (kept.since.elapsed() <= maxIdleMilliseconds &&
            reusable(QSqlDatabase::database(kept.name, false)))
            return kept.name;
        close(kept.name);
    }
    return {};
}

void keepOrClose(const QString& database, const QString& name) {
    if (!onApplicationThread() || !reusable(QSqlDatabase::database(name, false))) {
        close(name);
        return;
    }
    static const bool closedAtTheEnd = [] {
        qAddPostRoutine(closeAll);
        return true;
    }();
    Q_UNUSED(closedAtTheEnd);
    QList<IdleConnection>& idle = idleConnections();
    idle.append({database, name, {}});
    idle.last().since.start();
    while (idle.size() > maxIdleConnections)
        close(idle.takeFirst().name);
}

void closeAll() {
    QList<IdleConnection>& idle = idleConnections();
    while (!idle.isEmpty())
        close(idle.takeLast().name);
}

} // namespace IdleConnections
