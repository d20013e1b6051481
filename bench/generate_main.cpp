// marlowen-generate: makes a data directory the way the program does and fills it with
// years of a big laboratory's records (see generator/history_generator.h).
#include "core/app/data_directory.h"
#include "core/app/database_location.h"
#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/app/security_settings.h"
#include "core/app/settings_file.h"
#include "core/app/startup.h"
#include "generator/history_generator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

namespace {

// The stream is built on first use and shared by the errors and progress messages of this program.
// Qt::endl flushes it, so a progress line shows up while the load is still running.
QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// Reads one optional number with a lower bound. An absent option returns true and leaves the
// target untouched, so callers load it with the default first. A bad value prints a message and
// returns false.
bool readNumber(const QCommandLineParser& parser, const QCommandLineOption& option, qint64 low,
                qint64* into) {
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const qint64 value = parser.value(option).toLongLong(&ok);
    // ok is false for text that is no number and for one too large for 64 bits, so --movements=12x
    // and, with low 0, --movements=-5 both end here.
    if (!ok || value < low) {
        err() << "--" << option.names().constFirst() << ": expected a whole number >= " << low
              << Qt::endl;
        return false;
    }
    *into = value;
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fills a new Marlowen data directory with a laboratory's history."));
    parser.addHelpOption();
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Data directory to create (must hold no records)."), QStringLiteral("DIR"));
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral(
            "A PostgreSQL database (postgresql://user@host:port/name) instead of the file."),
        QStringLiteral("URL"));
    // The help texts take their defaults from a default-built Options, the same source the real
    // options start from, so the two cannot drift apart.
    const HistoryGenerator::Options defaults;
    const QCommandLineOption movements(
        QStringLiteral("movements"),
        QStringLiteral("Movement lines (default %1).").arg(defaults.movements),
        QStringLiteral("N"));
    const QCommandLineOption reagents(
        QStringLiteral("reagents"), QStringLiteral("Reagents (default %1).").arg(defaults.reagents),
        QStringLiteral("N"));
    const QCommandLineOption suppliers(
        QStringLiteral("suppliers"),
        QStringLiteral("Suppliers (default %1).").arg(defaults.suppliers), QStringLiteral("N"));
    const QCommandLineOption manufacturers(
        QStringLiteral("manufacturers"),
        QStringLiteral("Manufacturers (default %1).").arg(defaults.manufacturers),
        QStringLiteral("N"));
    const QCommandLineOption years(
        QStringLiteral("years"),
        QStringLiteral("Years of history (default %1).").arg(defaults.years), QStringLiteral("N"));
    const QCommandLineOption endDate(
        QStringLiteral("end-date"),
        QStringLiteral("Last day of the history, yyyy-MM-dd (default %1).")
            .arg(Format::sqlDate(defaults.endDate)),
        QStringLiteral("DATE"));
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Seed of the random numbers (default %1).").arg(defaults.seed),
        QStringLiteral("N"));
    const QCommandLineOption describe(
        QStringLiteral("describe"),
        QStringLiteral("Print the parameters as one line (the cache stamp) and stop."));
    parser.addOptions({dataDir, database, movements, reagents, suppliers, manufacturers, years,
                       endDate, seed, describe});
    // process() ends the program itself for --help, an unknown option or a missing value. The code
    // below sees well-formed options and checks just their values.
    parser.process(application);

    // Exit codes from here on: 2 for bad arguments, 1 for a failed run or inconsistent records, 0
    // for success.
    HistoryGenerator::Options options;
    qint64 value = options.movements;
    if (!readNumber(parser, movements, 0, &value))
        return 2;
    options.movements = value;
    // Counts stored as int must be at least 1. The cap of 100000000 keeps the cast below inside
    // the range of int.
    const auto readInt = [&](const QCommandLineOption& option, int* into) {
        qint64 v = *into;
        if (!readNumber(parser, option, 1, &v) || v > 100000000)
            return false;
        *into = static_cast<int>(v);
        return true;
    };
    if (!readInt(reagents, &options.reagents) || !readInt(suppliers, &options.suppliers) ||
        !readInt(manufacturers, &options.manufacturers) || !readInt(years, &options.years))
        return 2;
    // The seed goes through the signed reader with 0 as its lower bound, so the casts between
    // signed and unsigned keep its value.
    qint64 seedValue = static_cast<qint64>(options.seed);
    if (!readNumber(parser, seed, 0, &seedValue))
        return 2;
    options.seed = static_cast<quint64>(seedValue);
    // A date that does not exist, such as 2023-02-30, parses to an invalid QDate and is refused
    // like any other bad text.
    if (parser.isSet(endDate)) {
        options.endDate = QDate::fromString(parser.value(endDate), Qt::ISODate);
        if (!options.endDate.isValid()) {
            err() << "--end-date: expected yyyy-MM-dd" << Qt::endl;
            return 2;
        }
    }
    // This comes before the check for --data-dir and before any database is touched, so a script
    // can ask for the stamp without having a directory.
    if (parser.isSet(describe)) {
        QTextStream(stdout) << HistoryGenerator::describe(options) << Qt::endl;
        return 0;
    }
    if (!parser.isSet(dataDir)) {
        err() << "--data-dir is required (it keeps the settings file)" << Qt::endl;
        return 2;
    }

    QElapsedTimer total;
    total.start();
    const DataDirectory directory(parser.value(dataDir));
    const SettingsFile settings(directory.settingsPath());
    // The database the program itself would open: --database, else the data directory's file.
    QString problem;
    // Both steps report through problem. It must hold a text whenever no location is chosen,
    // because problem is what gets tested before *location is used.
    const std::optional<DatabaseLocation> location =
        DatabaseLocation::choose(parser.value(database), settings, directory, &problem);
    if (location)
        problem = Startup::prepareDatabase(directory, *location, settings);
    if (!problem.isEmpty()) {
        err() << problem << Qt::endl;
        return 1;
    }
    ReagentDatabase db(*location, QStringLiteral("生成"));
    const QString target = location->displayName();
    if (!db.isOpen()) {
        err() << "cannot open " << target << ": " << db.lastError() << Qt::endl;
        return 1;
    }
    // The password depends on the settings file, so it is filled in this late. describe() leaves
    // it out, and the stamp printed earlier matches the line printed next.
    options.userPassword = SecuritySettings::initialPassword(settings);

    err() << "generating: " << HistoryGenerator::describe(options) << Qt::endl;
    HistoryGenerator::Summary summary;
    QString error;
    QElapsedTimer fillTimer;
    fillTimer.start();
    // The callback receives the total of lines written so far, not the step since the last call.
    const bool filled = HistoryGenerator::fill(db, options, &summary, &error, [&](qint64 lines) {
        err() << "  " << lines << " lines, " << fillTimer.elapsed() / 1000.0 << " s" << Qt::endl;
    });
    if (!filled) {
        err() << "generation failed: " << error << Qt::endl;
        return 1;
    }
    const double fillSeconds = fillTimer.elapsed() / 1000.0;

    QElapsedTimer checkTimer;
    checkTimer.start();
    // The check reads the stored rows back after the load has been committed. Its time is kept
    // apart from the fill time.
    const QStringList failures = HistoryGenerator::check(db, options.movements);
    const double checkSeconds = checkTimer.elapsed() / 1000.0;
    // The fingerprint is made after checkSeconds has been taken, so its cost shows up in the total
    // alone.
    const QString digest = HistoryGenerator::fingerprint(db);

    // The report goes to standard output and progress to standard error, so the report can be
    // redirected by itself.
    QTextStream out(stdout);
    out << "database      " << target << "\n"
        << "period        " << Format::sqlDate(summary.firstDay) << " .. "
        << Format::sqlDate(summary.lastDay) << "\n"
        << "reagents      " << summary.reagents << "\n"
        << "manufacturers " << summary.manufacturers << "\n"
        << "suppliers     " << summary.suppliers << "\n"
        << "users         " << summary.users << " (with the administrator)\n"
        << "movements     " << summary.receipts + summary.issues + summary.scraps << " (receipts "
        << summary.receipts << ", issues " << summary.issues << ", scraps " << summary.scraps
        << ")\n"
        << "lots in stock " << summary.lots << "\n"
        << "orders        " << summary.orders << " with " << summary.orderLines << " lines\n"
        << "fill          " << fillSeconds << " s\n"
        << "check         " << checkSeconds << " s: "
        << (failures.isEmpty() ? QStringLiteral("consistent") : failures.join(QStringLiteral("; ")))
        << "\n"
        << "fingerprint   " << digest << "\n"
        << "total         " << total.elapsed() / 1000.0 << " s" << Qt::endl;
    // A failed check turns the exit code to 1, but the generated records stay in the database for
    // inspection.
    return failures.isEmpty() ? 0 : 1;
}
