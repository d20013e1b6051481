/*
 * Runs one SQL statement and reads its rows by one of three routes, which the constructor picks
 * once: SQLite's own API, libpq, or Qt's driver when neither can be used. The member that is set
 * (query_, then result_, else statement_) tells next() and the column readers which route they are
 * on. Columns may be read only after next() has returned true. A failure on the native routes goes
 * through fail(), which stores the text in the database object and ends the stepping.
 * choiceTexts() is built on the same reader.
 */
#include "core/app/row_reader.h"

#include "core/app/native_handle.h"
#include "core/app/postgres_library.h"
#include "core/app/reagent_database.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace {

// PostgreSQL's type of boolean columns (pg_type.h), which it writes as "t" and "f".
constexpr Oid booleanType = 16;

// The statement with its "?" placeholders numbered as PostgreSQL's are ($1, $2, …); a "?"
// inside a quoted text or name stays.
QByteArray numberedPlaceholders(const QString& sql) {
    // Scanning byte by byte works because no byte of a multi-byte UTF-8 character equals a quote
    // or "?". With a = ? AND b = '?' the result is a = $1 AND b = '?'. A doubled quote inside a
    // text closes and reopens it, so the state is right again after the pair.
    const QByteArray text = sql.toUtf8();
    QByteArray numbered;
    numbered.reserve(text.size() + 16);
    int count = 0;
    char quote = 0;
    for (const char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?') {
            numbered += '$' + QByteArray::number(++count);
            continue;
        }
        numbered += c;
    }
    return numbered;
}

// Qt's drivers write a date or time that is not valid as NULL.
bool boundAsNull(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    default:
        return value.isNull();
    }
}

// A value as the text a statement is given: on SQLite for what is bound as a text, on
// PostgreSQL for every parameter, which the server reads as the type it infers, the same
// types Qt's driver gets when it prepares the statement.
QByteArray valueText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "1" : "0";
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest form that reads back as the same double: 0.1 is sent as "0.1", not with a
        // tail of rounding digits.
        return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    default:
        return value.toString().toUtf8();
    }
}

// Binds as Qt's SQLite driver does, so a statement finds the same rows either way.
bool bind(sqlite3_stmt* statement, int position, const QVariant& value) {
    if (value.isNull())
        return sqlite3_bind_null(statement, position) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return sqlite3_bind_int64(statement, position, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, position, value.toDouble()) == SQLITE_OK;
    default: {
        const QByteArray text = valueText(value);
        // SQLite must take its own copy, since the text is gone when this block ends, before the
        // statement is stepped.
        return sqlite3_bind_text(statement, position, text.constData(), int(text.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

} // namespace

RowReader::RowReader(ReagentDatabase& db, const QString& sql, const QVariantList& values)
    : db_(db) {
    // active_ stays false, so next() returns false at once and the missing statement is not
    // touched.
    if (db.refusingGuards_ > 0) {
        fail(QStringLiteral("the transaction could not start; nothing was run"));
        return;
    }
    sqlite3* handle = db.isSqlite() ? sqliteHandle(db.connection()) : nullptr;
    if (!handle) {
        PGconn* server = db.isSqlite() ? nullptr : postgresHandle(db.connection());
        pq_ = server ? PostgresLibrary::get() : nullptr;
        // A query of Qt's driver still delivering its rows keeps the connection busy; the
        // driver knows how to finish it first.
        if (pq_ && pq_->PQtransactionStatus(server) != PQTRANS_ACTIVE)
            runOnServer(server, sql, values);
        else
            runThroughDriver(sql, values);
        return;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        fail(QString::fromUtf8(sqlite3_errmsg(handle)));
        return;
    }
    // SQLite counts parameters from 1, the list from 0.
    for (int i = 0; i < values.size(); ++i) {
        if (!bind(statement_, i + 1, values[i])) {
            fail(QString::fromUtf8(sqlite3_errmsg(handle)));
            return;
        }
    }
    // So far the statement is only compiled and bound. SQLite runs it at the first next(), so an
    // error while running shows up there and not here.
    active_ = true;
}

RowReader::~RowReader() {
    // Finalizing a null statement does nothing, so the other routes and a failed prepare need no
    // test.
    sqlite3_finalize(statement_);
    if (result_)
        pq_->PQclear(result_);
}

void RowReader::runThroughDriver(const QString& sql, const QVariantList& values) {
    query_ = std::make_unique<QSqlQuery>(db_.run(sql, values));
    active_ = query_->isActive();
}

void RowReader::runOnServer(PGconn* server, const QString& sql, const QVariantList& values) {
    QList<QByteArray> texts;
    texts.reserve(values.size());
    std::vector<const char*> parameters;
    parameters.reserve(values.size());
    for (const QVariant& value : values) {
        if (boundAsNull(value)) {
            parameters.push_back(nullptr);
            continue;
        }
        texts.append(valueText(value));
        // The pointer leads to the array's own heap bytes, which stay put when the list moves its
        // entries; texts has to outlive the call below. An empty text gives a valid pointer, so it
        // does not turn into NULL.
        parameters.push_back(texts.last().constData());
    }
    // No parameter types are given, so the server infers them, and the final 0 asks for results as
    // text. The call waits for the whole result; next() then only moves an index.
    result_ =
        pq_->PQexecParams(server, numberedPlaceholders(sql).constData(), int(parameters.size()),
                          nullptr, parameters.data(), nullptr, nullptr, 0);
    // A null result, as when memory runs out, counts as a fatal error here, and the message then
    // comes from the connection. A statement that returns no rows ends as PGRES_COMMAND_OK with a
    // row count of 0.
    const ExecStatusType status = pq_->PQresultStatus(result_);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        fail(QString::fromUtf8(result_ ? pq_->PQresultErrorMessage(result_)
                                       : pq_->PQerrorMessage(server))
                 .trimmed());
        return;
    }
    rows_ = pq_->PQntuples(result_);
    active_ = true;
}

void RowReader::fail(const QString& error) {
    active_ = false;
    db_.lastError_ = error;
}

bool RowReader::next() {
    if (!active_)
        return false;
    if (query_) {
        // Ends the life of the texts handed out for the previous row.
        texts_.clear();
        if (query_->next())
            return true;
        // QSqlQuery::next() returns false both at the end and on an error; only the error text
        // tells them apart.
        if (query_->lastError().isValid())
            fail(query_->lastError().text());
        return false;
    }
    // row_ starts at -1: with 3 rows, the calls reach 0, 1 and 2, and the fourth finds 3 < 3
    // false.
    if (result_)
        return ++row_ < rows_;
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement_))));
    // active_ stays true at a normal end, so a caller can ask isActive() after its loop to learn
    // whether the rows were read to the end.
    return false;
}

