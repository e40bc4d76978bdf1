#pragma once
// Matchmaking regions with their localisation key and two-letter code. Any value that is not a real
// region answers the empty text and writes an error to the engine console.

#include <cstdint>
#include <string>

namespace skyrend::data {

enum class RegionType : std::int32_t { Invalid = -1, NA = 0, SA = 1, EU = 2, AP = 3, Count = 4 };

class RegionExtensions {
public:
    static std::string GetName(RegionType region);  // e.g. "region.europe"
    static std::string GetCode(RegionType region);  // e.g. "EU"
};

}  // namespace skyrend::data
