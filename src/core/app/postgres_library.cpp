#include "core/app/postgres_library.h"

#include <QLibrary>

#include <optional>

namespace {

std::optional<PostgresLibrary> load() {
    // Kept loaded for the rest of the run: the functions below point into it.
    static QLibrary library(QStringLiteral("pq"), 5);
    if (!library.load())
        return std::nullopt;
    bool complete = true;
    const auto take = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        complete = complete && function;
    };
    PostgresLibrary pq;
    take(pq.PQexecParams, "PQexecParams");
    take(pq.PQresultStatus, "PQresultStatus");
    take(pq.PQresultErrorMessage, "PQresultErrorMessage");
    take(pq.PQerrorMessage, "PQerrorMessage");
    take(pq.PQtransactionStatus, "PQtransactionStatus");
    take(pq.PQntuples, "PQntuples");
    take(pq.PQftype, "PQftype");
    take(pq.PQgetisnull, "PQgetisnull");
    take(pq.PQgetvalue, "PQgetvalue");
    take(pq.PQgetlength, "PQgetlength");
    take(pq.PQclear, "PQclear");
    if (!complete)
        return std::nullopt;
    return pq;
}

} // namespace

const PostgresLibrary* PostgresLibrary::get() {
    static const std::optional<PostgresLibrary> library = load();
    return library ? &*library : nullptr;
}
