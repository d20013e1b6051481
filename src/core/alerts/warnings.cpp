/*
 * Finds the lots and reagents that need a warning, either as five numbers from one statement or as
 * the rows of one category. The SQL pieces at the top are shared by both ways and rely on fixed
 * aliases: k for a lot, r for its reagent, b for the stock summed per reagent, m for the
 * manufacturer. list() picks lots() or reagents() by the category's layout; each reads its records
 * into memory and wraps them in a table that makes a cell's text on request. opening() joins the
 * counts with the first list, and expiryWarningPending() is a separate quick check.
 */
#include "core/alerts/warnings.h"

#include "core/app/formats.h"
#include "core/app/reagent_database.h"
#include "core/app/row_reader.h"
#include "core/stock/expiry.h"
#include "core/stock/stock_limits.h"

#include <QSqlQuery>

namespace Warnings {

namespace {

// Lots count only where their reagent exists, as the lists show them.
const QString lotsFrom = QStringLiteral(" FROM 库存表 k JOIN 试剂信息表 r ON r.试剂ID = k.试剂ID");
// Lots of 3 and 4 give a 新数量 of 7, which is what the limits are compared with. The inner join
// leaves out reagents without a lot, so these never appear under a limit warning; the zero-stock
// category covers those in use.
const QString totalsFrom = QStringLiteral(
    " FROM 试剂信息表 r JOIN (SELECT 试剂ID, SUM(数量) AS 新数量 FROM 库存表 GROUP BY 试剂ID) b"
    " ON b.试剂ID = r.试剂ID");
// The value '1' in 停用 marks a reagent that is in use. The zero-stock warning tests it; the limit
// warnings do not.
const QString inUse = QStringLiteral("r.停用 = '1'");
const QString zeroStockCondition =
    QStringLiteral(" WHERE ") + inUse +
    QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM 库存表 k WHERE k.试剂ID = r.试剂ID)");
// The id is cast because it is compared as text with the one kept on the reagent. A left join, so
// a reagent whose manufacturer is not found is still listed, with an empty cell; an inner join
// would make the list shorter than its count.
const QString manufacturerJoin =
    QStringLiteral(" LEFT JOIN 厂商 m ON CAST(m.厂商ID AS TEXT) = r.厂商ID");

struct Condition {
    QString sql;
    QVariantList values;
};

// Takes every category but Expired as near expiry, so only the two lot categories may be passed.
// The text brings its own WHERE, unlike that of limitCondition().
Condition lotCondition(Category category, const QDate& today, int reminderDays) {
    const Expiry::Condition c = category == Category::Expired
                                    ? Expiry::expired(QStringLiteral("k.有效期"), today)
                                    : Expiry::near(QStringLiteral("k.有效期"), today, reminderDays);
    return {QStringLiteral(" WHERE ") + c.sql, c.values};
}

// Without a WHERE, because counts() needs the bare condition inside CASE WHEN. Every category but
// BelowLower is taken as the upper limit.
QString limitCondition(Category category) {
    return category == Category::BelowLower
               ? StockLimits::belowLowerSql(QStringLiteral("b.新数量"), QStringLiteral("r.下限"))
               : StockLimits::aboveUpperSql(QStringLiteral("b.新数量"), QStringLiteral("r.上限"));
}

// The rows keep their default, an empty table, so a caller finds a table to ask even after a
// failure.
List failed(ReagentDatabase& db) {
    List result;
    result.error = db.lastError();
    return result;
}

// A lot as its warning lists it; the cells are made when drawn, printed or written.
struct LotWarning {
    // lots() fills these fields by position. Two neighbouring texts exchanged here would still
    // compile and show up in the wrong columns.
    QString name;
    QString specification;
    QString batch;
    QDate expiry;
    QString manufacturer;
    double quantity = 0;
    double price = 0;
    QString unit;
    QString group;
};

// The column numbers must follow the lot texts of headers(). Rows count from 0, so the first one
// shows 1.
QString lotCell(const LotWarning& lot, qsizetype row, int column) {
    switch (column) {
    case 0:
        return QString::number(row + 1);
    case 1:
        return lot.name;
    case 2:
        return lot.specification;
    case 3:
        return lot.batch;
    case 4:
        return Format::dateText(lot.expiry);
    case 5:
        return lot.manufacturer;
    case 6:
        return Format::plainNumber(lot.quantity);
    case 7:
        return Format::plainNumber(lot.price);
    case 8:
        return lot.unit;
    case 9:
        // The amount is worked out here and not read: 2.5 at a price of 12 gives 30.
        return QStringLiteral("￥") + Format::plainNumber(lot.quantity * lot.price);
    case 10:
        return lot.group;
    default:
        return {};
    }
}
// Must agree with the cases of lotCell(), the lot texts of headers() and the number of default
// widths.
constexpr int lotColumnCount = 11;

// A reagent as its stock-limit and zero-stock lists show it.
struct ReagentWarning {
    QString name;
    QString specification;
    QString manufacturer;
    QString group;
    double stock = 0;
    QString unit;
    // The upper limit in the list of reagents above it, the lower limit in the other two lists;
    // reagents() chooses it.
    double limit = 0;
};

QString reagentCell(const ReagentWarning& reagent, qsizetype row, int column) {
    switch (column) {
    case 0:
        return QString::number(row + 1);
    case 1:
        return reagent.name;
    case 2:
        return reagent.specification;
    case 3:
        return reagent.manufacturer;
    case 4:
        return reagent.group;
    case 5:
        return Format::plainNumber(reagent.stock);
    case 6:
        return reagent.unit;
    case 7:
        return Format::plainNumber(reagent.limit);
    default:
        return {};
    }
}
// Bound to reagentCell(), headers() and the default widths in the same way as the lot count.
constexpr int reagentColumnCount = 8;

List lots(ReagentDatabase& db, Category category, const QDate& today, int reminderDays) {
    const Condition c = lotCondition(category, today, reminderDays);
    RowReader row(db,
                  QStringLiteral("SELECT COALESCE(r.试剂名称, ''), COALESCE(r.规格, ''),"
                                 " COALESCE(k.批号, ''), k.有效期, COALESCE(m.名称, ''),"
                                 " COALESCE(k.数量, 0), COALESCE(k.单价, 0), COALESCE(r.单位, ''),"
                                 " COALESCE(r.组别, '')") +
                      lotsFrom + manufacturerJoin + c.sql +
                      QStringLiteral(" ORDER BY k.有效期, r.拼音代码, k.库存ID"),
                  c.values);
    if (!row.isActive())
        return failed(db);
    QList<LotWarning> lots;
    while (row.next())
        lots.append({row.string(0), row.string(1), row.string(2), Format::fromSqlDate(row.text(3)),
                     row.string(4), row.real(5), row.real(6), row.string(7), row.string(8)});
    // Asked again after the loop because next() can also end on an error, and a list cut short
    // must not pass for a complete one.
    if (!row.isActive())
        return failed(db);
    List result;
    result.ok = true;
    // The table takes over the records and needs no query any more, so it can still be used after
    // the connection is closed. WarningsAhead depends on this: its connection ends with the side
    // thread's task.
    result.rows =
        std::make_shared<RecordTable<LotWarning>>(std::move(lots), lotColumnCount, &lotCell);
    return result;
}

List reagents(ReagentDatabase& db, Category category) {
    const bool zero = category == Category::ZeroStock;
    // Without lots there is no summed row b to read, so the stock of a zero-stock reagent is
    // written as a constant.
    const QString stock = zero ? QStringLiteral("0") : QStringLiteral("b.新数量");
    const QString limit = category == Category::AboveUpper ? QStringLiteral("COALESCE(r.上限, 0)")
                                                           : QStringLiteral("COALESCE(r.下限, 0)");
    const QString head = QStringLiteral("SELECT COALESCE(r.试剂名称, ''), COALESCE(r.规格, ''),"
                                        " COALESCE(m.名称, ''), COALESCE(r.组别, ''), ") +
                         stock + QStringLiteral(", COALESCE(r.单位, ''), ") + limit;
    // zeroStockCondition starts with its own WHERE; the limit condition has to be given one. Both
    // must come after the manufacturer join.
    const QString from =
        zero ? QStringLiteral(" FROM 试剂信息表 r") + manufacturerJoin + zeroStockCondition
             : totalsFrom + manufacturerJoin + QStringLiteral(" WHERE ") + limitCondition(category);
    RowReader row(db, head + from + QStringLiteral(" ORDER BY r.拼音代码, r.试剂名称, r.试剂ID"));
    if (!row.isActive())
        return failed(db);
    QList<ReagentWarning> reagents;
    while (row.next())
        reagents.append({row.string(0), row.string(1), row.string(2), row.string(3), row.real(4),
                         row.string(5), row.real(6)});
    if (!row.isActive())
        return failed(db);
    List result;
    result.ok = true;
    result.rows = std::make_shared<RecordTable<ReagentWarning>>(std::move(reagents),
                                                                reagentColumnCount, &reagentCell);
    return result;
}

} // namespace

