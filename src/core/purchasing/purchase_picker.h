#pragma once

#include "core/stock/stock_in_search.h"

#include <QList>
#include <QString>

#include <optional>

class ReagentDatabase;

// The reagent picker of the purchase page: suppliers, the reagents it lists, and what a
// picked reagent brings into the purchase list.
namespace PurchasePicker {

using Reagent = StockInSearch::Reagent;

struct Supplier {
    qint64 id = 0;
    QString name;
};
// Every supplier, retired ones too, in key order.
QList<Supplier> suppliers(ReagentDatabase& db);

// Reagents in use that have movements with the supplier.
QList<Reagent> ofSupplier(ReagentDatabase& db, qint64 supplierId);

// Reagents in use whose field (chosen by the first character of the normalised text: a
// Chinese character the name, a digit the bar code, a letter the pinyin code) contains the
// text; an empty text lists every reagent in use, any other first character nothing. With
// the restriction on, only reagents with movements of the supplier, and nothing when no
// supplier is chosen.
QList<Reagent> search(ReagentDatabase& db, const QString& typed, bool onlySupplier,
                      std::optional<qint64> supplierId);

// What the purchase list shows of a picked reagent besides its catalogue texts.
struct Extras {
    QString stock; // sum of its lots; empty when it has none
    QString price; // unit price of its latest receipt; empty when never received
};
Extras extrasOf(ReagentDatabase& db, qint64 reagentId);

// The refusal of a reagent whose name the list already holds.
QString duplicateMessage(const QString& name);

} // namespace PurchasePicker
