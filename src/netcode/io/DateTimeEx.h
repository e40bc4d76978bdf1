#pragma once
// Unix time of a clock reading, in fractional seconds; pings and time messages are stamped with it.

#include <chrono>

namespace vireo::DateTimeEx {

inline double GetTotalSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

}  // namespace vireo::DateTimeEx
