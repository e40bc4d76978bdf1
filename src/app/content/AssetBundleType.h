#pragma once
// The bundle families and how bundle names are formed from them.

#include <cstdint>
#include <string>
#include <string_view>

namespace skyrend::app {

enum class AssetBundleType : std::int32_t {
    data = 0,
    vfx = 1,
    audio = 2,
    store = 3,
    jettrails = 4,
    arenas = 5,
    arenas_common = 6,
    weapons_shared = 7,
    avatars_shared = 8,
};

// "data", "vfx", ..., "avatars_shared"; "Invalid" for any other value. No allocation.
std::string_view NonAllocToString(AssetBundleType type);

class AssetBundleUtility {
public:
    static constexpr std::string_view AssetBundleFormat = "{0}_{1}";
    // The family's name; for arenas "arenas_" + the lower-cased asset name (Temple gives arenas_temple).
    static std::string GetAssetBundleName(AssetBundleType type, std::string_view asset);
};

}  // namespace skyrend::app
