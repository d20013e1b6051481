#include "ui/app/item_tree.h"

#include "ui/app/grid_delegate.h"

namespace {

class IconEntry : public QTreeWidgetItem {
public:
    IconEntry(const QString& text, const QIcon& icon) : QTreeWidgetItem({text}), icon_(icon) {}

    QVariant data(int column, int role) const override {
        if (column == 0 && role == Qt::DecorationRole)
            return icon_;
        return QTreeWidgetItem::data(column, role);
    }

private:
    QIcon icon_;
};

} // namespace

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

QTreeWidgetItem* ItemTree::entry(const QString& text, int role, const QVariant& value,
                                 const QIcon& icon) {
    auto* item = new IconEntry(text, icon);
    item->setData(0, role, value);
    return item;
}
