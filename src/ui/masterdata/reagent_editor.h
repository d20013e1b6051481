/*
 * Declares a dialog for maintaining the reagent catalogue, with its state held in members that the
 * private methods share. Catalogue data comes in as ReagentCatalog lists, and entry() hands back a
 * single ReagentCatalog::Entry. Rows are passed between methods as int indexes, while listedIds()
 * gives qint64 ids.
 */
#pragma once

#include "core/masterdata/reagent_catalog.h"

#include <QDialog>

#include <memory>

// Forward declarations are enough for types held here only by pointer, reference or unique_ptr;
// the nested ReagentCatalog types need the full header.
struct AppContext;
class GridList;
class Prompt;
class ReagentDatabase;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// The catalogue editor: a group tree and filters over the list of reagents, and the fields
// to add, change, copy and delete them and to set the stock limits of the listed ones.
class ReagentEditor : public QDialog {
    Q_OBJECT
public:
    ReagentEditor(AppContext& app, Prompt& prompt, QWidget* parent = nullptr);
    // Must be defined where ReagentDatabase is a complete type, because destroying db_ deletes it.
    ~ReagentEditor() override;

protected:
    // Returning true stops the event from reaching the watched object; false lets it through.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void attachTips();

    void fillUnitsAndGroups();
    void fillManufacturers(const QList<ReagentCatalog::Manufacturer>& manufacturers);
    void fillTree();
    void applyFilter();
    void showReagents(const ReagentCatalog::ReagentList& reagents);
    void showSummary();
    void colourRow(int row, bool inUse);
    void rowSelected(int row);
    void copyRowToFields(int row);
    ReagentCatalog::Entry entry() const;
    void clearFields();

    void highlight(QWidget* field);
    void moveFocus(QWidget* from, int step);

    void modify();
    void addOrSave();
    void copyReagent();
    void deleteReagent();
    enum class Limit { Lower, Upper };
    void setAllLimits(Limit limit);
    void clearAllLimits();
    QList<qint64> listedIds() const;

    void openBaseList(int list);
    void openManufacturers();

    // Held by reference, so both objects must outlive the dialog.
    AppContext& app_;
    Prompt& prompt_;
    // Owned here and destroyed before the QDialog base deletes the child widgets, so nothing run
    // during their destruction may use it.
    std::unique_ptr<ReagentDatabase> db_;

    QLabel* heading_ = nullptr;
    QLabel* footer_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QRadioButton* allReagents_ = nullptr;
    QRadioButton* inUseReagents_ = nullptr;
    QRadioButton* retiredReagents_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QLabel* summary_ = nullptr;
    GridList* list_ = nullptr;

    QLineEdit* name_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* specification_ = nullptr;
    QComboBox* unit_ = nullptr;
    QComboBox* group_ = nullptr;
    QLineEdit* approval_ = nullptr;
    QComboBox* manufacturer_ = nullptr;
    QLineEdit* barCode_ = nullptr;
    QLineEdit* lower_ = nullptr;
    QLineEdit* upper_ = nullptr;
    QComboBox* state_ = nullptr;

    QPushButton* addButton_ = nullptr;
    QPushButton* modifyButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* clearLimitsButton_ = nullptr;
    QPushButton* upperButton_ = nullptr;
    QPushButton* lowerButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QPushButton* openUnits_ = nullptr;
    QPushButton* openGroups_ = nullptr;
    QPushButton* openManufacturers_ = nullptr;

    QList<QWidget*> order_;  // Enter / arrow navigation, first to last
    QList<QWidget*> fields_; // every field that shows the focus colour
    // Non-owning and null at first, so check it before dereferencing.
    QWidget* highlighted_ = nullptr;
};
