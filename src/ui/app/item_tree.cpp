#include "ui/app/item_tree.h"

#include "ui/app/grid_delegate.h"

namespace {

// An entry that keeps its text, its value and its icon itself. A plain QTreeWidgetItem keeps
// them in lists of lists, five blocks an entry, and opening a category of reagent names makes
// thousands of entries at a time. Everything else an item holds stays where Qt keeps it. What
// reads those lists directly instead of data() does not see the three: columnCount(), clone(),
// streaming and the model's itemData() (dragging); the trees use none of them.
class Entry : public QTreeWidgetItem {
public:
    Entry(const QString& text, int role, const QVariant& value, const QIcon& icon)
        : display_(text), role_(role), value_(value), icon_(icon) {}

    QVariant data(int column, int role) const override {
        if (column == 0) {
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return display_;
            if (role == role_)
                return value_;
            if (role == Qt::DecorationRole && !icon_.isNull())
                return icon_;
        }
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant& value) override {
        if (column != 0 || (role != Qt::DisplayRole && role != Qt::EditRole && role != role_)) {
            QTreeWidgetItem::setData(column, role, value);
            return;
        }
        QVariant& kept = role == role_ ? value_ : display_;
        if (kept == value)
            return;
        kept = value;
        emitDataChanged();
    }

private:
    QVariant display_;
    int role_;
    QVariant value_;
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
    return new Entry(text, role, value, QIcon());
}

QTreeWidgetItem* ItemTree::entry(const QString& text, int role, const QVariant& value,
                                 const QIcon& icon) {
    return new Entry(text, role, value, icon);
}
