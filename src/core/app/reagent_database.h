#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

// One window's connection to the inventory database. Every value reaches SQL as a bound
// parameter; the SQL texts themselves are fixed in the code.
class ReagentDatabase {
public:
    // Opens (and, for a new file, creates readable by its owner only) the database file.
    // The connection is named after its owner so several windows can hold one each.
    ReagentDatabase(const QString& filePath, const QString& ownerName);
    ~ReagentDatabase();
    ReagentDatabase(const ReagentDatabase&) = delete;
    ReagentDatabase& operator=(const ReagentDatabase&) = delete;

    bool isOpen() const;
    QSqlDatabase connection() const;
    const QString& filePath() const { return filePath_; }
    QString lastError() const { return lastError_; }

    // Runs a statement; the query is active on success (test with isActive()).
    QSqlQuery run(const QString& sql, const QVariantList& values = {});
    // Runs a statement and tells whether it succeeded.
    bool execute(const QString& sql, const QVariantList& values = {});
    // The first column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    // Runs an INSERT … RETURNING key and gives the new key, or -1 on failure.
    qint64 insertReturningKey(const QString& sql, const QVariantList& values = {});
    // Whether "select column from table" succeeds: the test older files fail.
    bool hasColumn(const QString& table, const QString& column);
    bool hasTable(const QString& table);

    // Appended to a SELECT inside a transaction that reads rows it is about to change: on
    // engines that lock rows it locks them (" FOR UPDATE"); where the transaction already
    // holds the write lock from its start (SQLite) it is empty.
    QString forUpdate() const;

    // Closes this connection and opens it again on the same file, as after a restore.
    bool reopen();

private:
    friend class Transaction;

    bool open();

    QString filePath_;
    QString connectionName_;
    QString lastError_;
    // Set by a Transaction guard that could not start: until it is gone every statement is
    // refused, so an action can never carry on in autocommit after a failed start.
    int refusingGuards_ = 0;
    bool inTransaction_ = false;
};
