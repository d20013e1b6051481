#pragma once

#include "core/stock/document_list.h"

#include <QWidget>

#include <functional>
#include <optional>

class GridList;
class ReagentDatabase;
class SettingsFile;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The lower half of a movement page: the lines of the current document with their totals,
// and the collapsible tree of past documents by year, month and a grouping of the lines.
// The same panel serves the stock-in, stock-out and scrap pages.
class DocumentPanel : public QWidget {
    Q_OBJECT
public:
    DocumentPanel(MovementKind kind, ReagentDatabase& db, const SettingsFile& settings,
                  QWidget* parent = nullptr);

    GridList* list() const { return list_; }
    // The 变动ID of a listed line.
    qint64 movementIdAt(int row) const { return lines_.movementIds.value(row); }

    // The 变动ID of the current row's line, if a row is current.
    std::optional<qint64> currentMovementId() const;
    // A cell of the current row (the reagent's name is column 2), empty when none is current.
    QString currentCell(int column) const;

    // Lists the lines of the number, as whenever the page's number box changes.
    void showNumber(const QString& number);
    // Reads the lines shown again (the document or the tree leaf) with their totals, after
    // a line was undone or corrected; the row that was current stays current when it still
    // exists.
    void refresh();
    // Opens or closes the tree, as the ">>" / "<<" button does.
    void toggleTree();
    // Closes the tree, as after every commit.
    void collapseTree();
    bool treeOpen() const;

signals:
    // A number leaf was picked: the page shows that number and, when the number holds a
    // valid date, that date.
    void numberPicked(const QString& number, const QDate& date);

private:
    void buildTree();
    void openNode(QTreeWidgetItem* item);
    void pick(QTreeWidgetItem* item);
    void showLines(DocumentList::Lines lines);
    DocumentList::Grouping grouping() const;

    MovementKind kind_;
    ReagentDatabase& db_;
    DocumentList::Lines lines_;
    // Lists the lines shown now again: the last number or leaf.
    std::function<void()> relist_;

    QPushButton* expandButton_;
    QLabel* summary_;
    QFrame* treeFrame_;
    QComboBox* organisation_;
    QTreeWidget* tree_;
    GridList* list_;
};
