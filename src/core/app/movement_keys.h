#pragma once

#include <QString>

class ReagentDatabase;

// The distinct document numbers of each kind of movement, the invoice numbers of the receipts,
// and the reagents that have any movement, kept by the database itself: triggers on 试剂变动
// add a line's key or remove the key of its last line in the same transaction as the line,
// whichever page, undo, correction or tool writes it. The choice lists then read tens of
// thousands of keys instead of grouping a million lines each time a page is entered.
namespace MovementKeys {

// Creates the tables and their triggers where they are missing, filling them from the lines
// already recorded, all in one transaction. False when that failed; nothing is then changed,
// and readers fall back to the lines.
bool ensure(ReagentDatabase& db);

// Drops the tables and their triggers, in one transaction. A bulk load of lines runs faster
// without them, and ensure() then makes them from the lines at once.
bool drop(ReagentDatabase& db);

// True when the tables exist, so the keys can be read from them.
bool available(ReagentDatabase& db);

// A statement listing the distinct document numbers (单号) among the lines of one kind, its
// flag bound as the one value, in descending order; '' or NULL stands for lines without a
// number. Read from the kept keys where they exist.
QString documentNumbersSql(ReagentDatabase& db);

// The same for the invoice numbers (发票号) of the receipts; it takes no value.
QString receiptInvoicesSql(ReagentDatabase& db);

// A condition that holds for the catalogue entry under the alias when the reagent has at
// least one movement line.
QString movedCondition(ReagentDatabase& db, const QString& reagentAlias);

} // namespace MovementKeys
