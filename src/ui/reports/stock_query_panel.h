#pragma once

#include "core/reports/stock_query.h"

#include <QWidget>

struct AppContext;
class GridList;
class Prompt;
class ReagentDatabase;
class QLabel;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

// The second page of the query tab control: the tree of stock views and the list of the
// view chosen in it.
class StockQueryPanel : public QWidget {
    Q_OBJECT
public:
    StockQueryPanel(AppContext& app, Prompt& prompt, ReagentDatabase& db,
                    QWidget* parent = nullptr);

    // The page is entered or the stock query chosen: the common views, their tab shown.
    void prepare();
    void runView(StockQuery::View view, const StockQuery::Choice& child = {});

    std::optional<StockQuery::View> shownView() const { return shown_; }
    const StockQuery::Result& result() const { return result_; }
    // The print and export buttons: the view on screen.
    void printReport();
    void exportReport();

private:
    void build();
    void buildTree(int page);
    void expanded(QTreeWidgetItem* item);
    void selected(QTreeWidgetItem* item);

    AppContext& app_;
    Prompt& prompt_;
    ReagentDatabase& db_;
    std::optional<StockQuery::View> shown_;
    StockQuery::Result result_;
    QString shownChild_; // the detail view's child

    QTabBar* pages_;
    QTreeWidget* tree_;
    QLabel* summary_;
    GridList* list_;
};
