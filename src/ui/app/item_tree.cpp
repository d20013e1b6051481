#include "ui/app/item_tree.h"

#include "ui/app/grid_delegate.h"

#include <memory>

namespace {

// An entry that keeps its text, its value and its icon itself. A plain QTreeWidgetItem keeps
// them in lists of lists, five blocks an entry, and opening a category of reagent names makes
// thousands of entries at a time. Everything else an item holds stays where Qt keeps it. What
// reads those lists directly instead of data() does not see the three: columnCount(), clone(),
// streaming and the model's itemData() (dragging); the trees use none of them.
// The text is either the entry's own or a name of a list every entry of a category shares.
class Entry : public QTreeWidgetItem {
public:
    Entry(const QString& text, int role, const QVariant& value, const QIcon& icon)
        : display_(text), role_(role), value_(value), icon_(icon) {}
    Entry(std::shared_ptr<const TextList> names, qsizetype at, int role, qint64 key,
          const QIcon& icon)
        : names_(std::move(names)), at_(at), role_(role), value_(key), icon_(icon) {}

    QVariant data(int column, int role) const override {
        if (column == 0) {
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return names_ ? QVariant(names_->text(at_)) : display_;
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
        if (data(column, role) == value)
            return;
        if (role == role_) {
            value_ = value;
        } else {
            display_ = value;
            names_.reset();
        }
        emitDataChanged();
    }

    // Whether the entry shows `name` of a shared list and holds `key` under `role`.
    bool shows(QByteArrayView name, int role, qint64 key) const {
        return names_ && role == role_ && names_->bytes(at_) == name && value_.toLongLong() == key;
    }

private:
    QVariant display_;
    std::shared_ptr<const TextList> names_;
    qsizetype at_ = 0;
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

QTreeWidgetItem* ItemTree::entry(const QString& text, int role, const QVariant& value,
                                 const QIcon& icon) {
    return new Entry(text, role, value, icon);
}

QList<QTreeWidgetItem*> ItemTree::entries(const KeyedTexts& names, int role, const QIcon& icon) {
    const auto shared = std::make_shared<const TextList>(names.texts);
    QList<QTreeWidgetItem*> result;
    result.reserve(names.size());
    for (qsizetype at = 0; at < names.size(); ++at)
        result.append(new Entry(shared, at, role, names.keys[at], icon));
    return result;
}

bool ItemTree::holds(const QTreeWidgetItem* parent, const KeyedTexts& names, int role) {
    if (parent->childCount() != names.size())
        return false;
    for (int at = 0; at < parent->childCount(); ++at) {
        const auto* entry = dynamic_cast<const Entry*>(parent->child(at));
        if (!entry || !entry->shows(names.texts.bytes(at), role, names.keys[at]))
            return false;
    }
    return true;
}
