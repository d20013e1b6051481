#pragma once

#include "core/app/message.h"
#include "core/reports/ledger_table.h"
#include "core/reports/reagent_ledger.h"
#include "core/reports/report_table.h"

// The ledgers as printed and exported: a title row, the ledger's header row(s) and its rows
// with their merges, in lines, on A4 landscape fitted to the width. The header rows repeat
// on every page.
namespace LedgerReport {

// The general ledger on screen (period ledger or yearly summary); the total row of a
// detailed summary keeps its height.
ReportTable generalLedger(const LedgerTable& table, const QList<int>& screenWidths);
// The reagent ledger with its two header rows and its coloured totals row.
ReportTable reagentLedger(const ReagentLedger::Ledger& ledger, const QList<int>& screenWidths);

Message nothingToPrint();
Message nothingToExport();

} // namespace LedgerReport
