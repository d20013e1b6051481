#pragma once

#include "core/alerts/warnings.h"

#include <QDialog>

#include <memory>
#include <optional>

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
    // Opens on what was read for it already when given, else reads it itself.
    WarningWindow(AppContext& app, Prompt& prompt, QWidget* parent = nullptr,
                  std::optional<Warnings::Opening> opening = std::nullopt);
    ~WarningWindow() override;

    // Opened from the menu and the statistics window: modal, deleted when closed.
    static void openModal(AppContext& app, Prompt& prompt, QWidget* owner);
    // Opened by itself after login: beside the main window, not blocking it.
    static void openAlongside(AppContext& app, Prompt& prompt, QWidget* owner,
                              Warnings::Opening opening);

private:
    // The window's connection, opened when first needed: a window opened on what was read
    // for it needs none until another category is chosen.
    ReagentDatabase& db();
    void buildTree(const Warnings::Counts& counts);
    void showCategory(QTreeWidgetItem* item);
    void showFailure(const QString& error);

    AppContext& app_;
    Prompt& prompt_;
    std::unique_ptr<ReagentDatabase> db_;
    // The opening's list, shown instead of reading the first category once.
    std::optional<Warnings::List> firstList_;
    QTreeWidget* tree_ = nullptr;
    QLabel* hint_ = nullptr;
    GridList* grid_ = nullptr;
};
