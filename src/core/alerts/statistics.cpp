/*
 * Turns the movement records, the lots and the reagent list into figures of money and number, and
 * splits a chosen figure by reagent group. compute() takes four readings in turn and stops at the
 * first that fails, so ok is set only at its end. A Figure goes through groupQuery(), which builds
 * its statement, and byGroup(), which runs it and sorts the groups; breakdown() turns those values
 * into text. Enum values double as array indexes and column positions, so the enums, the lists of
 * their values and the SELECT columns must keep one order.
 */
#include "core/alerts/statistics.h"

#include "core/app/formats.h"
#include "core/app/movement_totals.h"
#include "core/app/pinyin_order.h"
#include "core/app/reagent_database.h"
#include "core/reports/periods.h"
#include "core/stock/expiry.h"
#include "core/stock/stock_limits.h"

#include <QHash>
#include <QSqlQuery>

namespace Statistics {

namespace {

const QString rule = QStringLiteral("———————————");

Periods::Period periodOf(Span span, const QDate& today) {
    switch (span) {
    case Span::Year:
        return Periods::of(Periods::Kind::ThisYear, today);
    case Span::Quarter:
        return Periods::of(Periods::Kind::ThisQuarter, today);
    case Span::Month:
        return Periods::of(Periods::Kind::ThisMonth, today);
    case Span::Today:
        return Periods::of(Periods::Kind::Today, today);
    case Span::All:
        break;
    }
    return Periods::of(Periods::Kind::All, today);
}

// A value for the lot of the current row: the condition of one stock figure on lot k and
// reagent r (which may be missing), with its values.
struct Condition {
    // Holds its own ? marks, with values in the same order. Whoever puts the text into a statement
    // must add the values at the matching place among the others.
    QString sql;
    QVariantList values;
};

Condition stockCondition(Stock stock, const QDate& today, int reminderDays) {
    switch (stock) {
    case Stock::Expired: {
        const Expiry::Condition c = Expiry::expired(QStringLiteral("k.有效期"), today);
        return {c.sql, c.values};
    }
    case Stock::NearExpiry: {
        const Expiry::Condition c = Expiry::near(QStringLiteral("k.有效期"), today, reminderDays);
        return {c.sql, c.values};
    }
    case Stock::AboveUpper:
        return {StockLimits::aboveUpperSql(QStringLiteral("k.数量"), QStringLiteral("r.上限")), {}};
    case Stock::BelowLower:
        return {StockLimits::belowLowerSql(QStringLiteral("k.数量"), QStringLiteral("r.下限")), {}};
    case Stock::All:
        break;
    }
    // A condition that is true for each row, so callers can write WHERE or CASE WHEN without
    // treating the whole stock as a special case.
    return {QStringLiteral("1 = 1"), {}};
}

// Sums of movement value come from the daily totals, a few rows a day, and from the lines
// themselves only when the totals could not be made.
struct MovementSource {
    QString table;
    // Both sources have 变动标志 and 登记日期, so one statement text serves either; only the table and
    // these two expressions differ.
    QString value;
    QString valued; // 1 for each line with a value
};

MovementSource movementSource(ReagentDatabase& db) {
    if (MovementTotals::available(db))
        return {MovementTotals::dayTable(), QStringLiteral("金额"), QStringLiteral("值行数")};
    return {QStringLiteral("试剂变动"), QStringLiteral("数量 * 单价"),
            QStringLiteral("CASE WHEN 数量 * 单价 IS NULL THEN 0 ELSE 1 END")};
}

// Totals kept by adding and taking away lines can leave a residue of the last binary digits
// where the true sum is zero.
QString sumText(const QVariant& value) {
    // NULL means there was nothing to sum and becomes an empty text, while a real sum of zero
    // reads as a number. In doubles 0.1 + 0.2 - 0.3 leaves about 5.6e-17, the kind of residue the
    // zero test is there to catch.
    if (value.isNull())
        return {};
    return Format::plainNumber(Format::isZero(value.toDouble()) ? 0.0 : value.toDouble());
}

} // namespace

QList<Kind> kinds() {
    return {Kind::In, Kind::Out, Kind::Scrap};
}

// In enum order: compute() numbers its period columns by span and reads them back by position.
QList<Span> spans() {
    return {Span::All, Span::Year, Span::Quarter, Span::Month, Span::Today};
}

// The stored flag is the enum value plus one: In is '1', Out '2', Scrap '3'. compute() and
// monthsOfYear() subtract the one again to get the array index.
QString kindFlag(Kind kind) {
    return QString::number(int(kind) + 1);
}

QString kindText(Kind kind) {
    static const QString texts[] = {QStringLiteral("入库"), QStringLiteral("出库"),
                                    QStringLiteral("报损")};
    return texts[int(kind)];
}

QString spanText(Span span) {
    static const QString texts[] = {QStringLiteral("所有"), QStringLiteral("本年"),
                                    QStringLiteral("本季"), QStringLiteral("本月"),
                                    QStringLiteral("今日")};
    return texts[int(span)];
}

Overview compute(ReagentDatabase& db, const QDate& today, int reminderDays) {
    Overview result;
    // Returns a copy of the result with the error set and ok still false; figures read before the
    // failure stay in it.
    const auto fail = [&db, &result] {
        result.error = db.lastError();
        return result;
    };

    // All time from every row of each kind; the periods of this year, which hold the quarter,
    // the month and today, only from the year's rows, which the key finds. Testing every
    // period on every row of ten years took three times as long. A period without a valued
    // line sums to NULL.
    const MovementSource source = movementSource(db);
    // The CASE has no ELSE, so it gives NULL when no line had a value. From the lines themselves,
    // 5 at price 0 is a valued line and the sum is 0; 5 at a missing price is not, and the figure
    // stays empty.
    const QString valuedSum = QStringLiteral("CASE WHEN SUM(%1) > 0 THEN SUM(%2) END");
    const QString kinds = QStringLiteral(" WHERE 变动标志 IN ('1', '2', '3')");
    const QString within = QStringLiteral("CASE WHEN 登记日期 >= ? AND 登记日期 < ? THEN %1 END");
    QString sql = QStringLiteral("SELECT a.变动标志, a.所有");
    QString periods;
    QVariantList values;
    // All is skipped here because subquery a supplies it. The other spans are summed in y, whose
    // WHERE keeps only this year's rows, so a span reaching back before this year would silently
    // lose part of its sum.
    for (Span span : spans().mid(1)) {
        const QString column = QStringLiteral("期") + QString::number(int(span));
        sql += QStringLiteral(", y.") + column;
        periods += QStringLiteral(", ") +
                   valuedSum.arg(within.arg(source.valued), within.arg(source.value)) +
                   QStringLiteral(" AS ") + column;
        const Periods::Period p = periodOf(span, today);
        // Added twice because the period's two date marks occur twice in its column: once around
        // the count of valued lines, once around the value. With four periods that makes 16
        // values, and the year's two for the WHERE of y come last, as in the text.
        values += p.values() + p.values();
    }
    const Periods::Period year = periodOf(Span::Year, today);
    values += year.values();
    // The left join keeps a kind that moved in earlier years but not in this one: its total
    // stands, and its period columns are NULL and so become empty texts.
    sql += QStringLiteral(" FROM (SELECT 变动标志, ") + valuedSum.arg(source.valued, source.value) +
           QStringLiteral(" AS 所有 FROM ") + source.table + kinds +
           QStringLiteral(" GROUP BY 变动标志) a LEFT JOIN (SELECT 变动标志") + periods +
           QStringLiteral(" FROM ") + source.table + kinds +
           QStringLiteral(" AND 登记日期 >= ? AND 登记日期 < ? GROUP BY 变动标志) y"
                          " ON y.变动标志 = a.变动标志 ORDER BY a.变动标志");
    QSqlQuery movements = db.run(sql, values);
    if (!movements.isActive())
        return fail();
    while (movements.next()) {
        // A flag that is no number converts to 0 and gives -1. The check keeps the index inside
        // the array even if the WHERE clause should one day let other flags through.
        const int kind = movements.value(0).toString().toInt() - 1;
        if (kind < 0 || kind > 2)
            continue;
        // Column 0 is the flag, so span 0 (All) is in column 1 and span 4 (Today) in column 5.
        for (int span = 0; span < 5; ++span)
            result.movements[kind][span] = sumText(movements.value(span + 1));
    }

    // Every stock figure in one pass over the lots; each limit compares the lot's own quantity.
    sql = QStringLiteral("SELECT SUM(k.数量 * k.单价)");
    values.clear();
    // In enum order after the total, so that column i belongs to Stock value i when the row is
    // read.
    for (Stock stock : {Stock::Expired, Stock::NearExpiry, Stock::AboveUpper, Stock::BelowLower}) {
        const Condition c = stockCondition(stock, today, reminderDays);
        sql += QStringLiteral(", SUM(CASE WHEN ") + c.sql +
               QStringLiteral(" THEN k.数量 * k.单价 END)");
        values += c.values;
    }
    // The left join keeps lots whose reagent is missing in the total value; their limits are then
    // NULL.
    sql += QStringLiteral(" FROM 库存表 k LEFT JOIN 试剂信息表 r ON r.试剂ID = k.试剂ID");
    QSqlQuery stock = db.run(sql, values);
    // An aggregate without GROUP BY gives one row even for an empty table, so having no row here
    // is a failure and not an empty stock.
    if (!stock.isActive() || !stock.next())
        return fail();
    for (int i = 0; i < 5; ++i)
        result.stock[i] = sumText(stock.value(i));

    // The columns follow the Reagents enum: all, in use ('1'), retired ('0'). A reagent with
    // another value in 停用 counts only in the first. On an empty table SUM is NULL, which COALESCE
    // turns into 0.
    QSqlQuery reagents = db.run(QStringLiteral(
        "SELECT COUNT(*), COALESCE(SUM(CASE WHEN 停用 = '1' THEN 1 ELSE 0 END), 0),"
        " COALESCE(SUM(CASE WHEN 停用 = '0' THEN 1 ELSE 0 END), 0) FROM 试剂信息表"));
    if (!reagents.isActive() || !reagents.next())
        return fail();
    for (int i = 0; i < 3; ++i)
        result.reagents[i] = reagents.value(i).toInt();

    const Warnings::Counts counts = Warnings::counts(db, today, reminderDays);
    if (!counts.ok) {
        result.error = counts.error;
        return result;
    }
    result.warnings = counts.values;
    result.ok = true;
    return result;
}

namespace {

struct GroupQuery {
    QString sql;
    QVariantList values;
    QString header;
    QString suffix = QStringLiteral("元");
};

// Builds the statement with the group in column 0 and its number in column 1, the shape byGroup()
// reads, together with the header and unit that only breakdown() uses.
GroupQuery groupQuery(const Figure& figure, const QDate& today, int reminderDays) {
    GroupQuery g;
    switch (figure.of) {
    case Figure::Of::Movement: {
        // The period's condition is joined on right after the test of the kind, so it has to bring
        // its own AND. The kind's value is bound first because its mark comes first.
        const Periods::Period p = periodOf(figure.span, today);
        g.sql = QStringLiteral("SELECT r.组别, SUM(v.数量 * v.单价) FROM 试剂变动 v"
                               " JOIN 试剂信息表 r ON r.试剂ID = v.试剂ID WHERE v.变动标志 = ?") +
                p.sql(QStringLiteral("v.登记日期")) + QStringLiteral(" GROUP BY r.组别");
        g.values = QVariantList{kindFlag(figure.kind)} + p.values();
        g.header =
            QStringLiteral("试剂") + kindText(figure.kind) + QStringLiteral("按组别统计金额:");
        break;
    }
    case Figure::Of::Stock: {
        // The condition stands alone between WHERE and GROUP BY. Put brackets around it before
        // joining another test to it with AND.
        const Condition c = stockCondition(figure.stock, today, reminderDays);
        g.sql = QStringLiteral("SELECT r.组别, SUM(k.数量 * k.单价) FROM 库存表 k"
                               " JOIN 试剂信息表 r ON r.试剂ID = k.试剂ID WHERE ") +
                c.sql + QStringLiteral(" GROUP BY r.组别");
        g.values = c.values;
        g.header = QStringLiteral("库存试剂按组别统计金额:");
        break;
    }
    case Figure::Of::Reagents: {
        const QString state =
            figure.reagents == Reagents::InUse     ? QStringLiteral(" WHERE 停用 = '1'")
            : figure.reagents == Reagents::Retired ? QStringLiteral(" WHERE 停用 = '0'")
                                                   : QString();
        g.sql = QStringLiteral("SELECT 组别, COUNT(*) FROM 试剂信息表") + state +
                QStringLiteral(" GROUP BY 组别");
        g.header = QStringLiteral("按组别统计试剂使用情况:");
        g.suffix = QStringLiteral(" 种");
        break;
    }
    }
    g.sql += QStringLiteral(" ORDER BY 1");
    return g;
}

} // namespace

Groups byGroup(ReagentDatabase& db, const Figure& figure, const QDate& today, int reminderDays) {
    const GroupQuery g = groupQuery(figure, today, reminderDays);
    Groups result;
    QSqlQuery q = db.run(g.sql, g.values);
    if (!q.isActive()) {
        result.error = db.lastError();
        return result;
    }
    // Groups in pinyin order; a group stored empty and one missing are the same group.
    QHash<QString, double> sums;
    // SQL groups NULL and the empty text separately, but both become the same empty key here. Rows
    // of 20 and 30 for them add up to one group of 50.
    while (q.next())
        sums[q.value(0).toString()] += q.value(1).toDouble();
    QStringList groups = sums.keys();
    PinyinOrder::sort(groups);
    for (const QString& group : groups)
        result.values.append({group, sums.value(group)});
    result.ok = true;
    return result;
}

Breakdown breakdown(ReagentDatabase& db, const Figure& figure, const QDate& today,
                    int reminderDays) {
    // Built here only for the header and the unit; byGroup() builds the same query again from the
    // same arguments and runs it.
    const GroupQuery g = groupQuery(figure, today, reminderDays);
    const Groups groups = byGroup(db, figure, today, reminderDays);
    Breakdown result;
    if (!groups.ok) {
        result.error = groups.error;
        return result;
    }
    // With no groups the text is still the header and the two rules. A first group worth 12.5 is
    // numbered 1 and ends in 12.5元.
    QStringList lines = {g.header, rule};
    for (int i = 0; i < groups.values.size(); ++i)
        lines.append(QString::number(i + 1) + QStringLiteral("、") + groups.values[i].first +
                     QStringLiteral(":") + Format::plainNumber(groups.values[i].second) + g.suffix);
    lines.append(rule);
    result.ok = true;
    result.text = lines.join(QLatin1Char('\n'));
    return result;
}

Year monthsOfYear(ReagentDatabase& db, const QDate& today) {
    Year result;
    const QDate first(today.year(), 1, 1);
    const MovementSource source = movementSource(db);
    QString sql = QStringLiteral("SELECT 变动标志");
    QVariantList values;
    for (int m = 0; m < 12; ++m) {
        sql += QStringLiteral(", SUM(CASE WHEN 登记日期 >= ? AND 登记日期 < ? THEN %1 END)")
                   .arg(source.value);
        // Each month runs from its first day up to, but not including, the first of the next, so
        // no day counts twice. For m = 11 the end is 1 January of the following year.
        values += {Format::sqlDate(first.addMonths(m)), Format::sqlDate(first.addMonths(m + 1))};
    }
    sql +=
        QStringLiteral(" FROM ") + source.table +
        QStringLiteral(" WHERE 变动标志 IN ('1', '2', '3')"
                       " AND 登记日期 >= ? AND 登记日期 < ? GROUP BY 变动标志 ORDER BY 变动标志");
    values += {Format::sqlDate(first), Format::sqlDate(first.addYears(1))};
    QSqlQuery q = db.run(sql, values);
    if (!q.isActive()) {
        result.error = db.lastError();
        return result;
    }
    while (q.next()) {
        const int kind = q.value(0).toString().toInt() - 1;
        if (kind < 0 || kind > 2)
            continue;
        for (int m = 0; m < 12; ++m) {
            // A month without movements is NULL and converts to 0, so a chart gets a number for
            // each month, unlike the empty texts of compute().
            const double value = q.value(m + 1).toDouble();
            result.values[kind][m] = Format::isZero(value) ? 0.0 : value;
        }
    }
    result.ok = true;
    return result;
}

} // namespace Statistics
