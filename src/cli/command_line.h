#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Clock;
class QTextStream;

// The program's work without windows, for cron jobs and systemd timers: backup, the
// morning warning list and the movement export. Same binary as the windows; a command
// word (or --help / --version) on the command line chooses this path before any display
// is needed.
namespace CommandLine {

enum ExitStatus {
    Done = 0,
    // `warnings` only: at least one lot is expired, so a cron mail can flag it.
    ExpiredLots = 1,
    // A bad argument, or a data directory or database that cannot be used; nothing written.
    BadArguments = 2,
    // The work itself failed (a query, the backup copy, the workbook).
    Failed = 3,
};

// True when the arguments ask for the command line rather than the windows.
bool wanted(const QStringList& arguments);

// Where the windows find their data: --data-dir and --database, the only options they take.
struct WindowStart {
    QString dataDir; // empty: the user's application-data folder
    QString databaseUrl;
};
// Nothing, and the message on `err`, for any other argument.
std::optional<WindowStart> windowStart(const QStringList& arguments, QTextStream& err);

// Runs the command; output goes to `out`, messages to `err`.
int run(const QStringList& arguments, const Clock& clock, QTextStream& out, QTextStream& err);

} // namespace CommandLine
