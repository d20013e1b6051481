#pragma once

#include "core/masterdata/reagent_catalog.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ReagentDatabase;

// What the stock-in page offers to choose from: the reagents of the search list, the
// suppliers and storage places, and the price a chosen reagent was last received at.
namespace StockInSearch {

// A catalogue entry with its manufacturer's name, as the purchase picker lists it.
struct Reagent {
    qint64 id = 0;
    QString pinyinCode;
    QString name;
    QString specification;
    QString unit;
    QString group;
    QString approvalNumber;
    QString manufacturerName; // empty when the manufacturer no longer exists
    QString manufacturerId;   // 厂商ID as the catalogue keeps it (text)
    QString barCode;
};

// The rows of a search list.
using ReagentList = ReagentCatalog::ReagentList;

struct Supplier {
    qint64 id = 0;
    QString name;
};

// What a typed search text looks for, by its first character (full-width read as
// half-width): a non-ASCII character the name, a digit the bar code, a letter the pinyin
// code; anything else nothing.
enum class SearchClass { None, Name, BarCode, Pinyin };

// The typed text without blanks (ASCII and full-width) and with full-width characters read
// as their ASCII forms: what is searched for and what an exact match is compared with.
QString normalised(const QString& typed);
SearchClass classify(const QString& normalisedText);
// "试剂名称", "条形码" or "拼音代码".
QString className(SearchClass searchClass);
// The field of a reagent a search class compares.
QString keyOf(const ReagentList& reagents, qsizetype row, SearchClass searchClass);

// The restriction of the search to a supplier's reagents of the last year.
struct Restriction {
    bool on = false;
    std::optional<qint64> supplierId; // none chosen: nothing is found
};

// Reagents in use whose field of the class contains the text (letter case ignored),
// limited by the restriction; ordered by pinyin code.
ReagentList search(ReagentDatabase& db, const QString& normalisedText, SearchClass searchClass,
                   const Restriction& restriction, const QDate& today);
// The row whose key field equals the text, ignoring case, blanks and character width.
std::optional<int> exactMatch(const ReagentList& reagents, SearchClass searchClass,
                              const QString& typed);

// Every reagent, retired ones too; or those of one group.
ReagentList all(ReagentDatabase& db);
ReagentList ofGroup(ReagentDatabase& db, const QString& group);
// Every reagent received from the supplier within the year up to today, retired ones too.
ReagentList fromSupplier(ReagentDatabase& db, qint64 supplierId, const QDate& today);

// The distinct groups of the catalogue, in pinyin order.
QStringList groups(ReagentDatabase& db);
// Suppliers in use, as the supplier list offers them.
QList<Supplier> suppliersInUse(ReagentDatabase& db);
// The storage places, in their base-list order.
QStringList storagePlaces(ReagentDatabase& db);

// The unit price of the reagent's latest receipt (by date, then 变动ID), if any.
std::optional<double> lastPrice(ReagentDatabase& db, qint64 reagentId);

} // namespace StockInSearch
