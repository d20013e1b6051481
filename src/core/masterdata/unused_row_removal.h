#pragma once

#include "core/app/message.h"

class ReagentDatabase;

// A catalogue row that movements refer to by its key: a reagent, manufacturer or supplier.
struct MovementReferencedRow {
    QString table;          // its table
    QString key;            // its key column
    QString movementColumn; // the column of 试剂变动 that names it
    QString role;           // how the refusal names it: 试剂, 生产厂家, 供应商
    qint64 id = 0;
    QString name; // as the user sees it in the list
};

// Deletes the row unless some movement refers to it. The check and the delete run in one
// transaction, so a movement recorded in between cannot slip past the check.
Outcome removeUnlessMoved(ReagentDatabase& db, const MovementReferencedRow& row);
