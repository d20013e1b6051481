#pragma once

#include "core/app/text_list.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>

class ReagentDatabase;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;
struct PostgresLibrary;

// Steps through the rows of one statement and reads their columns as they are stored: texts
// as UTF-8 bytes, numbers as numbers, with no QVariant or QString per cell. The lists that
// can hold hundreds of thousands of lines read this way; on SQLite it costs a quarter of a
// QSqlQuery, whose driver converts every column of every row before it is asked for, and on
// PostgreSQL less than half (libpq's rows, read where they lie).
// Values reach the statement bound, as with ReagentDatabase::run, and the database's
// refusal after a failed transaction start holds here too.
class RowReader {
public:
    RowReader(ReagentDatabase& db, const QString& sql, const QVariantList& values = {});
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // The statement ran; false when it could not be prepared or run (the database's
    // lastError() says why).
    bool isActive() const { return active_; }
    // Moves to the next row; false after the last one, or when stepping failed (then
    // isActive() turns false).
    bool next();

    // A text column of the current row (NULL reads as empty), valid until next().
    QByteArrayView text(int column);
    // The same as a QString, for lists short enough to keep their texts.
    QString string(int column) { return QString::fromUtf8(text(column)); }
    double real(int column);
    qint64 integer(int column);
    // Whether the column is NULL; ask before reading the column as a text or number, which
    // may convert the stored value.
    bool isNull(int column);

private:
    void fail(const QString& error);
    void runThroughDriver(const QString& sql, const QVariantList& values);
    void runOnServer(pg_conn* server, const QString& sql, const QVariantList& values);
    double serverNumber(int column) const;

    ReagentDatabase& db_;
    bool active_ = false;
    sqlite3_stmt* statement_ = nullptr;
    const PostgresLibrary* pq_ = nullptr;
    pg_result* result_ = nullptr;
    int rows_ = 0;
    int row_ = -1;
    // Otherwise the statement goes through Qt's driver (no native reader, libpq missing, or
    // the connection still delivering a query of the driver); the text of the column last
    // read is kept here so its bytes stay valid as the native ones do.
    std::unique_ptr<QSqlQuery> query_;
    QList<QByteArray> texts_;
};

// The first column of every row as texts, for a list of choices in which '' and NULL both
// stand for "none": they give one empty entry, last of all, on either engine. A limit above
// zero gives at most that many entries.
TextList choiceTexts(ReagentDatabase& db, const QString& sql, const QVariantList& values = {},
                     int limit = 0);
