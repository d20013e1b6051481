#include "ui/app/item_tree.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

class ItemTreeTest : public QObject {
    Q_OBJECT
private slots:
    void entriesWorkAsTheTreesOwnItems();
};

// What windows do with the entries of their trees: read their text and value, find, sort,
// rename and mark them, and see the tree told of each change.
void ItemTreeTest::entriesWorkAsTheTreesOwnItems() {
    ItemTree tree(QStringLiteral("树型框_测试"), nullptr);
    constexpr int idRole = Qt::UserRole + 1;
    QPixmap red(8, 8);
    red.fill(Qt::red);
    const QIcon icon(red);
    auto* root = new QTreeWidgetItem(&tree, {QStringLiteral("所有供应商")});
    root->addChildren({ItemTree::entry(QStringLiteral("乙公司"), idRole, qint64(7)),
                       ItemTree::entry(QStringLiteral("甲公司"), idRole, qint64(3), icon)});

    QTreeWidgetItem* second = root->child(1);
    QCOMPARE(second->text(0), QStringLiteral("甲公司"));
    QCOMPARE(second->data(0, idRole).toLongLong(), 3);
    QVERIFY(!second->icon(0).isNull());
    QVERIFY(root->child(0)->icon(0).isNull());
    QVERIFY(!second->data(0, Qt::UserRole).isValid());
    QCOMPARE(tree.findItems(QStringLiteral("乙公司"), Qt::MatchRecursive).value(0), root->child(0));

    QSignalSpy changed(&tree, &QTreeWidget::itemChanged);
    second->setText(0, QStringLiteral("丙公司"));
    second->setText(0, QStringLiteral("丙公司")); // unchanged: no signal
    second->setData(0, idRole, qint64(9));
    second->setForeground(0, Qt::red);
    second->setText(1, QStringLiteral("备注"));
    QCOMPARE(changed.count(), 4);
    QCOMPARE(second->text(0), QStringLiteral("丙公司"));
    QCOMPARE(second->data(0, idRole).toLongLong(), 9);
    QCOMPARE(second->foreground(0).color(), QColor(Qt::red));
    QCOMPARE(tree.model()->index(1, 0, tree.model()->index(0, 0)).data().toString(),
             QStringLiteral("丙公司"));

    root->sortChildren(0, Qt::AscendingOrder);
    QCOMPARE(root->child(0)->text(0), QStringLiteral("丙公司"));
}

QTEST_MAIN(ItemTreeTest)
#include "test_item_tree.moc"
