#include "core/reports/general_ledger.h"

#include "core/app/formats.h"
#include "core/app/movement_totals.h"
#include "core/app/pinyin_order.h"
#include "core/app/reagent_database.h"
#include "core/app/row_reader.h"
#include "core/masterdata/base_lists.h"

#include <QHash>
#include <QSqlQuery>

#include <array>
#include <optional>

namespace GeneralLedger {

namespace {

// In, out and scrap of every reagent that moved in the range, each sum without ELSE so a
// kind that did not move stays NULL (an empty cell); the current stock comes from the lots
// grouped per reagent. The flag list lets the engine seek the (flag, date) index.
const QString periodSql = QStringLiteral(
    "SELECT COALESCE(r.试剂名称, ''), COALESCE(r.规格, ''), COALESCE(m.名称, ''),"
    " COALESCE(r.组别, ''), COALESCE(r.单位, ''),"
    " g.入库量, g.入库金额, g.出库量, g.出库金额, g.报损量, g.报损金额, s.库存量, s.库存金额"
    " FROM (SELECT 试剂ID,"
    " SUM(CASE WHEN 变动标志 = '1' THEN 数量 END) AS 入库量,"
    " SUM(CASE WHEN 变动标志 = '1' THEN 数量 * 单价 END) AS 入库金额,"
    " SUM(CASE WHEN 变动标志 = '2' THEN 数量 END) AS 出库量,"
    " SUM(CASE WHEN 变动标志 = '2' THEN 数量 * 单价 END) AS 出库金额,"
    " SUM(CASE WHEN 变动标志 = '3' THEN 数量 END) AS 报损量,"
    " SUM(CASE WHEN 变动标志 = '3' THEN 数量 * 单价 END) AS 报损金额"
    " FROM 试剂变动 WHERE 变动标志 IN ('1', '2', '3') AND 登记日期 >= ? AND 登记日期 < ?"
    " GROUP BY 试剂ID) g"
    " JOIN 试剂信息表 r ON r.试剂ID = g.试剂ID"
    " LEFT JOIN 厂商 m ON CAST(m.厂商ID AS TEXT) = r.厂商ID"
    " LEFT JOIN (SELECT 试剂ID, SUM(数量) AS 库存量, SUM(数量 * 单价) AS 库存金额"
    " FROM 库存表 GROUP BY 试剂ID) s ON s.试剂ID = r.试剂ID");
const QString periodOrder = QStringLiteral(" ORDER BY r.拼音代码, r.试剂名称, r.试剂ID");

// Stock-out and scrap values of a date range per day, department and kind: small enough
// (days × departments × 2) to arrange into months and departments here. They are kept per
// day and department, and summed from the lines only where those totals could not be made.
QString yearSql(ReagentDatabase& db) {
    if (MovementTotals::byDepartmentAvailable(db))
        return QStringLiteral(
                   "SELECT 登记日期, 认领部门, 变动标志, CASE WHEN 值行数 > 0 THEN 金额 END"
                   " FROM ") +
               MovementTotals::departmentTable() +
               QStringLiteral(" WHERE 变动标志 IN ('2', '3') AND 登记日期 >= ? AND 登记日期 < ?"
                              " ORDER BY 登记日期, 认领部门, 变动标志");
    return QStringLiteral(
        "SELECT 登记日期, COALESCE(认领部门, ''), 变动标志, SUM(数量 * 单价) FROM 试剂变动"
        " WHERE 变动标志 IN ('2', '3') AND 登记日期 >= ? AND 登记日期 < ?"
        " GROUP BY 登记日期, COALESCE(认领部门, ''), 变动标志"
        " ORDER BY 登记日期, 2, 变动标志");
}

// The named departments of stock-out and scrap lines, one index seek each (an index on
// department and kind), instead of grouping every line ever recorded. The kind is compared
// as an expression so the engine walks departments, not the (kind, date) index.
const QString namedDepartmentsSql =
    QStringLiteral("WITH RECURSIVE d(部门) AS ("
                   " SELECT (SELECT MIN(认领部门) FROM 试剂变动"
                   " WHERE 认领部门 > '' AND 变动标志 || '' IN ('2', '3'))"
                   " UNION ALL"
                   " SELECT (SELECT MIN(v.认领部门) FROM 试剂变动 v"
                   " WHERE v.认领部门 > d.部门 AND v.变动标志 || '' IN ('2', '3'))"
                   " FROM d WHERE d.部门 IS NOT NULL)"
                   " SELECT 部门 FROM d WHERE 部门 IS NOT NULL");
// Whether any stock-out or scrap line has no department: one index seek for '' and one for
// NULL. The kind is also a range so that PostgreSQL seeks it in the index rather than
// filtering every receipt (receipts have no department), and each probe is a first row in
// index order: with EXISTS, PostgreSQL expects the many lines without a department to match
// at once and reads the whole table instead.
const QString unnamedDepartmentSql =
    QStringLiteral("SELECT CASE WHEN (SELECT 变动标志 FROM 试剂变动 WHERE 认领部门 = ''"
                   " AND 变动标志 >= '2' AND 变动标志 <= '3' AND 变动标志 IN ('2', '3')"
                   " ORDER BY 认领部门, 变动标志 LIMIT 1) IS NOT NULL"
                   " OR (SELECT 变动标志 FROM 试剂变动 WHERE 认领部门 IS NULL"
                   " AND 变动标志 >= '2' AND 变动标志 <= '3' AND 变动标志 IN ('2', '3')"
                   " ORDER BY 认领部门, 变动标志 LIMIT 1) IS NOT NULL THEN 1 ELSE 0 END");

QString plain(const std::optional<double>& value) {
    return value ? Format::plainNumber(*value) : QString();
}

QString cell(const QVariant& value) {
    return value.isNull() ? QString() : Format::plainNumber(value.toDouble());
}

QString yuanPlain(double value) {
    return QStringLiteral("￥") + Format::plainNumber(value);
}

QString yuanMoney(double value) {
    return QStringLiteral("￥") + Format::money(value);
}

void add(std::optional<double>& sum, double value) {
    sum = sum.value_or(0) + value;
}

// Out, scrap and both of one cell of a summary; missing when nothing moved.
struct Values {
    std::optional<double> out;
    std::optional<double> scrap;

