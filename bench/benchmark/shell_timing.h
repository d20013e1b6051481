#pragma once

#include <QString>
#include <QStringList>

// The same statements run by the sqlite3 command-line shell on the same file: the bare cost
// a view is compared with.
namespace ShellTiming {

struct Result {
    bool ok = false;
    QString error;
    double milliseconds = 0; // one run of all statements
    int repetitions = 0;     // runs per shell process
};

// Whole-process wall time of a shell that runs the statements R times (output to
// /dev/null), less that of a shell that runs one empty query (start, open, exit), divided
// by R; the median over `samples` pairs of processes. R is chosen so a process works for
// about 0.2 s. PRAGMAs are left out; statements that write run inside BEGIN … ROLLBACK.
Result measure(const QString& shell, const QString& databasePath, const QStringList& statements,
               int samples);

} // namespace ShellTiming
