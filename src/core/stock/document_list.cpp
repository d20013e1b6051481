/*
 * Reads the recorded movement lines of one kind (stock-in, stock-out or scrap) and turns them into
 * table rows, headers and summary texts. Lines are reached by document number with ofNumber(), or
 * down a tree: groupings(), then years(), months() and leaves(), whose Leaf goes back to ofLeaf()
 * with the same kind, grouping, year and month. Both ways build on linesSql and end in read(),
 * which formats the cells and adds up the total. The column order is shared by read(), headers(),
 * defaultWidths() and moneyColumns(), so a column added or moved in one must be changed in the
 * others. Nothing is kept between calls.
 */
#include "core/stock/document_list.h"

#include "core/app/formats.h"
#include "core/app/pinyin_order.h"
#include "core/app/reagent_database.h"
#include "core/app/row_reader.h"

#include <QSqlQuery>

namespace DocumentList {

namespace {

// One text for every kind: the cells each list shows are picked from these columns.
enum Field {
    // The values are column positions in linesSql, from 0 for 变动ID to 22 for 变动标志. A column put
    // into the SELECT needs its name at the same place here, or read() takes every later cell from
    // the wrong column.
    MovementId,
    Date,
    ReagentName,
    Specification,
    Batch,
    Expiry,
    ManufacturerName,
    Quantity,
    Price,
    Unit,
    StoragePlace,
    Operator,
    Group,
    SupplierName,
    Approval,
    Number,
    Invoice,
    ManufacturerId,
    Department,
    Person,
    Reason,
    LotId,
    Flag,
};

// LEFT JOINs keep a line whose reagent, manufacturer, user or supplier is not found; its texts
// come out empty. The two dates, 厂家ID and 入库ID stay NULL where they are missing, so that keyCell()
// can tell no key from a key of 0. The text ends in WHERE: a caller must add a condition, then
// linesOrder.
const QString linesSql = QStringLiteral(
    "SELECT v.变动ID, v.登记日期, COALESCE(r.试剂名称, ''), COALESCE(r.规格, ''),"
    " COALESCE(v.批号, ''), v.有效期, COALESCE(m.名称, ''), COALESCE(v.数量, 0),"
    " COALESCE(v.单价, 0), COALESCE(r.单位, ''), COALESCE(v.存放地点, ''), COALESCE(u.用户, ''),"
    " COALESCE(r.组别, ''), COALESCE(s.名称, ''), COALESCE(r.批准文号, ''), COALESCE(v.单号, ''),"
    " COALESCE(v.发票号, ''), v.厂家ID, COALESCE(v.认领部门, ''), COALESCE(v.认领人, ''),"
    " COALESCE(v.报损原因, ''), v.入库ID, v.变动标志"
    " FROM 试剂变动 v"
    " LEFT JOIN 试剂信息表 r ON r.试剂ID = v.试剂ID"
    " LEFT JOIN 厂商 m ON m.厂商ID = v.厂家ID"
    " LEFT JOIN 用户名称及权限 u ON u.ID = v.操作者ID"
    " LEFT JOIN 供应商 s ON s.供应商ID = v.供应商ID"
    " WHERE ");
// 变动ID settles the order of lines of the same day, so the row numbers come out the same on each
// reading.
const QString linesOrder = QStringLiteral(" ORDER BY v.登记日期, v.变动ID");

QString dateCell(const QVariant& stored) {
    return Format::dateText(Format::fromSqlDate(stored));
}

// A null QVariant converts to 0, which would show as a key; an empty cell is shown instead.
QString keyCell(const QVariant& stored) {
    return stored.isNull() ? QString() : QString::number(stored.toLongLong());
}

// Runs the query to its end. rows and movementIds grow together, so the same index in both means
// the same line, also after lines of another kind were skipped.
Lines read(MovementKind kind, QSqlQuery&& q) {
    Lines lines;
    while (q.next()) {
        // Needed for ofNumber(), which selects by number alone. The check comes before the total
        // and the numbering, so skipped lines add nothing and leave no gap in the row numbers.
        if (q.value(Flag).toString() != DocumentNumbers::flag(kind))
            continue;
        const double quantity = q.value(Quantity).toDouble();
        const double price = q.value(Price).toDouble();
        // The total adds the unformatted product, not the text of the cell: 3 at 12.5 adds 37.5
        // whatever Format::money() shows.
        const double amount = quantity * price;
        lines.total += amount;
        // rows does not hold this line yet, so the first one gets 1.
        const QString number = QString::number(lines.rows.size() + 1);
        const auto text = [&q](int field) {
            return q.value(field).toString();
        };
        QStringList row;
        switch (kind) {
        case MovementKind::StockIn:
            row = {number,
                   dateCell(q.value(Date)),
                   text(ReagentName),
                   text(Specification),
                   text(Batch),
                   dateCell(q.value(Expiry)),
                   text(ManufacturerName),
                   Format::plainNumber(quantity),
                   Format::money(price),
                   text(Unit),
                   Format::money(amount),
                   text(StoragePlace),
                   text(Operator),
                   text(Group),
                   text(SupplierName),
                   text(Approval),
                   text(Number),
                   text(Invoice),
                   keyCell(q.value(ManufacturerId)),
                   keyCell(q.value(MovementId))};
            break;
        case MovementKind::StockOut:
        case MovementKind::Scrap:
            // Stock-out and scrap share these 13 cells. Scrap then adds its reason before the
            // three closing cells, which makes 17 columns against 16 for stock-out, as in
            // headers().
            row = {number,
                   dateCell(q.value(Date)),
                   text(ReagentName),
                   text(Specification),
                   text(Batch),
                   text(Department),
                   text(Person),
                   Format::plainNumber(quantity),
                   Format::money(price),
                   text(Unit),
                   Format::money(amount),
                   text(Operator),
                   text(Group)};
            if (kind == MovementKind::Scrap)
                row.append(text(Reason));
            row.append({text(Number), keyCell(q.value(MovementId)), keyCell(q.value(LotId))});
            break;
        }
        lines.rows.append(row);
        lines.movementIds.append(q.value(MovementId).toLongLong());
    }
    return lines;
}

// Starts with the closing bracket 〗, so the text put before it must have opened 〖, as
// numberSummary() and leafSummary() do.
QString summaryTail(const Lines& lines) {
    return QStringLiteral("〗共有") + QString::number(lines.rows.size()) +
           QStringLiteral("条试剂信息,金额总计：￥") + Format::money(lines.total);
}

// The half-open range [first, end) of dates as bound values.
QVariantList range(const QDate& first, const QDate& end) {
    // Two values in this order, for a condition that names the lower bound first. Leaving the end
    // out lets a month be given by its first day and the next month's, whatever its length.
    return {Format::sqlDate(first), Format::sqlDate(end)};
}

// The first days of the years (or months) in [from, end) that hold lines of the kind, ascending.
// One statement: it seeks the date index for the first line, then from the start of the next
// year (or month) after each day found, so a year costs one seek however many lines it has.
QList<QDate> firstDays(ReagentDatabase& db, MovementKind kind, const QDate& from, const QDate& end,
                       bool months) {
    // The day found is 'YYYY-MM-DD' as text on both engines (PostgreSQL's DateStyle is ISO).
    const QString day = QStringLiteral("CAST(f.day AS TEXT)");
    // substr counts from 1: in '2024-03-17' the year is characters 1 to 4 and the month characters
    // 6 and 7.
    const QString year = QStringLiteral("CAST(substr(%1, 1, 4) AS INTEGER)").arg(day);
    const QString month = QStringLiteral("CAST(substr(%1, 6, 2) AS INTEGER)").arg(day);
    // For months this serves December only. Any other month keeps the year: from '2024-03-17',
    // '2024-' is followed by 3 + 101 = 104 without its 1, so '04', and '-01', giving '2024-04-01'.
    // September gives 110 and so '10', with no special case for two digits.
    const QString nextYear = ReagentDatabase::yearStartText(year + QStringLiteral(" + 1"));
    // A month and the next one's number in two digits, as 100 + the number without its 1.
    const QString next = months
                             ? QStringLiteral("CASE WHEN %1 = 12 THEN %2 ELSE substr(%3, 1, 5) ||"
                                              " substr(CAST(%1 + 101 AS TEXT), 2) || '-01' END")
                                   .arg(month, nextYear, day)
                             : nextYear;
    // Each later seek starts past the day before it, so the search ends even at year 9999.
    const QString seek = QStringLiteral("SELECT v.登记日期 FROM 试剂变动 v WHERE v.变动标志 = ?"
                                        " AND v.登记日期 >= %1 AND v.登记日期 < ?%2"
                                        " ORDER BY v.登记日期 LIMIT 1");
    const QString flag = DocumentNumbers::flag(kind);
    // Each seek is a scalar subquery, so finding no line gives NULL rather than no row. That NULL
    // ends the recursion through the inner WHERE, and the outer WHERE drops it from the result.
    // The first seek binds flag, from and end; the repeated one binds only flag and end, because
    // its start is worked out from f.day.
    QSqlQuery q =
        db.run(QStringLiteral("WITH RECURSIVE f(day) AS (SELECT (%1) UNION ALL"
                              " SELECT (%2) FROM f WHERE f.day IS NOT NULL)"
                              " SELECT day FROM f WHERE day IS NOT NULL")
                   .arg(seek.arg(QStringLiteral("?"), QString()),
                        seek.arg(db.dateFromText(next), QStringLiteral(" AND v.登记日期 > f.day"))),
               {flag, Format::sqlDate(from), Format::sqlDate(end), flag, Format::sqlDate(end)});
    QList<QDate> days;
    while (q.next())
        days.append(Format::fromSqlDate(q.value(0)));
    return days;
}

// The movement column a text grouping reads.
QString groupingColumn(Grouping grouping) {
    // COALESCE puts NULL and empty text into one group, so lines without a value share a leaf that
    // ofLeaf() can find again. The column names carry no table alias; ofLeaf() adds it. Supplier
    // goes by key, not text, and both callers handle it before coming here.
    switch (grouping) {
    case Grouping::Number:
        return QStringLiteral("COALESCE(单号, '')");
    case Grouping::Invoice:
        return QStringLiteral("COALESCE(发票号, '')");
    case Grouping::Department:
        return QStringLiteral("COALESCE(认领部门, '')");
    case Grouping::Person:
        return QStringLiteral("COALESCE(认领人, '')");
    case Grouping::Reason:
        return QStringLiteral("COALESCE(报损原因, '')");
    case Grouping::Supplier:
        break;
    }
    return {};
}

} // namespace

// One header for each cell read() makes for the kind, in the same order: 20 for stock-in, 16 for
// stock-out and 17 for scrap.
QStringList headers(MovementKind kind) {
    switch (kind) {
    case MovementKind::StockIn:
        return {QStringLiteral("序号"),     QStringLiteral("入库日期"), QStringLiteral("试剂名称"),
                QStringLiteral("试剂规格"), QStringLiteral("批  号"),   QStringLiteral("有 效 期"),
                QStringLiteral("生产厂家"), QStringLiteral("数 量"),    QStringLiteral("单 价"),
                QStringLiteral("单 位"),    QStringLiteral("金 额"),    QStringLiteral("存放地点"),
                QStringLiteral("操作者"),   QStringLiteral("组 别"),    QStringLiteral("供应商"),
                QStringLiteral("批准文号"), QStringLiteral("入库单号"), QStringLiteral("发票号码"),
                QStringLiteral("厂家ID"),   QStringLiteral("变动ID")};
    case MovementKind::StockOut:
        return {QStringLiteral("序号"),     QStringLiteral("出库日期"), QStringLiteral("试剂名称"),
                QStringLiteral("试剂规格"), QStringLiteral("试剂批号"), QStringLiteral("认领部门"),
                QStringLiteral("领取人员"), QStringLiteral("数量"),     QStringLiteral("单价"),
                QStringLiteral("单位"),     QStringLiteral("金额"),     QStringLiteral("操作人员"),
                QStringLiteral("试剂组别"), QStringLiteral("单号"),     QStringLiteral("变动ID"),
                QStringLiteral("入库ID")};
    case MovementKind::Scrap:
        return {QStringLiteral("序号"),     QStringLiteral("报损日期"), QStringLiteral("试剂名称"),
                QStringLiteral("试剂规格"), QStringLiteral("试剂批号"), QStringLiteral("报损部门"),
                QStringLiteral("报损人员"), QStringLiteral("数量"),     QStringLiteral("单价"),
                QStringLiteral("单位"),     QStringLiteral("金额"),     QStringLiteral("操作人员"),
                QStringLiteral("试剂组别"), QStringLiteral("报损原因"), QStringLiteral("单号"),
                QStringLiteral("变动ID"),   QStringLiteral("入库ID")};
    }
    return {};
}

QString listKey(MovementKind kind) {
    switch (kind) {
    case MovementKind::StockIn:
        return QStringLiteral("入库试剂信息列表");
    case MovementKind::StockOut:
        return QStringLiteral("出库试剂信息列表");
    case MovementKind::Scrap:
        return QStringLiteral("报损试剂信息列表");
    }
    return {};
}

// One width per column of headers() and in its order, so each list has as many numbers as its kind
// has columns.
QString defaultWidths(MovementKind kind) {
    switch (kind) {
    case MovementKind::StockIn:
        return QStringLiteral("37,101,106,71,64,99,83,46,48,42,72,94,57,50,71,79,108,79,44,47");
    case MovementKind::StockOut:
        return QStringLiteral("39,91,78,76,72,74,60,40,60,60,77,76,60,109,53,48");
    case MovementKind::Scrap:
        return QStringLiteral("38,104,65,75,76,79,60,33,60,60,60,60,60,64,112,46,40");
    }
    return {};
}

QList<int> moneyColumns(MovementKind) {
    // Counted from 0, the unit price and the amount. They stand at the same places in all three
    // layouts, so the kind is not looked at.
    return {8, 10};
}

Lines ofNumber(ReagentDatabase& db, MovementKind kind, const QString& number) {
    // The kind is kept by read(): on 单号 alone the engine seeks the number's lines, where
    // with the flag it could prefer walking the (flag, date) index in date order.
    return read(kind, db.run(linesSql + QStringLiteral("v.单号 = ?") + linesOrder, {number}));
}

// The number stands between 〖 and 〗, followed by the count of lines and their total amount.
QString numberSummary(MovementKind kind, const QString& number, const Lines& lines) {
    return DocumentNumbers::kindWord(kind) + QStringLiteral("单号〖") + number + summaryTail(lines);
}

// The groupings offered for a kind follow the columns its list shows: supplier and invoice appear
// only for stock-in, the reason only for scrap. Number is common to all and comes first.
QList<Grouping> groupings(MovementKind kind) {
    switch (kind) {
    case MovementKind::StockIn:
        return {Grouping::Number, Grouping::Supplier, Grouping::Invoice};
    case MovementKind::StockOut:
        return {Grouping::Number, Grouping::Department, Grouping::Person};
    case MovementKind::Scrap:
        return {Grouping::Number, Grouping::Department, Grouping::Person, Grouping::Reason};
    }
    return {};
}

QString groupingItem(MovementKind kind, Grouping grouping) {
    // Department and person are worded for stock-out or else for scrap; groupings() offers neither
    // for stock-in.
    const bool out = kind == MovementKind::StockOut;
    switch (grouping) {
    case Grouping::Number:
        return QStringLiteral("按") + DocumentNumbers::kindWord(kind) + QStringLiteral("单号");
    case Grouping::Supplier:
        return QStringLiteral("按供应商");
    case Grouping::Invoice:
        return QStringLiteral("按发票号码");
    case Grouping::Department:
        return out ? QStringLiteral("按领取部门") : QStringLiteral("按报损部门");
    case Grouping::Person:
        return out ? QStringLiteral("按领取人员") : QStringLiteral("按报损人员");
    case Grouping::Reason:
        return QStringLiteral("按报损原因");
    }
    return {};
}

QString rootText(MovementKind kind, Grouping grouping) {
    // The root names the organisation: "按发票号组织查询", not "按发票号码…".
    if (grouping == Grouping::Invoice)
        return QStringLiteral("按发票号组织查询");
    return groupingItem(kind, grouping) + QStringLiteral("组织查询");
}

// The wide range spares the caller from knowing the earliest year; the cost follows the number of
// years that hold lines, not the span searched.
QList<int> years(ReagentDatabase& db, MovementKind kind) {
    QList<int> result;
    for (const QDate& day : firstDays(db, kind, QDate(1, 1, 1), QDate(9999, 12, 31), false))
        result.append(day.year());
    return result;
}

// Only months that hold lines of the kind are returned, in ascending order; the range ends before
// 1 January of the next year.
QList<int> months(ReagentDatabase& db, MovementKind kind, int year) {
    QList<int> result;
    for (const QDate& day : firstDays(db, kind, QDate(year, 1, 1), QDate(year + 1, 1, 1), true))
        result.append(day.month());
    return result;
}

// Every leaf stands for at least one line of the kind in that month. A supplier leaf carries the
// supplier's key as its value, the others only their text.
QList<Leaf> leaves(ReagentDatabase& db, MovementKind kind, Grouping grouping, int year, int month) {
    const QDate first(year, month, 1);
    QVariantList values{DocumentNumbers::flag(kind)};
    // addMonths() carries over the year: month 12 of 2024 gives 2024-12-01 up to, but not
    // including, 2025-01-01.
    values.append(range(first, first.addMonths(1)));
    QList<Leaf> result;
    if (grouping == Grouping::Supplier) {
        // The inner DISTINCT leaves one row per supplier however many lines it has. The inner join
        // means that lines without a known supplier get no leaf. Two suppliers of the same name
        // stay apart, since each leaf keeps its own key.
        RowReader q(
            db,
            QStringLiteral("SELECT s.供应商ID, COALESCE(s.名称, '') FROM 供应商 s JOIN"
                           " (SELECT DISTINCT 供应商ID FROM 试剂变动 WHERE 变动标志 = ?"
                           " AND 登记日期 >= ? AND 登记日期 < ?) v ON v.供应商ID = s.供应商ID"
                           " ORDER BY s.拼音代码, s.名称, s.供应商ID"),
            values);
        while (q.next())
            result.append({q.string(1), q.integer(0)});
        return result;
    }
    const QString column = groupingColumn(grouping);
    // A month holds a few hundred numbers: read natively, as the long lists are.
    RowReader q(db,
                QStringLiteral("SELECT ") + column +
                    QStringLiteral(" FROM 试剂变动 WHERE 变动标志 = ? AND 登记日期 >= ?"
                                   " AND 登记日期 < ? GROUP BY ") +
                    column + QStringLiteral(" ORDER BY 1"),
                values);
    QStringList texts;
    while (q.next())
        texts.append(q.string(0));
    // Names of departments, persons and reasons read in pinyin order.
    if (grouping != Grouping::Number && grouping != Grouping::Invoice)
        PinyinOrder::sort(texts);
    // The 0 is a filler: ofLeaf() looks at the value for Supplier only and finds these leaves
    // again by their text.
    for (const QString& text : texts)
        result.append({text, 0});
    return result;
}

// The grouping, year and month must be those the leaf was made with, since the leaf does not hold
// them.
Lines ofLeaf(ReagentDatabase& db, MovementKind kind, Grouping grouping, int year, int month,
             const Leaf& leaf) {
    const QDate first(year, month, 1);
    QString condition;
    QVariantList values{DocumentNumbers::flag(kind)};
    if (grouping == Grouping::Supplier) {
        condition = QStringLiteral("v.变动标志 = ? AND v.供应商ID = ?");
        values.append(leaf.value);
    } else {
        // The prefix is added because linesSql joins other tables: COALESCE(单号, '') becomes
        // COALESCE(v.单号, ''). It stays the same expression that leaves() grouped by, so the leaf
        // of empty text finds lines with NULL as well.
        condition = QStringLiteral("v.变动标志 = ? AND ") +
                    groupingColumn(grouping).replace(QStringLiteral("COALESCE("),
                                                     QStringLiteral("COALESCE(v.")) +
                    QStringLiteral(" = ?");
        values.append(leaf.text);
    }
    // Comes last because the date placeholders follow the condition: the values are flag, leaf,
    // first day, end.
    values.append(range(first, first.addMonths(1)));
    return read(kind,
                db.run(linesSql + condition +
                           QStringLiteral(" AND v.登记日期 >= ? AND v.登记日期 < ?") + linesOrder,
                       values));
}

QString leafSummary(MovementKind kind, Grouping grouping, int year, int month,
                    const QString& leafText, const Lines& lines) {
    const bool in = kind == MovementKind::StockIn;
    // Used by the Number wording only; the department, person and reason texts carry their own 为.
    const QString is = in ? QString() : QStringLiteral("为");
    QString middle;
    switch (grouping) {
    case Grouping::Number:
        middle =
            QStringLiteral("月") + DocumentNumbers::kindWord(kind) + QStringLiteral("单号") + is;
        break;
    case Grouping::Supplier:
        middle = QStringLiteral("月供应商");
        break;
    case Grouping::Invoice:
        middle = QStringLiteral("月发票号");
        break;
    case Grouping::Department:
        middle = kind == MovementKind::StockOut ? QStringLiteral("月领取部门为")
                                                : QStringLiteral("月报损部门为");
        break;
    case Grouping::Person:
        middle = kind == MovementKind::StockOut ? QStringLiteral("月领取人为")
                                                : QStringLiteral("月报损人为");
        break;
    case Grouping::Reason:
        middle = QStringLiteral("月报损原因为");
        break;
    }
    // For a supplier in March 2024 this starts 2024年3月供应商〖, then the leaf's text; middle begins
    // with 月, so the month is added as a bare number.
    return QString::number(year) + QStringLiteral("年") + QString::number(month) + middle +
           QStringLiteral("〖") + leafText + summaryTail(lines);
}

} // namespace DocumentList
