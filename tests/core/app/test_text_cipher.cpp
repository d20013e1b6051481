#include "core/app/text_cipher.h"

#include <QTest>

class TextCipherTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void otherKeyOrDamagedTextGivesNothing();
    void readsWhatEarlierVersionsStored();
    void copiesShareTheKey();
};

void TextCipherTest::roundTrip_data() {
    QTest::addColumn<QString>("plain");
    QTest::newRow("number") << "30";
    QTest::newRow("chinese") << "示范医院检验科";
    QTest::newRow("empty") << "";
    QTest::newRow("one block exactly") << "12345678";
    QTest::newRow("quote and signs") << "O'Neil & 张三 \"x\"";
}

void TextCipherTest::roundTrip() {
    QFETCH(QString, plain);
    const TextCipher cipher("QMKZXXMY");
    const QString enciphered = cipher.encipher(plain);
    QVERIFY(!enciphered.isEmpty());
    // The stored bytes never hold the plain text. A text shorter than a block is not looked
    // for: two random bytes of the output match it now and then.
    const QByteArray bytes = plain.toUtf8();
    if (bytes.size() >= 8)
        QVERIFY(!QByteArray::fromBase64(enciphered.toLatin1()).contains(bytes));
    QCOMPARE(cipher.decipher(enciphered), plain);
    QVERIFY(!cipher.decipher(enciphered).isNull());
}

void TextCipherTest::otherKeyOrDamagedTextGivesNothing() {
    const QString enciphered = TextCipher("QMKZXXMY").encipher("加载窗口");
    QVERIFY(TextCipher("OTHERKEY").decipher(enciphered) != "加载窗口");
    QVERIFY(TextCipher("QMKZXXMY").decipher("not base64 !!").isNull());
    QVERIFY(TextCipher("QMKZXXMY").decipher("").isNull());
    QVERIFY(TextCipher("QMKZXXMY").decipher(enciphered.left(8)).isNull());
}

// Control records written before the key schedule was kept must still read back.
void TextCipherTest::readsWhatEarlierVersionsStored() {
    const TextCipher cipher("QMKZXXMY");
    QCOMPARE(cipher.decipher("Qw+pHMY1BChhYg7paOVLuw=="), QStringLiteral("30"));
    QCOMPARE(cipher.decipher("dIDfZ2/Pof1iZLlh5ov7hF7edJkg7ovN6m7BkGmBrUU="),
             QStringLiteral("示范医院检验科"));
    QCOMPARE(cipher.decipher("VfQK/zXu56LmBc94GDXeUg=="), QStringLiteral("是"));
}

void TextCipherTest::copiesShareTheKey() {
    const TextCipher original("QMKZXXMY");
    const TextCipher copy = original;
    QCOMPARE(copy.decipher(original.encipher("生化室")), QStringLiteral("生化室"));
    QCOMPARE(original.decipher(copy.encipher("生化室")), QStringLiteral("生化室"));
}

QTEST_APPLESS_MAIN(TextCipherTest)
#include "test_text_cipher.moc"
