/*
 * Runs the command line inside the test process and checks its exit status, standard output and
 * standard error. runCommand() adds the program name, passes a clock and catches both streams in
 * strings. The tests that run commands build their own TestData, fill it through StockFixture
 * where rows are needed, and name its folder with --data-dir, so none relies on rows left by
 * another. Expected figures come either from the same core functions the commands report on or
 * from dates set around a boundary.
 */
#include "cli/command_line.h"
#include "core/admin/restore.h"
#include "core/alerts/warnings.h"
#include "core/app/settings_file.h"
#include "stock_fixture.h"
#include "test_data.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

// The streams write into strings belonging to run and may hold text back in a buffer. Flushing
// before the return makes sure the result handed to the caller is complete.
Run runCommand(const QStringList& words, const Clock& clock) {
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = CommandLine::run(QStringList{QStringLiteral("marlowen")} + words, clock, out, err);
    out.flush();
    err.flush();
    return run;
}

// Every file under a folder with its size, to show that nothing was written.
QStringList filesUnder(const QString& root) {
    QStringList files;
    // Hidden files count too, so a stray dot file would show up in the comparison.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // An entry reads path:size, so a file added, removed or changed in length makes the lists
        // differ.
        files << it.filePath() + QLatin1Char(':') + QString::number(it.fileInfo().size());
    }
    // QDirIterator promises no order, and two listings can be compared only once sorted.
    files.sort();
    return files;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void choosesCommandLineOrWindows_data();
    void choosesCommandLineOrWindows();
    void badArgumentsWriteNothing_data();
    void badArgumentsWriteNothing();
    void warningsListWhatTheWarningWindowShows();
    void warningsWithoutExpiredLotsExitZero();
    void backupWritesARestorableCopy();
    void exportWritesThePeriodsMovements();
};

// The rows set out the rule: options alone, with their values, open the windows, while a plain
// word selects the command line even if no such command exists. The value /x after --data-dir does
// not count as a word. Help and version need no command.
void TestCommandLine::choosesCommandLineOrWindows_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("no arguments") << QStringList{} << false;
    QTest::newRow("data dir only") << QStringList{"--data-dir", "/x"} << false;
    QTest::newRow("database only") << QStringList{"--database", "postgresql://u@h/d"} << false;
    QTest::newRow("command after options") << QStringList{"--data-dir", "/x", "warnings"} << true;
    QTest::newRow("help") << QStringList{"--help"} << true;
    QTest::newRow("version") << QStringList{"-v"} << true;
    QTest::newRow("unknown word") << QStringList{"frobnicate"} << true;
}

void TestCommandLine::choosesCommandLineOrWindows() {
    QFETCH(QStringList, words);
    QFETCH(bool, commandLine);
    // The program name goes first, as in the arguments a process receives.
    QCOMPARE(CommandLine::wanted(QStringList{QStringLiteral("marlowen")} + words), commandLine);
}

// The second column is a fragment that must occur in the error text, usually the name of the
// option at fault, so the rest of the wording may change freely.
void TestCommandLine::badArgumentsWriteNothing_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << "未知的命令";
    QTest::newRow("extra word") << QStringList{"backup", "now"} << "未知的命令";
    QTest::newRow("unknown option") << QStringList{"warnings", "--colour"} << "colour";
    // The option exists, as the warnings command takes it, but it must be refused where it does
    // not belong.
    QTest::newRow("other command's option")
        << QStringList{"backup", "--format", "json"} << "--format";
    QTest::newRow("bad format") << QStringList{"warnings", "--format", "xml"} << "--format";
    QTest::newRow("bad days") << QStringList{"warnings", "--days", "十"} << "--days";
    QTest::newRow("negative days") << QStringList{"warnings", "--days", "-3"} << "--days";
    // The test's folder does not exist yet while rows are being made, so a marker stands in its
    // place until the test puts in the real path. An export that went ahead by mistake would then
    // land in the folder being watched.
    const QString exportTo = QStringLiteral("--xlsx=%ROOT%/导出.xlsx");
    QTest::newRow("bad date") << QStringList{"export", "movements",  "--from", "2015-13-01",
                                             "--to",   "2015-06-30", exportTo}
                              << "不是有效日期";
    // Both dates are valid by themselves; the fault is that 1 July comes after 30 June.
    QTest::newRow("period backwards") << QStringList{"export", "movements",  "--from", "2015-07-01",
                                                     "--to",   "2015-06-30", exportTo}
                                      << "--to";
    // Dates and target file are in order here, which leaves the kind as the one reason to refuse.
    QTest::newRow("bad kind") << QStringList{"export",     "movements", "--from",
                                             "2015-06-01", "--to",      "2015-06-30",
                                             "--kind",     "loan",      exportTo}
                              << "--kind";
    QTest::newRow("export without file")
        << QStringList{"export", "movements", "--from", "2015-06-01", "--to", "2015-06-30"}
        << "--xlsx";
    QTest::newRow("export of what") << QStringList{"export"} << "未知的命令";
    // This --data-dir comes after the one the test puts first, so the run carries the option twice
    // and must still complain about the data directory.
    QTest::newRow("missing data directory")
        << QStringList{"--data-dir", "/nonexistent/marlowen", "warnings"} << "数据目录";
    QTest::newRow("bad database url")
        << QStringList{"--database", "mysql://h/d", "backup"} << "postgresql://";
}

