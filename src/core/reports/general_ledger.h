#pragma once

#include "core/reports/ledger_table.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ReagentDatabase;

// The general ledger: per reagent, what came in, went out and was scrapped in a period with
// its current stock; and for one year the values issued and scrapped by month, by
// department, or by month and department. Each ledger is one grouped statement; the months
// and departments are arranged here.
namespace GeneralLedger {

// The period ledger's 14 columns and the widths it keeps.
QStringList periodHeaders();
QString periodListKey();
QString periodDefaultWidths();
// Entry 0 of the group list: no group filter.
QString allGroupsText();
// The reagent groups of the base list, in its order.
QStringList groups(ReagentDatabase& db);

// Reagents that moved between first and last (both included), of the group when one is
// given, with current stock. groupText names the group entry in the title line.
LedgerTable periodLedger(ReagentDatabase& db, const QDate& first, const QDate& last,
                         const std::optional<QString>& group, const QString& groupText);

// The years that have movements, latest first.
QList<int> years(ReagentDatabase& db);

enum class Summary { ByMonth, ByDepartment, ByMonthAndDepartment };

// The departments that ever received or scrapped anything; an empty and a missing
// department are one.
QStringList departments(ReagentDatabase& db);
// The stock-out and scrap values of the year, arranged by the summary's kind.
LedgerTable yearlySummary(ReagentDatabase& db, int year, Summary kind);
// The rows that are taller than the others: the total row of the month-and-department
// summary.
constexpr int totalRowHeight = 35;

// "请选择查询年度!".
QString noYearText();

} // namespace GeneralLedger
