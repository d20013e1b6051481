#pragma once

#include "core/purchasing/purchase_orders.h"
#include "core/purchasing/purchase_picker.h"
#include "core/purchasing/purchase_suggestions.h"
#include "ui/app/work_page.h"

#include <optional>

struct AppContext;
class GridList;
class Prompt;
class ReagentDatabase;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The purchase page of the main window: purchase lists generated from consumption for one
// supplier, edited, saved as orders, and the order history.
class PurchasePage : public WorkPage {
    Q_OBJECT
public:
    PurchasePage(AppContext& app, Prompt& prompt, ReagentDatabase& db, QWidget* parent = nullptr);

    void setUp() override;
    void layOut() override;

    // The generation command of the supplier menu for the current supplier item.
    void generate(PurchaseSuggestions::Mode mode);
    // The lines of the purchase list as they stand.
    QList<PurchaseOrders::Line> lines() const;

private:
    void resetList();
    void emptyList();
    void tabChanged(int index);
    void supplierMenuRequested(const QPoint& position);
    void historyMenuRequested(const QPoint& position);
    void openPicker();
    void addPicked(const PurchasePicker::Reagent& reagent, const QString& supplierText);
    void cellEdited(int row, int column);
    void deleteLine();
    void deleteLineAt(int row);
    void save();
    void loadHistory();
    void openOrder(QTreeWidgetItem* item);
    void deleteOrder();
    void showListTotal();
    void printList();
    void exportList();
    bool listHasColumns() const;

    AppContext& app_;
    Prompt& prompt_;
    ReagentDatabase& db_;
    QTabWidget* tabs_;
    QTreeWidget* suppliers_;
    QComboBox* period_;
    QTreeWidget* history_;
    QLabel* orderTime_;
    QLabel* orderOperator_;
    QLabel* summary_;
    GridList* list_;
    QMenu* supplierMenu_;
    QMenu* historyMenu_;
    std::optional<qint64> openedOrder_;
    QString openedItemText_;
};
