#pragma once

#include "core/app/cell_table.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ReagentDatabase;

// The warnings the laboratory must never miss: lots expired or near expiry, reagents whose
// total stock is outside their limits, and reagents in use with no stock at all. Each count
// uses the same joins and conditions as its list, so the two always agree.
namespace Warnings {

enum class Category { Expired = 1, NearExpiry, BelowLower, AboveUpper, ZeroStock };
enum class Layout { Lots, Reagents };

QList<Category> categories();
QString rootText();
// 失效试剂〖3〗种; an unknown count (a failed query) reads 〖?〗.
QString itemText(Category category, std::optional<int> count);

Layout layout(Category category);
QStringList headers(Category category);
QString listKey(Layout layout);
QString defaultWidths(Layout layout);

struct Counts {
    bool ok = false;
    QString error;
    QList<int> values; // one per category, in category order
};
// The five counts in one statement.
Counts counts(ReagentDatabase& db, const QDate& today, int reminderDays);

struct List {
    bool ok = false;
    QString error;
    std::shared_ptr<const CellTable> rows = std::make_shared<TextTable>(QList<QStringList>{}, 0);
};
List list(ReagentDatabase& db, Category category, const QDate& today, int reminderDays);

// What the window shows as it opens: the counts, and the list of its first category.
struct Opening {
    Counts counts;
    List first;
};
Opening opening(ReagentDatabase& db, const QDate& today, int reminderDays);

// Days ahead the start-up check looks, whatever the reminder days are.
constexpr int startupDays = 60;
// True when a lot of an existing reagent is expired or expires within startupDays days;
// nothing when the database could not tell.
std::optional<bool> expiryWarningPending(ReagentDatabase& db, const QDate& today);

// "读取警示信息失败：…", the text shown when a count or list could not be read.
QString failureText(const QString& error);

} // namespace Warnings
