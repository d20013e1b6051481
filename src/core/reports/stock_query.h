#pragma once

#include "core/app/cell_table.h"
#include "core/app/keyed_texts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ReagentDatabase;

// The stock query: what is on the shelves now, in six common views and five detail views.
// Lot views list stock lots with their reagent's data; reagent views list reagents without
// stock or outside their limits. Each view is one statement with its names joined in.
namespace StockQuery {

enum class View {
    AllStock,
    ZeroStock,
    NearExpiry,
    Expired,
    BelowLower,
    AboveUpper,
    ByReagent,
    ByGroup,
    ByStoragePlace,
    BySupplier,
    ByManufacturer,
};

enum class Layout { Lots, Reagents };
enum class RowColour { Plain, Blue, Red };

// The common views in tree order, and the detail categories in tree order.
QList<View> commonViews();
QList<View> detailViews();
// "全部库存试剂", …, "按生产厂家查询".
QString viewText(View view);
std::optional<View> viewOfText(const QString& text);
QString commonRootText();
QString detailRootText();
QString placeholderText();

Layout layout(View view);
QStringList headers(View view);
QString listKey(Layout layout);
QString defaultWidths();
// Lot layout: unit price and amount are right-aligned.
QList<int> moneyColumns();

// The refusal wording when the view needs the stock query right; none when it is open.
std::optional<QString> requiredWording(View view);

// A child of a detail category: the name shown and the key it stands for (0 for a
// storage place, which is its own text).
struct Choice {
    qint64 id = 0;
    QString text;
};
// Every child of a detail category, in the tree's order.
KeyedTexts children(ReagentDatabase& db, View category);

struct Result {
    // The cells of each row, the running number first; a lot view formats a cell only when it
    // is drawn, printed or exported.
    std::shared_ptr<const CellTable> rows = std::make_shared<TextTable>(QList<QStringList>(), 0);
    QList<RowColour> colours; // one per row
    double total = 0;         // lot views: quantity × unit price of every lot
    qsizetype size() const { return rows->rowCount(); }
};

// Today and the near-expiry horizon decide the expiry views and the lot colours.
Result run(ReagentDatabase& db, View view, const QDate& today, int reminderDays,
           const Choice& child = {});
QString summary(View view, const QString& childText, const Result& result);

} // namespace StockQuery
