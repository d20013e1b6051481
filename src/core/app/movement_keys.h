#pragma once

#include <QString>

class ReagentDatabase;

// The distinct document numbers and invoice numbers of each kind of movement, and the
// reagents that have any movement, each with its count of lines, kept by the database
// itself: triggers on 试剂变动 count a line in or out in the same transaction as the line,
// whichever page, undo, correction or tool writes it. The choice lists then read tens of
// thousands of keys instead of grouping a million lines each time a page is entered.
namespace MovementKeys {

// Creates the tables and their triggers where they are missing, filling them from the lines
// already recorded, all in one transaction. False when that failed; nothing is then changed,
// and readers fall back to the lines.
bool ensure(ReagentDatabase& db);

// True when the tables exist, so the keys can be read from them.
bool available(ReagentDatabase& db);

enum class Number { Document, Invoice }; // 单号, 发票号

// A statement listing the distinct numbers among the lines of one kind (its flag bound as
// the one value), in descending order; '' or NULL stands for lines without a number. Read
// from the kept keys where they exist.
QString numbersSql(ReagentDatabase& db, Number number);

// A condition that holds for the catalogue entry under the alias when the reagent has at
// least one movement line.
QString movedCondition(ReagentDatabase& db, const QString& reagentAlias);

} // namespace MovementKeys
