/*
 * Checks that entries made by ItemTree behave like ordinary QTreeWidgetItem children, whether made
 * singly or from one KeyedTexts list. Changes are made through the item interface and then read
 * back from the item, the tree's model and its itemChanged signal. For listed entries, holds()
 * must also tell whether a parent's children still match a given list and role.
 */
#include "ui/app/item_tree.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

class ItemTreeTest : public QObject {
    Q_OBJECT
private slots:
    void entriesWorkAsTheTreesOwnItems();
    void listedEntriesShowTheirNamesAndKnowThem();
};

// What windows do with the entries of their trees: read their text and value, find, sort,
// rename and mark them, and see the tree told of each change.
void ItemTreeTest::entriesWorkAsTheTreesOwnItems() {
    ItemTree tree(QStringLiteral("树型框_测试"), nullptr);
    // The value is stored under a role other than Qt::UserRole, so the test can show that the
    // neighbouring role stays empty.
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

    // The spy starts after the tree is filled, so it counts just the changes below: the new text,
    // the value, the colour and the second column's text make 4.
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
    // Reads the entry by the path a view takes, row 1 under the root's index, so model and item
    // must agree.
    QCOMPARE(tree.model()->index(1, 0, tree.model()->index(0, 0)).data().toString(),
             QStringLiteral("丙公司"));

    // By code point the new 丙 (4E19) comes before 乙 (4E59), while the former 甲 (7532) comes after
    // it. The entry reaches the front only if sorting sees the renamed text.
    root->sortChildren(0, Qt::AscendingOrder);
    QCOMPARE(root->child(0)->text(0), QStringLiteral("丙公司"));
}

// A category's entries made from one list of names: shown and read like any entry, and
// recognised when the same names come back, but not once one differs or was renamed.
void ItemTreeTest::listedEntriesShowTheirNamesAndKnowThem() {
    ItemTree tree(QStringLiteral("树型框_测试"), nullptr);
    constexpr int idRole = Qt::UserRole + 1;
    KeyedTexts names;
    // The keys are not in ascending order on purpose of the check below: entries follow the list's
    // order, so key 2 belongs to child 1.
    names.append(5, QByteArrayView("葡萄糖"));
    names.append(2, QByteArrayView("尿酸(已停用)"));
    auto* root = new QTreeWidgetItem(&tree, {QStringLiteral("所有试剂")});
    root->addChildren(ItemTree::entries(names, idRole));

    QCOMPARE(root->child(1)->text(0), QStringLiteral("尿酸(已停用)"));
    QCOMPARE(root->child(1)->data(0, idRole).toLongLong(), 2);
    QCOMPARE(tree.findItems(QStringLiteral("葡萄糖"), Qt::MatchRecursive).value(0), root->child(0));
    QVERIFY(ItemTree::holds(root, names, idRole));
    QVERIFY(!ItemTree::holds(root, names, Qt::UserRole));

    // Each copy departs from the names in one way: the first key is 6 instead of 5, the second
    // text is shorter, or a third name is added. The empty list must not match either.
    KeyedTexts otherKey = names;
    otherKey.keys[0] = 6;
    KeyedTexts otherName = names;
    otherName.texts.set(1, QByteArrayView("尿酸"));
    KeyedTexts more = names;
    more.append(9, QByteArrayView("白蛋白"));
    for (const KeyedTexts& other : {otherKey, otherName, more, KeyedTexts()})
        QVERIFY(!ItemTree::holds(root, other, idRole));

    QSignalSpy changed(&tree, &QTreeWidget::itemChanged);
    root->child(0)->setText(0, QStringLiteral("葡萄糖"));
    QCOMPARE(changed.count(), 0);
    root->child(0)->setText(0, QStringLiteral("葡萄糖测定"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(root->child(0)->text(0), QStringLiteral("葡萄糖测定"));
    // The list itself is unchanged; the renamed entry alone has to end the match.
    QVERIFY(!ItemTree::holds(root, names, idRole));
}

QTEST_MAIN(ItemTreeTest)
#include "test_item_tree.moc"
