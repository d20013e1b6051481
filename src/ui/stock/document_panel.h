#pragma once

#include "core/stock/document_list.h"

#include <QWidget>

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

    // Lists the lines of the number, as whenever the page's number box changes.
    void showNumber(const QString& number);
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

    QPushButton* expandButton_;
    QLabel* summary_;
    QFrame* treeFrame_;
    QComboBox* organisation_;
    QTreeWidget* tree_;
    GridList* list_;
};
