/*
 * Deletes one catalogue row after counting the movements that name it, and words each result with
 * the row's own name.
 */
#include "core/masterdata/unused_row_removal.h"

#include "core/app/reagent_database.h"
#include "core/app/transaction.h"

#include <QSqlQuery>

Outcome removeUnlessMoved(ReagentDatabase& db, const MovementReferencedRow& row) {
    const QString quoted = QStringLiteral("〖") + row.name + QStringLiteral("〗");
    const Outcome failed = Outcome::refused(
        {quoted + QStringLiteral("删除失败！"), MessageIcon::Information, Titles::friendlyShort});

    Transaction transaction(db);
    // Table and column names come from the program's constants, never from input.
    const QVariant uses = db.scalar(
        QStringLiteral("SELECT count(*) FROM 试剂变动 WHERE %1 = ?").arg(row.movementColumn),
        {row.id});
    // A count that could not be read is a failure; taken as zero it would let the delete go ahead.
    if (!uses.isValid())
        return failed;
    if (uses.toLongLong() > 0)
        return Outcome::refused({quoted + QStringLiteral("的") + row.role +
                                     QStringLiteral("信息已被使用,不能对期进行删除操作！"),
                                 MessageIcon::Exclamation, Titles::friendlyFullWidth});

    QSqlQuery deletion =
        db.run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(row.table, row.key), {row.id});
    // The commit is reached only after exactly one row was deleted, so a row that is already gone
    // reports failure.
    if (!deletion.isActive() || deletion.numRowsAffected() != 1 || !transaction.commit())
        return failed;
    return Outcome::success(
        {quoted + QStringLiteral("删除成功！"), MessageIcon::Information, Titles::friendlyShort});
}
