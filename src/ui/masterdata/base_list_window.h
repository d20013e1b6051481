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
    // preselectedList 1–5 selects that list and is remembered for the rest of the run;
    // 0 selects the list remembered last (the root before any was).
    BaseListWindow(AppContext& app, Prompt& prompt, int preselectedList, QWidget* parent = nullptr);
    ~BaseListWindow() override;

signals:
    // After every successful add, rename or delete; whoever opened the window decides what
    // to refill by what it connects here.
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
