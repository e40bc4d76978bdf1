/*
 * Turns colours into hex text, remembering results in a process-wide map, and makes copies with
 * one channel changed. ToHex derives a bit-pattern key from the colour, looks it up, and formats
 * and stores the text on a miss while the map has room. Bypassing the cache neither reads nor
 * writes the map.
 */
#include "foundation/util/ColorExtensions.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "engine/Console.h"

namespace zarvo {

namespace {

// Keyed by the channels' bits with -0 folded into 0, so equal colours share one entry and a NaN
// channel cannot add a new entry on every call.
using ColorKey = std::array<std::uint32_t, 4>;

struct ColorKeyHash {
    // The multiply after each xor makes the result depend on channel order, so red and blue
    // swapped do not simply cancel out.
    std::size_t operator()(const ColorKey& key) const {
        std::size_t hash = 1469598103934665603ull;
        for (std::uint32_t part : key) {
            hash = (hash ^ part) * 1099511628211ull;
        }
        return hash;
    }
};

std::uint32_t ChannelBits(float channel) {
    // Negative zero compares equal to 0.0f, so both signs yield the same key bits.
    return channel == 0.0f ? 0u : std::bit_cast<std::uint32_t>(channel);
}

ColorKey KeyOf(const engine::Color& color) {
    return {ChannelBits(color.r), ChannelBits(color.g), ChannelBits(color.b), ChannelBits(color.a)};
}

int ToByte(float channel) {
    // 0.5 gives 127.5, which rounds to 128 and prints as 80.
    const float scaled = std::nearbyint(channel * 255.0f);  // default mode: halves to even
    if (!(scaled > 0.0f)) return 0;                         // also NaN
    // Clamping comes before the cast because converting an out-of-range float to int is undefined.
    if (scaled > 255.0f) return 255;
    return static_cast<int>(scaled);
}

std::string HexText(const engine::Color& color) {
    char buffer[32];
    // ToByte never exceeds 255, so each channel takes exactly two digits and the text fits the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", ToByte(color.r), ToByte(color.g),
                  ToByte(color.b), ToByte(color.a));
    return buffer;
}

std::unordered_map<ColorKey, std::string, ColorKeyHash>& HexLookup() {
    static std::unordered_map<ColorKey, std::string, ColorKeyHash> hexLookup(64);
    return hexLookup;
}

}  // namespace

std::string ColorExtensions::ToHex(const engine::Color& color, bool ignoreCache) {
    if (ignoreCache) {
        return HexText(color);
    }
    auto& hexLookup = HexLookup();
    const ColorKey key = KeyOf(color);
    if (auto found = hexLookup.find(key); found != hexLookup.end()) {
        return found->second;
    }
    // Entries are not evicted: once the map is full, stored colours are still served from it,
    // while each new colour logs a warning and is formatted afresh.
    if (hexLookup.size() >= MaxHexCacheEntries) {
        engine::Console::LogWarning("_hexLookup seems to be growing indefinitely, size: " +
                                    std::to_string(hexLookup.size()));
        return HexText(color);
    }
    // emplace returns an iterator to the new entry, whose text is copied out to the caller.
    return hexLookup.emplace(key, HexText(color)).first->second;
}

std::size_t ColorExtensions::HexCacheSize() {
    return HexLookup().size();
}

engine::Color ColorExtensions::WithR(engine::Color color, float value) {
    color.r = value;
    return color;
}
engine::Color ColorExtensions::WithG(engine::Color color, float value) {
    color.g = value;
    return color;
}
engine::Color ColorExtensions::WithB(engine::Color color, float value) {
    color.b = value;
    return color;
}
engine::Color ColorExtensions::WithA(engine::Color color, float value) {
    color.a = value;
    return color;
}

}  // namespace zarvo
