#pragma once

class ReagentDatabase;

// The value (quantity × unit price) and line count of every kind's movements per day, kept by
// the database itself: triggers on 试剂变动 add, subtract or move a line's value in the same
// transaction as the line, whichever page, undo, correction or tool writes it. Figures over
// ten years of lines then read a few thousand days instead of a million lines.
namespace MovementTotals {

// Creates the table and its triggers where they are missing, filling the table from the
// lines already recorded, all in one transaction. False when that failed; nothing is then
// changed, and readers fall back to the lines.
bool ensure(ReagentDatabase& db);

// True when the table exists, so its totals can be read.
bool available(ReagentDatabase& db);

} // namespace MovementTotals
