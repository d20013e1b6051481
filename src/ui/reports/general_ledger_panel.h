#pragma once

#include "core/reports/general_ledger.h"

#include <QWidget>

struct AppContext;
class GridList;
class Prompt;
class ReagentDatabase;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

// The third page of the query tab control: the period ledger per reagent and the yearly
// summaries of stock-out and scrap values, sharing one list and one title line.
class GeneralLedgerPanel : public QWidget {
    Q_OBJECT
public:
    GeneralLedgerPanel(AppContext& app, Prompt& prompt, ReagentDatabase& db,
                       QWidget* parent = nullptr);

    // The general ledger was chosen: start date to the first of the month, the group and
    // year lists refilled.
    void prepare();
    void runPeriodLedger();
    void runYearlySummary();

    // What the list shows now (empty before the first run and after a summary kind change).
    const LedgerTable& shown() const { return shown_; }

private:
    void build();
    void show(const LedgerTable& table, bool periodLedger);
    void blank();
    void print(bool periodLedger);
    void exportSheet(bool periodLedger);
    void yearChosen(int index);
    void runSummary(GeneralLedger::Summary kind);
    std::optional<GeneralLedger::Summary> chosenSummary() const;

    AppContext& app_;
    Prompt& prompt_;
    ReagentDatabase& db_;
    LedgerTable shown_;
    bool periodShown_ = false;

    QDateEdit* start_;
    QDateEdit* end_;
    QComboBox* group_;
    QComboBox* year_;
    QList<std::pair<QRadioButton*, GeneralLedger::Summary>> summaries_;
    QLabel* label_;
    GridList* list_;
};
