/*
 * Computes the hash with libsodium and converts it to and from hexadecimal text. Of and Parse both
 * build the value from a complete 16-byte array, and ToString gives text that Parse reads back to
 * an equal hash.
 */
#include "app/content/ContentHash.h"

#include <sodium.h>

#include <stdexcept>

namespace skyrend::app {

ContentHash ContentHash::Of(std::span<const std::uint8_t> data) {
    static_assert(Bytes >= crypto_generichash_BYTES_MIN && Bytes <= crypto_generichash_BYTES_MAX);
    // sodium_init returns 1 when the library is already set up, so repeated calls are fine and
    // only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    std::array<std::uint8_t, Bytes> out{};
    crypto_generichash(out.data(), out.size(), data.data(), data.size(), nullptr, 0);
    return ContentHash(out);
}

ContentHash ContentHash::Of(std::string_view data) {
    return Of(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

std::optional<ContentHash> ContentHash::Parse(std::string_view hex) {
    if (hex.size() != HexDigits) return std::nullopt;
    std::array<std::uint8_t, Bytes> bytes{};
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, sodium_hex2bin can succeed after stopping at a non-hexadecimal
    // character, so the byte count and stop position are checked too.
    if (sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, &length, &end) != 0 ||
        length != Bytes || end != hex.data() + hex.size()) {
        return std::nullopt;
    }
    return ContentHash(bytes);
}

bool ContentHash::IsValid() const {
    for (std::uint8_t b : _bytes) {
        if (b != 0) return true;
    }
    return false;
}

std::string ContentHash::ToString() const {
    // The extra character holds the terminating zero that sodium_bin2hex writes.
    char text[HexDigits + 1];
    sodium_bin2hex(text, sizeof(text), _bytes.data(), _bytes.size());
    return std::string(text, HexDigits);
}

}  // namespace skyrend::app
