/*
 * Sets up a tree that owns its delegate, and makes entries that belong to the caller until a tree
 * or parent entry takes them.
 */
#include "ui/app/item_tree.h"

#include "ui/app/grid_delegate.h"

ItemTree::ItemTree(const QString& objectName, QWidget* parent) : QTreeWidget(parent) {
    setObjectName(objectName);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setItemDelegate(new GridDelegate(this));
}

QTreeWidgetItem* ItemTree::entry(const QString& text, int role, const QVariant& value) {
    auto* item = new QTreeWidgetItem({text});
    item->setData(0, role, value);
    return item;
}
