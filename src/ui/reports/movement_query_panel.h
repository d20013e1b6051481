#pragma once

#include "core/reports/movement_query.h"
#include "core/reports/movement_report.h"

#include <QWidget>

#include <optional>

struct AppContext;
class GridList;
class LongListBox;
class Prompt;
class ReagentDatabase;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The first page of the query tab control: movements of one kind by conditions, by document
// number, by invoice or by scrap reason. The kind comes from the query-type bar.
class MovementQueryPanel : public QWidget {
    Q_OBJECT
public:
    // How the list on screen was obtained; the printed report names it.
    enum class Mode { None, Conditions, Number, InvoiceOrReason };

    MovementQueryPanel(AppContext& app, Prompt& prompt, ReagentDatabase& db,
                       QWidget* parent = nullptr);

    // Entering the page: the start date goes to the first of the month, the filter lists
    // are refilled and the kind's number, invoice and reason lists prepared.
    void enter(std::optional<MovementKind> kind);
    // A kind radio of the bar was clicked: the list keeps only its header row.
    void switchKind(MovementKind kind);
    // The stock query was chosen: no invoice or reason stays chosen.
    void clearInvoiceChoice();

    std::optional<MovementKind> kind() const { return kind_; }
    Mode mode() const { return mode_; }
    QString conditionText() const { return conditionText_; }
    const MovementQuery::Result& result() const { return result_; }
    // What produced the list on screen; none before the first query of the kind.
    const std::optional<MovementReport::Description>& description() const { return description_; }

    void runConditions();
    void numberChosen(int index);
    void invoiceChosen(int index);
    // The print and export buttons.
    void printReport();
    void exportReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void fillFilters();
    void prepareVariant();
    void searchReagents();
    void show(MovementQuery::Result result, const QString& summary);
    Periods::Period chosenPeriod() const;
    std::optional<Periods::Period> checkedPeriod() const;

    AppContext& app_;
    Prompt& prompt_;
    ReagentDatabase& db_;
    std::optional<MovementKind> kind_;
    Mode mode_ = Mode::None;
    QString conditionText_;
    MovementQuery::Result result_;
    std::optional<MovementReport::Description> description_;

    QList<std::pair<QRadioButton*, Periods::Kind>> periods_;
    QDateEdit* start_;
    QDateEdit* end_;
    LongListBox* supplier_;
    LongListBox* manufacturer_;
    LongListBox* reagent_;
    LongListBox* group_;
    QLineEdit* pinyin_;
    QCheckBox* withRetired_;
    QPushButton* run_;
    QLabel* numberLabel_;
    LongListBox* numbers_;
    QLabel* invoiceLabel_;
    LongListBox* invoices_;
    QLabel* summary_;
    GridList* list_;
};
