#pragma once

#include "ui/app/work_page.h"

#include <QList>

struct AppContext;
class GeneralLedgerPanel;
class MovementQueryPanel;
class Prompt;
class ReagentDatabase;
class ReagentLedgerPanel;
class StockQueryPanel;
class QRadioButton;
class QTabWidget;

// The query page of the main window: the query-type bar with its six radios above the
// query tab control (movements, stock, general ledger, reagent ledger).
class QueryPage : public WorkPage {
    Q_OBJECT
public:
    // The query type the page remembers: the three movement kinds, stock, general ledger.
    enum Type { StockInQuery = 1, StockOutQuery, ScrapQuery, StockQueryType, LedgerQuery };

    QueryPage(AppContext& app, Prompt& prompt, ReagentDatabase& db, QWidget* parent = nullptr);

    void setUp() override;
    void layOut() override;

    int queryType() const { return type_; }
    MovementQueryPanel* movements() const { return movements_; }
    StockQueryPanel* stock() const { return stock_; }
    GeneralLedgerPanel* ledger() const { return ledger_; }
    ReagentLedgerPanel* reagentLedger() const { return reagentLedger_; }

private:
    void typeChosen(int index);

    AppContext& app_;
    int type_ = StockInQuery;
    QList<QRadioButton*> types_;
    QTabWidget* tabs_;
    MovementQueryPanel* movements_;
    StockQueryPanel* stock_;
    GeneralLedgerPanel* ledger_;
    ReagentLedgerPanel* reagentLedger_;
};
