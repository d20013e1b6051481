#pragma once

class ReagentDatabase;

// Indexes the stock pages' look-ups rely on beyond those every new database gets: the
// last-price look-up (reagent, flag, date) and the supplier leaves of the document tree
// (supplier, date). Idempotent; returns false when a statement failed.
namespace StockIndexes {

bool ensure(ReagentDatabase& db);

} // namespace StockIndexes
