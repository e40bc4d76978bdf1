#pragma once
// UTC time as the netcode counts it: seconds since 1970-01-01. Pings, time messages and connect tokens are
// stamped with it.

#include <chrono>
#include <cstdint>

namespace vireo::DateTimeEx {

inline double GetTotalSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

// Whole seconds, clamped at 0 for times before 1970.
inline std::uint64_t ToUnixTimestamp(std::chrono::system_clock::time_point time) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

inline double UtcNowSeconds() {
    return GetTotalSeconds(std::chrono::system_clock::now());
}

}  // namespace vireo::DateTimeEx