void TestCommandLine::badArgumentsWriteNothing() {
    QFETCH(QStringList, words);
    QFETCH(QString, message);
    TestData data;
    // Taken once TestData has made its own files and before the command runs, so a difference can
    // be laid to the command.
    const QStringList before = filesUnder(data.root());
    words.replaceInStrings(QStringLiteral("%ROOT%"), data.root());
    const Run run = runCommand(QStringList{"--data-dir", data.root()} + words, data.clock());
    QCOMPARE(run.status, int(CommandLine::BadArguments));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // One line break means one line of error text, with no usage text after it.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(filesUnder(data.root()), before);
}

// Three lots surround the limits: L1 ran out yesterday, L2 ends in 20 days and L3 in 200. With
// --days 30 the first is expired, the second near expiry and the third neither. The urea name
// holds a comma and quotes for the CSV check further down.
void TestCommandLine::warningsListWhatTheWarningWindowShows() {
    TestData data;
    ReagentDatabase& db = data.db();
    const QDate today = data.clock().today();
    const qint64 maker = StockFixture::addManufacturer(db, QStringLiteral("迈瑞"));
    const qint64 glucose = StockFixture::addReagent(db, QStringLiteral("葡萄糖"), "PTT", maker);
    const qint64 urea = StockFixture::addReagent(db, QStringLiteral("尿素, \"高\""), "NS", maker);
    StockFixture::addLot(db, StockFixture::Lot{glucose, today.addDays(-1), 5, 2, 0, {}, "L1"});
    StockFixture::addLot(db, StockFixture::Lot{urea, today.addDays(20), 3, 1, 0, {}, "L2"});
    StockFixture::addLot(db, StockFixture::Lot{urea, today.addDays(200), 3, 1, 0, {}, "L3"});

    const Run run = runCommand(
        {"--data-dir", data.root(), "warnings", "--days", "30", "--format", "json"}, data.clock());
    // The single expired lot L1 is enough to change the exit status, though the report itself
    // succeeded.
    QCOMPARE(run.status, int(CommandLine::ExpiredLots));
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(root.value("date").toString(), today.toString(Qt::ISODate));
    const QJsonArray categories = root.value("categories").toArray();
    // Equal sizes must be settled first, because the loop uses positions in the JSON array to
    // index the core's categories and counts.
    QCOMPARE(categories.size(), Warnings::categories().size());
    // Asked with the same day and the same 30 days as the command, so both sides count over one
    // period.
    const Warnings::Counts counts = Warnings::counts(db, today, 30);
    QVERIFY(counts.ok);
    for (int i = 0; i < categories.size(); ++i) {
        const QJsonObject category = categories[i].toObject();
        QCOMPARE(category.value("count").toInt(), counts.values[i]);
        const Warnings::List list = Warnings::list(db, Warnings::categories()[i], today, 30);
        QCOMPARE(category.value("rows").toArray().size(), list.rows->rowCount());
    }
    const QJsonObject expired = categories[0].toObject().value("rows").toArray()[0].toObject();
    QCOMPARE(expired.value("试剂名称").toString(), QStringLiteral("葡萄糖"));
    QCOMPARE(expired.value("批号").toString(), QStringLiteral("L1"));

    // The same report as CSV keeps a name with a comma and quotes in one field.
    const Run csv = runCommand(
        {"--data-dir", data.root(), "warnings", "--days", "30", "--format", "csv"}, data.clock());
    QCOMPARE(csv.status, int(CommandLine::ExpiredLots));
    // CSV wraps such a field in quotes and doubles the quotes inside it, so 尿素, "高" is written as
    // "尿素, ""高""".
    QVERIFY2(csv.out.contains(QStringLiteral("near-expiry,1,\"尿素, \"\"高\"\"\"")),
             qPrintable(csv.out));
}

