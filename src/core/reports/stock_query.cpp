/*
 * Turns a chosen stock view into one SQL statement and reads the answer into a table of cells, one
 * colour per row and, for lots, a total value. run() picks the path: the lot views differ in their
 * WHERE condition and colours and share lots(), readLots() and lotCell(), while zeroStock() and
 * outsideLimits() read reagents and share reagentCell(). Dates and numbers are kept as values, and
 * the cell functions format them on request. SELECT order, field enums, cell functions, headers(),
 * defaultWidths() and moneyColumns() are tied together by position alone, so a column moves in all
 * of them at once. children() lists the choices that come back to run() as a key or a text.
 */
#include "core/reports/stock_query.h"

#include "core/app/formats.h"
#include "core/app/pinyin_order.h"
#include "core/app/reagent_database.h"
#include "core/app/row_reader.h"
#include "core/app/text_list.h"
#include "core/masterdata/base_lists.h"
#include "core/stock/expiry.h"
#include "core/stock/stock_limits.h"

#include <QSqlQuery>

namespace StockQuery {

namespace {

// 试剂信息表 holds the manufacturer's key as text, hence the cast before comparing. The left join keeps
// a reagent whose manufacturer is not found; its name then comes out empty through COALESCE. The
// constants below are built from this one, so it has to stay above them: within a file they are
// initialized from top to bottom.
const QString manufacturerJoin =
    QStringLiteral(" LEFT JOIN 厂商 m ON CAST(m.厂商ID AS TEXT) = r.厂商ID");

// Ends before any WHERE so that lots() can add a condition and the order. The inner join drops
// lots whose reagent does not exist, while the two left joins keep lots without a known
// manufacturer or supplier. 有效期 is the one column without COALESCE, so it can arrive as NULL.
const QString lotsSql =
    QStringLiteral(
        "SELECT COALESCE(r.试剂名称, ''), COALESCE(r.规格, ''), COALESCE(k.批号, ''), k.有效期,"
        " COALESCE(m.名称, ''), COALESCE(r.组别, ''), COALESCE(k.数量, 0), COALESCE(k.单价, 0),"
        " COALESCE(r.单位, ''), COALESCE(k.存放地点, ''), COALESCE(r.批准文号, ''),"
        " COALESCE(s.名称, '')"
        " FROM 库存表 k"
        " JOIN 试剂信息表 r ON r.试剂ID = k.试剂ID") +
    manufacturerJoin + QStringLiteral(" LEFT JOIN 供应商 s ON s.供应商ID = k.供应商ID");
// Lots of one reagent follow each other by expiry date, and the stock entry's key settles equal
// dates, so the rows keep the same order from one query to the next.
const QString lotsOrder = QStringLiteral(" ORDER BY r.拼音代码, k.有效期, k.入库ID");

// Positions of the columns in lotsSql, counted from 0. The two lists have no other link, so a
// column inserted in the statement needs its entry here at the same place.
enum LotField {
    LotName,
    LotSpecification,
    LotBatch,
    LotExpiry,
    LotManufacturer,
    LotGroup,
    LotQuantity,
    LotPrice,
    LotUnit,
    LotPlace,
    LotApproval,
    LotSupplier,
};

// The columns of the two layouts' lists, the running number included.
constexpr int lotColumnCount = 14;
// Both reagent layouts have eight columns; they differ in what the last one holds, see
// reagentCell().
constexpr int reagentColumnCount = 8;

// The key comes last as a tie-breaker, so reagents with the same code and name keep a fixed order.
const QString reagentOrder = QStringLiteral(" ORDER BY r.拼音代码, r.试剂名称, r.试剂ID");

// Sums the lots of each reagent before joining, so limits are compared with the reagent's whole
// stock: lots of 4 and 3 count as 7. The inner join leaves out reagents that have no lot;
// zeroStock() looks for those. The text ends in WHERE, so a condition must follow.
const QString limitSql =
    QStringLiteral(
        "SELECT COALESCE(r.试剂名称, ''), COALESCE(r.规格, ''), COALESCE(m.名称, ''), b.新数量,"
        " COALESCE(r.单位, ''), COALESCE(r.组别, ''), COALESCE(r.下限, 0), COALESCE(r.上限, 0)"
        " FROM 试剂信息表 r"
        " JOIN (SELECT 试剂ID, SUM(数量) AS 新数量 FROM 库存表 GROUP BY 试剂ID) b"
        " ON b.试剂ID = r.试剂ID") +
    manufacturerJoin + QStringLiteral(" WHERE ");

// A WHERE condition without the keyword, with the values for its question marks in the order they
// appear. An empty sql means no restriction.
struct Condition {
    QString sql;
    QVariantList values;
};

// The lines of a stock view, their texts kept apart: a line's texts one after another in
// one text list, so a view of thousands of lots makes a few blocks instead of nine strings a
// lot, and frees them as fast.
template <typename Line> struct TextRows {
    // Holds exactly Line::TextCount texts for each entry of lines, in the order of Line::Text. A
    // reader that appends one too few or too many shifts the texts of the rows after it.
    TextList texts;
    QList<Line> lines;

    qsizetype size() const { return lines.size(); }
    // With the nine texts of a LotLine, the Batch (2) of row 2 is text 2 * 9 + 2 = 20. Neither row
    // nor field is checked here.
    QString text(qsizetype row, typename Line::Text field) const {
        return texts.text(row * Line::TextCount + field);
    }
};

// A lot as the lot views list it; its texts, in this order, are kept beside it.
struct LotLine {
    // TextCount must stay last: its value is the number of texts before it, and it serves as the
    // stride in TextRows.
    enum Text {
        Name,
        Specification,
        Batch,
        Manufacturer,
        Group,
        Unit,
        Place,
        Approval,
        Supplier,
        TextCount,
    };
    QDate expiry;
    double quantity = 0;
    double price = 0;
};

// Makes the text of one cell from the stored lot. Row and column count from 0, so row 0 shows the
// running number 1; a column outside the layout gives an empty text. The cases follow the order of
// headers() for the lot layout.
QString lotCell(const TextRows<LotLine>& lots, qsizetype row, int column) {
    const LotLine& lot = lots.lines[row];
    const auto text = [&](LotLine::Text field) {
        return lots.text(row, field);
    };
    switch (column) {
    case 0:
        return QString::number(row + 1);
    case 1:
        return text(LotLine::Name);
    case 2:
        return text(LotLine::Specification);
    case 3:
        return text(LotLine::Batch);
    case 4:
        return Format::dateText(lot.expiry);
    case 5:
        return text(LotLine::Manufacturer);
    case 6:
        return text(LotLine::Group);
    case 7:
        return Format::plainNumber(lot.quantity);
    case 8:
        return Format::money(lot.price);
    case 9:
        return text(LotLine::Unit);
    case 10:
        // The amount is not stored but multiplied here from the unrounded price, the same product
        // that readLots() adds to the total.
        return QStringLiteral("￥") + Format::money(lot.quantity * lot.price);
    case 11:
        return text(LotLine::Place);
    case 12:
        return text(LotLine::Approval);
    case 13:
        return text(LotLine::Supplier);
    default:
        return {};
    }
}

// Reads the statement of lots() to its end. The view decides the colour where its condition has
// already settled the expiry; in the other lot views the date of each lot does.
Result readLots(RowReader&& row, View view, const QDate& today, int reminderDays) {
    // The statement's text columns in the order of a lot's texts.
    constexpr LotField textFields[LotLine::TextCount] = {
        LotName, LotSpecification, LotBatch,    LotManufacturer, LotGroup,
        LotUnit, LotPlace,         LotApproval, LotSupplier};
    Result result;
    TextRows<LotLine> lots;
    while (row.next()) {
        LotLine lot;
        // Appends the texts in the order of LotLine::Text, not of the statement: the statement has
        // the expiry date at position 3 and numbers at 6 and 7, which are kept in the line itself.
        for (const LotField field : textFields)
            lots.texts.append(row.text(field));
        lot.expiry = Format::fromSqlDate(row.text(LotExpiry));
        lot.quantity = row.real(LotQuantity);
        lot.price = row.real(LotPrice);
        // Summed without rounding the single lots; rounding is left to the formatting. Two lots of
        // 3 at 12.50 and 2 at 4.00 give 37.50 + 8.00 = 45.50.
        result.total += lot.quantity * lot.price;
        // Near expiry is tested before expired, so a date that met both tests would turn blue.
        RowColour colour = RowColour::Plain;
        if (view == View::NearExpiry)
            colour = RowColour::Blue;
        else if (view == View::Expired)
            colour = RowColour::Red;
        else if (Expiry::isNear(lot.expiry, today, reminderDays))
            colour = RowColour::Blue;
        else if (Expiry::isExpired(lot.expiry, today))
            colour = RowColour::Red;
        // One colour and one line per record, appended together, so that row numbers mean the same
        // lot in both lists.
        result.colours.append(colour);
        lots.lines.append(lot);
    }
    // The lines and texts move into the table, which calls lotCell() for its cells; lots is not to
    // be used after this.
    result.rows =
        std::make_shared<ListTable<TextRows<LotLine>>>(std::move(lots), lotColumnCount, &lotCell);
    return result;
}

// The common way of the lot views: puts the condition between the fixed parts of the statement and
// hands the reader on.
Result lots(ReagentDatabase& db, View view, const Condition& condition, const QDate& today,
            int reminderDays) {
    // Without a condition the keyword has to go as well, since WHERE directly followed by ORDER BY
    // is not valid SQL.
    const QString where =
        condition.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql;
    return readLots(RowReader(db, lotsSql + where + lotsOrder, condition.values), view, today,
                    reminderDays);
}

// A reagent as the zero-stock and stock-limit views list it: its last column is the approval
// number for the one, the limit passed for the others. Its texts, in this order, are kept
// beside it (the approval number only for the zero-stock view).
struct ReagentLine {
    // Also the column order of the zeroStock() statement, whose columns are copied by position.
    // The limit views still store an empty Approval so that the stride stays six.
    enum Text {
        Name,
        Specification,
        Manufacturer,
        Unit,
        Group,
        Approval,
        TextCount,
    };
    double stock = 0;
    double limit = 0;
};

// Serves both reagent layouts; zero chooses what column 7 shows. zeroStockCell() and limitCell()
// fix that choice, because the table takes a cell function with just table, row and column.
QString reagentCell(const TextRows<ReagentLine>& reagents, qsizetype row, int column, bool zero) {
    const ReagentLine& reagent = reagents.lines[row];
    const auto text = [&](ReagentLine::Text field) {
        return reagents.text(row, field);
    };
    switch (column) {
    case 0:
        return QString::number(row + 1);
    case 1:
        return text(ReagentLine::Name);
    case 2:
        return text(ReagentLine::Specification);
    case 3:
        return text(ReagentLine::Manufacturer);
    case 4:
        return Format::plainNumber(reagent.stock);
    case 5:
        return text(ReagentLine::Unit);
    case 6:
        return text(ReagentLine::Group);
    case 7:
        return zero ? text(ReagentLine::Approval) : Format::plainNumber(reagent.limit);
    default:
        return {};
    }
}

QString zeroStockCell(const TextRows<ReagentLine>& reagents, qsizetype row, int column) {
    return reagentCell(reagents, row, column, true);
}

QString limitCell(const TextRows<ReagentLine>& reagents, qsizetype row, int column) {
    return reagentCell(reagents, row, column, false);
}

// Finds reagents without a single row in 库存表. A reagent whose lots remain with a quantity of 0 is
// therefore not listed here.
Result zeroStock(ReagentDatabase& db) {
    Result result;
    TextRows<ReagentLine> reagents;
    RowReader row(
        db, QStringLiteral("SELECT COALESCE(r.试剂名称, ''), COALESCE(r.规格, ''),"
                           " COALESCE(m.名称, ''), COALESCE(r.单位, ''), COALESCE(r.组别, ''),"
                           " COALESCE(r.批准文号, '') FROM 试剂信息表 r") +
                manufacturerJoin +
                QStringLiteral(" WHERE r.停用 = '1' AND NOT EXISTS"
                               " (SELECT 1 FROM 库存表 k WHERE k.试剂ID = r.试剂ID)") +
                reagentOrder);
    while (row.next()) {
        // Stock and limit stay at their default 0, so the quantity column shows zero without being
        // read.
        reagents.lines.append(ReagentLine{});
        // Columns 0 to 5 of the statement are the six texts in the order of ReagentLine::Text,
        // which lets one counter serve both.
        for (int column = 0; column < ReagentLine::TextCount; ++column)
            reagents.texts.append(row.text(column));
    }
    result.colours = QList<RowColour>(reagents.size(), RowColour::Plain);
    result.rows = std::make_shared<ListTable<TextRows<ReagentLine>>>(
        std::move(reagents), reagentColumnCount, &zeroStockCell);
    return result;
}

// Lists reagents whose summed stock is below the lower or above the upper limit. A view other than
// BelowLower is taken for AboveUpper, so run() calls this for those two alone.
Result outsideLimits(ReagentDatabase& db, View view) {
    const bool below = view == View::BelowLower;
    // The column names passed here must be ones that limitSql knows: 新数量 is the sum from its
    // subquery b, the limits come from r.
    const QString condition =
        below ? StockLimits::belowLowerSql(QStringLiteral("b.新数量"), QStringLiteral("r.下限"))
              : StockLimits::aboveUpperSql(QStringLiteral("b.新数量"), QStringLiteral("r.上限"));
    Result result;
    TextRows<ReagentLine> reagents;
    RowReader row(db, limitSql + condition + reagentOrder);
    while (row.next()) {
        // Column 3 is the summed stock, 6 the lower and 7 the upper limit; just the limit that
        // belongs to the view is kept, and limitCell() shows it last.
        reagents.lines.append(ReagentLine{row.real(3), row.real(below ? 6 : 7)});
        // Name, specification, manufacturer, unit and group: position 3 is skipped because it is
        // the number read above.
        for (const int column : {0, 1, 2, 4, 5})
            reagents.texts.append(row.text(column));
        // An empty text in the place of the approval number. Without it a reagent would have five
        // texts, and row 1 would be looked up from text 6 while its name stood at 5.
        reagents.texts.append(QByteArrayView());
    }
    result.colours = QList<RowColour>(reagents.size(), RowColour::Red);
    result.rows = std::make_shared<ListTable<TextRows<ReagentLine>>>(
        std::move(reagents), reagentColumnCount, &limitCell);
    return result;
}

// Expects a statement with the key in column 0 and the shown name in column 1, and keeps the order
// of the records.
KeyedTexts choices(RowReader&& row) {
    KeyedTexts result;
    while (row.next())
        result.append(row.integer(0), row.text(1));
    return result;
}

// The common end of the lot views' summary lines: the number of lots and their total value.
QString lotTail(const Result& result) {
    return QString::number(result.size()) + QStringLiteral("条库存记录,合计金额：￥") +
           Format::money(result.total);
}

} // namespace

QList<View> commonViews() {
    return {View::AllStock, View::ZeroStock,  View::NearExpiry,
            View::Expired,  View::BelowLower, View::AboveUpper};
}

QList<View> detailViews() {
    return {View::ByReagent, View::ByGroup, View::ByStoragePlace, View::BySupplier,
            View::ByManufacturer};
}

QString viewText(View view) {
    switch (view) {
    case View::AllStock:
        return QStringLiteral("全部库存试剂");
    case View::ZeroStock:
        return QStringLiteral("零库存试剂");
    case View::NearExpiry:
        return QStringLiteral("将要过期试剂");
    case View::Expired:
        return QStringLiteral("已经过期试剂");
    case View::BelowLower:
        return QStringLiteral("超下限试剂");
    case View::AboveUpper:
        return QStringLiteral("超上限试剂");
    case View::ByReagent:
        return QStringLiteral("按试剂名称查询");
    case View::ByGroup:
        return QStringLiteral("按试剂组别查询");
    case View::ByStoragePlace:
        return QStringLiteral("按存放地点查询");
    case View::BySupplier:
        return QStringLiteral("按供应商查询");
    case View::ByManufacturer:
        return QStringLiteral("按生产厂家查询");
    }
    return {};
}

// Finds the view by comparing with viewText(), so the texts of the views must differ from each
// other. A text that belongs to no view, such as a root's or the placeholder's, gives none.
std::optional<View> viewOfText(const QString& text) {
    for (const View view : commonViews() + detailViews())
        if (viewText(view) == text)
            return view;
    return std::nullopt;
}

QString commonRootText() {
    return QStringLiteral("请选择常用库存查询方式");
}

QString detailRootText() {
    return QStringLiteral("请选择库存查询方式");
}

QString placeholderText() {
    return QStringLiteral("正在加载数据......");
}

// Decides which headers and widths key a view gets. A view not named here falls to the lot layout,
// which must agree with the reader that run() chooses for it.
Layout layout(View view) {
    switch (view) {
    case View::ZeroStock:
    case View::BelowLower:
    case View::AboveUpper:
        return Layout::Reagents;
    default:
        return Layout::Lots;
    }
}

// The titles in the column order of lotCell() and reagentCell(): 14 for lots, 8 for reagents. In
// the reagent layout the last title names what column 7 holds for the view.
QStringList headers(View view) {
    if (layout(view) == Layout::Lots)
        return {QStringLiteral("序号"),     QStringLiteral("试剂名称"), QStringLiteral("规格"),
                QStringLiteral("批  号"),   QStringLiteral("有效期"),   QStringLiteral("生产厂家"),
                QStringLiteral("组别"),     QStringLiteral("数量"),     QStringLiteral("单价"),
                QStringLiteral("单位"),     QStringLiteral("金额"),     QStringLiteral("存放地点"),
                QStringLiteral("批准文号"), QStringLiteral("供应商")};
    const bool zero = view == View::ZeroStock;
    QString last = QStringLiteral("批准文号");
    if (view == View::BelowLower)
        last = QStringLiteral("报警下限值");
    else if (view == View::AboveUpper)
        last = QStringLiteral("报警上限值");
    return {QStringLiteral("序号"),
            QStringLiteral("试剂名称"),
            QStringLiteral("试剂规格"),
            QStringLiteral("生产厂家"),
            zero ? QStringLiteral("数量") : QStringLiteral("库存数量"),
            QStringLiteral("单位"),
            QStringLiteral("组别"),
            last};
}

QString listKey(Layout layout) {
    return layout == Layout::Lots ? QStringLiteral("库存查询列表")
                                  : QStringLiteral("库存查询列表零库存");
}

// Fourteen widths, one for each column of the lot layout, running number first.
QString defaultWidths() {
    return QStringLiteral("39,102,89,70,91,95,72,42,40,37,48,79,81,74");
}

// Positions of unit price and amount in lotCell(), counted from 0 with the running number as
// column 0.
QList<int> moneyColumns() {
    return {8, 10};
}

std::optional<QString> requiredWording(View view) {
    switch (view) {
    case View::AllStock:
    case View::NearExpiry:
    case View::Expired:
        return QStringLiteral("使用本功能");
    case View::BelowLower:
    case View::AboveUpper:
        return QStringLiteral("库存查询");
    default:
        return std::nullopt;
    }
}

// Reads the children of one category; a view that is not a detail category has none. What run()
// later compares is the key for reagents, suppliers and manufacturers, and the text for groups and
// storage places.
KeyedTexts children(ReagentDatabase& db, View category) {
    switch (category) {
    case View::ByReagent:
        // The reagents of the lots' index, then sorted: probing the lots for every reagent in
        // pinyin order took three times as long.
        return choices(RowReader(db, QStringLiteral("SELECT r.试剂ID, COALESCE(r.试剂名称, '')"
                                                    " FROM 试剂信息表 r WHERE r.试剂ID IN"
                                                    " (SELECT 试剂ID FROM 库存表)") +
                                         reagentOrder));
    case View::ByGroup: {
        KeyedTexts result;
        for (const BaseListEntry& entry : BaseLists::entries(db, 3))
            result.append(entry.id, entry.text.toUtf8());
        return result;
    }
    case View::ByStoragePlace: {
        QStringList places;
        // NULL and empty places fall into one group, and run() applies the same COALESCE, so the
        // empty choice finds the lots of both kinds.
        QSqlQuery q = db.run(QStringLiteral("SELECT COALESCE(存放地点, '') FROM 库存表"
                                            " GROUP BY COALESCE(存放地点, '') ORDER BY 1"));
        while (q.next())
            places.append(q.value(0).toString());
        // The list is put in its final order here, after the database has removed the duplicates.
        PinyinOrder::sort(places);
        KeyedTexts result;
        for (const QString& place : places)
            result.append(0, place.toUtf8());
        return result;
    }
    // Takes the suppliers from their own table without asking for lots, so a choice can lead to an
    // empty list; the same holds for manufacturers below.
    case View::BySupplier:
        return choices(
            RowReader(db, QStringLiteral("SELECT 供应商ID, COALESCE(名称, '') FROM 供应商"
                                         " ORDER BY 拼音代码, 名称, 供应商ID")));
    case View::ByManufacturer:
        return choices(RowReader(db, QStringLiteral("SELECT 厂商ID, COALESCE(名称, '') FROM 厂商"
                                                    " ORDER BY 拼音代码, 名称, 厂商ID")));
    default:
        return {};
    }
}

// Chooses statement and condition for the view. child matters to the detail views alone; the
// common views ignore it. Its values are bound to question marks rather than written into the SQL,
// so a quote in a storage place does not break the statement.
Result run(ReagentDatabase& db, View view, const QDate& today, int reminderDays,
           const Choice& child) {
    switch (view) {
    case View::ZeroStock:
        return zeroStock(db);
    case View::BelowLower:
    case View::AboveUpper:
        return outsideLimits(db, view);
    case View::AllStock:
        return lots(db, view, {}, today, reminderDays);
    case View::NearExpiry: {
        const Expiry::Condition c = Expiry::near(QStringLiteral("k.有效期"), today, reminderDays);
        return lots(db, view, {c.sql, c.values}, today, reminderDays);
    }
    case View::Expired: {
        const Expiry::Condition c = Expiry::expired(QStringLiteral("k.有效期"), today);
        return lots(db, view, {c.sql, c.values}, today, reminderDays);
    }
    case View::ByReagent:
        return lots(db, view, {QStringLiteral("k.试剂ID = ?"), {child.id}}, today, reminderDays);
    case View::ByGroup:
        return lots(db, view, {QStringLiteral("r.组别 = ?"), {child.text}}, today, reminderDays);
    case View::ByStoragePlace:
        return lots(db, view, {QStringLiteral("COALESCE(k.存放地点, '') = ?"), {child.text}}, today,
                    reminderDays);
    case View::BySupplier:
        return lots(db, view, {QStringLiteral("k.供应商ID = ?"), {child.id}}, today, reminderDays);
    case View::ByManufacturer:
        // 试剂信息表 keeps the manufacturer's key as text.
        return lots(db, view, {QStringLiteral("r.厂商ID = ?"), {QString::number(child.id)}}, today,
                    reminderDays);
    }
    return {};
}

// childText appears in the detail views' lines and is ignored by the others. Lot views close with
// the count and value from lotTail(), reagent views with the count alone, since their total stays
// 0.
QString summary(View view, const QString& childText, const Result& result) {
    const QString n = QString::number(result.size());
    switch (view) {
    case View::AllStock:
        return QStringLiteral("  〖全部库存〗试剂共有") + lotTail(result);
    case View::NearExpiry:
        return QStringLiteral("  〖将要过期〗的试剂共有") + lotTail(result);
    case View::Expired:
        return QStringLiteral("  〖已经过期〗的试剂共有") + lotTail(result);
    case View::ByReagent:
        return QStringLiteral("  〖") + childText + QStringLiteral("〗共有") + lotTail(result);
    case View::ByGroup:
        return QStringLiteral("  〖") + childText + QStringLiteral("〗试剂共有") + lotTail(result);
    case View::ByStoragePlace:
        return QStringLiteral("  〖") + childText + QStringLiteral("〗还有") + lotTail(result);
    case View::BySupplier:
        return QStringLiteral("  由〖") + childText + QStringLiteral("〗供应的试剂共有") +
               lotTail(result);
    case View::ByManufacturer:
        return QStringLiteral("  由〖") + childText + QStringLiteral("〗生产的试剂共有") +
               lotTail(result);
    case View::ZeroStock:
        return QStringLiteral("  〖零库存试剂〗共有") + n + QStringLiteral("条库存记录。");
    case View::BelowLower:
        return QStringLiteral("  〖低于库存下限的试剂〗共有") + n + QStringLiteral("条库存记录。");
    case View::AboveUpper:
        return QStringLiteral("  〖高于库存上限的试剂〗共有") + n + QStringLiteral("条库存记录.");
    }
    return {};
}

} // namespace StockQuery
