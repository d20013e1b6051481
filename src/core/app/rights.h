#pragma once

#include "core/app/message.h"
#include "core/app/user_session.h"

// The 28 positions of a permission string, in order.
enum class Right : int {
    BaseLists = 1,
    Suppliers,
    Manufacturers,
    ReagentEditor,
    StockIn,
    StockOut,
    BatchStockOut,
    Scrap,
    Purchase,
    UndoStockIn,
    UndoStockOut,
    UndoScrap,
    QueryStockIn,
    QueryStockOut,
    QueryScrap,
    StockQuery,
    Backup,
    Restore,
    GeneralLedger,
    UserManagement,
    ExpirySettings,
    ResetSettings,
    PrintStockIn,
    PrintStockOut,
    PrintScrap,
    PrintQueryReport,
    PrintLedger,
    PrintOrders,
};

namespace Rights {

inline constexpr int count = 28;

// Yes when the character at the position is "1"; a shorter string grants nothing
// beyond its length.
bool allowed(const QString& permissions, int position);
bool allowed(const UserSession& session, Right right);

// The words a refusal uses for the right; some actions pass their own instead.
QString wording(Right right);
// "用户〖name〗目前没有…的权限，如果要使用本功能请与管理员联系！", as an information message.
Message denial(const QString& userName, const QString& wording);

} // namespace Rights