void TestCommandLine::warningsWithoutExpiredLotsExitZero() {
    TestData data;
    const qint64 maker = StockFixture::addManufacturer(data.db(), QStringLiteral("迈瑞"));
    const qint64 reagent =
        StockFixture::addReagent(data.db(), QStringLiteral("葡萄糖"), "PTT", maker);
    // The lot's date is today, one day later than that of the expired lot in the test before.
    StockFixture::addLot(data.db(), StockFixture::Lot{reagent, data.clock().today(), 5});
    // No --days is given, so the command has to find the number of reminder days for itself.
    const Run run = runCommand({"--data-dir", data.root(), "warnings"}, data.clock());
    QCOMPARE(run.status, int(CommandLine::Done));
    // A lot on its last usable day is near expiry, not expired, whatever the reminder days.
    QVERIFY2(run.out.contains(QStringLiteral("近效试剂〖1〗种")), qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("失效试剂〖0〗种")));
}

void TestCommandLine::backupWritesARestorableCopy() {
    TestData data;
    if (data.onPostgreSql())
        QSKIP("pg_dump files are restored with pg_restore, not by the options window");
    QTemporaryDir target;
    // The test does not create this subfolder, so the command has to make it for the backup to
    // succeed.
    const QString folder = target.path() + QStringLiteral("/每晚");
    const Run run = runCommand({"--data-dir", data.root(), "backup", "--to", folder}, data.clock());
    QCOMPARE(run.status, int(CommandLine::Done));
    const QString written = run.out.trimmed();
    // Start and end of the name are checked separately, which leaves the user part between them
    // open. The time comes from the test clock, so it can be written out in full.
    QVERIFY2(written.startsWith(folder + QStringLiteral("/3.3版")), qPrintable(written));
    QVERIFY(written.endsWith(QStringLiteral("于2015年6月30日14时30分5秒备份.bak")));
    // An empty text means that the restore code found nothing wrong with the file.
    QCOMPARE(Restore::problemWith(written), QString());
    QCOMPARE(Backup::lastBackupTime(data.app().settings),
             QStringLiteral("2015年6月30日14时30分5秒"));
    // The folder chosen in the options stays as it was.
    QCOMPARE(Backup::folder(data.app().settings), Backup::defaultFolder());
}

void TestCommandLine::exportWritesThePeriodsMovements() {
    TestData data;
    const qint64 maker = StockFixture::addManufacturer(data.db(), QStringLiteral("迈瑞"));
    const qint64 reagent =
        StockFixture::addReagent(data.db(), QStringLiteral("葡萄糖"), "PTT", maker);
    StockFixture::Line line;
    line.reagent = reagent;
    // One movement lies on the day before the period and one on each of its end days. Both ends
    // belong to the period, so 1 June and 30 June are exported and 31 May is not: two rows.
    for (const QDate& date : {QDate(2015, 5, 31), QDate(2015, 6, 1), QDate(2015, 6, 30)}) {
        line.date = date;
        // The number is built from the date, as in [入]20150601-001, so the three lines belong to
        // different documents.
        line.number = QStringLiteral("[入]") + date.toString("yyyyMMdd") + QStringLiteral("-001");
        StockFixture::addLine(data.db(), line);
    }
    QTemporaryDir target;
    // Given without a suffix on purpose: the command must add .xlsx and print the name it really
    // used.
    const QString file = target.path() + QStringLiteral("/六月");
    const Run run = runCommand({"--data-dir", data.root(), "export", "movements", "--from",
                                "2015-06-01", "--to", "2015-06-30", "--xlsx", file},
                               data.clock());
    QCOMPARE(run.status, int(CommandLine::Done));
    QCOMPARE(run.out.trimmed(), file + QStringLiteral(".xlsx"));
    QVERIFY(QFileInfo(file + QStringLiteral(".xlsx")).size() > 0);
    // The row count goes to standard error, which keeps standard output down to the path for
    // scripts to read.
    QVERIFY2(run.err.startsWith(QStringLiteral("2 ")), qPrintable(run.err));

    // A folder that cannot be written: the failure is reported, nothing claims success.
    const Run failed =
        runCommand({"--data-dir", data.root(), "export", "movements", "--from", "2015-06-01",
                    "--to", "2015-06-30", "--xlsx", "/proc/marlowen/六月.xlsx"},
                   data.clock());
    QCOMPARE(failed.status, int(CommandLine::Failed));
    QVERIFY(failed.out.isEmpty());
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/marlowen/六月.xlsx")));
}

// Runs under QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
