/*
 * Builds the stock ledger of one reagent: build() reads its movements in date order, adds each to
 * a running sum of received, issued or scrapped goods, and stores with each line the balance after
 * it. When the span has a start date, one grouped query sums what came before it into an opening
 * row, and that stock is carried into the received sum so that later balances continue from it.
 * LedgerRows takes over the finished lines as plain values and makes a cell's text when asked. The
 * remaining functions supply headers, captions and the lists of groups and reagents.
 */
#include "core/reports/reagent_ledger.h"

#include "core/app/formats.h"
#include "core/app/movement_keys.h"
#include "core/app/pinyin_order.h"
#include "core/app/reagent_database.h"
#include "core/app/row_reader.h"
#include "core/stock/document_numbers.h"

#include <QHash>
#include <QSqlQuery>

#include <cmath>

namespace ReagentLedger {

namespace {

// The reagent's lines with the supplier and operator joined in; same-day lines in the order
// they were recorded. The catalogue data is the same on every line, so it is read once.
const QString linesSql =
    QStringLiteral("SELECT v.登记日期, v.变动标志, COALESCE(v.单号, ''), COALESCE(s.名称, ''),"
                   " COALESCE(v.数量, 0), COALESCE(v.单价, 0), COALESCE(u.用户, '')"
                   " FROM 试剂变动 v"
                   " LEFT JOIN 供应商 s ON s.供应商ID = v.供应商ID"
                   " LEFT JOIN 用户名称及权限 u ON u.ID = v.操作者ID"
                   " WHERE v.试剂ID = ?");
// Kept apart from linesSql because build() may put a date condition between the WHERE clause and
// the ordering. The movement id settles the order within a day, and the running balance depends on
// that order.
const QString linesOrder = QStringLiteral(" ORDER BY v.登记日期, v.变动ID");

// Positions in the SELECT list of linesSql, used to read its rows; a change to one must be made in
// the other.
enum Field { Date, Flag, Number, Supplier, Quantity, Price, Operator };

// The left join keeps a reagent whose manufacturer is not found, with an empty name for it. A
// reagent that is not in the catalogue gives an Info with every text empty.
Info reagentInfo(ReagentDatabase& db, qint64 reagent) {
    QSqlQuery q =
        db.run(QStringLiteral(
                   "SELECT COALESCE(r.试剂名称, ''), COALESCE(r.规格, ''), COALESCE(r.单位, ''),"
                   " COALESCE(m.名称, ''), COALESCE(r.批准文号, ''), COALESCE(r.停用, '')"
                   " FROM 试剂信息表 r LEFT JOIN 厂商 m ON CAST(m.厂商ID AS TEXT) = r.厂商ID"
                   " WHERE r.试剂ID = ?"),
               {reagent});
    if (!q.next())
        return {};
    const QString state = q.value(5).toString() == QLatin1String("0") ? QStringLiteral("已停用")
                                                                      : QStringLiteral("使用中");
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString(), q.value(4).toString(), state};
}

// The header lists, the default widths and the opening and totals rows all have this many entries.
constexpr int ledgerColumns = 19;
constexpr int stockColumn = 15;

// A quantity or value this close to zero is zero (no "-0", no 1e-15 left by subtraction).
double settled(double value) {
    return Format::isZero(value) ? 0.0 : value;
}

QString number(double value) {
    return Format::plainNumber(settled(value));
}

// Quantity and value are summed separately and the average is derived on demand, so rounding an
// average never creeps into later balances.
struct Sum {
    double quantity = 0;
    double value = 0;

    // Value over quantity to two decimals; 0 while the quantity is nothing.
    double average() const {
        if (Format::isZero(quantity))
            return 0;
        // For example, 10 units at 2.00 and 5 at 3.00 hold a value of 35 over 15 units: 2.333
        // becomes 2.33. The test above keeps the division away from a zero quantity.
        return std::round(value / quantity * 100.0) / 100.0;
    }
    Sum minus(const Sum& other) const { return {quantity - other.quantity, value - other.value}; }
};

// Fills three neighbouring cells in the order quantity, average, value. The row must already reach
// column + 2, which is why callers create it with ledgerColumns entries.
void putSum(QStringList& row, int column, const Sum& sum) {
    row[column] = number(sum.quantity);
    row[column + 1] = number(sum.average());
    row[column + 2] = number(sum.value);
}

// The kind of a line's flag; none for a flag that is not one of the three.
std::optional<MovementKind> kindOf(QByteArrayView flag) {
    static const MovementKind kinds[] = {MovementKind::StockIn, MovementKind::StockOut,
                                         MovementKind::Scrap};
    // Parallel to kinds: the same index belongs to the same kind. Both are made once, on the first
    // call, so that reading a long ledger compares bytes without building a text for each line.
    static const QByteArray flags[] = {DocumentNumbers::flag(kinds[0]).toLatin1(),
                                       DocumentNumbers::flag(kinds[1]).toLatin1(),
                                       DocumentNumbers::flag(kinds[2]).toLatin1()};
    for (int i = 0; i < 3; ++i)
        if (flag == flags[i])
            return kinds[i];
    return std::nullopt;
}

// Running sums by kind. Stock is computed from them and has no field of its own: 10 received for
// 20, 3 issued for 6 and 1 scrapped for 2 leave 6 worth 12.
struct Accounts {
    Sum received;
    Sum issued;
    Sum scrapped;

