#include "ui/reports/report_preview.h"

#include "core/app/app_context.h"
#include "core/reports/document_report.h"
#include "ui/app/grid_list.h"
#include "ui/app/prompt.h"
#include "ui/app/rights_check.h"
#include "ui/reports/report_printer.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace ReportPreview {

namespace {

Viewer& viewer() {
    static Viewer current;
    return current;
}

// Pages painted before a progress dialog is worth showing.
constexpr int quietPages = 20;

} // namespace

void setViewer(Viewer v) {
    viewer() = std::move(v);
}

void show(Prompt& prompt, const ReportTable& table, QWidget* parent) {
    const qsizetype pages = ReportPages::paginate(table).size();
    if (pages > pagesToAsk &&
        prompt.show(QStringLiteral("这份报表共有") + QString::number(pages) +
                        QStringLiteral("页，生成打印预览需要较长时间。是否继续？"),
                    MessageIcon::Question, Titles::friendlyFullWidth,
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    if (viewer()) {
        viewer()(table);
        return;
    }

    QPrinter& printer = ReportPrinter::printer();
    ReportPrinter::applyPageSetup(printer, table.pageSetup());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // Large enough to read a page where the desktop does not maximise windows.
    dialog.resize(parent ? parent->window()->size() : QSize(1100, 760));
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        std::unique_ptr<QProgressDialog> progress;
        ReportPrinter::print(table, *target, [&](int page, int total) {
            if (total <= quietPages)
                return true;
            if (!progress) {
                progress =
                    std::make_unique<QProgressDialog>(QStringLiteral("正在生成报表页面……"),
                                                      QStringLiteral("取消"), 0, total, &dialog);
                progress->setWindowModality(Qt::WindowModal);
                progress->setMinimumDuration(300);
            }
            progress->setValue(page - 1);
            QApplication::processEvents();
            return !progress->wasCanceled();
        });
    });
    dialog.exec();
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
