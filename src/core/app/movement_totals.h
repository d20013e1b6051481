#pragma once

#include <QString>

class ReagentDatabase;

// The value (quantity × unit price) and line count of every kind's movements per day, and per
// day and department, kept by the database itself: triggers on 试剂变动 add, subtract or move a
// line's value in the same transaction as the line, whichever page, undo, correction or tool writes
// it. Figures over ten years of lines then read a few thousand days instead of a million lines.
namespace MovementTotals {

// Creates the tables and their triggers where they are missing, filling them from the lines
// already recorded, all in one transaction. False when that failed; nothing is then
// changed, and readers fall back to the lines.
bool ensure(ReagentDatabase& db);

// Drops the tables and their triggers, in one transaction, before a bulk load of lines; as
// MovementKeys::drop.
bool drop(ReagentDatabase& db);

// The tables' names, for the statements that read them. Each has the columns 变动标志,
// 登记日期 (the department's table also 认领部门), 金额, 值行数 (the lines with a value) and
// 行数.
QString dayTable();        // 试剂变动日汇总
QString departmentTable(); // 试剂变动部门日汇总

// True when the day totals (试剂变动日汇总) exist, so they can be read.
bool available(ReagentDatabase& db);
// True when the totals per department and day (试剂变动部门日汇总) exist.
bool byDepartmentAvailable(ReagentDatabase& db);

} // namespace MovementTotals
