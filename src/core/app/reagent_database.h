#pragma once

#include "core/app/database_location.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// One window's connection to the inventory database. Every value reaches SQL as a bound
// parameter; the SQL texts themselves are fixed in the code.
class ReagentDatabase {
public:
    // Whether the connection may be one a closed window left open, and is left open for the
    // next window in turn. Only windows share: a file opened once, to copy or check it, may
    // be replaced under the same name before it is opened again.
    enum class Sharing { Own, Windows };

    // Opens the database: the SQLite file (created readable by its owner only when new) or
    // the PostgreSQL database of the location. A new connection is named after its owner so
    // several windows can hold one each.
    ReagentDatabase(const DatabaseLocation& location, const QString& ownerName,
                    Sharing sharing = Sharing::Own);
    ReagentDatabase(const QString& sqliteFilePath, const QString& ownerName);
    // A window's connection is kept for the next window when it is open and outside a
    // transaction.
    ~ReagentDatabase();
    ReagentDatabase(const ReagentDatabase&) = delete;
    ReagentDatabase& operator=(const ReagentDatabase&) = delete;

    bool isOpen() const;
    QSqlDatabase connection() const;
    const DatabaseLocation& location() const { return location_; }
    bool isSqlite() const { return location_.isSqlite(); }
    QString lastError() const { return lastError_; }

    // SQL that reads a date text ('YYYY-MM-DD') as this engine compares date columns.
    QString dateFromText(const QString& textSql) const;
    // SQL for the text of 1 January of a year given as an integer SQL expression, the year
    // written with four digits.
    static QString yearStartText(const QString& yearSql);

    // Runs a statement; the query is active on success (test with isActive()).
    QSqlQuery run(const QString& sql, const QVariantList& values = {});
    // Runs a statement and tells whether it succeeded.
    bool execute(const QString& sql, const QVariantList& values = {});
    // The first column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    // Runs an INSERT … RETURNING key and gives the new key, or -1 on failure.
    qint64 insertReturningKey(const QString& sql, const QVariantList& values = {});
    // Asked of the catalogue, so a missing column never fails a statement (on PostgreSQL a
    // failed statement would end the transaction around it).
    bool hasColumn(const QString& table, const QString& column);
    // The names of the table's columns, read by one statement (compare them ignoring case).
    QStringList columnNames(const QString& table);
    bool hasTable(const QString& table);
    // The names of the tables and indexes of the database, in lower case (PostgreSQL keeps
    // unquoted names so).
    QSet<QString> tableAndIndexNames();

    // Appended to a SELECT inside a transaction that reads rows it is about to change: on
    // engines that lock rows it locks them (" FOR UPDATE"); where the transaction already
    // holds the write lock from its start (SQLite) it is empty.
    QString forUpdate() const;

    // Closes this connection and opens it again, as after a restore.
    bool reopen();

private:
    friend class Transaction;
    friend class RowReader;

    bool open();
    bool openSqlite(QSqlDatabase& db);
    bool openPostgreSql(QSqlDatabase& db);

    DatabaseLocation location_;
    Sharing sharing_;
    QString connectionName_;
    QString lastError_;
    // Set by a Transaction guard that could not start: until it is gone every statement is
    // refused, so an action can never carry on in autocommit after a failed start.
    int refusingGuards_ = 0;
    bool inTransaction_ = false;
};
