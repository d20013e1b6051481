#include "core/app/sodium_library.h"

#include "core/app/library_functions.h"

#include <QLibrary>

#include <optional>

namespace {

std::optional<SodiumLibrary> load() {
    // Kept loaded for the rest of the run: the functions below point into it. The version is
    // the one the program was built against (its soname).
    static QLibrary library(QStringLiteral("sodium"), MARLOWEN_SODIUM_SOVERSION);
    if (!library.load())
        return std::nullopt;
    FunctionTable table(library);
    decltype(&::sodium_init) init = nullptr;
    table.take(init, "sodium_init");
    SodiumLibrary sodium;
    table.take(sodium.crypto_pwhash_str_alg, "crypto_pwhash_str_alg");
    table.take(sodium.crypto_pwhash_str_verify, "crypto_pwhash_str_verify");
    if (!table.complete() || init() < 0)
        return std::nullopt;
    return sodium;
}

} // namespace

const SodiumLibrary* SodiumLibrary::get() {
    static const std::optional<SodiumLibrary> library = load();
    return library ? &*library : nullptr;
}
