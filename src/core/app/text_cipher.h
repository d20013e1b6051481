#pragma once

#include <QString>

#include <memory>

struct blowfish_ctx;

// Blowfish (CBC, random IV, PKCS#7 padding) over the UTF-8 bytes of a text, written as
// Base64. The key text becomes a 256-bit Blowfish key through SHA-256.
class TextCipher {
public:
    explicit TextCipher(const QString& keyText);

    QString encipher(const QString& plain) const;
    // The plain text, or a null QString when the text is not this cipher's output.
    QString decipher(const QString& base64) const;

private:
    // The key schedule costs as much as deciphering a few hundred blocks: made once, and
    // shared by the copies, which only read it.
    std::shared_ptr<const blowfish_ctx> schedule_;
};
