#pragma once

#include <libpq-fe.h>

// The libpq functions the row reader and the keeping of idle connections call, taken from
// the library when a PostgreSQL database is first read rather than linked into the program:
// libpq brings OpenSSL, Kerberos and LDAP along, milliseconds on every start for a database most
// workstations never use. Qt's PostgreSQL driver has loaded the same library by then. The members
// carry libpq's names and declared types, so a changed signature fails to compile.
struct PostgresLibrary {
    decltype(&::PQexecParams) PQexecParams;
    decltype(&::PQresultStatus) PQresultStatus;
    decltype(&::PQresultErrorMessage) PQresultErrorMessage;
    decltype(&::PQerrorMessage) PQerrorMessage;
    decltype(&::PQtransactionStatus) PQtransactionStatus;
    decltype(&::PQsocket) PQsocket;
    decltype(&::PQstatus) PQstatus;
    decltype(&::PQntuples) PQntuples;
    decltype(&::PQftype) PQftype;
    decltype(&::PQgetisnull) PQgetisnull;
    decltype(&::PQgetvalue) PQgetvalue;
    decltype(&::PQgetlength) PQgetlength;
    decltype(&::PQclear) PQclear;

    // Loaded once and kept; null when the library is missing or lacks one of the functions.
    static const PostgresLibrary* get();
};
