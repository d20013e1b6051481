#include "core/stock/document_list.h"

#include "core/app/formats.h"
#include "core/app/pinyin_order.h"
#include "core/app/reagent_database.h"

#include <QSqlQuery>

namespace DocumentList {

namespace {

// One text for every kind: the cells each list shows are picked from these columns.
enum Field {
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
const QString linesOrder = QStringLiteral(" ORDER BY v.登记日期, v.变动ID");

QString dateCell(const QVariant& stored) {
    return Format::dateText(Format::fromSqlDate(stored));
}

QString keyCell(const QVariant& stored) {
    return stored.isNull() ? QString() : QString::number(stored.toLongLong());
}

Lines read(MovementKind kind, QSqlQuery&& q) {
    Lines lines;
    while (q.next()) {
        if (q.value(Flag).toString() != DocumentNumbers::flag(kind))
            continue;
        const double quantity = q.value(Quantity).toDouble();
        const double price = q.value(Price).toDouble();
        const double amount = quantity * price;
        lines.total += amount;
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

QString summaryTail(const Lines& lines) {
    return QStringLiteral("〗共有") + QString::number(lines.rows.size()) +
           QStringLiteral("条试剂信息,金额总计：￥") + Format::money(lines.total);
}

// The half-open range [first, end) of dates as bound values.
QVariantList range(const QDate& first, const QDate& end) {
    return {Format::sqlDate(first), Format::sqlDate(end)};
}

// The earliest date of a line of the kind in [from, end), if any: one index seek.
QDate firstDate(ReagentDatabase& db, MovementKind kind, const QDate& from, const QDate& end) {
    const QVariant found = db.scalar(
        QStringLiteral("SELECT 登记日期 FROM 试剂变动 WHERE 变动标志 = ? AND 登记日期 >= ?"
                       " AND 登记日期 < ? ORDER BY 登记日期 LIMIT 1"),
        {DocumentNumbers::flag(kind), Format::sqlDate(from), Format::sqlDate(end)});
    return found.isValid() ? Format::fromSqlDate(found) : QDate();
}

// The movement column a text grouping reads.
QString groupingColumn(Grouping grouping) {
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
    return {8, 10};
}

Lines ofNumber(ReagentDatabase& db, MovementKind kind, const QString& number) {
    // The kind is kept by read(): on 单号 alone the engine seeks the number's lines, where
    // with the flag it could prefer walking the (flag, date) index in date order.
    return read(kind, db.run(linesSql + QStringLiteral("v.单号 = ?") + linesOrder, {number}));
}

QString numberSummary(MovementKind kind, const QString& number, const Lines& lines) {
    return DocumentNumbers::kindWord(kind) + QStringLiteral("单号〖") + number + summaryTail(lines);
}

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

QList<int> years(ReagentDatabase& db, MovementKind kind) {
    QList<int> result;
    const QDate end(9999, 12, 31);
    QDate from(1, 1, 1);
    while (from.isValid() && from < end) {
        const QDate found = firstDate(db, kind, from, end);
        if (!found.isValid())
            break;
        result.append(found.year());
        from = QDate(found.year() + 1, 1, 1);
    }
    return result;
}

QList<int> months(ReagentDatabase& db, MovementKind kind, int year) {
    QList<int> result;
    const QDate end(year + 1, 1, 1);
    QDate from(year, 1, 1);
    while (from.isValid() && from < end) {
        const QDate found = firstDate(db, kind, from, end);
        if (!found.isValid())
            break;
        result.append(found.month());
        from = QDate(found.year(), found.month(), 1).addMonths(1);
    }
    return result;
}

QList<Leaf> leaves(ReagentDatabase& db, MovementKind kind, Grouping grouping, int year, int month) {
    const QDate first(year, month, 1);
    QVariantList values{DocumentNumbers::flag(kind)};
    values.append(range(first, first.addMonths(1)));
    QList<Leaf> result;
    if (grouping == Grouping::Supplier) {
        QSqlQuery q = db.run(
            QStringLiteral("SELECT s.供应商ID, COALESCE(s.名称, '') FROM 供应商 s JOIN"
                           " (SELECT DISTINCT 供应商ID FROM 试剂变动 WHERE 变动标志 = ?"
                           " AND 登记日期 >= ? AND 登记日期 < ?) v ON v.供应商ID = s.供应商ID"
                           " ORDER BY s.拼音代码, s.名称, s.供应商ID"),
            values);
        while (q.next())
            result.append({q.value(1).toString(), q.value(0).toLongLong()});
        return result;
    }
    const QString column = groupingColumn(grouping);
    QSqlQuery q = db.run(QStringLiteral("SELECT ") + column +
                             QStringLiteral(" FROM 试剂变动 WHERE 变动标志 = ? AND 登记日期 >= ?"
                                            " AND 登记日期 < ? GROUP BY ") +
                             column + QStringLiteral(" ORDER BY 1"),
                         values);
    QStringList texts;
    while (q.next())
        texts.append(q.value(0).toString());
    // Names of departments, persons and reasons read in pinyin order.
    if (grouping != Grouping::Number && grouping != Grouping::Invoice)
        PinyinOrder::sort(texts);
    for (const QString& text : texts)
        result.append({text, 0});
    return result;
}

Lines ofLeaf(ReagentDatabase& db, MovementKind kind, Grouping grouping, int year, int month,
             const Leaf& leaf) {
    const QDate first(year, month, 1);
    QString condition;
    QVariantList values{DocumentNumbers::flag(kind)};
    if (grouping == Grouping::Supplier) {
        condition = QStringLiteral("v.变动标志 = ? AND v.供应商ID = ?");
        values.append(leaf.value);
    } else {
        condition = QStringLiteral("v.变动标志 = ? AND ") +
                    groupingColumn(grouping).replace(QStringLiteral("COALESCE("),
                                                     QStringLiteral("COALESCE(v.")) +
                    QStringLiteral(" = ?");
        values.append(leaf.text);
    }
    values.append(range(first, first.addMonths(1)));
    return read(kind,
                db.run(linesSql + condition +
                           QStringLiteral(" AND v.登记日期 >= ? AND v.登记日期 < ?") + linesOrder,
                       values));
}

QString leafSummary(MovementKind kind, Grouping grouping, int year, int month,
                    const QString& leafText, const Lines& lines) {
    const bool in = kind == MovementKind::StockIn;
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
    return QString::number(year) + QStringLiteral("年") + QString::number(month) + middle +
           QStringLiteral("〖") + leafText + summaryTail(lines);
}

} // namespace DocumentList
