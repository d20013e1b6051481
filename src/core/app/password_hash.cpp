/*
 * Turns passwords into self-describing Argon2id texts through the libsodium functions that
 * SodiumLibrary supplies, and checks passwords against them; the shared strength setting affects
 * only new hashes.
 */
#include "core/app/password_hash.h"

#include "core/app/sodium_library.h"

#include <atomic>

namespace {

std::atomic<PasswordHash::Strength> currentStrength{PasswordHash::Strength::Interactive};

} // namespace

namespace PasswordHash {

void setStrength(Strength strength) {
    currentStrength = strength;
}

// Also empty when SodiumLibrary::get() gives null, so callers must test the result before storing
// it.
QString hash(const QString& password) {
    const SodiumLibrary* sodium = SodiumLibrary::get();
    if (!sodium)
        return {};
    const bool minimum = currentStrength == Strength::Minimum;
    const unsigned long long ops =
        minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The text written to out carries its own random salt and limits, so equal passwords give
    // different texts and verify() needs no strength.
    if (sodium->crypto_pwhash_str_alg(out, bytes.constData(),
                                      static_cast<unsigned long long>(bytes.size()), ops, mem,
                                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(out);
}

// The empty text of a failed hash() matches no password, since looksLikeHash() rejects it first.
bool verify(const QString& stored, const QString& password) {
    const SodiumLibrary* sodium = SodiumLibrary::get();
    if (!sodium || !looksLikeHash(stored))
        return false;
    const QByteArray encoded = stored.toLatin1();
    const QByteArray bytes = password.toUtf8();
    return sodium->crypto_pwhash_str_verify(encoded.constData(), bytes.constData(),
                                            static_cast<unsigned long long>(bytes.size())) == 0;
}

bool looksLikeHash(const QString& stored) {
    // crypto_pwhash_STRBYTES counts the terminating null: with 128, at most 127 characters pass.
    return stored.startsWith(QLatin1String("$argon2id$")) && stored.size() < crypto_pwhash_STRBYTES;
}

} // namespace PasswordHash
