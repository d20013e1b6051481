#pragma once

#include <sodium.h>

// The libsodium functions of the login passwords, taken from the library when a password is
// first hashed or checked rather than linked into the program: a linked library is bound,
// symbol by symbol, before main() starts, and the login window shows before anyone types a
// password. The members carry libsodium's names and declared types, so a changed signature
// fails to compile.
struct SodiumLibrary {
    decltype(&::crypto_pwhash_str_alg) crypto_pwhash_str_alg;
    decltype(&::crypto_pwhash_str_verify) crypto_pwhash_str_verify;

    // Loaded and initialised once, and kept; null when the library is missing, lacks one of
    // the functions or cannot start.
    static const SodiumLibrary* get();
};
