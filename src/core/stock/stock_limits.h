#pragma once

#include <QString>

// The one stock-limit rule for the stock query, the warnings and the purchase suggestions.
// A limit of 0 means the reagent has none; a stock counts as outside a limit only when it
// passes it by more than the tolerance, so 4.99999999 is not below a lower limit of 5.
namespace StockLimits {

bool belowLower(double stock, double lower);
bool aboveUpper(double stock, double upper);

// The same comparisons in SQL, over expressions fixed in the code (a summed stock and a
// limit column); the tolerance is written into the text.
QString belowLowerSql(const QString& stock, const QString& lower);
QString aboveUpperSql(const QString& stock, const QString& upper);

} // namespace StockLimits