    Sum stock() const {
        return {received.quantity - issued.quantity - scrapped.quantity,
                received.value - issued.value - scrapped.value};
    }
    // Points into this object, so the caller changes the sum itself. Null means that the line
    // belongs to no account and must leave the balance alone.
    Sum* of(std::optional<MovementKind> kind) {
        if (!kind)
            return nullptr;
        switch (*kind) {
        case MovementKind::StockIn:
            return &received;
        case MovementKind::StockOut:
            return &issued;
        case MovementKind::Scrap:
            return &scrapped;
        }
        return nullptr;
    }
};

// The first of the kind's three columns (quantity, price, value).
int kindColumn(MovementKind kind) {
    // These starts must agree with groupColumns() and with the header texts, or amounts would
    // appear under another kind's heading.
    return kind == MovementKind::StockIn ? 6 : kind == MovementKind::StockOut ? 9 : 12;
}

// A line as read, with the balance after it.
struct Line {
    QDate date;
    std::optional<MovementKind> kind;
    QString number;
    QString supplier;
    QString operatorName;
    double quantity = 0;
    double price = 0;
    // Stored for each line so that a row can be shown by itself, without adding up the lines
    // before it.
    Sum stock;
};

// The opening row of a period ledger, a row per line and the totals row. A busy reagent has
// tens of thousands of lines: their texts are made when a row is shown, printed or written,
// not all of them before the list shows.
class LedgerRows : public CellTable {
public:
    LedgerRows(std::optional<QStringList> opening, QList<Line> lines, QStringList totals,
               QString name)
        : opening_(std::move(opening)), lines_(std::move(lines)), totals_(std::move(totals)),
          name_(std::move(name)) {}

    // The totals row is always there, so even a ledger without lines has one row.
    qsizetype rowCount() const override { return (opening_ ? 1 : 0) + lines_.size() + 1; }
    int columnCount() const override { return ledgerColumns; }
    QString text(qsizetype row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return {};
        if (opening_) {
            if (row == 0)
                return opening_->value(column);
            // From here on the row is an index into lines_. With an opening row and three lines,
            // table row 4 becomes 3, which equals the size and so means the totals row. The
            // numbering in column 0 therefore starts at 1 below the opening row.
            --row;
        }
        if (row == lines_.size())
            return totals_.value(column);
        const Line& line = lines_[row];
        switch (column) {
        case 0:
            return QString::number(row + 1);
        case 1:
            return Format::dateText(line.date);
        case 2:
            return line.kind ? DocumentNumbers::kindWord(*line.kind) : QString();
        case 3:
            return line.number;
        case 4:
            return name_;
        case 5:
            return line.supplier;
        case 18:
            return line.operatorName;
        case stockColumn:
            return number(line.stock.quantity);
        case stockColumn + 1:
            return number(line.stock.average());
        case stockColumn + 2:
            return number(line.stock.value);
        }
        // What remains are the nine columns of the three kinds. A line fills the three of its own
        // kind and leaves the other six empty; without a kind it leaves all nine empty.
        if (!line.kind)
            return {};
        const int first = kindColumn(*line.kind);
        if (column < first || column > first + 2)
            return {};
        // An issue of 3 at 2.5 starts at column 9, so columns 9, 10 and 11 take 3, 2.5 and 7.5.
        const double values[] = {line.quantity, line.price, line.quantity * line.price};
        return number(values[column - first]);
    }

private:
    std::optional<QStringList> opening_;
    QList<Line> lines_;
    QStringList totals_;
    QString name_;
};

// Everything before the start, per kind, in one grouped statement.
Accounts opening(ReagentDatabase& db, qint64 reagent, const QDate& start) {
    Accounts result;
    // The comparison is strictly before the start while build() reads from the start onwards, so a
    // line on the start date is counted once. SUM passes over missing amounts, which matches the
    // zero that linesSql puts in their place. With no earlier lines there are no groups, and the
    // sums stay zero.
    QSqlQuery q = db.run(QStringLiteral("SELECT 变动标志, SUM(数量), SUM(数量 * 单价) FROM 试剂变动"
                                        " WHERE 试剂ID = ? AND 登记日期 < ?"
                                        " GROUP BY 变动标志 ORDER BY 变动标志"),
                         {reagent, Format::sqlDate(start)});
    while (q.next())
        if (Sum* sum = result.of(kindOf(q.value(0).toByteArray())))
            *sum = {q.value(1).toDouble(), q.value(2).toDouble()};
    return result;
}

QString startCaption(const QDate& start) {
    return QString::number(start.year()) + QStringLiteral("年") + QString::number(start.month()) +
           QStringLiteral("月1日");
}

// The result is an invalid date for SinceStart, which build() takes as having no lower limit and
// no opening row.
QDate spanStart(Span span, const QDate& today) {
    switch (span) {
    case Span::ThisYear:
        return {today.year(), 1, 1};
    case Span::ThisQuarter:
        // Integer division finds the quarter: for August, (8 - 1) / 3 is 2, and 2 * 3 + 1 gives
        // July.
        return {today.year(), (today.month() - 1) / 3 * 3 + 1, 1};
    case Span::ThisMonth:
        return {today.year(), today.month(), 1};
    case Span::SinceStart:
        break;
    }
    return {};
}

} // namespace

