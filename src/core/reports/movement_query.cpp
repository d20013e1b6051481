/*
 * Builds the statements that list stock-in, stock-out and scrap movements, runs them, and words
 * the lines that describe what was found. Each lines query puts its own condition between linesSql
 * and linesOrder and hands the text with its bound values to read(), which packs the rows into a
 * MovementLines and adds up their amounts. The filter lists (suppliers, manufacturers, reagents)
 * go through choices() instead. The summary functions touch no database: they word a Result that
 * was already read, sharing its count through tail().
 */
#include "core/reports/movement_query.h"

#include "core/app/formats.h"
#include "core/app/like_pattern.h"
#include "core/app/movement_keys.h"
#include "core/app/pinyin_order.h"
#include "core/app/reagent_database.h"
#include "core/app/rights.h"
#include "core/app/row_reader.h"
#include "core/masterdata/base_lists.h"
#include "core/reports/movement_lines.h"

#include <QSqlQuery>

namespace MovementQuery {

namespace {

// Stored values of 变动标志, bound as text. byInvoice() reads stock-in lines only; byReason() and
// reasons() read scrap lines only.
const QString stockInFlag = QStringLiteral("1");
const QString scrapFlag = QStringLiteral("3");

// Every list of the query: the movement with its reagent (lines of a deleted reagent drop
// out), the reagent's manufacturer, the supplier and the operator, in one statement whose
// columns come in the order of MovementLines::Field.
const QString linesSql = QStringLiteral(
    "SELECT v.登记日期, COALESCE(r.试剂名称, ''), COALESCE(r.规格, ''), COALESCE(v.批号, ''),"
    " COALESCE(m.名称, ''), COALESCE(v.数量, 0), COALESCE(v.单价, 0), COALESCE(r.单位, ''),"
    " v.有效期, COALESCE(r.组别, ''), COALESCE(r.批准文号, ''), COALESCE(s.名称, ''),"
    " COALESCE(v.单号, ''), COALESCE(v.发票号, ''), COALESCE(v.存放地点, ''),"
    " COALESCE(u.用户, ''), COALESCE(v.认领人, ''), v.变动标志"
    " FROM 试剂变动 v"
    " JOIN 试剂信息表 r ON r.试剂ID = v.试剂ID"
    " LEFT JOIN 厂商 m ON CAST(m.厂商ID AS TEXT) = r.厂商ID"
    " LEFT JOIN 供应商 s ON s.供应商ID = v.供应商ID"
    " LEFT JOIN 用户名称及权限 u ON u.ID = v.操作者ID"
    " WHERE ");
// 变动ID settles the order of lines with the same date, so repeated runs list them alike. linesSql
// ends in "WHERE ", so a condition must stand between the two.
const QString linesOrder = QStringLiteral(" ORDER BY v.登记日期, v.变动ID");

Result read(ReagentDatabase& db, const QString& sql, const QVariantList& values) {
    Result result;
    auto lines = std::make_shared<MovementLines>();
    RowReader row(db, sql, values);
    while (row.next())
        result.total += lines->append(row);
    // The loop ends the same way after the last row and after an error; whether the statement is
    // still active tells the two apart.
    result.ok = row.isActive();
    // Lines read before a failure would pass for the whole period in the list, a print or
    // an export: a failed read shows none.
    if (!result.ok) {
        // The loop has already added the amounts of the rows that were read. The lines need no
        // reset, as the result still holds its default empty table.
        result.total = 0;
        return result;
    }
    result.lines = std::move(lines);
    return result;
}

// Key and name of each row; thousands of reagents, read without a QVariant per cell.
QList<Choice> choices(ReagentDatabase& db, const QString& sql, const QVariantList& values = {}) {
    // Column 0 must be the whole-number key and column 1 the text; the statements passed in turn a
    // missing name into ''.
    QList<Choice> result;
    RowReader row(db, sql, values);
    while (row.next())
        result.append({row.integer(0), row.string(1)});
    return result;
}

// Ends with the ￥ sign so that the caller appends the amount directly: three lines give
// "试剂记录共：3条，合计金额：￥".
QString tail(const Result& result) {
    return QStringLiteral("试剂记录共：") + QString::number(result.size()) +
           QStringLiteral("条，合计金额：￥");
}

QStringList texts(QSqlQuery&& q) {
    QStringList result;
    while (q.next())
        result.append(q.value(0).toString());
    return result;
}

// Ends inside the WHERE clause, so a caller can add " AND …" or go straight on to reagentOrder.
QString movedReagentsSql(ReagentDatabase& db) {
    return QStringLiteral("SELECT r.试剂ID, COALESCE(r.试剂名称, '') FROM 试剂信息表 r WHERE ") +
           MovementKeys::movedCondition(db, QStringLiteral("r"));
}
const QString reagentOrder = QStringLiteral(" ORDER BY r.拼音代码, r.试剂名称, r.试剂ID");

} // namespace

// Positions here are not those of MovementLines::Field. 序号 comes first and 金额 is inserted after
// the unit, so 单价 is column 7 here while Price is 6 there.
QStringList headers(MovementKind kind) {
    QString last;
    switch (kind) {
    case MovementKind::StockIn:
        last = QStringLiteral("操作人员");
        break;
    case MovementKind::StockOut:
        last = QStringLiteral("领取人员");
        break;
    case MovementKind::Scrap:
        last = QStringLiteral("报损人员");
        break;
    }
    return {QStringLiteral("序号"),     QStringLiteral("登记时间"), QStringLiteral("试剂名称"),
            QStringLiteral("试剂规格"), QStringLiteral("试剂批号"), QStringLiteral("生产厂商"),
            QStringLiteral("数量"),     QStringLiteral("单价"),     QStringLiteral("单位"),
            QStringLiteral("金额"),     QStringLiteral("有效期"),   QStringLiteral("组别"),
            QStringLiteral("批准文号"), QStringLiteral("供应商"),   QStringLiteral("单号"),
            QStringLiteral("发票号码"), QStringLiteral("存放地点"), last};
}

QString listKey() {
    return QStringLiteral("出入库查询列表");
}

// One width per caption of headers(), in the same order; a column added or moved there must be
// added or moved here.
QString defaultWidths() {
    return QStringLiteral("38,92,128,66,66,87,35,45,33,60,92,60,89,65,112,79,71,60");
}

// Counted from 0 in headers(): 7 is 单价 and 9 is 金额.
QList<int> moneyColumns() {
    return {7, 9};
}

Right right(MovementKind kind) {
    switch (kind) {
    case MovementKind::StockIn:
        return Right::QueryStockIn;
    case MovementKind::StockOut:
        return Right::QueryStockOut;
    case MovementKind::Scrap:
        break;
    }
    return Right::QueryScrap;
}

QString rightWording(MovementKind kind) {
    return DocumentNumbers::kindWord(kind) + QStringLiteral("查询");
}

QList<Choice> suppliers(ReagentDatabase& db) {
    return choices(db, QStringLiteral("SELECT 供应商ID, COALESCE(名称, '') FROM 供应商"
                                      " ORDER BY 拼音代码, 名称, 供应商ID"));
}

QList<Choice> manufacturers(ReagentDatabase& db) {
    return choices(db, QStringLiteral("SELECT 厂商ID, COALESCE(名称, '') FROM 厂商"
                                      " ORDER BY 拼音代码, 名称, 厂商ID"));
}

QList<Choice> movedReagents(ReagentDatabase& db) {
    return choices(db, movedReagentsSql(db) + reagentOrder);
}

// The condition on 停用 is a literal without a placeholder, so the single bound value belongs to the
// LikePattern condition with or without it.
QList<Choice> searchMovedReagents(ReagentDatabase& db, const QString& text, bool withRetired) {
    const QString retired = withRetired ? QString() : QStringLiteral(" AND r.停用 = '1'");
    return choices(db,
                   movedReagentsSql(db) + retired + QStringLiteral(" AND ") +
                       LikePattern::condition(db, QStringLiteral("r.拼音代码")) + reagentOrder,
                   {LikePattern::contains(text)});
}

QStringList groups(ReagentDatabase& db) {
    return BaseLists::texts(db, 3);
}

// Placeholders are filled by position, so each clause appends its value right after its text. A
// bounded period with a supplier and a group binds five values: flag, from, to, supplier key,
// group.
Result byConditions(ReagentDatabase& db, const Conditions& c) {
    QString sql = linesSql + QStringLiteral("v.变动标志 = ?");
    QVariantList values{DocumentNumbers::flag(c.kind)};
    sql += c.period.sql(QStringLiteral("v.登记日期"));
    values.append(c.period.values());
    if (c.supplier) {
        sql += QStringLiteral(" AND v.供应商ID = ?");
        values.append(c.supplier->id);
    }
    // Tests the 厂家ID stored with the movement, while the manufacturer name in the list is joined
    // through the reagent's 厂商ID; the two can differ.
    if (c.manufacturer) {
        sql += QStringLiteral(" AND v.厂家ID = ?");
        values.append(c.manufacturer->id);
    }
    if (c.reagent) {
        sql += QStringLiteral(" AND v.试剂ID = ?");
        values.append(c.reagent->id);
    }
    // The group is read from the reagent's record, so old movements are found under the group the
    // reagent has now.
    if (c.group) {
        sql += QStringLiteral(" AND r.组别 = ?");
        values.append(*c.group);
    }
    return read(db, sql + linesOrder, values);
}

// The kind is compared as an expression (变动标志 || ''), so the engine seeks the number's
// own index instead of walking the (flag, date) index in date order.
Result byNumber(ReagentDatabase& db, MovementKind kind, const QString& number) {
    return read(db, linesSql + QStringLiteral("v.单号 = ? AND v.变动标志 || '' = ?") + linesOrder,
                {number, DocumentNumbers::flag(kind)});
}

Result byInvoice(ReagentDatabase& db, const QString& invoice) {
    // A comparison with NULL is never true, so binding '' alone would miss the lines whose invoice
    // is NULL.
    if (invoice.isEmpty())
        return read(db,
                    linesSql +
                        QStringLiteral("v.变动标志 = ? AND (v.发票号 = '' OR v.发票号 IS NULL)") +
                        linesOrder,
                    {stockInFlag});
    return read(db, linesSql + QStringLiteral("v.变动标志 = ? AND v.发票号 = ?") + linesOrder,
                {stockInFlag, invoice});
}

Result byReason(ReagentDatabase& db, const QString& reason) {
    // Leaves out the reason condition altogether, so lines with a NULL reason are included too.
    if (reason.isEmpty())
        return read(db, linesSql + QStringLiteral("v.变动标志 = ?") + linesOrder, {scrapFlag});
    return read(db, linesSql + QStringLiteral("v.变动标志 = ? AND v.报损原因 = ?") + linesOrder,
                {scrapFlag, reason});
}

// The parts follow the order of the phrase, not of the SQL clauses: the group stands before the
// reagent, and the kind's word closes the text. Unused filters leave no trace.
QString conditionText(const Conditions& c) {
    QString text = QStringLiteral("〖") + c.period.caption + QStringLiteral("〗");
    if (c.supplier)
        text += QStringLiteral("由") + c.supplier->text + QStringLiteral("提供的");
    if (c.manufacturer)
        text += c.manufacturer->text + QStringLiteral("生产的");
    if (c.group)
        text += *c.group;
    if (c.reagent)
        text += c.reagent->text;
    return text + DocumentNumbers::kindWord(c.kind);
}

Message readFailure(const QString& error) {
    return {QStringLiteral("读取出入库记录失败：") + error, MessageIcon::Stop, Titles::failure};
}

QString conditionsSummary(const QString& conditionText, const Result& result) {
    return QStringLiteral("  ") + conditionText + tail(result) + Format::money(result.total);
}

QString numberSummary(MovementKind kind, const QString& number, const Result& result) {
    return QStringLiteral("  ") + DocumentNumbers::kindWord(kind) + QStringLiteral("单号为〖") +
           number + QStringLiteral("〗") + tail(result) + Format::money(result.total);
}

// Names 入库 outright because byInvoice() reads no other kind. Unlike the other summaries it uses
// plainNumber and closes with 元。
QString invoiceSummary(const QString& invoice, const Result& result) {
    return QStringLiteral("  发票号为〖") + invoice + QStringLiteral("〗的入库") + tail(result) +
           Format::plainNumber(result.total) + QStringLiteral("元。");
}

QString reasonSummary(const QString& reason, const Result& result) {
    return QStringLiteral("  报损原因为〖") + reason + QStringLiteral("〗的") + tail(result) +
           Format::money(result.total);
}

QString waitingSummary() {
    return QStringLiteral("  请选择查询条件后单击“查询数据”!");
}

// " 50 " gives 50. "abc", "2.5", "-5", an empty text and a number too large for an int give 0,
// which means no limit.
int listLimit(const QString& settingsText) {
    bool ok = false;
    const int limit = settingsText.trimmed().toInt(&ok);
    return ok && limit > 0 ? limit : 0;
}

TextList invoices(ReagentDatabase& db, int limit) {
    // '' and a missing invoice are one entry: both find lines without an invoice.
    return choiceTexts(db, MovementKeys::receiptInvoicesSql(db), {}, limit);
}

QStringList reasons(ReagentDatabase& db) {
    // The test <> '' also drops NULL reasons, and the grouping leaves each reason once.
    QStringList result = texts(
        db.run(QStringLiteral("SELECT 报损原因 FROM 试剂变动 WHERE 变动标志 = ? AND 报损原因 <> ''"
                              " GROUP BY 报损原因 ORDER BY 报损原因"),
               {scrapFlag}));
    // Replaces the statement's own order, which goes by the database's text comparison, with
    // pinyin order.
    PinyinOrder::sort(result);
    return result;
}

} // namespace MovementQuery
