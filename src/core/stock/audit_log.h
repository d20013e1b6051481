#pragma once

#include "core/app/user_session.h"
#include "core/stock/document_numbers.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class ReagentDatabase;

// The trace every undo, correction and batch leaves in 操作日志: who changed which recorded
// line, when, and its values before and after. It is written inside the transaction of the
// change it records, so one never exists without the other.
namespace AuditLog {

enum class Action {
    UndoStockIn,
    UndoStockOut,
    UndoScrap,
    EditStockIn,
    EditStockOut,
    EditScrap,
    BatchStockOut
};

// 撤消入库, 撤消出库, 撤消报损, 修改入库, 修改出库, 修改报损, 批量出库.
QString actionText(Action action);
Action undoAction(MovementKind kind);
Action editAction(MovementKind kind);

struct Record {
    Action action = Action::UndoStockIn;
    qint64 movementId = 0;
    QString number;
    qint64 reagentId = 0;
    QString before;
    QString after; // empty for an undo
};

// Inserts the record for the session's user at the moment given; false when it failed.
bool write(ReagentDatabase& db, const UserSession& session, const QDateTime& now,
           const Record& record);

struct Entry {
    QDateTime time;
    QString user;
    QString action;
    qint64 movementId = 0;
    QString number;
    QString reagent;
    QString before;
    QString after;
};

// The records of [first, end) whose user name, reagent name or reagent pinyin code contains
// the filter (all when it is empty), newest first.
QList<Entry> list(ReagentDatabase& db, const QDate& first, const QDate& end, const QString& filter);

QStringList headers();
QStringList cells(const Entry& entry, int number);

} // namespace AuditLog
