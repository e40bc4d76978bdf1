#pragma once
// The 128-bit content hash of a bundle: libsodium's generic hash (BLAKE2b) with a 16-byte output, written
// as 32 lower-case hexadecimal digits. The all-zero value stands for "no hash".

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace skyrend::app {

class ContentHash {
public:
    static constexpr std::size_t Bytes = 16;
    static constexpr std::size_t HexDigits = 2 * Bytes;

    ContentHash() = default;
    explicit ContentHash(const std::array<std::uint8_t, Bytes>& bytes) : _bytes(bytes) {}

    static ContentHash Of(std::span<const std::uint8_t> data);
    static ContentHash Of(std::string_view data);
    // Exactly 32 hexadecimal digits (either case); anything else gives none.
    static std::optional<ContentHash> Parse(std::string_view hex);

    // False for the all-zero hash.
    bool IsValid() const;
    std::string ToString() const;
    const std::array<std::uint8_t, Bytes>& Data() const { return _bytes; }

    friend bool operator==(const ContentHash&, const ContentHash&) = default;

private:
    std::array<std::uint8_t, Bytes> _bytes{};
};

}  // namespace skyrend::app
