/*
 * Measures how long the sqlite3 shell needs for a view's statements by running it as a separate
 * process with a script as its input. The constructor builds the scripts and calibrates how often
 * the statements are repeated in one process; sample() then times that repeated script and a
 * nearly empty one, and result() takes the difference of their medians per repetition. The start
 * of the process thus drops out of the figure. Failures are kept as a text in error_ and handed
 * out with the result.
 */
#include "benchmark/shell_timing.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed on to posix_spawnp, so the shell runs with this process's environment.
extern char** environ;

namespace ShellTiming {

namespace {

// The list must not be empty, as there is no middle value to take; result() checks for that first.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool writeScript(QTemporaryFile& file, const QString& text) {
    if (!file.open())
        return false;
    file.write(text.toUtf8());
    // The shell opens the file by its name in another process, so text still held in this one's
    // buffer would be missing from the script.
    file.flush();
    return true;
}

// The script's statements: a view's own transaction statements are left out, and the script
// of a view that writes is one transaction, rolled back so that every run finds the same data.
QString scriptOf(const QStringList& statements) {
    QString body;
    bool writes = false;
    static const QStringList skipped{QStringLiteral("PRAGMA"), QStringLiteral("BEGIN"),
                                     QStringLiteral("COMMIT"), QStringLiteral("END"),
                                     QStringLiteral("ROLLBACK")};
    for (const QString& sql : statements) {
        const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        if (skipped.contains(head))
            continue;
        // Whatever does not begin with SELECT or WITH counts as writing. BEGIN, UPDATE, COMMIT
        // thus becomes BEGIN, UPDATE, ROLLBACK: the view's own frame is dropped and a new one is
        // put round the rest.
        if (head != QLatin1String("SELECT") && head != QLatin1String("WITH"))
            writes = true;
        body += sql.trimmed() + QStringLiteral(";\n");
    }
    return writes ? QStringLiteral("BEGIN;\n") + body + QStringLiteral("ROLLBACK;\n") : body;
}

} // namespace

Sampler::Sampler(const QString& shell, const QString& databasePath, const QStringList& statements)
    : shell_(shell), databasePath_(databasePath) {
    const QString body = scriptOf(statements);
    // Needed for the calibration alone and deleted with it, while the other two scripts are
    // members because sample() runs them again.
    QTemporaryFile once;
    if (!writeScript(baseline_, QStringLiteral("SELECT 1;\n")) || !writeScript(once, body)) {
        error_ = QStringLiteral("cannot write a temporary script");
        return;
    }
    // Calibrate: how many runs make a process work for about 0.2 s.
    const double base = run(baseline_);
    const double single = run(once);
    if (base < 0 || single < 0)
        return;
    // The floor keeps the divisor positive when noise makes the single run no slower than the
    // baseline. At 4 ms per run there are 50 repetitions; at 0.02 ms the limit of 500 applies, and
    // at 300 ms the quotient 0 is raised to 1.
    const double perRun = std::max(single - base, 0.02);
    repetitions_ = std::clamp(static_cast<int>(200.0 / perRun), 1, 500);
    if (!writeScript(repeated_, body.repeated(repetitions_)))
        error_ = QStringLiteral("cannot write a temporary script");
}

bool Sampler::sample() {
    if (!ok())
        return false;
    const double w = run(repeated_);
    const double e = run(baseline_);
    // Both times are stored or neither, so the two lists stay equally long.
    if (w < 0 || e < 0)
        return false;
    work_.push_back(w);
    empty_.push_back(e);
    return true;
}

Result Sampler::result() const {
    Result result;
    result.error = error_;
    result.repetitions = repetitions_;
    if (!ok() || work_.empty())
        return result;
    // Medians of 104 ms and 4 ms with 50 repetitions give 2 ms. Noise that would make the
    // difference negative gives 0.
    result.milliseconds = std::max(median(work_) - median(empty_), 0.0) / repetitions_;
    result.ok = true;
    return result;
}

// Milliseconds the shell needs for the script, or a negative value (and error_) on failure.
double Sampler::run(const QTemporaryFile& script) {
    QTemporaryFile errors;
    if (!errors.open()) {
        error_ = QStringLiteral("cannot write a temporary file");
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray scriptPath = QFile::encodeName(script.fileName());
    const QByteArray errorsPath = QFile::encodeName(errors.fileName());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, scriptPath.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.constData(),
                                     O_WRONLY | O_TRUNC, 0);
    const QByteArray program = QFile::encodeName(shell_);
    const QByteArray database = QFile::encodeName(databasePath_);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(database.constData()),
                    nullptr};
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno. The program is looked up in PATH,
    // so a plain name is enough.
    const int spawned = posix_spawnp(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error_ = QStringLiteral("cannot start ") + shell_ + QStringLiteral(": ") +
                 QString::fromLocal8Bit(strerror(spawned));
        return -1;
    }
    int status = 0;
    // A signal can interrupt the wait before the shell has ended; the call is then simply
    // repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    const QByteArray stderrText = errors.readAll();
    // Any error output counts as a failure, even with exit status 0, so the time of a script that
    // met an error is not used.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !stderrText.isEmpty()) {
        const QString ending = WIFEXITED(status)
                                   ? QStringLiteral("exit status %1").arg(WEXITSTATUS(status))
                                   : QStringLiteral("ended by signal %1").arg(WTERMSIG(status));
        error_ = QStringLiteral("sqlite3: ") +
                 (stderrText.isEmpty() ? ending : QString::fromUtf8(stderrText).trimmed());
        return -1;
    }
    return ms;
}

} // namespace ShellTiming
