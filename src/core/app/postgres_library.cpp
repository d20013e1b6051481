/*
 * Loads libpq at run time and hands out one shared table of its functions. The first call of get()
 * runs load(), and the outcome, success or failure, is kept in a static, so later calls neither
 * load nor retry.
 */
#include "core/app/postgres_library.h"

#include "core/app/library_functions.h"

#include <QLibrary>

#include <optional>

namespace {

std::optional<PostgresLibrary> load() {
    // Kept loaded for the rest of the run: the functions below point into it.
    static QLibrary library(QStringLiteral("pq"), 5);
    // The 5 above is the library's major version, as in libpq.so.5 on Linux.
    if (!library.load())
        return std::nullopt;
    FunctionTable table(library);
    PostgresLibrary pq;
    table.take(pq.PQexecParams, "PQexecParams");
    table.take(pq.PQresultStatus, "PQresultStatus");
    table.take(pq.PQresultErrorMessage, "PQresultErrorMessage");
    table.take(pq.PQerrorMessage, "PQerrorMessage");
    table.take(pq.PQtransactionStatus, "PQtransactionStatus");
    table.take(pq.PQsocket, "PQsocket");
    table.take(pq.PQstatus, "PQstatus");
    table.take(pq.PQntuples, "PQntuples");
    table.take(pq.PQftype, "PQftype");
    table.take(pq.PQgetisnull, "PQgetisnull");
    table.take(pq.PQgetvalue, "PQgetvalue");
    table.take(pq.PQgetlength, "PQgetlength");
    table.take(pq.PQclear, "PQclear");
    // One missing function rejects the whole table, so callers need to test only the pointer from
    // get(), not each member.
    if (!table.complete())
        return std::nullopt;
    return pq;
}

} // namespace

const PostgresLibrary* PostgresLibrary::get() {
    static const std::optional<PostgresLibrary> library = load();
    // Points into the static, so it stays valid for the rest of the run and callers must not
    // delete it.
    return library ? &*library : nullptr;
}
