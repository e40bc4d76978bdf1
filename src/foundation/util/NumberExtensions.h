#pragma once
// Small conversions on numbers: milliseconds to seconds, seconds to "m:ss" texts, near-zero tests.

#include <cstdint>
#include <optional>
#include <string>

namespace zarvo {

struct FloatExtensions {
    static float ToSeconds(float milliseconds);
    // "{0:D1}:{1:D2}" of the minutes (0..59) and seconds components; whole hours are dropped,
    // parts of a second are cut off. A time that is not a finite number of seconds shows as 0:00.
    static std::string ToTime(float seconds);
    // Only zero and vanishingly small magnitudes.
    static bool IsZero(float value);
};

struct DoubleExtensions {
    // `value` cut toward zero and held within [low, high] (infinities included), or none when it is not a
    // number: the checked way from a number off the network to an integer.
    static std::optional<std::int32_t> ToClampedInt(double value, std::int32_t low, std::int32_t high);
};

struct IntExtensions {
    static float ToSeconds(std::int32_t milliseconds);
};

struct ShortExtensions {
    static constexpr const char* TimeFormat = "{0:D1}:{1:D2}";
    static std::string ToTime(std::int16_t seconds);
};

}  // namespace zarvo
