#pragma once

#include "core/app/message.h"
#include "core/reports/report_table.h"
#include "core/reports/spreadsheet_export.h"
#include "core/reports/stock_query.h"

#include <QDate>

// The printed report and the workbook of a stock view, in the common shape of printed lists.
namespace StockReport {

// S + "试剂库存查询报表〖全部库存试剂〗"; a detail view names its category and child:
// "〖按供应商查询：华美〗".
QString title(const QString& shortName, StockQuery::View view, const QString& childText);

// Title; "打印时间：…    " + the view's summary line; the view's columns; lot views close with
// the total value in capitals and figures, reagent views with the count.
ReportTable build(StockQuery::View view, const QString& childText, const StockQuery::Result& result,
                  const QString& shortName, const QDate& today);
SpreadsheetExport::Sheet sheet(StockQuery::View view, const QString& childText,
                               const StockQuery::Result& result, const QString& shortName);

// The stock query's print and export are query reports (right 26).
Message nothingToPrint();
Message nothingToExport();

} // namespace StockReport
