/*
 * Creates the two stock look-up indexes on 试剂变动, leaving those that exist as they are.
 */
#include "core/stock/stock_indexes.h"

#include "core/app/reagent_database.h"

namespace StockIndexes {

bool ensure(ReagentDatabase& db) {
    const char* const statements[] = {
        "CREATE INDEX IF NOT EXISTS 试剂变动_试剂标志日期 ON 试剂变动 (试剂ID, 变动标志, 登记日期)",
        "CREATE INDEX IF NOT EXISTS 试剂变动_供应商日期 ON 试剂变动 (供应商ID, 登记日期)",
    };
    bool ok = true;
    // The statement stands before "&& ok", so the second index is still tried after the first has
    // failed.
    for (const char* sql : statements)
        ok = db.execute(QString::fromUtf8(sql)) && ok;
    return ok;
}

} // namespace StockIndexes
