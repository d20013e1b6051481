/*
 * Compares a stock with its limits in two forms, as C++ functions and as SQL conditions, which
 * must give the same answer for the same numbers.
 */
#include "core/stock/stock_limits.h"

#include "core/app/formats.h"

namespace StockLimits {

namespace {

const QString tolerance = QStringLiteral("0.0000001");
// Stops the build when the C++ tolerance changes and the SQL text does not.
static_assert(Format::tolerance == 1e-7, "the SQL text carries the same tolerance");

} // namespace

bool belowLower(double stock, double lower) {
    return lower > 0 && stock < lower - Format::tolerance;
}

bool aboveUpper(double stock, double upper) {
    return upper > 0 && stock > upper + Format::tolerance;
}

// The operands are pasted in as they are, and the outer brackets let the condition stand next to
// AND or OR.
QString belowLowerSql(const QString& stock, const QString& lower) {
    return QStringLiteral("(") + lower + QStringLiteral(" > 0 AND ") + stock +
           QStringLiteral(" < ") + lower + QStringLiteral(" - ") + tolerance + QStringLiteral(")");
}

QString aboveUpperSql(const QString& stock, const QString& upper) {
    return QStringLiteral("(") + upper + QStringLiteral(" > 0 AND ") + stock +
           QStringLiteral(" > ") + upper + QStringLiteral(" + ") + tolerance + QStringLiteral(")");
}

} // namespace StockLimits
