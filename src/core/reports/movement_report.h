#pragma once

#include "core/app/message.h"
#include "core/reports/movement_query.h"
#include "core/reports/report_table.h"
#include "core/reports/spreadsheet_export.h"

#include <QDate>
#include <QString>

#include <optional>

// The printed report and the workbook of a movement query list.
namespace MovementReport {

// What produced the list on screen, kept with it when the query runs: the report heading
// names the query that gave the rows, whatever the controls show by the time of printing.
struct Description {
    enum class Mode { Conditions, Number, InvoiceOrReason };
    MovementKind kind = MovementKind::StockIn;
    Mode mode = Mode::Conditions;
    std::optional<Periods::Period> period; // none when no time range was chosen
    // The filters' names; empty when the filter was not used.
    QString supplier;
    QString group;
    QString reagent;
    QString manufacturer;
    QString number;          // Number mode
    QString invoiceOrReason; // InvoiceOrReason mode: the invoice (stock-in) or reason (scrap)
};

// S + "试剂入库查询报表" (出库, 报损 by kind).
QString reportName(const QString& shortName, MovementKind kind);
// "2015年6月", "2015年", "2015年6月30日", "2015年6月1日-2015年6月30日", "不限时间", or empty
// when no time range was chosen. Last month in January reads December of the year before.
QString periodText(const Description& description);
// "打印时间：2015年6月30日    查询条件:〖供应商〗不限 〖组别〗生化 …" by the query's mode.
QString conditionLine(const Description& description, const QDate& today);

// The report: title, condition line, twelve of the list's columns with its header row, the
// closing row with the total in capitals and in figures; three header rows; A4 landscape.
ReportTable build(const Description& description, const MovementQuery::Result& result,
                  const QString& shortName, const QDate& today);

// The workbook: the title N + "—查询时段〖" + P + "〗" over A1:R1, the 18 headers in row 2, every
// row below; the sheet named N + "〖" + P + "〗".
SpreadsheetExport::Sheet sheet(const Description& description, const MovementQuery::Result& result,
                               const QString& shortName);
// N + "〖" + P + "〗试剂查询报表导出成功!".
Message exportedMessage(const Description& description, const QString& shortName);

// The refusals of the print and export buttons.
QString printWording();  // 打印查询报表
QString exportWording(); // 导出查询报表
Message nothingToPrint();
Message nothingToExport();

// Exports every movement of the kind in the period (no filters) to the file, as the
// window's export button writes it; for the command line and scheduled exports.
struct FileExport {
    SpreadsheetExport::Status status = SpreadsheetExport::Status::Failed;
    qsizetype rows = 0;
    Message message;
};
FileExport exportPeriod(ReagentDatabase& db, const QString& shortName, MovementKind kind,
                        const Periods::Period& period, const QString& path);

} // namespace MovementReport
