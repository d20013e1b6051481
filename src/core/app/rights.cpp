/*
 * Decides from a permission string whether a user holds a right, and builds the message that
 * refuses an action. The two parts are independent: a caller asks allowed() first and passes
 * denial() the text from wording() or its own.
 */
#include "core/app/rights.h"

namespace Rights {

// Positions count from 1 and the string from 0, so StockIn, position 5, is read at index 4. The
// range tests must come before at(), which needs a valid index. Any character but "1" refuses, as
// does a position above count even in a longer string.
bool allowed(const QString& permissions, int position) {
    return position >= 1 && position <= count && position <= permissions.size() &&
           permissions.at(position - 1) == QLatin1Char('1');
}

// The enum starts at 1, so its value is the position without an offset.
bool allowed(const UserSession& session, Right right) {
    return allowed(session.permissions, static_cast<int>(right));
}

QString wording(Right right) {
    switch (right) {
    case Right::StockIn:
        return QStringLiteral("试剂入库");
    case Right::StockOut:
        return QStringLiteral("试剂出库");
    case Right::BatchStockOut:
        return QStringLiteral("批量出库");
    case Right::Scrap:
        return QStringLiteral("试剂报损");
    case Right::UndoStockIn:
        return QStringLiteral("撤消入库");
    case Right::UndoStockOut:
        return QStringLiteral("撤消出库");
    case Right::QueryStockIn:
        return QStringLiteral("入库查询");
    case Right::QueryStockOut:
        return QStringLiteral("出库查询");
    case Right::QueryScrap:
        return QStringLiteral("报损查询");
    case Right::Backup:
        return QStringLiteral("数据备份");
    case Right::Restore:
        return QStringLiteral("恢复数据");
    case Right::GeneralLedger:
        return QStringLiteral("总账查询");
    case Right::UserManagement:
        return QStringLiteral("用户管理");
    case Right::ExpirySettings:
        return QStringLiteral("设置效期");
    case Right::ResetSettings:
        return QStringLiteral("一键恢复设置");
    case Right::PrintQueryReport:
        return QStringLiteral("打印查询报表");
    // Rights without a case, such as Purchase or PrintLedger, get "使用本功能", which still reads well
    // inside the sentence of denial().
    default:
        return QStringLiteral("使用本功能");
    }
}

Message denial(const QString& userName, const QString& wording) {
    return {QStringLiteral("用户〖") + userName + QStringLiteral("〗目前没有") + wording +
                QStringLiteral("的权限，如果要使用本功能请与管理员联系！"),
            MessageIcon::Information, Titles::friendlyFullWidth};
}

} // namespace Rights
