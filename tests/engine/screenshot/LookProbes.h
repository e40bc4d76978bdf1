#pragma once
// Probes of a captured picture's look: how much of it one colour covers, how far apart two hues are, and
// how many distinct colours a patch shows. Pictures are the RGBA rows Capture returns.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"

namespace engine::screenshot {

// The share (0..1) of the picture's pixels that the most common colour covers. Colours are compared at
// six bits a channel, so a gradient's neighbouring shades count as one colour: a stricter reading than
// exact bytes.
inline double LargestColourShare(std::span<const std::uint8_t> rgba) {
    std::unordered_map<std::uint32_t, std::size_t> counts;
    std::size_t pixels = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const std::uint32_t key = (static_cast<std::uint32_t>(rgba[i] >> 2) << 12) |
                                  (static_cast<std::uint32_t>(rgba[i + 1] >> 2) << 6) |
                                  static_cast<std::uint32_t>(rgba[i + 2] >> 2);
        ++counts[key];
        ++pixels;
    }
    std::size_t most = 0;
    for (const auto& [key, count] : counts) most = std::max(most, count);
    return pixels == 0 ? 0.0 : static_cast<double>(most) / static_cast<double>(pixels);
}

// Hue in degrees (0..360) and saturation (0..1, of the HSV model).
struct HueSaturation {
    double Hue = 0;
    double Saturation = 0;
};

inline HueSaturation HueOf(Color c) {
    const double hi = std::max({c.r, c.g, c.b});
    const double lo = std::min({c.r, c.g, c.b});
    const double span = hi - lo;
    if (span <= 0.0) return {0.0, 0.0};
    double hue = 0;
    if (hi == c.r) {
        hue = std::fmod((c.g - c.b) / span, 6.0);
    } else if (hi == c.g) {
        hue = (c.b - c.r) / span + 2.0;
    } else {
        hue = (c.r - c.g) / span + 4.0;
    }
    hue *= 60.0;
    if (hue < 0) hue += 360.0;
    return {hue, hi > 0 ? span / hi : 0.0};
}

// The distance between two hues around the colour wheel (0..180 degrees).
inline double HueDistance(Color a, Color b) {
    const double d = std::abs(HueOf(a).Hue - HueOf(b).Hue);
    return std::min(d, 360.0 - d);
}

// A team colour reads against a backdrop colour when their hues lie apart by `degrees`, or when the
// backdrop is too grey for its hue to count (saturation under 0.15).
inline bool HueStandsOut(Color team, Color backdrop, double degrees) {
    return HueOf(backdrop).Saturation < 0.15 || HueDistance(team, backdrop) >= degrees;
}

// The number of distinct colours (six bits a channel) among `samples`.
inline std::size_t DistinctColours(const std::vector<Color>& samples) {
    std::vector<std::uint32_t> keys;
    for (const Color& c : samples) {
        const auto q = [](float v) {
            return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f) >> 2;
        };
        keys.push_back((q(c.r) << 12) | (q(c.g) << 6) | q(c.b));
    }
    std::sort(keys.begin(), keys.end());
    return static_cast<std::size_t>(std::unique(keys.begin(), keys.end()) - keys.begin());
}

}  // namespace engine::screenshot
