#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <vector>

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
// by R; the median over the pairs of processes sampled. R is chosen so a process works for
// about 0.2 s. PRAGMAs are left out; statements that write run inside BEGIN … ROLLBACK.
//
// The pairs are sampled between the view's own fills, so that both are timed over the same
// seconds of a machine whose speed drifts. The shell is started by posix_spawn, which shares
// the benchmark's memory until it runs the shell: a fork would copy the page tables of a
// process holding 100,000-row lists and leave the next fill a copy-on-write fault for every
// page it writes.
class Sampler {
public:
    Sampler(const QString& shell, const QString& databasePath, const QStringList& statements);

    bool ok() const { return error_.isEmpty(); }
    bool sample(); // one pair; false on a failure, which result() then names
    Result result() const;

private:
    double run(const QTemporaryFile& script);

    QString shell_, databasePath_, error_;
    QTemporaryFile baseline_, repeated_;
    int repetitions_ = 0;
    std::vector<double> work_, empty_;
};

} // namespace ShellTiming
