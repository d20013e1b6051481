#pragma once

#include "core/app/message.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ReagentDatabase;

// Purchase lists proposed from past consumption: for one supplier and one purchase period,
// one line per reagent with its stock, the proposed quantity, the last price and the amount.
namespace PurchaseSuggestions {

enum class Mode { ZeroStock, BelowLowerLimit, ZeroStockThenBelowLimit, AllOfSupplier };

// How the proposed quantity treats the stock.
enum class QuantityRule {
    AtLeastOne, // the need, but never below one
    StockAware, // the need, but one when the stock already covers it (or nearly)
};

struct Period {
    QString text;
    int days = 0;
};
// The six purchase periods in their order; the second is the one chosen at set-up.
QList<Period> periods();

struct Supplier {
    qint64 id = 0;
    QString name;
};
// Suppliers in use, in key order.
QList<Supplier> suppliersInUse(ReagentDatabase& db);

// The movement history of a reagent that the quantity is computed from: every movement of
// every kind, over its whole history.
struct History {
    QDate first;
    QDate last;
    double total = 0;
};

// The proposed quantity: the daily rate over the history times the period, rounded to a
// whole number (halves away from zero), raised to 1 by the rule; 1 when the whole history
// lies on one day.
int quantity(const History& history, int periodDays, double stock, QuantityRule rule);

// One line of the purchase list as generation fills it (the 11 cells of the list, the
// running number included).
struct Line {
    QString name;
    QString specification;
    QString manufacturer;
    QString supplier;
    QString stock;
    QString quantity;
    QString price; // empty when the reagent was never received
    QString unit;
    QString amount;
    QString remark;
    bool firstBatch = false; // a zero-stock line of the combined mode, shown in red

    QStringList cells(int number) const;
};

struct Suggestion {
    QList<Line> lines;
    double total = 0;
    QString summary;
    // False when the lines could not be read (the database's lastError() says why): there
    // are then no lines, and the supplier's needs are unknown rather than none.
    bool ok = true;
};

// The lines of a generation: candidates are the reagents with movements of the supplier
// between the start date of the mode's batch and today, in 试剂ID order.
Suggestion generate(ReagentDatabase& db, const Supplier& supplier, int periodDays, Mode mode,
                    const QDate& today);
// What the user is told when a generation could not read its lines.
Message readFailure(const QString& error);

// " 在未来〖30〗天内应向〖name〗采购如下,共计:1,234.50".
QString summary(int periodDays, const QString& supplierName, double total);

} // namespace PurchaseSuggestions
