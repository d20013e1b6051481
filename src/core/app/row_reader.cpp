#include "core/app/row_reader.h"

#include "core/app/reagent_database.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace {

sqlite3* sqliteHandle(ReagentDatabase& db) {
    const QVariant handle = db.connection().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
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
    case QMetaType::QDate:
        return bind(statement, position, value.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        return bind(statement, position, value.toDateTime().toString(Qt::ISODateWithMs));
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, position, text.constData(), int(text.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

} // namespace

RowReader::RowReader(ReagentDatabase& db, const QString& sql, const QVariantList& values)
    : db_(db) {
    if (db.refusingGuards_ > 0) {
        fail(QStringLiteral("the transaction could not start; nothing was run"));
        return;
    }
    sqlite3* handle = db.isSqlite() ? sqliteHandle(db) : nullptr;
    if (!handle) {
        query_ = std::make_unique<QSqlQuery>(db.run(sql, values));
        active_ = query_->isActive();
        return;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        fail(QString::fromUtf8(sqlite3_errmsg(handle)));
        return;
    }
    for (int i = 0; i < values.size(); ++i) {
        if (!bind(statement_, i + 1, values[i])) {
            fail(QString::fromUtf8(sqlite3_errmsg(handle)));
            return;
        }
    }
    active_ = true;
}

RowReader::~RowReader() {
    sqlite3_finalize(statement_);
}

void RowReader::fail(const QString& error) {
    active_ = false;
    db_.lastError_ = error;
}

bool RowReader::next() {
    if (!active_)
        return false;
    if (query_) {
        texts_.clear();
        if (query_->next())
            return true;
        if (query_->lastError().isValid())
            fail(query_->lastError().text());
        return false;
    }
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement_))));
    return false;
}

QByteArrayView RowReader::text(int column) {
    if (query_) {
        texts_.append(query_->value(column).toString().toUtf8());
        return texts_.last();
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(statement_, column))
                 : QByteArrayView();
}

double RowReader::real(int column) {
    if (query_)
        return query_->value(column).toDouble();
    return sqlite3_column_double(statement_, column);
}

qint64 RowReader::integer(int column) {
    if (query_)
        return query_->value(column).toLongLong();
    return sqlite3_column_int64(statement_, column);
}

bool RowReader::isNull(int column) {
    if (query_)
        return query_->value(column).isNull();
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

QStringList choiceTexts(ReagentDatabase& db, const QString& sql, const QVariantList& values,
                        int limit) {
    QStringList texts;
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
            texts.append(QString::fromUtf8(text));
    }
    if (empty)
        texts.append(QString());
    if (limit > 0 && texts.size() > limit)
        texts.resize(limit);
    return texts;
}
