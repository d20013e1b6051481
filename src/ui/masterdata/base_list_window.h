#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
class Prompt;
class QTreeWidgetItem;

// The window of the five pick lists (departments, persons, groups, units, storage places).
class BaseListWindow : public QDialog {
    Q_OBJECT
public:
    // Who opened the window decides which drop-down lists are refilled after a change.
    enum class Opener { MainWindow, ReagentEditor };

    // preselectedList 1–5 selects that list and is remembered for the rest of the run;
    // 0 selects the list remembered last (the root before any was).
    BaseListWindow(AppContext& app, Prompt& prompt, Opener opener, int preselectedList,
                   QWidget* parent = nullptr);
    ~BaseListWindow() override;

    Opener opener() const;

signals:
    // After every successful add, rename or delete: the opener refills its lists.
    void openerListsChanged();

private:
    void selectList(QTreeWidgetItem* item);
    void fillList();
    void addEntry();
    void renameEntry();
    void deleteEntry();
    void moveEntry(int step);

    struct State;
    std::unique_ptr<State> state_;
};
