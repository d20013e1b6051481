/*
 * Finds reagents for receiving stock. A typed text is meant to pass through normalised and then
 * classify, whose class decides which column search filters and which field exactMatch compares.
 * The reagent queries share one select, one order and one column map, and differ only in the
 * conditions and bound values they hand to the local read. The supplier condition is shared too,
 * and its three values must follow in the order supplier, first day, day after the last.
 * Suppliers, storage places, groups and the last price are separate look-ups.
 */
#include "core/stock/stock_in_search.h"

#include "core/app/formats.h"
#include "core/app/like_pattern.h"
#include "core/app/reagent_database.h"
#include "core/app/row_reader.h"
#include "core/masterdata/base_lists.h"
#include "core/masterdata/reagent_catalog.h"

#include <QSqlQuery>

namespace StockInSearch {

namespace {

constexpr qint64 storagePlacesList = 5;

// What the search list shows, without the catalogue's state and limits.
const QString reagentColumns = QStringLiteral(
    "SELECT r.试剂ID, COALESCE(r.拼音代码, ''), COALESCE(r.试剂名称, ''), COALESCE(r.规格, ''),"
    " COALESCE(r.单位, ''), COALESCE(r.组别, ''), COALESCE(r.批准文号, ''),"
    " COALESCE(m.名称, ''), COALESCE(r.厂商ID, ''), COALESCE(r.条形码, '')"
    " FROM 试剂信息表 r LEFT JOIN 厂商 m ON CAST(m.厂商ID AS TEXT) = r.厂商ID");
// Positions in the select above, in the order ReagentList expects: the key is column 0, the name
// column 2, the pinyin code column 1. A -1 stands where the select supplies no column. Reordering
// the select means renumbering here.
const ReagentList::Columns listedColumns{0, {2, 1, 3, 4, 5, 8, 6, 9, -1, 7}, -1, -1};

// The key fixes the order of reagents that share a pinyin code.
const QString reagentOrder = QStringLiteral(" ORDER BY r.拼音代码, r.试剂ID");

// The reagents received from one supplier within a period. Uncorrelated, so the period's
// stock-in lines are read once (a range of the flag and date index), not once per reagent.
const QString receivedFromSupplier =
    QStringLiteral("r.试剂ID IN (SELECT v.试剂ID FROM 试剂变动 v WHERE v.变动标志 = '1'"
                   " AND v.供应商ID = ? AND v.登记日期 >= ? AND v.登记日期 < ?)");

// The conditions are placed between the select and its order, so they must bring their own leading
// blank and WHERE; left empty, they list the whole catalogue.
ReagentList read(ReagentDatabase& db, const QString& conditions, const QVariantList& values) {
    return ReagentList::read(RowReader(db, reagentColumns + conditions + reagentOrder, values),
                             listedColumns);
}

// The year up to and including today, as the bounds of a half-open range.
QVariantList lastYear(const QDate& today) {
    // For 10 March 2024 the bounds are 10 March 2023, included, and 11 March 2024, excluded, so a
    // line of today counts even if its date carries a time.
    return {Format::sqlDate(today.addYears(-1)), Format::sqlDate(today.addDays(1))};
}

} // namespace

QString normalised(const QString& typed) {
    QString out;
    out.reserve(typed.size());
    for (QChar c : typed) {
        const char16_t u = c.unicode();
        // The full-width forms repeat ASCII 0x21 to 0x7E at a distance of 0xFEE0: U+FF11 becomes
        // 0x31, the digit 1.
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(static_cast<char16_t>(u - 0xFEE0));
        // The full-width blank U+3000 lies outside the range shifted above and needs its own test.
        // Blanks inside the text go as well: "Na Cl" becomes "NaCl".
        if (c == QLatin1Char(' ') || u == 0x3000 || c == QLatin1Char('\t'))
            continue;
        out += c;
    }
    return out;
}

// Expects normalised text: a full-width digit left as typed is above 127 and would be taken for a
// name instead of a bar code.
SearchClass classify(const QString& text) {
    if (text.isEmpty())
        return SearchClass::None;
    const char16_t first = text.front().unicode();
    if (first > 127)
        return SearchClass::Name;
    if (first >= '0' && first <= '9')
        return SearchClass::BarCode;
    if (first >= 'A' && first <= 'z')
        return SearchClass::Pinyin;
    return SearchClass::None;
}

QString className(SearchClass searchClass) {
    switch (searchClass) {
    case SearchClass::Name:
        return QStringLiteral("试剂名称");
    case SearchClass::BarCode:
        return QStringLiteral("条形码");
    case SearchClass::Pinyin:
        return QStringLiteral("拼音代码");
    case SearchClass::None:
        break;
    }
    return {};
}

// Must name the same field that search filters for the class, otherwise exactMatch would compare a
// field the user did not search.
QString keyOf(const ReagentList& reagents, qsizetype row, SearchClass searchClass) {
    switch (searchClass) {
    case SearchClass::Name:
        return reagents.text(row, ReagentList::Name);
    case SearchClass::BarCode:
        return reagents.text(row, ReagentList::BarCode);
    case SearchClass::Pinyin:
        return reagents.text(row, ReagentList::PinyinCode);
    case SearchClass::None:
        break;
    }
    return {};
}

ReagentList search(ReagentDatabase& db, const QString& text, SearchClass searchClass,
                   const Restriction& restriction, const QDate& today) {
    QString column;
    switch (searchClass) {
    case SearchClass::Name:
        column = QStringLiteral("COALESCE(r.试剂名称, '')");
        break;
    case SearchClass::BarCode:
        column = QStringLiteral("COALESCE(r.条形码, '')");
        break;
    case SearchClass::Pinyin:
        column = QStringLiteral("COALESCE(r.拼音代码, '')");
        break;
    case SearchClass::None:
        return {};
    }
    // Returning here also guarantees that the supplier key read further down has a value.
    if (restriction.on && !restriction.supplierId)
        return {};
    QString sql = QStringLiteral(" WHERE ") + LikePattern::condition(db, column) +
                  QStringLiteral(" AND r.停用 = '1'");
    // The pattern comes first because its placeholder stands before those of the supplier
    // condition.
    QVariantList values{LikePattern::contains(text)};
    if (restriction.on) {
        sql += QStringLiteral(" AND ") + receivedFromSupplier;
        values.append(*restriction.supplierId);
        // Appends the two bounds as two separate values, one for each remaining placeholder.
        values.append(lastYear(today));
    }
    return read(db, sql, values);
}

std::optional<int> exactMatch(const ReagentList& reagents, SearchClass searchClass,
                              const QString& typed) {
    // Both sides are normalised, so full-width or spaced catalogue entries match too. The first
    // matching row in list order wins, and an empty typed text matches a row whose key is empty.
    const QString wanted = normalised(typed);
    for (int row = 0; row < reagents.size(); ++row)
        if (normalised(keyOf(reagents, row, searchClass)).compare(wanted, Qt::CaseInsensitive) == 0)
            return row;
    return std::nullopt;
}

ReagentList all(ReagentDatabase& db) {
    return read(db, {}, {});
}

ReagentList ofGroup(ReagentDatabase& db, const QString& group) {
    // Reagents with no group recorded are found under the empty group name.
    return read(db, QStringLiteral(" WHERE COALESCE(r.组别, '') = ?"), {group});
}

ReagentList fromSupplier(ReagentDatabase& db, qint64 supplierId, const QDate& today) {
    QVariantList values{supplierId};
    values.append(lastYear(today));
    return read(db, QStringLiteral(" WHERE ") + receivedFromSupplier, values);
}

QStringList groups(ReagentDatabase& db) {
    return ReagentCatalog::groups(db);
}

QList<Supplier> suppliersInUse(ReagentDatabase& db) {
    QList<Supplier> result;
    // 停用 holds a word in this table, whereas in 试剂信息表 the value '1' marks a reagent in use; the
    // two conditions are not interchangeable.
    QSqlQuery q = db.run(QStringLiteral("SELECT 供应商ID, COALESCE(名称, '') FROM 供应商"
                                        " WHERE 停用 = '使用中'"
                                        " ORDER BY 拼音代码 DESC, 名称 DESC, 供应商ID"));
    while (q.next())
        result.append({q.value(0).toLongLong(), q.value(1).toString()});
    return result;
}

QStringList storagePlaces(ReagentDatabase& db) {
    return BaseLists::texts(db, storagePlacesList);
}

std::optional<double> lastPrice(ReagentDatabase& db, qint64 reagentId) {
    // Of two receipts dated the same day, with 变动ID 40 and 41, the price of 41 is returned.
    const QVariant price =
        db.scalar(QStringLiteral("SELECT 单价 FROM 试剂变动 WHERE 试剂ID = ? AND 变动标志 = '1'"
                                 " ORDER BY 登记日期 DESC, 变动ID DESC LIMIT 1"),
                  {reagentId});
    // No receipt gives no value, which the caller can tell apart from a receipt recorded at price
    // 0.
    if (!price.isValid())
        return std::nullopt;
    return price.toDouble();
}

} // namespace StockInSearch
