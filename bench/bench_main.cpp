// marlowen-bench: opens the program's windows offscreen on a generated data directory,
// times how long each takes to fill, and sets that beside the time the sqlite3 shell needs
// for the very statements the window ran (see benchmark/). On a PostgreSQL database the
// bare time is the server's own, as pg_stat_statements counts it.
#include "benchmark/server_timing.h"
#include "benchmark/shell_timing.h"
#include "benchmark/statement_trace.h"
#include "benchmark/view_registry.h"
#include "core/app/app_context.h"
#include "core/app/clock.h"
#include "core/app/control_record.h"
#include "core/app/reagent_database.h"
#include "core/app/schema.h"
#include "core/app/startup.h"
#include "ui/app/grid_model.h"
#include "ui/app/program_font.h"
#include "ui/app/program_style.h"
#include "ui/app/prompt.h"
#include "ui/reports/report_printer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <malloc.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Answers every question affirmatively and shows nothing: no view may wait on a dialog.
class SilentPrompt final : public Prompt {
public:
    using Prompt::show;
    // The text is kept before the answer is given, so a message that would have held the view up
    // ends in its row's note instead. Questions with a Yes button get Yes, the rest Ok.
    MessageAnswer show(const Message& message) override {
        messages.append(message.text);
        return message.buttons == MessageButtons::YesNo ||
                       message.buttons == MessageButtons::YesNoCancel
                   ? MessageAnswer::Yes
                   : MessageAnswer::Ok;
    }
    // No value stands for "nothing entered". The file and folder choosers below return an empty
    // path in the same way, so a view that asks gets its answer at once and the timing holds no
    // waiting.
    std::optional<QString> input(const InputRequest&) override { return std::nullopt; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&) override { return {}; }
    void setBusy(bool) override {}

    // Grows through the fills of one view, the untimed ones included. measureViews turns it into
    // the row's note and clears it, so that the next view starts with an empty list.
    QStringList messages;
};

// Takes the values by copy because it sorts them: the lists per process are written to the JSON
// file after their median was taken and must keep the order of the processes. An empty list gives
// 0, which a row's bare time uses for "none".
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An odd count takes the middle value, an even one the mean of the two middle ones: 5, 1, 3
    // gives 3, and 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString ms(double value) {
    // Short times keep two decimals, because a tenth of a millisecond is a large part of them:
    // 3.14159 becomes 3.14, but 12.34 becomes 12.3.
    return value < 10 ? QString::number(value, 'f', 2) : QString::number(value, 'f', 1);
}

