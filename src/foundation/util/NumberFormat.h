#pragma once
// Number texts in the invariant culture, shared by the look-up tables and their fallbacks.

#include <cstdint>
#include <string>

namespace zarvo {

class NumberFormat {
public:
    // "N1": one decimal, midpoints away from zero, "," between thousands, "." before the decimal.
    static std::string N1(float value);
    // "{0:D1}:{1:D2}" of the minutes component (0..59) and seconds component of a span of seconds.
    static std::string MinutesAndSeconds(std::int64_t totalSeconds);
};

}  // namespace zarvo
