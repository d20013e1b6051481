#pragma once

#include "core/app/message.h"
#include "core/reports/report_table.h"
#include "core/reports/spreadsheet_export.h"
#include "core/stock/document_numbers.h"

#include <QDate>
#include <QList>
#include <QStringList>

enum class Right : int;

// The printed document and the workbook of a stock-in, stock-out or scrap document list:
// the lines the page lists under its document number, without the list's internal keys.
namespace DocumentReport {

// "试剂入库单", "试剂出库单", "试剂报损单".
QString documentName(MovementKind kind);
// S + "试剂入库单〖[入]20150601-001〗".
QString title(const QString& shortName, MovementKind kind, const QString& number);
// "入库日期：2015年6月1日    打印时间：2015年6月30日    共3条" (no date part for an invalid date).
QString conditionLine(MovementKind kind, const QDate& date, const QDate& today, qsizetype lines);

// The columns of the page's list that a document shows: all but keys and the number.
QList<int> printedColumns(const QStringList& headers);
// The sum of the list's amount column (金额 / 金 额) as shown, so the total printed under the
// lines is the sum of the amounts printed on them.
double total(const QStringList& headers, const QList<QStringList>& rows);

ReportTable build(MovementKind kind, const QString& shortName, const QString& number,
                  const QDate& date, const QStringList& headers, const QList<QStringList>& rows,
                  const QDate& today);
SpreadsheetExport::Sheet sheet(MovementKind kind, const QString& shortName, const QString& number,
                               const QStringList& headers, const QList<QStringList>& rows);

// Rights 23, 24 and 25, and the wording of their refusals ("打印入库单", "导出入库单", …).
Right right(MovementKind kind);
QString printWording(MovementKind kind);
QString exportWording(MovementKind kind);
Message nothingToPrint(MovementKind kind);
Message nothingToExport(MovementKind kind);

} // namespace DocumentReport
