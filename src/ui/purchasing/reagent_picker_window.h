#pragma once

#include "core/purchasing/purchase_picker.h"

#include <QDialog>

#include <memory>
#include <optional>

struct AppContext;
class GridList;
class ReagentDatabase;
class QCheckBox;
class QLineEdit;
class QTreeWidget;

// "试剂采购检索窗口": finds reagents by supplier, pinyin code, name or bar code; a double
// click on a result hands the reagent to the purchase list and leaves the window open.
class ReagentPickerWindow : public QDialog {
    Q_OBJECT
public:
    // Selects the supplier with this ID when the tree offers it.
    ReagentPickerWindow(AppContext& app, std::optional<qint64> supplierId,
                        QWidget* parent = nullptr);
    ~ReagentPickerWindow() override;

    const QList<PurchasePicker::Reagent>& results() const { return results_; }

signals:
    // The reagent double-clicked, with the text of the supplier chosen in the tree.
    void picked(const PurchasePicker::Reagent& reagent, const QString& supplierText);

private:
    void supplierChosen();
    void searchAgain();
    void list(QList<PurchasePicker::Reagent> reagents);
    void rowDoubleClicked(int row);
    std::optional<qint64> chosenSupplier() const;

    AppContext& app_;
    std::unique_ptr<ReagentDatabase> db_;
    QTreeWidget* tree_;
    QLineEdit* search_;
    QCheckBox* onlySupplier_;
    GridList* grid_;
    QList<PurchasePicker::Reagent> results_;
};
