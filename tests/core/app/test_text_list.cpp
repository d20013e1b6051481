#include "core/app/text_list.h"

#include <QTest>

class TextListTest : public QObject {
    Q_OBJECT
private slots:
    void editedAsADropDownEditsItsEntries();
    void emptyTextsAreEmptyNotNull();
};

// What a drop-down does to its entries one at a time, beside whole lists replaced.
void TextListTest::editedAsADropDownEditsItsEntries() {
    TextList texts(QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    texts.insert(1, 2);
    QCOMPARE(
        texts.toStringList(),
        (QStringList{QStringLiteral("甲"), {}, {}, QStringLiteral("乙"), QStringLiteral("丙")}));
    texts.set(2, QByteArrayView("[入]20260630-001"));
    texts.remove(0, 2);
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts.text(0), QStringLiteral("[入]20260630-001"));
    QCOMPARE(texts.indexOf(QStringLiteral("丙").toUtf8()), 2);
    QCOMPARE(texts.indexOf(QStringLiteral("丙").toUtf8(), 3), -1);
    QCOMPARE(texts.indexOf(QByteArrayView("丁")), -1);
    texts.truncate(1);
    QCOMPARE(texts.toStringList(), QStringList{QStringLiteral("[入]20260630-001")});
    QVERIFY(texts.bytes(1).isNull()); // past the end
}

// A box's empty first entry is an empty string, as the entries a box makes itself are.
void TextListTest::emptyTextsAreEmptyNotNull() {
    TextList onlyEmpty;
    onlyEmpty.append(QByteArrayView());
    QVERIFY(!onlyEmpty.text(0).isNull());
    QVERIFY(onlyEmpty.text(0).isEmpty());
    TextList mixed;
    mixed.append(QByteArrayView());
    mixed.append(QByteArrayView("甲"));
    QVERIFY(!mixed.text(0).isNull());
}

QTEST_MAIN(TextListTest)
#include "test_text_list.moc"
