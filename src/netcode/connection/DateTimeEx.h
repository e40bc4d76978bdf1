/*
 * Converts system clock times to seconds since 1970, fractional or whole.
 */
#pragma once
// UTC time as the connection layer counts it: seconds since 1970-01-01.

#include <chrono>
#include <cstdint>

namespace vireo::connection::DateTimeEx {

inline double GetTotalSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

// Fractions are cut, so 12.9 gives 12. Times before 1970 give 0, as a negative count would wrap to
// a huge unsigned value.
inline std::uint64_t ToUnixTimestamp(std::chrono::system_clock::time_point time) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

inline double UtcNowSeconds() {
    return GetTotalSeconds(std::chrono::system_clock::now());
}

}  // namespace vireo::connection::DateTimeEx
