#pragma once

#include "core/alerts/warnings.h"

#include <QDate>
#include <QList>
#include <QString>

#include <utility>

class ReagentDatabase;

// The overview of the money that went through the store and of the stock now: movement
// values per kind and period, stock values, reagent counts and the warning counts. Each
// group of figures is one statement; a figure with nothing to sum is an empty text.
namespace Statistics {

enum class Kind { In, Out, Scrap };
enum class Span { All, Year, Quarter, Month, Today };
enum class Stock { All, Expired, NearExpiry, AboveUpper, BelowLower };
enum class Reagents { All, InUse, Retired };

QList<Kind> kinds();
QList<Span> spans();
QString kindFlag(Kind kind);
// 入库, 出库, 报损 and 所有, 本年, 本季, 本月, 今日: the label 标签_本月入库 is span + kind.
QString kindText(Kind kind);
QString spanText(Span span);

struct Overview {
    bool ok = false;
    QString error;
    QString movements[3][5]; // [kind][span]; empty when nothing moved
    QString stock[5];        // empty when there is no such stock
    int reagents[3] = {0, 0, 0};
    QList<int> warnings; // the five warning counts, in category order
};
Overview compute(ReagentDatabase& db, const QDate& today, int reminderDays);

// What a hover over a figure shows: the figure split by reagent group.
struct Figure {
    enum class Of { Movement, Stock, Reagents } of = Of::Movement;
    Kind kind = Kind::In;
    Span span = Span::All;
    Stock stock = Stock::All;
    Reagents reagents = Reagents::All;
};
struct Breakdown {
    bool ok = false;
    QString error;
    QString text; // header, one line per group, closing rule
};
Breakdown breakdown(ReagentDatabase& db, const Figure& figure, const QDate& today,
                    int reminderDays);

// The same figure as values per group, groups in pinyin order (for the charts).
struct Groups {
    bool ok = false;
    QString error;
    QList<std::pair<QString, double>> values;
};
Groups byGroup(ReagentDatabase& db, const Figure& figure, const QDate& today, int reminderDays);

// Monthly movement values of today's year, for the charts: [kind][month 0–11].
struct Year {
    bool ok = false;
    QString error;
    double values[3][12] = {};
};
Year monthsOfYear(ReagentDatabase& db, const QDate& today);

} // namespace Statistics
