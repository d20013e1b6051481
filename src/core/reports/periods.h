#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

// The time ranges the queries, ledgers, warnings and statistics offer, each a half-open range
// of dates [from, to) computed from today. The database compares the bound ISO texts, so a
// range seeks the date index and reads the same on every engine.
namespace Periods {

enum class Kind { Today, ThisMonth, LastMonth, ThisQuarter, ThisYear, LastYear, All, Custom };

struct Period {
    Kind kind = Kind::All;
    QDate from; // first day included; invalid when unbounded
    QDate to;   // first day past the range; invalid when unbounded
    // "2015-6-30", "2015年6月", "2015年", "所有时间", "2015-6-1→2015-6-30".
    QString caption;

    bool bounded() const { return from.isValid() && to.isValid(); }
    bool contains(const QDate& date) const;
    // " AND column >= ? AND column < ?" (empty when unbounded), with its values.
    QString sql(const QString& column) const;
    QVariantList values() const;
};

// Today's range of the kind; Custom is not one (use custom()).
Period of(Kind kind, const QDate& today);
// From first to last, both included; empty when first is after last.
Period custom(const QDate& first, const QDate& last);

// year-month-day without leading zeros: 2015-3-5.
QString shortDate(const QDate& date);

} // namespace Periods
