#pragma once

#include <QByteArray>
#include <QString>

// Blowfish (CBC, random IV, PKCS#7 padding) over the UTF-8 bytes of a text, written as
// Base64. The key text becomes a 256-bit Blowfish key through SHA-256.
class TextCipher {
public:
    explicit TextCipher(const QString& keyText);

    QString encipher(const QString& plain) const;
    // The plain text, or a null QString when the text is not this cipher's output.
    QString decipher(const QString& base64) const;

private:
    QByteArray key_;
};
