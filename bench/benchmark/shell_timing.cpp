/*
 * Finds the bare cost of a list of statements by timing whole sqlite3 processes. measure() turns
 * the statements into a script, times it once to choose a repetition count, then times the
 * repeated script in turn with a trivial one and subtracts. Each script is a temporary file fed to
 * the shell's standard input. A failed process ends the measurement with ok left false and the
 * error text set.
 */
#include "benchmark/shell_timing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <algorithm>
#include <vector>

namespace ShellTiming {

namespace {

// Needs at least one value, so measure() must be called with a positive number of samples.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds the shell needs for the script, or a negative value on failure.
double runShell(const QString& shell, const QString& databasePath, const QString& scriptPath,
                QString* error) {
    QProcess process;
    process.setStandardInputFile(scriptPath);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(shell, {databasePath});
    if (!process.waitForFinished(600000)) {
        *error = QStringLiteral("sqlite3 did not finish: ") + process.errorString();
        return -1;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    const QByteArray stderrText = process.readAllStandardError();
    // Any text on stderr counts as a failure, even with exit code 0, since a script with a failing
    // statement would give a meaningless time.
    if (process.exitCode() != 0 || !stderrText.isEmpty()) {
        *error = QStringLiteral("sqlite3: ") + QString::fromUtf8(stderrText).trimmed();
        return -1;
    }
    return ms;
}

bool writeScript(QTemporaryFile& file, const QString& text) {
    if (!file.open())
        return false;
    file.write(text.toUtf8());
    // The shell opens the file by name while this object still holds it, so the text must have
    // left the buffer.
    file.flush();
    return true;
}

} // namespace

Result measure(const QString& shell, const QString& databasePath, const QStringList& statements,
               int samples) {
    Result result;
    QString body;
    bool writes = false;
    // A view's own transaction statements are left out: the script of a view that writes is
    // one transaction, rolled back so that every run finds the same data.
    static const QStringList skipped{QStringLiteral("PRAGMA"), QStringLiteral("BEGIN"),
                                     QStringLiteral("COMMIT"), QStringLiteral("END"),
                                     QStringLiteral("ROLLBACK")};
    for (const QString& sql : statements) {
        // The first word up to a space, in capitals: "select * from t" gives SELECT.
        const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        if (skipped.contains(head))
            continue;
        if (head != QLatin1String("SELECT") && head != QLatin1String("WITH"))
            writes = true;
        body += sql.trimmed() + QStringLiteral(";\n");
    }
    if (writes)
        body = QStringLiteral("BEGIN;\n") + body + QStringLiteral("ROLLBACK;\n");

    QTemporaryFile baseline, once;
    if (!writeScript(baseline, QStringLiteral("SELECT 1;\n")) || !writeScript(once, body)) {
        result.error = QStringLiteral("cannot write a temporary script");
        return result;
    }
    // Calibrate: how many runs make a process work for about 0.2 s.
    const double base = runShell(shell, databasePath, baseline.fileName(), &result.error);
    const double single = runShell(shell, databasePath, once.fileName(), &result.error);
    if (base < 0 || single < 0)
        return result;
    // With 5 ms for the trivial script and 9 ms for the real one, a run costs 4 ms and 200 / 4
    // gives 50 repetitions. The floor of 0.02 rules out a zero or negative divisor; the clamp
    // holds the count between 1 and 500.
    const double perRun = std::max(single - base, 0.02);
    result.repetitions = std::clamp(static_cast<int>(200.0 / perRun), 1, 500);

    QTemporaryFile repeated;
    if (!writeScript(repeated, body.repeated(result.repetitions))) {
        result.error = QStringLiteral("cannot write a temporary script");
        return result;
    }
    std::vector<double> work, empty;
    for (int i = 0; i < samples; ++i) {
        const double w = runShell(shell, databasePath, repeated.fileName(), &result.error);
        const double e = runShell(shell, databasePath, baseline.fileName(), &result.error);
        if (w < 0 || e < 0)
            return result;
        work.push_back(w);
        empty.push_back(e);
    }
    // Medians of 205 and 5 ms over 50 repetitions give 4 ms per run. Noise that would make the
    // difference negative gives 0.
    result.milliseconds = std::max(median(work) - median(empty), 0.0) / result.repetitions;
    result.ok = true;
    return result;
}

} // namespace ShellTiming