// Columns of the table line up in a terminal: Chinese characters take two cells.
int displayWidth(const QString& text) {
    int width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The ranges are tested on UTF-16 units. Both halves of a surrogate pair lie outside them
        // and count one cell each, so a character beyond the basic plane still comes to two. "启动"
        // has two units in the second range and takes four cells.
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                          (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                          (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                          (u >= 0xFFE0 && u <= 0xFFE6);
        width += wide ? 2 : 1;
    }
    return width;
}

QString padded(const QString& text, int width) {
    // Pads by cells, not by characters: "启动 / abc" is 10 cells wide and gets 42 spaces for a width
    // of 52. A text that is already wider is left whole, so its row is pushed to the right rather
    // than cut.
    return text + QString(std::max(0, width - displayWidth(text)), QLatin1Char(' '));
}

QString ratioText(double app, double bare) {
    // Zero means that no bare time was measured, and dividing by it would print a meaningless
    // ratio. Otherwise 3 ms against 1.5 ms reads 2.00×.
    if (bare <= 0)
        return QStringLiteral("—");
    return QString::number(app / bare, 'f', 2) + QStringLiteral("×");
}

// One line of the result table and one object of the JSON file. An empty status means the row was
// measured; otherwise it holds the reason for skipping, and the times are not shown. A bareMs of 0
// means there is nothing to compare with.
struct Row {
    QString area, name, status;
    double appMs = 0, bareMs = 0;
    int statements = 0;
    int repetitions = 0;
    QString note;
    QStringList sql;
    // When the views ran in several processes: each one's median.
    std::vector<double> appPerProcess, barePerProcess;
};

// Wall time of a process from its start until it exits at its first painted window.
double processMs(const QString& program, const QStringList& arguments, QString* error) {
    QProcess process;
    // The child's error output goes to the terminal, where it explains a failure, while its
    // standard output is dropped so that it cannot mix with the result table.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // Waits up to 60 seconds. A timeout, a program that cannot be started and an exit code other
    // than 0 all end here, and the negative return value tells the caller that *error is filled.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error =
            program + QStringLiteral(" did not show a window (exit %1)").arg(process.exitCode());
        return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

// Compares two helper programs instead of a view with its statements: bareMs holds the time of an
// empty Qt window, so the ratio tells what the program adds to a bare start. The JSON file puts it
// under the same key as the views' bare times.
Row startupRow(const QStringList& programArguments, int runs) {
    Row row;
    row.area = QStringLiteral("启动");
    row.name = QStringLiteral("启动到登录窗口 (对比: 空Qt窗口)");
    // Both helper programs are expected in the folder of the benchmark itself.
    const QString folder = QCoreApplication::applicationDirPath();
    const QString probe = folder + QStringLiteral("/marlowen-startup-probe");
    const QString empty = folder + QStringLiteral("/marlowen-empty-window");
    std::vector<double> login, bare;
    QString error;
    for (int i = 0; i < runs + 1; ++i) {
        // The two starts alternate, so a slow spell of the machine falls on both sides and not on
        // one of them alone.
        const double l = processMs(probe, programArguments, &error);
        const double e = processMs(empty, {}, &error);
        // One failed start gives up the whole row: the status carries the error, and the table
        // shows the row as skipped.
        if (l < 0 || e < 0) {
            row.status = error;
            return row;
        }
        if (i > 0) { // the first pair only warms the file cache
            login.push_back(l);
            bare.push_back(e);
        }
    }
    row.appMs = median(login);
    row.bareMs = median(bare);
    row.note = QStringLiteral("separate processes, start to first painted window");
    return row;
}

// A view that shows the same message at every fill (a save's confirmation) names it once.
QString messagesNote(const QStringList& messages) {
    QStringList distinct;
    for (const QString& message : messages)
        if (!distinct.contains(message))
            distinct.append(message);
    for (QString& message : distinct) {
        // The count is taken from the full list while the text is still unchanged; the suffix is
        // added afterwards. A message shown nine times thus becomes one entry ending in (9×).
        const qsizetype times = messages.count(message);
        if (times > 1)
            message += QStringLiteral(" (%1×)").arg(times);
    }
    return distinct.isEmpty()
               ? QString()
               : QStringLiteral(" messages: ") + distinct.join(QStringLiteral(" | "));
}

// The texts are counted in both encodings to set the heap use beside the bare size of what the
// list shows. fillMs covers the query and the handing over of the rows to the model.
struct MemoryResult {
    qint64 rows = 0, cells = 0, utf16Bytes = 0, utf8Bytes = 0, heapBytes = 0;
    double fillMs = 0;
};

// 100,000 movement lines as a movement list shows them, held by the shared list model.
MemoryResult listMemory(ReagentDatabase& db) {
    MemoryResult result;
    // Free memory left by the views goes back to the system first. The reading then comes before
    // the model is made, so the model's own allocations are part of the difference.
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    GridModel model;
    model.setHeaders({QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("试剂名称"),
                      QStringLiteral("规格"), QStringLiteral("单位"), QStringLiteral("批号"),
                      QStringLiteral("有效期"), QStringLiteral("数量"), QStringLiteral("单价"),
                      QStringLiteral("部门"), QStringLiteral("人员"), QStringLiteral("供应商"),
                      QStringLiteral("变动ID")});
    QElapsedTimer timer;
    timer.start();
    {
        // The rows and the query live in this inner block so that they are released before the
        // second heap reading; what remains in the difference is what the model keeps.
        QList<QStringList> rows;
        rows.reserve(100000);
        QSqlQuery q = db.run(QStringLiteral(
            "SELECT m.登记日期, m.单号, r.试剂名称, r.规格, r.单位, m.批号, m.有效期, m.数量,"
            " m.单价, m.认领部门, m.认领人, s.名称, m.变动ID FROM 试剂变动 m"
            " LEFT JOIN 试剂信息表 r ON r.试剂ID = m.试剂ID"
            " LEFT JOIN 供应商 s ON s.供应商ID = m.供应商ID"
            " ORDER BY m.变动ID LIMIT 100000"));
        while (q.next()) {
            QStringList row;
            row.reserve(13);
            // The 13 here has to agree with the headers above, with the columns of the SELECT and
            // with the "13 columns" in the printed summary.
            for (int c = 0; c < 13; ++c)
                row.append(q.value(c).toString());
            rows.append(std::move(row));
        }
        model.setRows(std::move(rows));
    }
    result.fillMs = timer.nsecsElapsed() / 1e6;
    const size_t after = mallinfo2().uordblks;
    // Both readings are unsigned. Converting them before subtracting lets a shrunken heap show as
    // a negative number instead of wrapping round to a huge one.
    result.heapBytes = static_cast<qint64>(after) - static_cast<qint64>(before);
    result.rows = model.rowCount();
    // Walks the model after the heap was read, so the temporary strings of this count do not enter
    // it. "试剂" adds 4 bytes as UTF-16 and 6 as UTF-8, while "12.5" adds 8 and 4.
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c) {
            const QString text = model.text(r, c);
            ++result.cells;
            result.utf16Bytes += text.size() * 2;
            result.utf8Bytes += text.toUtf8().size();
        }
    return result;
}

// serverTimed can be false while onServer is true: the server then has no statistics to offer, the
// views are still timed, and their bare time stays 0.
struct ViewOptions {
    QString only, shell;
    int runs = 7;
    bool onServer = false, serverTimed = false;
};

// Every chosen view of this process, timed: a row each, in the registry's order.
QList<Row> measureViews(BenchContext& context, SilentPrompt& prompt, ReagentDatabase& db,
                        const ViewOptions& options) {
    QTextStream err(stderr);
    QList<Row> rows;
    for (const ViewEntry& view : allViews()) {
        // The filter is case-sensitive, and a match in either the area or the name is enough. A
        // view left out here gets no row at all, unlike an unavailable one, which gets a row with
        // a status.
        if (!options.only.isEmpty() && !view.area.contains(options.only) &&
            !view.name.contains(options.only))
            continue;
        Row row;
        row.area = view.area;
        row.name = view.name;
        err << view.name << " …" << Qt::endl;
        std::vector<double> times, serverTimes;
        long long serverStatements = 0;
        QStringList statements;
        // Declared outside the try block because its result is read after the timed fills. It
        // stays empty on a server and for a view without statements.
        std::optional<ShellTiming::Sampler> sampler;
        try {
            std::unique_ptr<ViewBench> bench = view.make(context);
            // The first fill warms the caches and records the statements; it is not timed.
            StatementTrace::start();
            bench->fill();
            // The view itself turns the recorded trace into the statements to compare with, so the
            // shell may be given a different list from the one that was recorded.
            statements = bench->bareStatements(StatementTrace::stop());
            // Each fill is paired with a reset, also in the untimed runs, so that the next fill
            // starts from the state the view's reset leaves and not from a filled window.
            bench->reset();
            if (!options.onServer && !statements.isEmpty())
                sampler.emplace(options.shell, context.app.dataDirectory.databasePath(),
                                statements);
            for (int i = 0; i < options.runs; ++i) {
                // A shell's pair of processes before each fill, then untimed fills for 20 ms,
                // at least one: while the benchmark waited for the shell its core idled, and
                // the first milliseconds after such a wait ran a view up to half as fast
                // again. A fill otherwise follows the one before.
                if (sampler && sampler->sample()) {
                    QElapsedTimer warming;
                    warming.start();
                    // The test comes after the work, which gives at least one fill. If a fill and
                    // its reset take 6 ms, the loop ends after the fourth round, at about 24 ms.
                    do {
                        bench->fill();
                        bench->reset();
                    } while (warming.elapsed() < 20);
                }
                // Has to come after the warming and right before the timed fill, otherwise the
                // server's totals would count statements of other fills too.
                if (options.serverTimed)
                    ServerTiming::reset(db);
                QElapsedTimer timer;
                timer.start();
                bench->fill();
                // The time is taken before the statistics are read and before the reset, so
                // neither of them adds to the view's own time.
                times.push_back(timer.nsecsElapsed() / 1e6);
                if (options.serverTimed) {
                    const ServerTiming::Totals server = ServerTiming::read(db);
                    serverTimes.push_back(server.milliseconds);
                    // Overwritten in each round: the row reports how many statements the last
                    // timed fill ran, whereas the milliseconds are collected for a median.
                    serverStatements = server.statements;
                }
                bench->reset();
            }
        } catch (const ViewUnavailable& unavailable) {
            // The view may have given up during the recorded first fill, before the regular stop.
            // Ending the trace here keeps later statements from being recorded for a view that is
            // already done.
            StatementTrace::stop();
            row.status = QString::fromStdString(unavailable.what());
            prompt.messages.clear();
            rows.append(row);
            continue;
        }
        row.appMs = median(times);
        if (options.onServer) {
            row.statements = static_cast<int>(serverStatements);
            // Without counted statements the bare time stays 0 and the table prints a dash. That
            // is the case for a view that asked the server nothing and for a server without
            // statistics.
            if (serverStatements > 0)
                row.bareMs = median(serverTimes);
        } else {
            row.statements = static_cast<int>(statements.size());
            row.sql = statements;
            // A view that runs no statement has nothing to be compared with (the shell's time
            // of an empty script is only its own noise).
            if (sampler) {
                const ShellTiming::Result bare = sampler->result();
                if (bare.ok) {
                    row.bareMs = bare.milliseconds;
                    row.repetitions = bare.repetitions;
                } else {
                    // The view's own time is kept when the shell fails. The row still counts as
                    // measured, with a bare time of 0 and the shell's error as its note.
                    row.note = bare.error;
                }
            }
        }
        row.note += messagesNote(prompt.messages);
        prompt.messages.clear();
        rows.append(row);
    }
    return rows;
}

// What one process found, either read back from its JSON file or merged from several such files.
struct Results {
    QList<Row> rows;
    MemoryResult memory;
};

// What a process of its own wrote (its JSON file), or nothing when it wrote none.
std::optional<Results> resultsFromJson(const QString& path, bool onServer) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // A damaged file parses to an empty object and so ends here as well. The caller treats it like
    // a file that is missing.
    if (!root.contains(QStringLiteral("views")))
        return std::nullopt;
    Results results;
    const QJsonObject memory = root.value(QStringLiteral("list_memory")).toObject();
    // main writes these counts as JSON numbers made from doubles; toInteger gives them back as
    // whole numbers. The key names here must stay the same as those main writes, since an unknown
    // key silently reads as 0.
    results.memory.rows = memory.value(QStringLiteral("rows")).toInteger();
    results.memory.cells = memory.value(QStringLiteral("cells")).toInteger();
    results.memory.heapBytes = memory.value(QStringLiteral("heap_bytes")).toInteger();
    results.memory.utf16Bytes = memory.value(QStringLiteral("text_utf16_bytes")).toInteger();
    results.memory.utf8Bytes = memory.value(QStringLiteral("text_utf8_bytes")).toInteger();
    results.memory.fillMs = memory.value(QStringLiteral("fill_ms")).toDouble();
    for (const QJsonValue& value : root.value(QStringLiteral("views")).toArray()) {
        const QJsonObject o = value.toObject();
        Row row;
        row.area = o.value(QStringLiteral("area")).toString();
        row.name = o.value(QStringLiteral("view")).toString();
        const QString status = o.value(QStringLiteral("status")).toString();
        // The reverse of what main writes: "measured" stands for an empty status, and any other
        // text is the reason why the view was skipped.
        if (status != QStringLiteral("measured")) {
            row.status = status;
        } else {
            row.appMs = o.value(QStringLiteral("app_ms")).toDouble();
            // The key of the bare time depends on the kind of database. Parent and child agree on
            // it because the parent passes its own --database argument on.
            row.bareMs =
                o.value(onServer ? QStringLiteral("server_ms") : QStringLiteral("sqlite3_ms"))
                    .toDouble();
            row.statements = o.value(QStringLiteral("statements")).toInt();
            row.repetitions = o.value(QStringLiteral("shell_repetitions")).toInt();
            row.note = o.value(QStringLiteral("note")).toString();
            for (const QJsonValue& sql : o.value(QStringLiteral("sql")).toArray())
                row.sql.append(sql.toString());
        }
        results.rows.append(row);
    }
    return results;
}

