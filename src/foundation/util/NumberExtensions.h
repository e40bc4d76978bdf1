#pragma once
// Small conversions on numbers: milliseconds to seconds, seconds to "m:ss" texts, near-zero tests.

#include <cstdint>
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

struct IntExtensions {
    static float ToSeconds(std::int32_t milliseconds);
};

struct ShortExtensions {
    static constexpr const char* TimeFormat = "{0:D1}:{1:D2}";
    static std::string ToTime(std::int16_t seconds);
};

}  // namespace zarvo
