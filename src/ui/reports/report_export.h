#pragma once

#include "core/app/message.h"
#include "core/reports/spreadsheet_export.h"
#include "core/stock/document_numbers.h"

#include <QString>

#include <functional>

struct AppContext;
struct UserSession;
class GridList;
class Prompt;
class ReportTable;
class QWidget;
enum class Right : int;

// The export buttons of every list: the right, a list with rows, the save dialog, the
// workbook written (with a progress dialog that can cancel a long one), then the message —
// success only when the workbook was really written — and the file opened with the
// desktop's program for .xlsx.
//
//   ReportExport::exportSheet(prompt, session, right, wording, nothingMessage, sheet,
//                             successMessage, parentWidget);
//
// The sheet (or table) is a copy of the rows at the moment of the click.
namespace ReportExport {

// A list with a title row (the movement query's layout). True when written.
bool exportSheet(Prompt& prompt, const UserSession& session, Right right, const QString& wording,
                 const Message& nothing, const SpreadsheetExport::Sheet& sheet,
                 const Message& success, QWidget* parent);

// A report as printed (two header rows, coloured rows and merges kept), for the ledgers.
// `fileName` is proposed in the save dialog; the sheet takes `sheetName`.
bool exportReport(Prompt& prompt, const UserSession& session, Right right, const QString& wording,
                  const Message& nothing, bool hasRows, const std::function<ReportTable()>& build,
                  const QString& sheetName, const QString& fileName, const Message& success,
                  QWidget* parent);

// The export buttons of the stock-in, stock-out and scrap pages (rights 23, 24, 25): the
// lines of the page's document list under a title with the document number.
bool exportDocument(AppContext& app, Prompt& prompt, MovementKind kind, const GridList& list,
                    const QString& number, QWidget* parent);

// How a written file is opened (tests record the path instead); an empty function restores
// the desktop's own program.
using Opener = std::function<void(const QString& path)>;
void setOpener(Opener opener);

// The save dialog's title.
QString dialogTitle();

} // namespace ReportExport
