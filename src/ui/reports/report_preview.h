#pragma once

#include "core/app/message.h"
#include "core/reports/report_table.h"
#include "core/stock/document_numbers.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

struct AppContext;
struct UserSession;
class GridList;
class PrintPreview;
class Prompt;
class QWidget;
enum class Right : int;

// The print buttons of every list: the right, a list with rows, then the report in the print
// preview, from which the user prints (to a printer or, with Qt's PDF printer, to a file).
//
//   ReportPreview::printList(prompt, session, right, wording, hasRows, nothingMessage,
//                            [&] { return SomeReport::build(...); }, parentWidget);
//
// The report is built only after both checks pass.
namespace ReportPreview {

// The preview window of the report, on the printer of the run set to the report's page, not
// yet shown; null when the printing module is missing. The table must outlive it.
std::unique_ptr<PrintPreview> window(Prompt& prompt, const ReportTable& table, QWidget* parent);

// Shows the preview of the report; the printer of the run keeps the user's choices for the
// next report. Without the printing module it says so instead.
void show(Prompt& prompt, const ReportTable& table, QWidget* parent);

// Right, emptiness, build, preview. The refusal uses the wording ("打印查询报表");
// an empty list shows the message given.
void printList(Prompt& prompt, const UserSession& session, Right right, const QString& wording,
               bool hasRows, const Message& nothing, const std::function<ReportTable()>& build,
               QWidget* parent);

// The print buttons of the stock-in, stock-out and scrap pages (rights 23, 24, 25): the
// lines of the page's document list, titled with the document number and dated with the
// document's date.
void printDocument(AppContext& app, Prompt& prompt, MovementKind kind, const GridList& list,
                   const QString& number, const QDate& date, QWidget* parent);

// Where a report goes instead of the preview window (tests look at the table); an empty
// function restores the preview.
using Viewer = std::function<void(const ReportTable&)>;
void setViewer(Viewer viewer);

} // namespace ReportPreview
