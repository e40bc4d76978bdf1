#pragma once
// Hex texts of colours for rich-text colour tags, and copies with one channel replaced.
// Main thread only: the hex cache is unsynchronised.

#include <cstddef>
#include <string>

#include "foundation/util/Color.h"

namespace zarvo {

class ColorExtensions {
public:
    // Colours beyond this many are formatted without being cached.
    static constexpr std::size_t MaxHexCacheEntries = 10000;

    // Eight upper-case hex digits RRGGBBAA; each channel × 255, halves to even, clamped to 0..255.
    // Cached by exact channel values unless ignoreCache.
    static std::string ToHex(const Color& color, bool ignoreCache = false);
    static std::size_t HexCacheSize();

    static Color WithR(Color color, float value);
    static Color WithG(Color color, float value);
    static Color WithB(Color color, float value);
    static Color WithA(Color color, float value);
};

}  // namespace zarvo
