/*
 * Runs backups, warning lists and movement exports without windows, and decides from the arguments
 * whether this path is taken at all. wanted(), windowStart() and run() share no state: each parses
 * the arguments afresh against the same option set. run() picks a handler, which checks its own
 * arguments first and then calls openStore() for the settings, the database and the control
 * values. Results go to `out` and complaints to `err`, so a script can capture the one without the
 * other, and the handler's return value is the status that run() gives back.
 */
#include "cli/command_line.h"

#include "cli/warnings_report.h"
#include "core/admin/backup.h"
#include "core/app/clock.h"
#include "core/app/control_record.h"
#include "core/app/data_directory.h"
#include "core/app/database_location.h"
#include "core/app/reagent_database.h"
#include "core/app/security_settings.h"
#include "core/app/settings_file.h"
#include "core/app/text_cipher.h"
#include "core/reports/movement_report.h"
#include "core/stock/document_numbers.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

#include <pwd.h>
#include <unistd.h>

#include <memory>

namespace CommandLine {

namespace {

// First words that select the command line even when the options after them fail to parse;
// wanted() looks them up. run() compares the command words itself, so a new command has to be
// added in both places.
const QStringList commands = {QStringLiteral("backup"), QStringLiteral("warnings"),
                              QStringLiteral("export")};

// One set of options for every command. They are all registered before parsing, so an option of
// another command still parses and onlyOptions() can name it in its message. None has a default
// value: parser.value() gives an empty string for an option that was not typed, and the handlers
// fill in their defaults.
struct Options {
    QCommandLineOption dataDir{QStringLiteral("data-dir"),
                               QStringLiteral("数据目录（设置文件与数据库所在的文件夹）"),
                               QStringLiteral("DIR")};
    QCommandLineOption database{
        QStringLiteral("database"),
        QStringLiteral("几台电脑共用的数据库：postgresql://用户@主机:端口/数据库名"
                       "（密码放在 ~/.pgpass）；不写时用数据目录中的数据库文件"),
        QStringLiteral("URL")};
    // Shared by two commands with different meanings: a folder for backup, a date for export. The
    // parser sees plain text in both cases, so each handler validates it for itself.
    QCommandLineOption to{QStringLiteral("to"),
                          QStringLiteral("backup：备份文件夹；export：截止日期（含当天）"),
                          QStringLiteral("DIR|DATE")};
    QCommandLineOption from{QStringLiteral("from"),
                            QStringLiteral("export：起始日期 yyyy-MM-dd（含当天）"),
                            QStringLiteral("DATE")};
    QCommandLineOption kind{QStringLiteral("kind"),
                            QStringLiteral("export：in（入库，默认）、out（出库）或 scrap（报损）"),
                            QStringLiteral("KIND")};
    QCommandLineOption xlsx{QStringLiteral("xlsx"), QStringLiteral("export：要写的 .xlsx 文件"),
                            QStringLiteral("FILE")};
    QCommandLineOption days{QStringLiteral("days"),
                            QStringLiteral("warnings：近效期天数（默认用软件选项中的提醒天数）"),
                            QStringLiteral("N")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("warnings：输出格式 text（默认）、csv 或 json"),
                              QStringLiteral("FORMAT")};
    // Help and version are ordinary options here because the parser is used through parse(), which
    // never prints or ends the process; run() answers them on the streams it was given.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("显示本帮助")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("显示版本")};

