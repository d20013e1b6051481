#pragma once

#include <QString>

// Login passwords are kept only as Argon2id hashes (libsodium's crypto_pwhash_str).
namespace PasswordHash {

enum class Strength {
    Interactive, // libsodium's interactive limits: the program's own setting
    Minimum      // the smallest limits, for test fixtures that hash many passwords
};

void setStrength(Strength strength);

// The encoded hash, or an empty text when hashing failed (out of memory).
QString hash(const QString& password);
bool verify(const QString& stored, const QString& password);
bool looksLikeHash(const QString& stored);

} // namespace PasswordHash
