#pragma once

#include "core/app/message.h"
#include "core/purchasing/purchase_orders.h"
#include "core/reports/report_table.h"
#include "core/reports/spreadsheet_export.h"

#include <QDate>

// The printed purchase list and its workbook, in the common shape of printed lists.
namespace PurchaseReport {

// The headers and default widths of the purchase list.
QStringList headers();
QString defaultWidths();

// S + "试剂采购定单".
QString title(const QString& shortName);

// Title; "打印时间：…    " + the list's summary line; the list's columns; a closing row
// with the total of the amounts in capitals and figures.
ReportTable build(const QList<PurchaseOrders::Line>& lines, const QString& summary,
                  const QString& shortName, const QDate& today);
SpreadsheetExport::Sheet sheet(const QList<PurchaseOrders::Line>& lines, const QString& shortName);

Message nothingToPrint();
Message nothingToExport();

} // namespace PurchaseReport