    std::optional<double> both() const {
        if (!out && !scrap)
            return std::nullopt;
        return out.value_or(0) + scrap.value_or(0);
    }
    void add(bool isOut, double value) { GeneralLedger::add(isOut ? out : scrap, value); }
};

struct YearValues {
    std::array<Values, 12> months;
    QHash<QString, Values> departments;
    std::array<QHash<QString, Values>, 12> monthDepartments;
};

YearValues yearValues(ReagentDatabase& db, int year) {
    YearValues result;
    const QDate first(year, 1, 1);
    RowReader row(db, yearSql(db), {Format::sqlDate(first), Format::sqlDate(first.addYears(1))});
    while (row.next()) {
        if (row.isNull(3))
            continue;
        const QDate date = Format::fromSqlDate(row.text(0));
        if (!date.isValid())
            continue;
        const int m = date.month() - 1;
        const QString department = row.string(1);
        const bool isOut = row.text(2) == QByteArrayView("2");
        const double value = row.real(3);
        result.months[m].add(isOut, value);
        result.departments[department].add(isOut, value);
        result.monthDepartments[m][department].add(isOut, value);
    }
    return result;
}

QString monthText(int year, int month) {
    return QString::number(year) + QStringLiteral("年") + QString::number(month) +
           QStringLiteral("月");
}

QString summaryLabel(int year, const QString& kind) {
    return QStringLiteral("  ") + QString::number(year) +
           QStringLiteral("年试剂出库及报损情况汇总表〖") + kind + QStringLiteral("〗");
}

LedgerTable byMonth(const YearValues& values, int year) {
    LedgerTable t;
    t.headers = {QStringLiteral("序号"), QStringLiteral("月   份"), QStringLiteral("出库金额"),
                 QStringLiteral("报损金额"), QStringLiteral("合计金额")};
    t.widths = {60, 130, 150, 150, 150};
    QList<QStringList> rows;
    double out = 0, scrap = 0, both = 0;
    for (int m = 0; m < 12; ++m) {
        const Values& v = values.months[m];
        rows.append({QString::number(m + 1), monthText(year, m + 1), plain(v.out), plain(v.scrap),
                     plain(v.both())});
        out += v.out.value_or(0);
        scrap += v.scrap.value_or(0);
        both += v.both().value_or(0);
    }
    t.merges.append({12, 0, 1, 2});
    rows.append({QStringLiteral("金额合计:"), QStringLiteral("金额合计:"), yuanPlain(out),
                 yuanPlain(scrap), yuanPlain(both)});
    t.setRows(std::move(rows));
    t.label = summaryLabel(year, QStringLiteral("按月份汇总"));
    return t;
}

// Every department of the list, then any the year has that the list did not (a line
// recorded between the two statements).
QStringList allDepartments(const QStringList& listed, const QHash<QString, Values>& year) {
    QStringList result = listed;
    QStringList extra;
    for (auto it = year.begin(); it != year.end(); ++it)
        if (!listed.contains(it.key()))
            extra.append(it.key());
    if (!extra.isEmpty()) {
        result.append(extra);
        PinyinOrder::sort(result);
    }
    return result;
}

LedgerTable byDepartment(const YearValues& values, const QStringList& departments, int year) {
    LedgerTable t;
    t.headers = {QStringLiteral("序号"), QStringLiteral("认领部门"), QStringLiteral("出库金额"),
                 QStringLiteral("报损金额"), QStringLiteral("合计金额")};
    t.widths = {60, 130, 150, 150, 150};
    QList<QStringList> rows;
    double out = 0, scrap = 0, both = 0;
    for (const QString& department : departments) {
        const Values v = values.departments.value(department);
        rows.append({QString::number(rows.size() + 1), department, plain(v.out), plain(v.scrap),
                     plain(v.both())});
        out += v.out.value_or(0);
        scrap += v.scrap.value_or(0);
        both += v.both().value_or(0);
    }
    rows.append({QString(), QStringLiteral("部门合计:"), yuanPlain(out), yuanPlain(scrap),
                 yuanPlain(both)});
    t.setRows(std::move(rows));
    t.label = summaryLabel(year, QStringLiteral("按领取部门汇总"));
    return t;
}

LedgerTable byMonthAndDepartment(const YearValues& values, const QStringList& departments,
                                 int year) {
    LedgerTable t;
    t.headers = {QStringLiteral("月  份"),   QStringLiteral("领取部门"),
                 QStringLiteral("出库金额"), QStringLiteral("报损金额"),
                 QStringLiteral("部门合计"), QStringLiteral("月份合计")};
    t.widths = {80, 100, 100, 100, 100, 100};
    const int n = static_cast<int>(departments.size());
    QList<QStringList> rows;
    double out = 0, scrap = 0, both = 0;
    for (int m = 0; m < 12 && n > 0; ++m) {
        const int first = static_cast<int>(rows.size());
        double month = 0;
        for (const QString& department : departments) {
            const Values v = values.monthDepartments[m].value(department);
            rows.append({monthText(year, m + 1), department, plain(v.out), plain(v.scrap),
                         plain(v.both()), QString()});
            out += v.out.value_or(0);
            scrap += v.scrap.value_or(0);
            month += v.both().value_or(0);
        }
        both += month;
        rows[first][5] = yuanMoney(month);
        if (n > 1) {
            t.merges.append({first, 0, n, 1});
            t.merges.append({first, 5, n, 1});
        }
    }
    const int total = static_cast<int>(rows.size());
    rows.append({QStringLiteral("金额合计:"), QStringLiteral("金额合计:"), yuanMoney(out),
                 yuanMoney(scrap), yuanMoney(both), yuanMoney(both)});
    t.setRows(std::move(rows));
    t.merges.append({total, 0, 1, 2});
    t.merges.append({total, 4, 1, 2});
    t.label = summaryLabel(year, QStringLiteral("按月份及部门明细汇总"));
    return t;
}

} // namespace

QStringList periodHeaders() {
    return {QStringLiteral("序号"),     QStringLiteral("试剂名称"), QStringLiteral("试剂规格"),
            QStringLiteral("生产厂家"), QStringLiteral("试剂组别"), QStringLiteral("入库量"),
            QStringLiteral("出库量"),   QStringLiteral("报损量"),   QStringLiteral("库存量"),
            QStringLiteral("单位"),     QStringLiteral("入库金额"), QStringLiteral("出库金额"),
            QStringLiteral("报损金额"), QStringLiteral("库存金额")};
}

QString periodListKey() {
    return QStringLiteral("总账查询列宽");
}

QString periodDefaultWidths() {
    return QStringLiteral("41,73,75,103,67,60,60,60,60,45,69,74,70,70");
}

QString allGroupsText() {
    return QStringLiteral("全部组别试剂");
}

QStringList groups(ReagentDatabase& db) {
    return BaseLists::texts(db, 3);
}

LedgerTable periodLedger(ReagentDatabase& db, const QDate& first, const QDate& last,
                         const std::optional<QString>& group, const QString& groupText) {
    LedgerTable t;
    t.headers = periodHeaders();
    QString sql = periodSql;
    QVariantList values{Format::sqlDate(first), Format::sqlDate(last.addDays(1))};
    if (group) {
        sql += QStringLiteral(" WHERE r.组别 = ?");
        values.append(*group);
    }
    QSqlQuery q = db.run(sql + periodOrder, values);
    QList<QStringList> rows;
    while (q.next()) {
        const auto text = [&q](int field) {
            return q.value(field).toString();
        };
        const auto yuan = [&q](int field) {
            return QStringLiteral("￥") + cell(q.value(field));
        };
        rows.append({QString::number(rows.size() + 1), text(0), text(1), text(2), text(3),
                     cell(q.value(5)), cell(q.value(7)), cell(q.value(9)), cell(q.value(11)),
                     text(4), yuan(6), yuan(8), yuan(10), yuan(12)});
    }
    t.setRows(std::move(rows));
    t.label = QStringLiteral("  ") + Format::dateText(first) + QStringLiteral("至") +
              Format::dateText(last) + QStringLiteral("试剂出入库及库存情况表〖") + groupText +
              QStringLiteral("〗");
    return t;
}

QList<int> years(ReagentDatabase& db) {
    // The first and last date of each kind come from the (flag, date) index in a seek each;
    // the years between are probed by one statement, a seek each.
    QSqlQuery q =
        db.run(QStringLiteral("SELECT (SELECT MIN(登记日期) FROM 试剂变动 WHERE 变动标志 = '1'),"
                              " (SELECT MAX(登记日期) FROM 试剂变动 WHERE 变动标志 = '1'),"
                              " (SELECT MIN(登记日期) FROM 试剂变动 WHERE 变动标志 = '2'),"
                              " (SELECT MAX(登记日期) FROM 试剂变动 WHERE 变动标志 = '2'),"
                              " (SELECT MIN(登记日期) FROM 试剂变动 WHERE 变动标志 = '3'),"
                              " (SELECT MAX(登记日期) FROM 试剂变动 WHERE 变动标志 = '3')"));
    if (!q.next())
        return {};
    int low = 0, high = 0;
    for (int i = 0; i < 6; ++i) {
        const QDate date = Format::fromSqlDate(q.value(i));
        if (!date.isValid())
            continue;
        low = low == 0 ? date.year() : std::min(low, date.year());
        high = std::max(high, date.year());
    }
    if (low == 0)
        return {};
    QList<int> result{high};
    if (high - 1 > low) {
        QSqlQuery between = db.run(
            QStringLiteral("WITH RECURSIVE y(n) AS (SELECT CAST(? AS INTEGER) UNION ALL"
                           " SELECT n - 1 FROM y WHERE n - 1 > ?)"
                           " SELECT n FROM y WHERE EXISTS (SELECT 1 FROM 试剂变动 WHERE 变动标志 IN"
                           " ('1', '2', '3') AND 登记日期 >= %1 AND 登记日期 < %2) ORDER BY n DESC")
                .arg(db.dateFromText(ReagentDatabase::yearStartText(QStringLiteral("y.n"))),
                     db.dateFromText(ReagentDatabase::yearStartText(QStringLiteral("y.n + 1")))),
            {high - 1, low});
        while (between.next())
            result.append(between.value(0).toInt());
    }
    if (low != high)
        result.append(low);
    return result;
}

QStringList departments(ReagentDatabase& db) {
    QStringList result;
    QSqlQuery named = db.run(namedDepartmentsSql);
    while (named.next())
        result.append(named.value(0).toString());
    if (db.scalar(unnamedDepartmentSql).toInt() == 1)
        result.append(QString());
    PinyinOrder::sort(result);
    return result;
}

LedgerTable yearlySummary(ReagentDatabase& db, int year, Summary kind) {
    const YearValues values = yearValues(db, year);
    switch (kind) {
    case Summary::ByMonth:
        return byMonth(values, year);
    case Summary::ByDepartment:
        return byDepartment(values, allDepartments(departments(db), values.departments), year);
    case Summary::ByMonthAndDepartment:
        break;
    }
    return byMonthAndDepartment(values, allDepartments(departments(db), values.departments), year);
}

QString noYearText() {
    return QStringLiteral("请选择查询年度!");
}

} // namespace GeneralLedger
