#pragma once

#include "core/app/keyed_texts.h"
#include "core/reports/ledger_table.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ReagentDatabase;

// The reagent ledger: every movement of one reagent in date order (same-day lines in the
// order they were recorded) with the stock balance after each one: quantity, average price
// and value. A period ledger starts from an opening row that carries everything before it.
namespace ReagentLedger {

// The entries of the period list, in order.
enum class Span { SinceStart, ThisYear, ThisQuarter, ThisMonth };
QStringList spanTexts();

// Entry 0 of the group list.
QString allReagentsText();
// The groups reagents of the catalogue carry, in pinyin order; an empty and a missing group
// are one.
QStringList groups(ReagentDatabase& db);
// "所有试剂试剂名称": the tree's root for the chosen group entry.
QString rootText(const QString& groupEntryText);

// Reagents with at least one movement, of the group when one is given: their names, marked
// "(已停用)" when retired. Reagents in use come first when asked (the page's first fill).
KeyedTexts reagents(ReagentDatabase& db, const std::optional<QString>& group, bool inUseFirst);

// The two header rows: columns 0-5 and 18 have one header over both rows; 6-17 form four
// groups of three under a group header.
QStringList topHeaders();
QStringList subHeaders();
// The first column of each three-column group.
QList<int> groupColumns();
QString listKey();
QString defaultWidths();

struct Info {
    QString name;
    QString specification;
    QString unit;
    QString manufacturer;
    QString approval;
    QString state; // "使用中" or "已停用"
};

struct Ledger {
    LedgerTable table; // label: the title naming the reagent
    Info info;         // empty when the ledger has no movement
    int openingRow = -1;
    int totalsRow = -1;
    // Closing balance, as numbers.
    double stockQuantity = 0;
    double stockValue = 0;
};

// The ledger of the reagent (0: none, as for the tree's root) over the span that ends
// never: lines dated after today count too. itemText is the tree item's text.
Ledger build(ReagentDatabase& db, qint64 reagent, const QString& itemText, Span span,
             const QDate& today);

// "请在下方树形框中选择试剂名称".
QString noReagentText();

} // namespace ReagentLedger
