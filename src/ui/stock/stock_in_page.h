#pragma once

#include "core/stock/stock_in.h"
#include "core/stock/stock_in_search.h"
#include "ui/app/work_page.h"

#include <memory>
#include <optional>

struct AppContext;
class DocumentPanel;
class GridList;
class Prompt;
class ReagentDatabase;
template <typename Result> class ReadAhead;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class StockInPageForm;
}

// The stock-in page: find a reagent, fill in the receipt and commit it; the lower half lists
// the current document and the tree of past ones. The page wires its controls to the
// StockIn services and keeps the reagent the user chose.
class StockInPage : public WorkPage {
    Q_OBJECT
public:
    StockInPage(AppContext& app, Prompt& prompt, ReagentDatabase& db, QWidget* parent = nullptr);
    // Must be defined where Ui::StockInPageForm is a complete type, since destroying ui_ deletes
    // the form.
    ~StockInPage() override;

    void setUp() override;
    void refillMasterData() override;
    // Reads the list of all reagents for the next set-up on a side thread, while the caller
    // builds other windows. Only on SQLite: a new server connection costs more than it saves.
    void readReagentsAhead();

    // Hands out a reference to the live member, which is empty while nothing is chosen. Copy the
    // value if it has to outlast a later choice.
    const std::optional<StockIn::ChosenReagent>& chosenReagent() const { return chosen_; }
    DocumentPanel* documents() const { return documents_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void findControls();
    void connectControls();

    void fillSuppliers();
    void fillStoragePlaces();
    void fillGroups();
    void showReagents(StockInSearch::ReagentList reagents);
    void setSummary(const QString& text);
    // The reagents of the chosen group; those of all groups may be given, read already.
    void listGroup(std::optional<StockInSearch::ReagentList> allReagents = std::nullopt);
    void search();
    void supplierChosen();
    void listSupplierReagents();
    void restrictionToggled(bool on);
    void choose(int row);
    void clearChoice();
    void updateAmount();

    void setNumber(const QString& number);
    void proposeNumber();
    void toToday();
    void newNumber();
    void numberPicked(const QString& number, const QDate& date);

    void commit();
    void focusAfterRefusal(StockIn::Step step);

    // Callers have to test the result before using it, as there may be no supplier id.
    std::optional<qint64> supplierId() const;

    AppContext& app_;
    Prompt& prompt_;
    ReagentDatabase& db_;
    std::unique_ptr<Ui::StockInPageForm> ui_;

    // These pointers have no initialisers, so nothing may read them before they are assigned.
    QDateEdit* date_;
    QLineEdit* number_;
    QPushButton* today_;
    QPushButton* newNumber_;
    QComboBox* supplier_;
    QCheckBox* restriction_;
    QLineEdit* invoice_;
    QLineEdit* searchBox_;
    QLineEdit* name_;
    QLineEdit* batch_;
    QCheckBox* batchRequired_;
    QDateEdit* expiry_;
    QLineEdit* quantity_;
    QLineEdit* unit_;
    QLineEdit* price_;
    QLineEdit* amount_;
    QComboBox* storage_;
    QComboBox* group_;
    QLabel* summary_;
    QPushButton* commit_;
    GridList* searchList_;
    DocumentPanel* documents_;

    StockInSearch::ReagentList listed_;
    std::unique_ptr<ReadAhead<StockInSearch::ReagentList>> reagentsAhead_;
    std::optional<StockIn::ChosenReagent> chosen_;
};
