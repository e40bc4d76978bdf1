#pragma once
// Hex texts of colours for rich-text colour tags, and copies with one channel replaced.
// Main thread only: the hex cache is unsynchronised.

#include <cstddef>
#include <string>

#include "engine/Color.h"

namespace zarvo {

class ColorExtensions {
public:
    // Colours beyond this many are formatted without being cached.
    static constexpr std::size_t MaxHexCacheEntries = 10000;

    // Eight upper-case hex digits RRGGBBAA; each channel × 255, halves to even, clamped to 0..255.
    // Cached by exact channel values unless ignoreCache.
    static std::string ToHex(const engine::Color& color, bool ignoreCache = false);
    static std::size_t HexCacheSize();

    static engine::Color WithR(engine::Color color, float value);
    static engine::Color WithG(engine::Color color, float value);
    static engine::Color WithB(engine::Color color, float value);
    static engine::Color WithA(engine::Color color, float value);
};

}  // namespace zarvo
