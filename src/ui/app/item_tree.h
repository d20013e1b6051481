#pragma once

#include <QString>
#include <QTreeWidget>

// The left-hand tree of a window or page: no header, every entry one line high, and its texts
// drawn as the lists draw theirs (GridDelegate). Choosing an entry repaints the tree, and the
// style's own item drawing made that repaint cost as much as the query the entry runs.
class ItemTree : public QTreeWidget {
    Q_OBJECT

public:
    ItemTree(const QString& objectName, QWidget* parent);
};