QStringList spanTexts() {
    return {QStringLiteral("建账以来"), QStringLiteral("本年台账"), QStringLiteral("本季台账"),
            QStringLiteral("本月台账")};
}

QString allReagentsText() {
    return QStringLiteral("所有试剂");
}

QStringList groups(ReagentDatabase& db) {
    QStringList result;
    QSqlQuery q = db.run(QStringLiteral("SELECT COALESCE(组别, '') FROM 试剂信息表"
                                        " GROUP BY COALESCE(组别, '') ORDER BY 1"));
    while (q.next())
        result.append(q.value(0).toString());
    PinyinOrder::sort(result);
    return result;
}

QString rootText(const QString& groupEntryText) {
    return groupEntryText + QStringLiteral("试剂名称");
}

KeyedTexts reagents(ReagentDatabase& db, const std::optional<QString>& group, bool inUseFirst) {
    QString sql = QStringLiteral("SELECT r.试剂ID, COALESCE(r.试剂名称, ''), COALESCE(r.停用, '')"
                                 " FROM 试剂信息表 r WHERE ") +
                  MovementKeys::movedCondition(db, QStringLiteral("r"));
    QVariantList values;
    // No group and an empty group differ: the first leaves the condition out and lists all groups,
    // the second selects the reagents that carry none.
    if (group) {
        sql += QStringLiteral(" AND COALESCE(r.组别, '') = ?");
        values.append(*group);
    }
    // Descending, as the ledger tree has always listed them; pinyin codes keep Chinese names
    // in reading order on every engine.
    sql += QStringLiteral(" ORDER BY ");
    // This key must come before the pinyin code to split the list in two; descending order puts
    // "1", which the loop below lists unmarked, ahead of "0".
    if (inUseFirst)
        sql += QStringLiteral("COALESCE(r.停用, '') DESC, ");
    sql += QStringLiteral("r.拼音代码 DESC, r.试剂名称 DESC, r.试剂ID DESC");
    KeyedTexts result;
    RowReader row(db, sql, values);
    while (row.next()) {
        if (row.text(2) == "1")
            result.append(row.integer(0), row.text(1));
        else
            result.append(row.integer(0), row.text(1).toByteArray() + "(已停用)");
    }
    return result;
}

QStringList topHeaders() {
    return {QStringLiteral("序号"),     QStringLiteral("登记时间"), QStringLiteral("类型"),
            QStringLiteral("操作单号"), QStringLiteral("试剂名称"), QStringLiteral("供应商"),
            QStringLiteral("入库信息"), QStringLiteral("入库信息"), QStringLiteral("入库信息"),
            QStringLiteral("出库信息"), QStringLiteral("出库信息"), QStringLiteral("出库信息"),
            QStringLiteral("报损信息"), QStringLiteral("报损信息"), QStringLiteral("报损信息"),
            QStringLiteral("库存信息"), QStringLiteral("库存信息"), QStringLiteral("库存信息"),
            QStringLiteral("经办人员")};
}

