#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class ReagentDatabase;

// Fills a database made by the program with years of a big laboratory's records: the
// catalogue, partners, base lists, users, exactly the asked number of movement lines whose
// lots hold what remains, and purchase orders. The same options give the same rows.
namespace HistoryGenerator {

struct Options {
    qint64 movements = 1000000;
    int reagents = 5000;
    int suppliers = 300;
    int manufacturers = 200;
    int years = 10;
    QDate endDate = QDate(2026, 6, 30);
    quint64 seed = 20150105;
    // The password every generated user logs in with; empty: the program's initial one.
    QString userPassword;
};

struct Summary {
    qint64 receipts = 0;
    qint64 issues = 0;
    qint64 scraps = 0;
    qint64 lots = 0;
    qint64 orders = 0;
    qint64 orderLines = 0;
    int reagents = 0;
    int suppliers = 0;
    int manufacturers = 0;
    int users = 0;
    QDate firstDay;
    QDate lastDay;
};

// The options as one line, for a cache stamp: equal lines, equal data.
QString describe(const Options& options);

// Fills a database that has the program's schema and seed rows but no records yet. Runs in
// one transaction; returns false (with the reason in *error) when anything failed, leaving
// the file as it was. progress, when set, is told the movement lines written so far.
bool fill(ReagentDatabase& db, const Options& options, Summary* summary, QString* error,
          const std::function<void(qint64)>& progress = {});

// Proves the stock: every lot holds its receipt less the lines drawn on it, every receipt
// with a remainder has its lot, no lot is overdrawn, every draw names an earlier receipt
// of the same reagent, and there are exactly `movements` lines. Each failure is one text;
// empty means consistent.
QStringList check(ReagentDatabase& db, qint64 movements);

// A digest of every generated table's rows in key order (password hashes left out, since
// they are salted): equal digests, equal data.
QString fingerprint(ReagentDatabase& db);

} // namespace HistoryGenerator
