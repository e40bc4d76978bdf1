#include "foundation/util/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zarvo {

namespace {

std::string GroupThousands(std::string digits) {
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), 1, ',');
    }
    return digits;
}

// Integers take at least `width` digits; a negative value keeps its sign in front.
std::string PaddedInteger(std::int64_t value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, value < 0 ? "-%0*lld" : "%0*lld", width,
                  static_cast<long long>(std::llabs(value)));
    return buffer;
}

}  // namespace

std::string NumberFormat::N1(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // A float times ten is exact in double, so the tie test and the rounding see the true value.
    const double tenths = static_cast<double>(value) * 10.0;
    if (std::fabs(tenths) >= 9.0e17) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
        std::string text = buffer;
        const bool negative = text.front() == '-';
        const std::size_t dot = text.find('.');
        return (negative ? "-" : "") +
               GroupThousands(text.substr(negative ? 1 : 0, dot - (negative ? 1 : 0))) + text.substr(dot);
    }
    const std::int64_t rounded = static_cast<std::int64_t>(std::round(tenths));  // halves away from zero
    const std::int64_t magnitude = std::llabs(rounded);
    std::string text = std::signbit(value) ? "-" : "";
    text += GroupThousands(std::to_string(magnitude / 10));
    text += '.';
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

std::string NumberFormat::MinutesAndSeconds(std::int64_t totalSeconds) {
    const std::int64_t minutes = (totalSeconds / 60) % 60;
    const std::int64_t seconds = totalSeconds % 60;
    return PaddedInteger(minutes, 1) + ":" + PaddedInteger(seconds, 2);
}

}  // namespace zarvo
