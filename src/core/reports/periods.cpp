/*
 * Computes date ranges and turns them into captions, SQL conditions and bound values. A range
 * comes from a given day through of, or from two chosen days through custom. A query then appends
 * sql to its statement and binds values in the same order, so the two must be used together.
 */
#include "core/reports/periods.h"

#include "core/app/formats.h"

namespace Periods {

namespace {

QString yearMonth(const QDate& first) {
    return QString::number(first.year()) + QStringLiteral("年") + QString::number(first.month()) +
           QStringLiteral("月");
}

QString year(int y) {
    return QString::number(y) + QStringLiteral("年");
}

} // namespace

bool Period::contains(const QDate& date) const {
    if (kind == Kind::All)
        return true;
    return date.isValid() && date >= from && date < to;
}

// The text opens with AND, so it must follow an existing condition, and the column name goes into
// it unchanged.
QString Period::sql(const QString& column) const {
    if (kind == Kind::All)
        return {};
    return QStringLiteral(" AND ") + column + QStringLiteral(" >= ? AND ") + column +
           QStringLiteral(" < ?");
}

QVariantList Period::values() const {
    if (kind == Kind::All)
        return {};
    return {Format::sqlDate(from), Format::sqlDate(to)};
}

QString shortDate(const QDate& date) {
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

Period of(Kind kind, const QDate& today) {
    // Counting from the first of the month keeps addMonths from being cut back to the last day of
    // a shorter month.
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate yearStart(today.year(), 1, 1);
    switch (kind) {
    case Kind::Today:
        return {kind, today, today.addDays(1), shortDate(today)};
    case Kind::ThisMonth:
        return {kind, monthStart, monthStart.addMonths(1), yearMonth(monthStart)};
    case Kind::LastMonth: {
        // In January this is December of the year before.
        const QDate first = monthStart.addMonths(-1);
        return {kind, first, monthStart, yearMonth(first)};
    }
    case Kind::ThisQuarter: {
        // Integer division rounds down to the quarter's first month: for August, (8 - 1) / 3 * 3 +
        // 1 is 7.
        const QDate first(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
        return {kind, first, first.addMonths(3),
                year(first.year()) + QString::number(first.month()) + QStringLiteral("月1日")};
    }
    case Kind::ThisYear:
        return {kind, yearStart, yearStart.addYears(1), year(today.year())};
    case Kind::LastYear:
        return {kind, yearStart.addYears(-1), yearStart, year(today.year() - 1)};
    case Kind::All:
    case Kind::Custom:
        break;
    }
    // Custom passed to this function also ends here, as an unbounded range whose kind is All.
    return {Kind::All, {}, {}, QStringLiteral("所有时间")};
}

Period custom(const QDate& first, const QDate& last) {
    return {Kind::Custom, first, last.addDays(1),
            shortDate(first) + QStringLiteral("→") + shortDate(last)};
}

} // namespace Periods
