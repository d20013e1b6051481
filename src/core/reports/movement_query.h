#pragma once

#include "core/app/cell_table.h"
#include "core/app/message.h"
#include "core/reports/periods.h"
#include "core/stock/document_numbers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ReagentDatabase;
enum class Right : int;

// The movement query: the stock-in, stock-out or scrap lines of a period with filters, of one
// document, of one invoice or of one scrap reason. Each list is one statement with its
// names joined in, in date order, then by 变动ID.
namespace MovementQuery {

// The 18 columns; the last names the operator, receiver or scrapping person by kind.
QStringList headers(MovementKind kind);
QString listKey();
QString defaultWidths();
// Unit price and amount: right-aligned.
QList<int> moneyColumns();

// The right a conditions query of the kind needs, and the words of its refusal.
Right right(MovementKind kind);
QString rightWording(MovementKind kind);

// An entry of a filter list: the name shown and the key it stands for.
struct Choice {
    qint64 id = 0;
    QString text;
};
QList<Choice> suppliers(ReagentDatabase& db);
QList<Choice> manufacturers(ReagentDatabase& db);
// Reagents with at least one movement, in pinyin order.
QList<Choice> movedReagents(ReagentDatabase& db);
// Those of them whose pinyin code contains the text; retired ones only when asked.
QList<Choice> searchMovedReagents(ReagentDatabase& db, const QString& text, bool withRetired);
// The reagent groups of the base list, in its order.
QStringList groups(ReagentDatabase& db);

struct Conditions {
    MovementKind kind = MovementKind::StockIn;
    Periods::Period period;
    std::optional<Choice> supplier;
    std::optional<Choice> manufacturer; // the movement's own 厂家ID
    std::optional<Choice> reagent;
    std::optional<QString> group;
};

struct Result {
    // The 18 cells of each line, formatted when they are asked for.
    std::shared_ptr<const CellTable> lines = std::make_shared<TextTable>(QList<QStringList>(), 18);
    double total = 0; // quantity × unit price of every line, at full precision
    // False when the statement could not run or stopped part-way (the database's lastError()
    // says why): there are then no lines and no total, and the period is not empty but
    // unread.
    bool ok = true;
    qsizetype size() const { return lines->rowCount(); }
};

Result byConditions(ReagentDatabase& db, const Conditions& conditions);
Result byNumber(ReagentDatabase& db, MovementKind kind, const QString& number);
// Stock-in lines of the invoice; an empty invoice finds lines without one.
Result byInvoice(ReagentDatabase& db, const QString& invoice);
// Scrap lines with the reason; an empty reason finds every scrap line.
Result byReason(ReagentDatabase& db, const QString& reason);

// "〖2015年6月〗由X提供的Y生产的生化Z入库": what the summary line and the report name.
QString conditionText(const Conditions& conditions);
QString conditionsSummary(const QString& conditionText, const Result& result);
// What the user is told when the lines could not be read (a result that is not ok).
Message readFailure(const QString& error);
QString numberSummary(MovementKind kind, const QString& number, const Result& result);
QString invoiceSummary(const QString& invoice, const Result& result);
QString reasonSummary(const QString& reason, const Result& result);
// Shown after the kind changes, until a query runs.
QString waitingSummary();

// How many entries a number list offers: a positive whole number from the settings, else
// 0 for all of them.
int listLimit(const QString& settingsText);
// The stock-in invoice numbers, highest first; a missing invoice is listed as ''.
TextList invoices(ReagentDatabase& db, int limit);
// The scrap reasons in use, in pinyin order.
QStringList reasons(ReagentDatabase& db);

} // namespace MovementQuery
