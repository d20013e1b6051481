#pragma once

#include "core/stock/lots.h"
#include "ui/app/work_page.h"

#include <QColor>

#include <optional>

struct AppContext;
class DocumentPanel;
class GridList;
class Prompt;
class QuantityBox;
class ReagentDatabase;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// What the stock-out and scrap pages share: they draw on a lot chosen from a list of lots
// in stock, for a department and a person, under a document number and date; the lower
// half lists the current document and the tree of past ones. The page keeps the lot the
// user chose from the moment of choosing; refilling the list clears that choice.
class LotPage : public WorkPage {
    Q_OBJECT
public:
    ~LotPage() override;

    const std::optional<Lots::Lot>& chosenLot() const { return chosen_; }
    DocumentPanel* documents() const { return documents_; }
    GridList* lotList() const { return lotList_; }

    void layOut() override;
    void refillMasterData() override;

protected:
    // The page's own controls, found by their names in its form.
    struct Controls {
        QDateEdit* date = nullptr;
        QLineEdit* number = nullptr;
        QPushButton* today = nullptr;
        QPushButton* newNumber = nullptr;
        QComboBox* department = nullptr;
        QComboBox* person = nullptr;
        QLineEdit* searchBox = nullptr;
        QLineEdit* name = nullptr;
        QuantityBox* quantity = nullptr;
        QLineEdit* unit = nullptr;
        QLineEdit* amount = nullptr;
        QWidget* lotArea = nullptr;      // placeholder of the lot list
        QWidget* documentArea = nullptr; // placeholder of the document panel
        QString lotListName;
        QString lotListKey;
    };

    LotPage(MovementKind kind, const QString& objectName, AppContext& app, Prompt& prompt,
            ReagentDatabase& db, QWidget* parent);
    // Called by the page once its form is set up.
    void build(const Controls& controls);

    // The entry steps both pages take: the department and person lists without a choice,
    // the number proposed for the date shown, the lots listed for the search text.
    void enterPage();
    void fillPeople();
    void proposeNumber();
    void searchLots();
    // Replaces the listed lots; the list then has no current row and no lot is chosen.
    void showLots(Lots::LotList lots, const QColor& colour = {});
    // After a successful commit: the document again, the lots again (so no lot is
    // current), the focus back in the search box, the tree closed.
    void afterCommit();
    // The lot holds less than the user asked for: the box shows what it holds.
    void showLotQuantity(double quantity);

    static std::optional<QString> chosenText(const QComboBox* box);
    int listedLots() const { return static_cast<int>(listed_.size()); }

    // Enter, Up and Down of the page's own flow; true when handled.
    virtual bool keyPressed(QObject* watched, int key) = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppContext& app_;
    Prompt& prompt_;
    ReagentDatabase& db_;
    const MovementKind kind_;
    Controls c_;
    GridList* lotList_ = nullptr;
    DocumentPanel* documents_ = nullptr;

private:
    void choose(int row);
    void clearChoice();
    void updateAmount();
    void setNumber(const QString& number);
    void toToday();
    void newNumber();
    void numberPicked(const QString& number, const QDate& date);
    void searchTextChanged(const QString& text);
    void fillCombo(QComboBox* box, const QStringList& texts);

    Lots::LotList listed_;
    std::optional<Lots::Lot> chosen_;
};
