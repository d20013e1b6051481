#pragma once

#include "core/reports/reagent_ledger.h"

#include <QTimer>
#include <QWidget>

struct AppContext;
class GridList;
class Prompt;
class ReagentDatabase;
class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The fourth page of the query tab control: a group list and a tree of the reagents that
// moved on the left, the chosen reagent's ledger with its running balance on the right.
class ReagentLedgerPanel : public QWidget {
    Q_OBJECT
public:
    ReagentLedgerPanel(AppContext& app, Prompt& prompt, ReagentDatabase& db,
                       QWidget* parent = nullptr);

    // The reagent ledger was chosen: group list and tree refilled, this year's ledger next.
    void prepare();

    const ReagentLedger::Ledger& shown() const { return shown_; }
    // The background of the totals row.
    static QColor totalsColour();

private:
    void build();
    void groupChosen(int index);
    void fillTree(const std::optional<QString>& group, bool inUseFirst);
    void reagentChosen(QTreeWidgetItem* item);
    void spanChosen(int index);
    void showLedger(QTreeWidgetItem* item);
    void saveWidths();
    void printLedger();
    void exportLedger();

    AppContext& app_;
    Prompt& prompt_;
    ReagentDatabase& db_;
    ReagentLedger::Ledger shown_;
    bool loadingWidths_ = false;
    QTimer widthTimer_;

    QComboBox* group_;
    QComboBox* span_;
    QTreeWidget* tree_;
    QTreeWidgetItem* root_ = nullptr;
    QList<QLabel*> info_;
    QLabel* title_;
    GridList* list_;
};
