/*
 * Exports lists and reports to a workbook, with every path ending in run(). exportDocument turns a
 * grid into a sheet and hands it to exportSheet; exportSheet and exportReport check the right and
 * then the rows, and give run() a function that does the writing. run() asks for the file, writes
 * it and answers each outcome, so the two kinds of export differ only in what they write. The
 * replaceable opener is the one state kept between calls.
 */
#include "ui/reports/report_export.h"

#include "core/app/app_context.h"
#include "core/reports/document_report.h"
#include "core/reports/report_table.h"
#include "ui/app/cancellable_progress.h"
#include "ui/app/grid_list.h"
#include "ui/app/prompt.h"
#include "ui/app/rights_check.h"

#include <QDesktopServices>
#include <QUrl>

namespace ReportExport {

namespace {

// Returns a reference so that setOpener can assign through it. The function starts empty, which
// means the desktop opens the file.
Opener& opener() {
    static Opener current;
    return current;
}

// Rows from which writing them is worth a progress window.
constexpr qsizetype quietRows = 5000;

// A file name made of the title: characters file systems refuse become "_".
QString proposedFile(const QString& name) {
    // Characters are replaced one for one: "A/B 5:1" becomes "A_B 5_1.xlsx".
    QString file = name;
    for (QChar& ch : file)
        if (QStringLiteral("\\/:*?\"<>|").contains(ch))
            ch = QChar(u'_');
    return file + QStringLiteral(".xlsx");
}

using Writer = std::function<SpreadsheetExport::Status(
    const QString& path, const SpreadsheetExport::Progress& progress)>;

// The dialog, the write and the messages, after the right and the rows are checked.
bool run(Prompt& prompt, const QString& fileName, qsizetype rows, const Writer& write,
         const Message& success, QWidget* parent) {
    const QString chosen =
        prompt.saveFile(dialogTitle(), SpreadsheetExport::fileFilter(), proposedFile(fileName));
    // An empty name means the dialog was cancelled; the export ends without a message.
    if (chosen.isEmpty())
        return false;
    // The file name can change here, so the writing, the failure message and the opening all use
    // this path and not the chosen one.
    const QString path = SpreadsheetExport::withExtension(chosen);

    CancellableProgress progress(QStringLiteral("正在导出报表……"), quietRows, parent);
    SpreadsheetExport::Status status;
    {
        // The inner block ends the busy cursor before a message waits for the user.
        BusyCursor busy(prompt);
        // The progress window's answer is handed back to the writer with each step, which is how a
        // cancel reaches it.
        status = write(path,
                       [&](qsizetype done, qsizetype total) { return progress.step(done, total); });
    }
    progress.close();
    // There is no default case, so a compiler can warn when a new status is left out; the return
    // after the switch covers a value outside the enum.
    switch (status) {
    case SpreadsheetExport::Status::Written:
        prompt.show(success);
        if (opener())
            opener()(path);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return true;
    case SpreadsheetExport::Status::Cancelled:
        return false;
    case SpreadsheetExport::Status::TooManyRows:
        // The row count passed to run() is used for this message alone.
        prompt.show(SpreadsheetExport::tooManyRowsMessage(rows));
        return false;
    case SpreadsheetExport::Status::Failed:
        prompt.show(SpreadsheetExport::failureMessage(path));
        return false;
    }
    return false;
}

} // namespace

QString dialogTitle() {
    return QStringLiteral("请选择要打开文件");
}

void setOpener(Opener o) {
    opener() = std::move(o);
}

bool exportSheet(Prompt& prompt, const UserSession& session, Right right, const QString& wording,
                 const Message& nothing, const SpreadsheetExport::Sheet& sheet,
                 const Message& success, QWidget* parent) {
    if (!requireRight(prompt, session, right, wording))
        return false;
    // The sheet must come with its rows set, as the pointer is used without a check.
    if (sheet.rows->rowCount() == 0) {
        prompt.show(nothing);
        return false;
    }
    // The count handed over is two above the list's own: 100 rows are reported as 102.
    return run(
        prompt, sheet.name, sheet.rows->rowCount() + 2,
        [&](const QString& path, const SpreadsheetExport::Progress& progress) {
            return SpreadsheetExport::write(path, sheet, progress);
        },
        success, parent);
}

bool exportReport(Prompt& prompt, const UserSession& session, Right right, const QString& wording,
                  const Message& nothing, bool hasRows, const std::function<ReportTable()>& build,
                  const QString& sheetName, const QString& fileName, const Message& success,
                  QWidget* parent) {
    if (!requireRight(prompt, session, right, wording))
        return false;
    if (!hasRows) {
        prompt.show(nothing);
        return false;
    }
    // Built only after both checks, so a refused export costs no work. That is why hasRows comes
    // separately: there is no table to count before this point.
    const ReportTable table = build();
    return run(
        prompt, fileName, table.rowCount(),
        [&](const QString& path, const SpreadsheetExport::Progress& progress) {
            return SpreadsheetExport::write(path, sheetName, table, progress);
        },
        success, parent);
}

// Copies the grid's rows as they stand, so the export does not read the list while writing. An
// empty list is not stopped here; exportSheet answers it with the message for nothing to export.
bool exportDocument(AppContext& app, Prompt& prompt, MovementKind kind, const GridList& list,
                    const QString& number, QWidget* parent) {
    const GridModel& grid = list.grid();
    QList<QStringList> rows;
    rows.reserve(grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r)
        rows.append(grid.row(r));
    const SpreadsheetExport::Sheet sheet = DocumentReport::sheet(
        kind, app.control.organisationShortName, number, grid.headers(), rows);
    return exportSheet(prompt, app.session, DocumentReport::right(kind),
                       DocumentReport::exportWording(kind), DocumentReport::nothingToExport(kind),
                       sheet, SpreadsheetExport::successMessage(sheet.title), parent);
}

} // namespace ReportExport