QByteArrayView RowReader::text(int column) {
    if (query_) {
        // Kept until next(), so several columns of one row can be held at once.
        texts_.append(query_->value(column).toString().toUtf8());
        return texts_.last();
    }
    if (result_) {
        if (pq_->PQgetisnull(result_, row_, column))
            return {};
        const char* bytes = pq_->PQgetvalue(result_, row_, column);
        if (pq_->PQftype(result_, column) == booleanType)
            return *bytes == 't' ? QByteArrayView("true") : QByteArrayView("false");
        return QByteArrayView(bytes, pq_->PQgetlength(result_, row_, column));
    }
    // The text has to be fetched before its length: this call may convert the value to UTF-8, and
    // sqlite3_column_bytes() then counts the converted bytes.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(statement_, column))
                 : QByteArrayView();
}

double RowReader::real(int column) {
    if (query_)
        return query_->value(column).toDouble();
    if (result_)
        return serverNumber(column);
    return sqlite3_column_double(statement_, column);
}

qint64 RowReader::integer(int column) {
    if (query_)
        return query_->value(column).toLongLong();
    if (result_) {
        bool whole = false;
        // Parsed as an integer first, because a double holds whole numbers exactly only up to
        // 2^53. "3.7" fails here and goes through serverNumber() to 3; a boolean "t" gives 1, and
        // NULL, an empty text, gives 0.
        const qint64 value = QByteArray::fromRawData(pq_->PQgetvalue(result_, row_, column),
                                                     pq_->PQgetlength(result_, row_, column))
                                 .toLongLong(&whole);
        // A fraction is cut to its whole part, as SQLite gives it.
        return whole ? value : static_cast<qint64>(serverNumber(column));
    }
    return sqlite3_column_int64(statement_, column);
}

bool RowReader::isNull(int column) {
    if (query_)
        return query_->value(column).isNull();
    if (result_)
        return pq_->PQgetisnull(result_, row_, column);
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

double RowReader::serverNumber(int column) const {
    const char* bytes = pq_->PQgetvalue(result_, row_, column);
    if (pq_->PQftype(result_, column) == booleanType)
        return *bytes == 't' ? 1 : 0;
    return QByteArray::fromRawData(bytes, pq_->PQgetlength(result_, row_, column)).toDouble();
}

// The limit is appended as the last placeholder and the last value, so the statement passed in
// must not end in a LIMIT of its own.
TextList choiceTexts(ReagentDatabase& db, const QString& sql, const QVariantList& values,
                     int limit) {
    TextList texts;
    bool empty = false;
    // One row more than the limit: PostgreSQL sorts NULL ahead of a descending list, where
    // it must not take the place of a number.
    RowReader row(db, limit > 0 ? sql + QStringLiteral(" LIMIT ?") : sql,
                  limit > 0 ? values + QVariantList{limit + 1} : values);
    while (row.next()) {
        const QByteArrayView text = row.text(0);
        if (text.isEmpty())
            empty = true;
        else
            texts.append(text);
    }
    if (empty)
        texts.append(QByteArrayView());
    // Cut only after the empty entry is added, so that it is the first to go. With a limit of 3
    // and the rows NULL, 9, 8, 7, four rows are read, the list becomes 9, 8, 7, empty, and 9, 8, 7
    // remain.
    if (limit > 0)
        texts.truncate(limit);
    return texts;
}