// The same order as the columns of counts(), so the count of a category is at its enum value less
// one: BelowLower is 3 and its count is values[2]. opening() reads the list of the first one.
QList<Category> categories() {
    return {Category::Expired, Category::NearExpiry, Category::BelowLower, Category::AboveUpper,
            Category::ZeroStock};
}

QString rootText() {
    return QStringLiteral("试剂警示信息");
}

// A known count of 0 and an unknown one stay distinct: the first shows 0, the second a question
// mark.
QString itemText(Category category, std::optional<int> count) {
    static const QHash<Category, QString> prefixes = {
        {Category::Expired, QStringLiteral("失效试剂〖")},
        {Category::NearExpiry, QStringLiteral("近效试剂〖")},
        {Category::BelowLower, QStringLiteral("超下限试剂〖")},
        {Category::AboveUpper, QStringLiteral("超上限试剂〖")},
        {Category::ZeroStock, QStringLiteral("零库存试剂〖")}};
    return prefixes.value(category) + (count ? QString::number(*count) : QStringLiteral("?")) +
           QStringLiteral("〗种");
}

Layout layout(Category category) {
    return category == Category::Expired || category == Category::NearExpiry ? Layout::Lots
                                                                             : Layout::Reagents;
}

QStringList headers(Category category) {
    if (layout(category) == Layout::Lots)
        return {QStringLiteral("序号"), QStringLiteral("试剂名称"), QStringLiteral("试剂规格"),
                QStringLiteral("批号"), QStringLiteral("有效期"),   QStringLiteral("生产厂家"),
                QStringLiteral("数量"), QStringLiteral("单价"),     QStringLiteral("单位"),
                QStringLiteral("金额"), QStringLiteral("组别")};
    return {QStringLiteral("序号"),
            QStringLiteral("试剂名称"),
            QStringLiteral("试剂规格"),
            QStringLiteral("生产厂家"),
            QStringLiteral("组别"),
            QStringLiteral("数量"),
            QStringLiteral("单位"),
            category == Category::ZeroStock ? QStringLiteral("报警下限值")
                                            : QStringLiteral("报警上下限")};
}

