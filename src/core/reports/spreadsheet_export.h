#pragma once

#include "core/app/cell_table.h"
#include "core/app/message.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ReportTable;

// Writes lists and reports to Excel workbooks (.xlsx). Success means every byte of the
// workbook reached the file; the file appears under its name only then
// (it is written beside it first), so a failed or cancelled export leaves an existing file
// as it was.
namespace SpreadsheetExport {

// A list as the movement query exports it: the title merged bold and centred across row 1,
// the headers in row 2, every row below, every cell a text cell with a thin border.
struct Sheet {
    QString name; // the worksheet's name as wanted; cut and cleaned by sheetName()
    QString title;
    QStringList headers;
    // The rows, shared with the list they come from: a long list's cells are formatted as
    // they are written, never all at once. Nobody changes a table once it is made, so a
    // later query of the page does not reach an export under way.
    std::shared_ptr<const CellTable> rows = std::make_shared<TextTable>(QList<QStringList>(), 0);

    void setRows(QList<QStringList> texts);
};

// Called between blocks of rows with the rows done (made, or handed on to be made) and the rows
// in all; false cancels.
using Progress = std::function<bool(qsizetype done, qsizetype total)>;

enum class Status { Written, Cancelled, TooManyRows, Failed };

// The most rows a worksheet holds.
constexpr qsizetype maxRows = 1048576;

Status write(const QString& path, const Sheet& sheet, const Progress& progress = {});
// A report as printed: its merges, fonts, alignment, backgrounds, lines, widths and heights.
Status write(const QString& path, const QString& sheetName, const ReportTable& table,
             const Progress& progress = {});

// At most 31 characters, with []:*?/\ replaced by "_" and no apostrophe at either end
// (the library gives no sheet for a name it refuses); "Sheet1" for an empty name.
QString sheetName(const QString& wanted);
// The path with ".xlsx" added unless it already ends so.
QString withExtension(const QString& path);
// The save dialog's filter.
QString fileFilter();

// The messages of a finished export. Success: "<what>导出成功!"; the others say what failed.
Message successMessage(const QString& what);
Message failureMessage(const QString& path);
Message tooManyRowsMessage(qsizetype rows);

} // namespace SpreadsheetExport
