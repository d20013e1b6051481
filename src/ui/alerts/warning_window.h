#pragma once

#include "core/alerts/warnings.h"

#include <QDialog>

#include <memory>

struct AppContext;
class GridList;
class Prompt;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class ReagentDatabase;

// "试剂警示信息窗口": the five warning categories with their counts, and the lots or
// reagents of the chosen one. It only reads, so it may stay open beside the stock pages.
class WarningWindow : public QDialog {
    Q_OBJECT
public:
    WarningWindow(AppContext& app, Prompt& prompt, QWidget* parent = nullptr);
    ~WarningWindow() override;

    // Opened from the menu and the statistics window: modal, deleted when closed.
    static void openModal(AppContext& app, Prompt& prompt, QWidget* owner);
    // Opened by itself after login: beside the main window, not blocking it.
    static void openAlongside(AppContext& app, Prompt& prompt, QWidget* owner);

private:
    void buildTree();
    void showCategory(QTreeWidgetItem* item);
    void showFailure(const QString& error);

    AppContext& app_;
    Prompt& prompt_;
    std::unique_ptr<ReagentDatabase> db_;
    QTreeWidget* tree_ = nullptr;
    QLabel* hint_ = nullptr;
    GridList* grid_ = nullptr;
};