    void addTo(QCommandLineParser& parser) const {
        parser.addOptions({dataDir, database, to, from, kind, xlsx, days, format, help, version});
    }
};

// The %1 in the text is replaced by the default data directory of the current user, so the help
// shows a real path. Another % followed by a digit in this text would be taken as a placeholder
// too.
QString helpText() {
    return QStringLiteral(
               "用法：marlowen [--data-dir DIR] [--database URL]            打开程序窗口\n"
               "      marlowen [--data-dir DIR] [--database URL] 命令 [选项]  "
               "不开窗口完成一项工作\n"
               "\n"
               "命令：\n"
               "  backup [--to DIR]\n"
               "      备份数据库（与软件选项中的数据备份相同：SQLite 在线备份，PostgreSQL 用 "
               "pg_dump），\n"
               "      文件名与窗口中的备份相同；不写 --to 时备份到软件选项中设定的备份文件夹。\n"
               "  warnings [--days N] [--format text|csv|json]\n"
               "      列出五类警示（失效、近效、超下限、超上限、零库存）及其批次和试剂；\n"
               "      有失效批次时退出状态为 1，可供每天早上由 cron 发信。\n"
               "  export movements --from DATE --to DATE [--kind in|out|scrap] --xlsx FILE\n"
               "      按时间段导出入库、出库或报损记录到 Excel 工作簿，与出入库查询的导出相同。\n"
               "\n"
               "选项：\n"
               "  --data-dir DIR   数据目录（设置文件与数据库所在的文件夹）；默认 %1\n"
               "  --database URL   几台电脑共用的 PostgreSQL "
               "数据库：postgresql://用户@主机:端口/数据库名\n"
               "                   （密码放在 ~/.pgpass 或 "
               "PGPASSWORD）；不写时用数据目录中的数据库文件\n"
               "  -h, --help       显示本帮助\n"
               "  -v, --version    显示版本\n"
               "\n"
               "命令行不登录、不询问密码：它以拥有数据目录（或持有 PostgreSQL 凭据）的操作系统\n"
               "用户的身份工作，因此请只让该用户运行它，并保护好数据目录。\n"
               "\n"
               "退出状态：0 完成；1 有失效批次（warnings）；2 参数错误或数据目录、数据库不可用\n"
               "（什么也不写）；3 工作失败（查询、备份或写文件失败）。\n")
        .arg(QDir::toNativeSeparators(DataDirectory::defaultRoot()));
}

// The operating-system user: a scheduled job has no login of the program.
QString systemUserName() {
    // getpwuid() returns null when the user database has no entry for the id, as can happen in a
    // container started under an arbitrary number. The name then becomes, for example, "uid1001",
    // so a backup still gets a user name.
    if (const passwd* entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QStringLiteral("uid%1").arg(geteuid());
}

// What a command works with once openStore() has succeeded; both pointers are then set. Members
// are destroyed in reverse order, so the database goes before the settings and the directory.
struct Store {
    DataDirectory directory;
    std::unique_ptr<SettingsFile> settings;
    std::unique_ptr<ReagentDatabase> db;
    // The control record's reminder days and names, as the login loads them.
    ControlValues control;
};

// Opens what the program would open, but never creates a data directory or database: a
// typing mistake in a cron line must fail loudly, not start an empty inventory.
std::unique_ptr<Store> openStore(const QCommandLineParser& parser, const Options& options,
                                 QTextStream& err) {
    const QString root = parser.isSet(options.dataDir) ? parser.value(options.dataDir)
                                                       : DataDirectory::defaultRoot();
    // A directory needs execute permission for the files inside it to be reached, so being
    // readable is not enough.
    const QFileInfo rootInfo(root);
    if (!rootInfo.isDir() || !rootInfo.isReadable() || !rootInfo.isExecutable()) {
        err << QStringLiteral("数据目录不存在或不可读：") << root << Qt::endl;
        return nullptr;
    }
    // The pointers start empty because the settings path comes from the directory object already
    // placed in the store.
    auto store = std::make_unique<Store>(Store{DataDirectory(root), nullptr, nullptr, {}});
    store->settings = std::make_unique<SettingsFile>(store->directory.settingsPath());
    QString problem;
    const std::optional<DatabaseLocation> location = DatabaseLocation::choose(
        parser.value(options.database), *store->settings, store->directory, &problem);
    if (!location) {
        err << problem << Qt::endl;
        return nullptr;
    }
    // SQLite by default creates a missing file when it opens one, so the file has to be checked
    // before the connection is made. A server database has no file to test, and its problems show
    // up in isOpen() below.
    if (location->isSqlite()) {
        const QFileInfo file(location->filePath);
        if (!file.isFile() || !file.isReadable()) {
            err << QStringLiteral("数据库文件不存在或不可读：") << location->filePath << Qt::endl;
            return nullptr;
        }
    }
    store->db = std::make_unique<ReagentDatabase>(*location, QStringLiteral("命令行"));
    if (!store->db->isOpen()) {
        err << QStringLiteral("无法打开数据库：") << location->displayName() << QStringLiteral("：")
            << store->db->lastError() << Qt::endl;
        return nullptr;
    }
    // A zero-length file opens as a valid, empty SQLite database. Asking for this table tells such
    // a file, or some unrelated database, from a real inventory.
    if (!store->db->hasTable(QStringLiteral("试剂信息表"))) {
        err << QStringLiteral("数据库中没有试剂库存数据：") << location->displayName() << Qt::endl;
        return nullptr;
    }
    // Comes last because it needs both the open database and a key taken from the settings. The
    // warnings command reads its default day count from the result, the export its organisation
    // name.
    store->control = ControlRecord::load(
        *store->db, TextCipher(SecuritySettings::controlRecordKey(*store->settings)));
    return store;
}

// Options that belong to another command are a mistake worth reporting, not ignoring.
bool onlyOptions(const QCommandLineParser& parser, const QStringList& allowed, QTextStream& err) {
    // These two choose the data and so suit every command. Help and version are not listed: run()
    // answers them before any handler is called, so `backup --help` prints the help and makes no
    // backup.
    static const QStringList common = {QStringLiteral("data-dir"), QStringLiteral("database")};
    for (const QString& name : parser.optionNames()) {
        if (!common.contains(name) && !allowed.contains(name)) {
            err << QStringLiteral("此命令不接受选项 --") << name << Qt::endl;
            return false;
        }
    }
    return true;
}

// Copies the database into a folder and prints the value backupInto() returns. The settings supply
// the folder when --to is absent, so the store is opened before the folder is known.
int backup(const QCommandLineParser& parser, const Options& options, const Clock& clock,
           QTextStream& out, QTextStream& err) {
    if (!onlyOptions(parser, {QStringLiteral("to")}, err))
        return BadArguments;
    // A blank value is refused instead of falling back to the configured folder. In a script,
    // `--to "$DIR"` with DIR unset arrives here as an empty string.
    if (parser.isSet(options.to) && parser.value(options.to).trimmed().isEmpty()) {
        err << QStringLiteral("--to 需要一个文件夹") << Qt::endl;
        return BadArguments;
    }
    const std::unique_ptr<Store> store = openStore(parser, options, err);
    if (!store)
        return BadArguments;
    const QString folder =
        parser.isSet(options.to) ? parser.value(options.to) : Backup::folder(*store->settings);
    // Creates missing parent folders too, and succeeds when the folder already exists. It runs
    // after openStore(), so an unusable database leaves no new folder behind.
    if (!QDir().mkpath(folder)) {
        err << QStringLiteral("无法创建备份文件夹：") << folder << Qt::endl;
        return Failed;
    }
    const std::optional<QString> written =
        Backup::backupInto(*store->db, *store->settings, folder, systemUserName(), clock);
    if (!written) {
        err << QStringLiteral("数据备份失败!") << Qt::endl;
        return Failed;
    }
    out << *written << Qt::endl;
    return Done;
}

// Prints the warning list in the chosen format. A status of 1 still comes with the complete
// report, so callers must not treat every non-zero status as a failure.
int warnings(const QCommandLineParser& parser, const Options& options, const Clock& clock,
             QTextStream& out, QTextStream& err) {
    if (!onlyOptions(parser, {QStringLiteral("days"), QStringLiteral("format")}, err))
        return BadArguments;
    const std::optional<WarningsReport::Format> format = WarningsReport::formatNamed(
        parser.isSet(options.format) ? parser.value(options.format) : QStringLiteral("text"));
    if (!format) {
        err << QStringLiteral("--format 只能是 text、csv 或 json") << Qt::endl;
        return BadArguments;
    }
    // -1 stands for "not given", since 0 is a valid number of days.
    int days = -1;
    if (parser.isSet(options.days)) {
        bool ok = false;
        // toInt() returns 0 for text that is not a number or does not fit an int, so `ok` is
        // needed to tell "abc" from a real 0. Both bounds are accepted: 36500 passes, 36501 is
        // refused.
        days = parser.value(options.days).toInt(&ok);
        if (!ok || days < 0 || days > 36500) {
            err << QStringLiteral("--days 需要 0 到 36500 之间的整数") << Qt::endl;
            return BadArguments;
        }
    }
    const std::unique_ptr<Store> store = openStore(parser, options, err);
    if (!store)
        return BadArguments;
    // The control record is available only once the store is open, so the default is filled in
    // here and not while parsing.
    if (days < 0)
        days = store->control.reminderDays;
    QString error;
    const std::optional<WarningsReport::Report> report =
        WarningsReport::read(*store->db, clock.today(), days, &error);
    if (!report) {
        err << error << Qt::endl;
        return Failed;
    }
    out << WarningsReport::write(*report, *format);
    // The report is written without Qt::endl, which flushes the stream in the other commands, so
    // it is flushed by hand.
    out.flush();
    return report->anyExpired() ? ExpiredLots : Done;
}

// Reads a required date for the export. The option's first name goes into the messages, so one
// function serves both --from and --to.
std::optional<QDate> dateOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                                QTextStream& err) {
    const QString name = option.names().constFirst();
    if (!parser.isSet(option)) {
        err << QStringLiteral("export 需要 --") << name << QStringLiteral(" yyyy-MM-dd")
            << Qt::endl;
        return std::nullopt;
    }
    // An impossible day such as 2024-02-30 or another layout such as 2024/02/01 gives an invalid
    // date and is refused, not adjusted.
    const QDate date = QDate::fromString(parser.value(option), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        err << QStringLiteral("--") << name << QStringLiteral(" 不是有效日期（yyyy-MM-dd）：")
            << parser.value(option) << Qt::endl;
        return std::nullopt;
    }
    return date;
}

// Writes the movements of a period to a workbook. Every argument is checked before the store is
// opened, so a mistyped one costs no database connection.
int exportMovements(const QCommandLineParser& parser, const Options& options, QTextStream& out,
                    QTextStream& err) {
    if (!onlyOptions(parser,
                     {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("kind"),
                      QStringLiteral("xlsx")},
                     err))
        return BadArguments;
    const std::optional<QDate> from = dateOption(parser, options.from, err);
    if (!from)
        return BadArguments;
    const std::optional<QDate> to = dateOption(parser, options.to, err);
    if (!to)
        return BadArguments;
    // Equal dates pass and mean a single day, as both ends are included.
    if (*to < *from) {
        err << QStringLiteral("--to 早于 --from") << Qt::endl;
        return BadArguments;
    }
    static const QHash<QString, MovementKind> kinds = {
        {QStringLiteral("in"), MovementKind::StockIn},
        {QStringLiteral("out"), MovementKind::StockOut},
        {QStringLiteral("scrap"), MovementKind::Scrap}};
    const QString kindWord =
        parser.isSet(options.kind) ? parser.value(options.kind) : QStringLiteral("in");
    // Needed before the lookup below: value() on a missing key returns a default-constructed kind,
    // so an unknown word would quietly export some kind of movement. The match is case-sensitive,
    // so "IN" is refused.
    if (!kinds.contains(kindWord)) {
        err << QStringLiteral("--kind 只能是 in、out 或 scrap") << Qt::endl;
        return BadArguments;
    }
    QString file = parser.value(options.xlsx);
    // Covers both a missing --xlsx and a blank one, since value() is empty when the option was not
    // typed.
    if (file.trimmed().isEmpty()) {
        err << QStringLiteral("export 需要 --xlsx 文件") << Qt::endl;
        return BadArguments;
    }
    // "june" becomes "june.xlsx", while "june.XLSX" stays as typed. The completed name is the one
    // written and printed.
    if (!file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    const std::unique_ptr<Store> store = openStore(parser, options, err);
    if (!store)
        return BadArguments;
    const QString shortName = store->control.organisationShortName;
    const MovementReport::FileExport done = MovementReport::exportPeriod(
        *store->db, shortName, kinds.value(kindWord), Periods::custom(*from, *to), file);
    if (done.status != SpreadsheetExport::Status::Written) {
        err << done.message.text << Qt::endl;
        return Failed;
    }
    // The file name goes to `out` alone; the record count goes to `err`, so captured output holds
    // just the path.
    out << file << Qt::endl;
    err << done.rows << QStringLiteral(" 条记录") << Qt::endl;
    return Done;
}

} // namespace

bool wanted(const QStringList& arguments) {
    QCommandLineParser parser;
    const Options options;
    options.addTo(parser);
    // Parsing fails on an unknown option or a missing value, and then the first argument after the
    // program name decides. `backup --bogus` goes to run(), which reports the mistake; `--bogus`
    // alone is left for windowStart() to report.
    if (!parser.parse(arguments))
        return !arguments.mid(1).isEmpty() && commands.contains(arguments.value(1));
    // Any plain word counts, known or not, so that a misspelt command is reported by run() and
    // does not open a window.
    return !parser.positionalArguments().isEmpty() || parser.isSet(options.help) ||
           parser.isSet(options.version);
}

// For arguments that wanted() has turned down. Plain words are not looked at here, because
// wanted() already claims them.
std::optional<WindowStart> windowStart(const QStringList& arguments, QTextStream& err) {
    QCommandLineParser parser;
    const Options options;
    options.addTo(parser);
    if (!parser.parse(arguments)) {
        err << parser.errorText() << QStringLiteral("（marlowen --help 列出命令与选项）")
            << Qt::endl;
        return std::nullopt;
    }
    // With an empty list only the two common options pass, so `--days 7` without a command is an
    // error.
    if (!onlyOptions(parser, {}, err))
        return std::nullopt;
    return WindowStart{parser.value(options.dataDir), parser.value(options.database)};
}

int run(const QStringList& arguments, const Clock& clock, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    const Options options;
    options.addTo(parser);
    if (!parser.parse(arguments)) {
        err << parser.errorText() << QStringLiteral("（marlowen --help 列出命令与选项）")
            << Qt::endl;
        return BadArguments;
    }
    if (parser.isSet(options.help)) {
        out << helpText();
        return Done;
    }
    if (parser.isSet(options.version)) {
        out << QStringLiteral("marlowen ") << QCoreApplication::applicationVersion() << Qt::endl;
        return Done;
    }
    const QStringList words = parser.positionalArguments();
    // value(0) gives an empty string when there are no words, which then falls through to the
    // unknown-command message.
    const QString command = words.value(0);
    if (command == QLatin1String("backup") && words.size() == 1)
        return backup(parser, options, clock, out, err);
    if (command == QLatin1String("warnings") && words.size() == 1)
        return warnings(parser, options, clock, out, err);
    // The word count is tested first, which keeps words[1] in range. Counts are exact for each
    // command, so `backup extra` is rejected with all its words shown.
    if (command == QLatin1String("export") && words.size() == 2 &&
        words[1] == QLatin1String("movements"))
        return exportMovements(parser, options, out, err);
    err << QStringLiteral("未知的命令：") << words.join(QLatin1Char(' '))
        << QStringLiteral("（marlowen --help 列出命令与选项）") << Qt::endl;
    return BadArguments;
}

} // namespace CommandLine