// One view measured in several processes: the median of their app times and the median of
// their bare times. The statements, repetitions and notes are the first process's.
Row combined(const QList<Row>& perProcess) {
    Row row = perProcess.first();
    for (const Row& one : perProcess) {
        // A view that was skipped in one process is skipped as a whole. A median over the
        // remaining processes would look like a full result.
        if (!one.status.isEmpty()) {
            row.status = one.status;
            return row;
        }
        row.appPerProcess.push_back(one.appMs);
        // A process without a bare time is left out instead of counted as 0. For 2.0, 0 and 2.2 ms
        // the median is then 2.1 and not 2.0, and the list of bare times can be shorter than that
        // of the app times.
        if (one.bareMs > 0)
            row.barePerProcess.push_back(one.bareMs);
    }
    row.appMs = median(row.appPerProcess);
    row.bareMs = median(row.barePerProcess);
    return row;
}

// The views timed in `processes` runs of this program one after another, each its own
// process. The shell's samples are each a process of their own, so a view's bare time already
// spans many; a process of the program can run every view slower than the next does (its
// memory, its core), and one process alone would put that luck on the program's side only.
std::optional<Results> measureInProcesses(const QStringList& arguments, int processes,
                                          bool onServer) {
    QTextStream err(stderr);
    // The folder and the JSON files in it are deleted when this function returns; by then the
    // results have been read into memory.
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        err << "cannot make a temporary folder" << Qt::endl;
        return std::nullopt;
    }
    QList<Results> runs;
    for (int k = 1; k <= processes; ++k) {
        err << "process " << k << " of " << processes << " …" << Qt::endl;
        const QString json = folder.filePath(QStringLiteral("views-%1.json").arg(k));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A child prints a result table of its own. It is dropped here because the parent reads
        // the JSON file and prints one table for all processes, while the child's progress lines
        // still reach the terminal.
        child.setStandardOutputFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(),
                    arguments + QStringList{QStringLiteral("--json"), json});
        // No time limit, since a run over all views on a large database can take long. A crash or
        // an exit code other than 0 gives up the whole measurement, so no median is built from
        // fewer processes than were asked for.
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            err << "benchmark process " << k << " failed (exit " << child.exitCode() << ")"
                << Qt::endl;
            return std::nullopt;
        }
        std::optional<Results> results = resultsFromJson(json, onServer);
        // The rows are merged by their position, so each process must have returned as many as the
        // first one. A differing count would set one view's times beside another's.
        if (!results || (!runs.isEmpty() && results->rows.size() != runs.first().rows.size())) {
            err << "benchmark process " << k << " left no results" << Qt::endl;
            return std::nullopt;
        }
        runs.append(*results);
    }
    // The list's memory as the first process found it, after its views, as a single process
    // measures it.
    Results merged{{}, runs.first().memory};
    for (qsizetype i = 0; i < runs.first().rows.size(); ++i) {
        QList<Row> perProcess;
        for (const Results& run : runs)
            perProcess.append(run.rows[i]);
        merged.rows.append(combined(perProcess));
    }
    return merged;
}

} // namespace