QStringList subHeaders() {
    // Starting from the top row leaves columns 0 to 5 and 18 with the same text in both header
    // rows.
    QStringList result = topHeaders();
    const QStringList in = {QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额")};
    for (int c = 0; c < 3; ++c) {
        result[6 + c] = in[c];
        result[9 + c] = in[c];
        result[12 + c] = in[c];
    }
    // Has to follow the loop, which has just written the common caption into column 14.
    result[14] = QStringLiteral("报金额");
    result[15] = QStringLiteral("数量");
    result[16] = QStringLiteral("均价");
    result[17] = QStringLiteral("金额");
    return result;
}

QList<int> groupColumns() {
    return {6, 9, 12, 15};
}

QString listKey() {
    return QStringLiteral("试剂台账列宽");
}

QString defaultWidths() {
    return QStringLiteral("32,97,40,113,108,70,45,54,45,42,47,45,48,49,55,45,48,67,57");
}

Ledger build(ReagentDatabase& db, qint64 reagent, const QString& itemText, Span span,
             const QDate& today) {
    Ledger ledger;
    LedgerTable& t = ledger.table;
    t.headers = subHeaders();
    t.label = QStringLiteral("〖") + itemText + QStringLiteral("〗台账");

    // Its validity decides three things together: the opening row, the date condition of the query
    // and the caption of the totals.
    const QDate start = spanStart(span, today);
    Accounts accounts;
    Sum openingStock;
    std::optional<QStringList> openingRow;
    if (start.isValid()) {
        const Accounts before = opening(db, reagent, start);
        openingStock = before.stock();
        QStringList row(ledgerColumns);
        row[1] = QStringLiteral("承历史数据〖") + startCaption(start) + QStringLiteral("〗前");
        putSum(row, 6, before.received);
        putSum(row, 9, before.issued);
        putSum(row, 12, before.scrapped);
        putSum(row, stockColumn, openingStock);
        ledger.openingRow = 0;
        openingRow = row;
        t.merges.append({0, 1, 1, 5});
        // The balance carries on from the opening stock.
        accounts.received = openingStock;
    }

    QString sql = linesSql;
    // Values are bound by position, so the reagent comes first and the start date, if any, second.
    QVariantList values{reagent};
    if (start.isValid()) {
        sql += QStringLiteral(" AND v.登记日期 >= ?");
        values.append(Format::sqlDate(start));
    }
    // Read before the lines: a forward-only result must not be interrupted by another
    // statement on the same connection.
    const Info info = reagentInfo(db, reagent);
    RowReader reader(db, sql + linesOrder, values);
    // A busy reagent has its lines on a few thousand days: each distinct date is read once.
    QHash<QByteArray, QDate> dates;
    QList<Line> lines;
    while (reader.next()) {
        Line line;
        // A copy of the bytes, since the hash keeps them as a key after the reader has moved on.
        const QByteArray stored = reader.text(Date).toByteArray();
        auto date = dates.find(stored);
        if (date == dates.end())
            date = dates.insert(stored, Format::fromSqlDate(QByteArrayView(stored)));
        line.date = *date;
        line.kind = kindOf(reader.text(Flag));
        line.number = reader.string(Number);
        line.supplier = reader.string(Supplier);
        line.operatorName = reader.string(Operator);
        line.quantity = reader.real(Quantity);
        line.price = reader.real(Price);
        // A line with an unknown flag changes no sum but is still listed, with the balance
        // unchanged.
        if (Sum* sum = accounts.of(line.kind)) {
            sum->quantity += line.quantity;
            sum->value += line.quantity * line.price;
        }
        // Taken after the sums are updated. From an opening stock of 10 worth 20, a receipt of 5
        // at 3 gives 15 worth 35 on this line.
        line.stock = accounts.stock();
        lines.append(std::move(line));
    }
    // Depends on lines within the span: a period with only an opening row keeps the info empty.
    if (!lines.isEmpty())
        ledger.info = info;

    QStringList totals(ledgerColumns);
    totals[1] = start.isValid() ? QStringLiteral("周 期 内 数 量 统 计 合 计:")
                                : QStringLiteral("周 期 数 量 统 计 合 计:");
    // The received sum began with the opening stock, which is taken out again so that the totals
    // show the period alone. With 10 carried over and 5 received, it holds 15 and the cell shows
    // 5. The closing stock below keeps the 10.
    putSum(totals, 6, accounts.received.minus(openingStock));
    putSum(totals, 9, accounts.issued);
    putSum(totals, 12, accounts.scrapped);
    const Sum closing = accounts.stock();
    putSum(totals, stockColumn, closing);
    // Must be worked out before openingRow and lines are moved into LedgerRows. It is the last row
    // there: 4 for an opening row and three lines.
    ledger.totalsRow = static_cast<int>((openingRow ? 1 : 0) + lines.size());
    t.merges.append({ledger.totalsRow, 1, 1, 5});
    t.rows = std::make_shared<LedgerRows>(std::move(openingRow), std::move(lines),
                                          std::move(totals), ledger.info.name);
    ledger.stockQuantity = settled(closing.quantity);
    ledger.stockValue = settled(closing.value);
    return ledger;
}

QString noReagentText() {
    return QStringLiteral("请在下方树形框中选择试剂名称");
}

} // namespace ReagentLedger
