/*
 * Takes a report from a print button to the preview window. printList() checks the right and the
 * rows, builds the table and hands it to show(), which passes it to a set viewer or opens the
 * preview modally. printDocument() turns a document list into such a report and goes the same way.
 */
#include "ui/reports/report_preview.h"

#include "core/app/app_context.h"
#include "core/reports/document_report.h"
#include "ui/app/grid_list.h"
#include "ui/app/prompt.h"
#include "ui/app/rights_check.h"
#include "ui/reports/print_preview.h"
#include "ui/reports/report_printer.h"

namespace ReportPreview {

namespace {

// Empty until setViewer() is called, which show() reads as "use the preview window".
Viewer& viewer() {
    static Viewer current;
    return current;
}

} // namespace

void setViewer(Viewer v) {
    viewer() = std::move(v);
}

std::unique_ptr<PrintPreview> window(Prompt& prompt, const ReportTable& table, QWidget* parent) {
    PrinterDevice* printer = ReportPrinter::printer();
    if (!printer)
        return nullptr;
    // The printer is shared by the reports of a run, so the page of this one is set before its
    // preview is made.
    ReportPrinter::applyPageSetup(*printer, table.pageSetup());
    auto preview = std::make_unique<PrintPreview>(prompt, table, *printer, parent);
    // Large enough to read a page where the desktop does not maximise windows.
    preview->resize(parent ? parent->window()->size() : QSize(1100, 760));
    preview->setWindowState(preview->windowState() | Qt::WindowMaximized);
    return preview;
}

void show(Prompt& prompt, const ReportTable& table, QWidget* parent) {
    if (viewer()) {
        viewer()(table);
        return;
    }
    // exec() returns when the window closes, so the caller's table outlives the preview.
    if (const std::unique_ptr<PrintPreview> preview = window(prompt, table, parent))
        preview->exec();
    else
        prompt.show(QStringLiteral("打印组件缺失，不能打印！请重新安装本软件。"), MessageIcon::Stop,
                    Titles::failure);
}

void printList(Prompt& prompt, const UserSession& session, Right right, const QString& wording,
               bool hasRows, const Message& nothing, const std::function<ReportTable()>& build,
               QWidget* parent) {
    if (!requireRight(prompt, session, right, wording))
        return;
    if (!hasRows) {
        prompt.show(nothing);
        return;
    }
    ReportTable table;
    {
        // The inner block ends the busy cursor before the modal preview opens.
        BusyCursor busy(prompt);
        table = build();
    }
    show(prompt, table, parent);
}

void printDocument(AppContext& app, Prompt& prompt, MovementKind kind, const GridList& list,
                   const QString& number, const QDate& date, QWidget* parent) {
    const GridModel& grid = list.grid();
    printList(
        prompt, app.session, DocumentReport::right(kind), DocumentReport::printWording(kind),
        grid.rowCount() > 0, DocumentReport::nothingToPrint(kind),
        [&] {
            // Runs inside printList(), while the captured list and arguments still exist.
            QList<QStringList> rows;
            rows.reserve(grid.rowCount());
            for (int r = 0; r < grid.rowCount(); ++r)
                rows.append(grid.row(r));
            return DocumentReport::build(kind, app.control.organisationShortName, number, date,
                                         grid.headers(), rows, app.clock.today());
        },
        parent);
}

} // namespace ReportPreview