// One key per layout: the two expiry lists share theirs, and the three reagent lists share the
// other.
QString listKey(Layout layout) {
    return layout == Layout::Lots ? QStringLiteral("失效提示列宽") : QStringLiteral("高低库存列宽");
}

QString defaultWidths(Layout layout) {
    return layout == Layout::Lots ? QStringLiteral("32,64,75,75,98,60,45,43,43,51,60")
                                  : QStringLiteral("48,89,85,82,94,55,45,77");
}

Counts counts(ReagentDatabase& db, const QDate& today, int reminderDays) {
    const Condition expired = lotCondition(Category::Expired, today, reminderDays);
    const Condition near = lotCondition(Category::NearExpiry, today, reminderDays);
    // Both limits from one reading of every reagent's stock, which took as long as the rest
    // of the counts together. The reagents in use without a lot are those in use less those
    // in use that have one, counted in the same pass.
    const auto countOf = [](const QString& condition) {
        // SUM over no rows is NULL. Without COALESCE an empty stock table would turn the
        // subtraction below into NULL, read as 0: with 40 reagents in use and no lots, the
        // zero-stock count would be 0 instead of 40.
        return QStringLiteral("COALESCE(SUM(CASE WHEN ") + condition +
               QStringLiteral(" THEN 1 ELSE 0 END), 0)");
    };
    // The last column is the subtraction: 40 reagents in use, 37 of them with a lot, leaves 3
    // without stock. The expired condition stands before the near one in the text, so its values
    // are bound first.
    QSqlQuery q =
        db.run(QStringLiteral("SELECT (SELECT COUNT(*)") + lotsFrom + expired.sql +
                   QStringLiteral("), (SELECT COUNT(*)") + lotsFrom + near.sql +
                   QStringLiteral("), t.低, t.高, (SELECT COUNT(*) FROM 试剂信息表 r WHERE ") +
                   inUse + QStringLiteral(") - t.在用 FROM (SELECT ") +
                   countOf(limitCondition(Category::BelowLower)) + QStringLiteral(" AS 低, ") +
                   countOf(limitCondition(Category::AboveUpper)) + QStringLiteral(" AS 高, ") +
                   countOf(inUse) + QStringLiteral(" AS 在用") + totalsFrom + QStringLiteral(") t"),
               expired.values + near.values);
    Counts result;
    if (!q.isActive() || !q.next()) {
        result.error = db.lastError();
        return result;
    }
    result.ok = true;
    for (int i = 0; i < 5; ++i)
        result.values.append(q.value(i).toInt());
    return result;
}

List list(ReagentDatabase& db, Category category, const QDate& today, int reminderDays) {
    if (layout(category) == Layout::Lots)
        return lots(db, category, today, reminderDays);
    return reagents(db, category);
}

Opening opening(ReagentDatabase& db, const QDate& today, int reminderDays) {
    Opening result;
    result.counts = counts(db, today, reminderDays);
    result.first = list(db, categories().first(), today, reminderDays);
    return result;
}

// The end day itself is outside: on 1 March the limit is 30 April, so a lot expiring on 29 April
// counts and one expiring on 30 April does not. A lot without an expiry date never matches.
std::optional<bool> expiryWarningPending(ReagentDatabase& db, const QDate& today) {
    // Expired or near expiry within the fixed days: every date before today + days.
    QSqlQuery q = db.run(QStringLiteral("SELECT 1") + lotsFrom +
                             QStringLiteral(" WHERE k.有效期 < ? LIMIT 1"),
                         {Format::sqlDate(today.addDays(startupDays))});
    if (!q.isActive())
        return std::nullopt;
    // One row is enough for the answer, hence LIMIT 1. False means that no such lot was found; a
    // failed query has already returned nothing above, so the caller can tell the two apart.
    return q.next();
}

QString failureText(const QString& error) {
    return QStringLiteral("读取警示信息失败：") + error;
}

} // namespace Warnings
