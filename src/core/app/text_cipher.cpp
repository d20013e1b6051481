/*
 * Turns text into Base64 of a random IV followed by Blowfish CBC blocks, and back. The constructor
 * hashes the key text into one key schedule that both directions read. Deciphering undoes the
 * steps in reverse order and gives a null QString as soon as the encoding, the length or the
 * padding does not fit.
 */
#include "core/app/text_cipher.h"

#include <nettle/blowfish.h>
#include <nettle/cbc.h>
#include <nettle/sha2.h>

#include <QByteArray>
#include <QRandomGenerator>

#include <cstring>

namespace {

constexpr int blockSize = BLOWFISH_BLOCK_SIZE;

} // namespace

TextCipher::TextCipher(const QString& keyText) {
    const QByteArray text = keyText.toUtf8();
    uint8_t key[SHA256_DIGEST_SIZE];
    sha256_ctx sha;
    sha256_init(&sha);
    sha256_update(&sha, static_cast<size_t>(text.size()),
                  reinterpret_cast<const uint8_t*>(text.constData()));
    sha256_digest(&sha, SHA256_DIGEST_SIZE, key);
    auto schedule = std::make_shared<blowfish_ctx>();
    blowfish_set_key(schedule.get(), SHA256_DIGEST_SIZE, key);
    schedule_ = std::move(schedule);
}

QString TextCipher::encipher(const QString& plain) const {
    QByteArray data = plain.toUtf8();
    // Padding is added even to a full block, so it can be removed without ambiguity: 5 bytes get
    // three bytes of value 3, and 8 bytes get eight of value 8.
    const int pad = blockSize - data.size() % blockSize;
    data.append(QByteArray(pad, static_cast<char>(pad)));

    quint32 ivWords[blockSize / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(ivWords);
    QByteArray iv(blockSize, '\0');
    std::memcpy(iv.data(), ivWords, blockSize);
    QByteArray out = iv;
    out.resize(blockSize + data.size());

    // cbc_encrypt overwrites the IV buffer it is given with the last cipher block, so it works on
    // a copy.
    QByteArray chain = iv;
    cbc_encrypt(schedule_.get(), reinterpret_cast<nettle_cipher_func*>(blowfish_encrypt), blockSize,
                reinterpret_cast<uint8_t*>(chain.data()), static_cast<size_t>(data.size()),
                reinterpret_cast<uint8_t*>(out.data() + blockSize),
                reinterpret_cast<const uint8_t*>(data.constData()));
    return QString::fromLatin1(out.toBase64());
}

QString TextCipher::decipher(const QString& base64) const {
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const QByteArray& raw = *decoded;
    // The shortest output is 16 bytes, the IV and one padded block, which even an empty text
    // produces.
    if (raw.size() < 2 * blockSize || raw.size() % blockSize != 0)
        return {};

    QByteArray chain = raw.left(blockSize);
    QByteArray plain(raw.size() - blockSize, '\0');
    cbc_decrypt(schedule_.get(), reinterpret_cast<nettle_cipher_func*>(blowfish_decrypt), blockSize,
                reinterpret_cast<uint8_t*>(chain.data()), static_cast<size_t>(plain.size()),
                reinterpret_cast<uint8_t*>(plain.data()),
                reinterpret_cast<const uint8_t*>(raw.constData() + blockSize));

    const int pad = static_cast<unsigned char>(plain.back());
    if (pad < 1 || pad > blockSize)
        return {};
    for (int i = 1; i <= pad; ++i)
        if (static_cast<unsigned char>(plain[plain.size() - i]) != pad)
            return {};
    plain.chop(pad);
    QString text = QString::fromUtf8(plain);
    // An enciphered empty text must come back empty but not null, since null means failure.
    if (text.isNull())
        text = QStringLiteral("");
    return text;
}
