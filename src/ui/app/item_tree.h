#pragma once

#include "core/app/keyed_texts.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeWidget>
#include <QVariant>

// The left-hand tree of a window or page: no header, every entry one line high, and its texts
// drawn as the lists draw theirs (GridDelegate). Choosing an entry repaints the tree, and the
// style's own item drawing made that repaint cost as much as the query the entry runs.
class ItemTree : public QTreeWidget {
    Q_OBJECT

public:
    ItemTree(const QString& objectName, QWidget* parent);

    // An entry holding `value` under `role`, not yet in a tree. Entries given to their parent
    // together (QTreeWidgetItem::addChildren) tell the view once instead of once each, which
    // for thousands of reagents cost more than reading them. An `icon`, which every entry of a
    // long list shares, is handed out when the entry is drawn instead of kept as a value of
    // each one, which made thousands of reagents slower to list and to clear away.
    static QTreeWidgetItem* entry(const QString& text, int role, const QVariant& value,
                                  const QIcon& icon = {});
    // An entry for each of `names`, holding its key under `role`. The entries share the
    // names' one buffer and turn a name into a QString only when it is drawn or read.
    static QList<QTreeWidgetItem*> entries(const KeyedTexts& names, int role,
                                           const QIcon& icon = {});
    // Whether the children of `parent` are entries made of exactly `names` (by entries()) and
    // still show them: a tree opened again then keeps its thousands of entries.
    static bool holds(const QTreeWidgetItem* parent, const KeyedTexts& names, int role);
};