// Reads the options, prepares and opens the database, measures, then prints the table and writes
// the JSON file if one was asked for. The exit code is 2 when the arguments or the database cannot
// be used and 1 when measuring or writing the file fails; a parent process relies on it to
// recognise a failed child.
int main(int argc, char* argv[]) {
    // Before the first connection: every connection of this process reports its statements.
    StatementTrace::install();
    QApplication application(argc, argv);
    QApplication::setStyle(new ProgramStyle);
    QApplication::setApplicationName(QStringLiteral("Marlowen"));
    QApplication::setOrganizationName(QStringLiteral("Quorvex"));
    ProgramFont::apply(application);
    // The benchmark runs from a folder below the one the build leaves the printing module in.
    ReportPrinter::setModuleFolder(QStringLiteral(MARLOWEN_PRINTING_MODULE_DIR));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times Marlowen's views on a data directory."));
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Data directory."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Timed fills per view (default 7)."),
                                        QStringLiteral("N"), QStringLiteral("7"));
    const QCommandLineOption shellOption(QStringLiteral("sqlite3"),
                                         QStringLiteral("The sqlite3 shell (default sqlite3)."),
                                         QStringLiteral("PATH"), QStringLiteral("sqlite3"));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("Write the results to this JSON file."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption onlyOption(
        QStringLiteral("only"), QStringLiteral("Only views whose area or name contains TEXT."),
        QStringLiteral("TEXT"));
    const QCommandLineOption noStartup(QStringLiteral("no-startup"),
                                       QStringLiteral("Skip the start-up measurement."));
    const QCommandLineOption generatorOption(
        QStringLiteral("generator"),
        QStringLiteral("Generator parameters, copied to the JSON file."), QStringLiteral("TEXT"));
    const QCommandLineOption databaseOption(
        QStringLiteral("database"),
        QStringLiteral("A PostgreSQL database (postgresql://user@host:port/name) made by "
                       "marlowen-generate, instead of the data directory's file."),
        QStringLiteral("URL"));
    const QCommandLineOption processesOption(
        QStringLiteral("processes"),
        QStringLiteral("Run the views in N processes, one after another, and take the median of "
                       "their medians (default 3)."),
        QStringLiteral("N"), QStringLiteral("3"));
    parser.addOptions({dataDir, runsOption, shellOption, jsonOption, onlyOption, noStartup,
                       generatorOption, databaseOption, processesOption});
    parser.process(application);
    if (!parser.isSet(dataDir)) {
        QTextStream(stderr) << "--data-dir is required\n";
        return 2;
    }
    // Values below 1, and texts that are no number and read as 0, become 1, so there is at least
    // one timed fill and one process.
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int processes = std::max(1, parser.value(processesOption).toInt());
    const QString shell = parser.value(shellOption);

    SystemClock clock;
    AppContext app(DataDirectory(parser.value(dataDir)), clock);
    // The arguments that name the data. They go to the start-up probe and to the child processes,
    // so that they work on the same database as this one.
    QStringList programArguments{QStringLiteral("--data-dir"), parser.value(dataDir)};
    if (parser.isSet(databaseOption)) {
        QString problem;
        const std::optional<DatabaseLocation> location =
            DatabaseLocation::fromUrl(parser.value(databaseOption), &problem);
        if (!location) {
            QTextStream(stderr) << problem << "\n";
            return 2;
        }
        // Has to be set before the database is prepared and opened below, because both steps go by
        // app.database.
        app.database = *location;
        programArguments << QStringLiteral("--database") << parser.value(databaseOption);
    }
    const bool onServer = !app.database.isSqlite();
    // As the program does at every start: an older database gets the indexes and tables the
    // program's statements expect, so the views are timed as the user sees them.
    if (onServer || QFile::exists(app.dataDirectory.databasePath())) {
        const QString problem =
            Startup::prepareDatabase(app.dataDirectory, app.database, app.settings);
        if (!problem.isEmpty()) {
            QTextStream(stderr) << problem << "\n";
            return 2;
        }
    }
    auto db = app.openDatabase(QStringLiteral("基准"));
    // Opening alone does not prove that this is the right kind of database, so the movement table,
    // which the count and the list measurement read, must exist too.
    if (!db->isOpen() || !db->hasTable(QStringLiteral("试剂变动"))) {
        QTextStream(stderr) << "no Marlowen database in " << parser.value(dataDir) << "\n";
        return 2;
    }
    app.control = ControlRecord::load(*db, app.controlCipher());
    // No login takes place here. The session is filled in by hand with the administrator's name
    // and all rights, before any view is made.
    app.session = UserSession{Schema::adminName, QStringLiteral("1"), Schema::allRights};
    const qint64 movements =
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM 试剂变动")).toLongLong();
    SilentPrompt prompt;
    BenchContext context{app, prompt};
    // The server's statistics are asked for only on a server. If they are missing the run goes on,
    // and the heading says that the bare time was not measured.
    const bool serverTimed = onServer && ServerTiming::enable(*db);
    const ViewOptions viewOptions{parser.value(onlyOption), shell, runs, onServer, serverTimed};
    QStringList childArguments = programArguments;
    // --processes 1 is essential: with the default of 3 each child would start three more of its
    // own, without end. --no-startup leaves the children's rows with nothing but views, and the
    // parent measures the start-up once.
    childArguments << QStringLiteral("--runs") << QString::number(runs)
                   << QStringLiteral("--sqlite3") << shell << QStringLiteral("--no-startup")
                   << QStringLiteral("--processes") << QStringLiteral("1");
    if (parser.isSet(onlyOption))
        childArguments << QStringLiteral("--only") << parser.value(onlyOption);

    QTextStream err(stderr);
    QList<Row> rows;
    if (!parser.isSet(noStartup)) {
        err << "start-up …" << Qt::endl;
        // A start takes a few milliseconds and varies more than any view between runs: it
        // gets at least 21 pairs.
        rows.append(startupRow(programArguments, std::max(runs, 21)));
    }
    MemoryResult memory;
    // With several processes this one measures no view itself; its open database served the checks
    // and the count of movements. With one process, as in each child, the views come first and the
    // list's memory after them.
    if (processes > 1) {
        const std::optional<Results> results =
            measureInProcesses(childArguments, processes, onServer);
        if (!results)
            return 1;
        rows += results->rows;
        memory = results->memory;
    } else {
        rows += measureViews(context, prompt, *db, viewOptions);
        err << "list memory …" << Qt::endl;
        memory = listMemory(*db);
    }

    QTextStream out(stdout);
    out << "Marlowen benchmark, " << QDateTime::currentDateTime().toString(Qt::ISODate) << ", "
        << app.database.displayName() << ", " << movements << " movement lines, median of " << runs
        << " fills"
        << (processes > 1 ? QStringLiteral(", median of %1 processes").arg(processes) : QString())
        << "\n";
    if (onServer)
        out << (serverTimed ? "bare time: the server's own (pg_stat_statements)\n"
                            : "bare time: not measured (the server does not load "
                              "pg_stat_statements)\n");
    out << "\n";
    // Counted in terminal cells. The first column goes through padded() because the field width of
    // QString::arg counts characters and would misplace the columns after Chinese names.
    const int nameWidth = 52;
    out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6\n")
               .arg(padded(QStringLiteral("view"), nameWidth))
               .arg(QStringLiteral("app ms"), 9)
               .arg(onServer ? QStringLiteral("server ms") : QStringLiteral("sqlite3 ms"), 10)
               .arg(QStringLiteral("ratio"), 8)
               .arg(QStringLiteral("stmts"), 5)
               .arg(QStringLiteral("note"));
    out << QString(nameWidth + 9 + 10 + 8 + 5 + 20, QLatin1Char('-')) << "\n";
    QJsonArray jsonRows;
    for (const Row& row : rows) {
        const QString label = row.area + QStringLiteral(" / ") + row.name;
        if (!row.status.isEmpty()) {
            out << QStringLiteral("%1 | %2\n")
                       .arg(padded(label, nameWidth), QStringLiteral("skipped: ") + row.status);
        } else {
            // The note is put in last, so a percent marker inside an error text is not taken for a
            // place still to be filled.
            out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6\n")
                       .arg(padded(label, nameWidth))
                       .arg(ms(row.appMs), 9)
                       .arg(ms(row.bareMs), 10)
                       .arg(ratioText(row.appMs, row.bareMs), 8)
                       .arg(row.statements, 5)
                       .arg(row.note);
        }
        QJsonObject o{{QStringLiteral("area"), row.area},
                      {QStringLiteral("view"), row.name},
                      {QStringLiteral("status"),
                       row.status.isEmpty() ? QStringLiteral("measured") : row.status}};
        if (row.status.isEmpty()) {
            o[QStringLiteral("app_ms")] = row.appMs;
            o[onServer ? QStringLiteral("server_ms") : QStringLiteral("sqlite3_ms")] = row.bareMs;
            // Here 0 says that there is no bare time, where the table prints a dash.
            o[QStringLiteral("ratio")] = row.bareMs > 0 ? row.appMs / row.bareMs : 0.0;
            o[QStringLiteral("statements")] = row.statements;
            o[QStringLiteral("shell_repetitions")] = row.repetitions;
            o[QStringLiteral("note")] = row.note;
            o[QStringLiteral("sql")] = QJsonArray::fromStringList(row.sql);
            // Filled only for rows merged from several processes. The start-up row and the rows of
            // a single process leave these two keys out.
            if (!row.appPerProcess.empty()) {
                QJsonArray app, bare;
                for (const double value : row.appPerProcess)
                    app.append(value);
                for (const double value : row.barePerProcess)
                    bare.append(value);
                o[QStringLiteral("app_ms_per_process")] = app;
                o[onServer ? QStringLiteral("server_ms_per_process")
                           : QStringLiteral("sqlite3_ms_per_process")] = bare;
            }
        }
        jsonRows.append(o);
    }
    // The factor is heap bytes per byte of UTF-16 text: 300 bytes of heap for 100 bytes of text
    // read 3.00×. An empty list has no text to divide by and gets a dash.
    out << "\nShared list model, " << memory.rows << " rows × 13 columns (" << memory.cells
        << " cells): heap " << memory.heapBytes << " bytes, texts " << memory.utf16Bytes
        << " bytes as UTF-16 (" << memory.utf8Bytes << " as UTF-8): "
        << (memory.utf16Bytes > 0
                ? QString::number(static_cast<double>(memory.heapBytes) / memory.utf16Bytes, 'f',
                                  2) +
                      QStringLiteral("×")
                : QStringLiteral("—"))
        << " the UTF-16 text, query and fill " << ms(memory.fillMs) << " ms\n";
    // Brings the table out before the file is touched, so it can be read even if the JSON file
    // cannot be written.
    out.flush();

    if (parser.isSet(jsonOption)) {
        // resultsFromJson reads "views" and "list_memory" back in the parent process, so a renamed
        // key has to be changed there as well. The other entries describe the run for whoever
        // reads the file.
        QJsonObject root{
            {QStringLiteral("date"), QDateTime::currentDateTime().toString(Qt::ISODate)},
            {QStringLiteral("cpu_threads"), QThread::idealThreadCount()},
            {QStringLiteral("kernel"), QSysInfo::kernelVersion()},
            {QStringLiteral("database"), app.database.displayName()},
            {QStringLiteral("movements"), double(movements)},
            {QStringLiteral("generator"), parser.value(generatorOption)},
            {QStringLiteral("runs"), runs},
            {QStringLiteral("processes"), processes},
            {QStringLiteral("views"), jsonRows},
            {QStringLiteral("list_memory"),
             QJsonObject{{QStringLiteral("rows"), double(memory.rows)},
                         {QStringLiteral("cells"), double(memory.cells)},
                         {QStringLiteral("heap_bytes"), double(memory.heapBytes)},
                         {QStringLiteral("text_utf16_bytes"), double(memory.utf16Bytes)},
                         {QStringLiteral("text_utf8_bytes"), double(memory.utf8Bytes)},
                         {QStringLiteral("fill_ms"), memory.fillMs}}}};
        QFile file(parser.value(jsonOption));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            err << "cannot write " << file.fileName() << Qt::endl;
            return 1;
        }
        file.write(QJsonDocument(root).toJson());
    }
    return 0;
}
