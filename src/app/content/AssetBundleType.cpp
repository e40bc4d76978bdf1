/*
 * Turns a bundle type, plus an asset name for arenas, into the bundle's name through a fixed
 * table.
 */
#include "app/content/AssetBundleType.h"

#include <array>
#include <cctype>

namespace skyrend::app {

namespace {

// Indexed by the enum's integer value, so the order must follow the enumerators.
constexpr std::array<std::string_view, 9> AssetBundleTypeString = {
    "data",   "vfx",           "audio",          "store",         "jettrails",
    "arenas", "arenas_common", "weapons_shared", "avatars_shared"};

}  // namespace

std::string_view NonAllocToString(AssetBundleType type) {
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= static_cast<std::int32_t>(AssetBundleTypeString.size())) return "Invalid";
    return AssetBundleTypeString[static_cast<std::size_t>(index)];
}

std::string AssetBundleUtility::GetAssetBundleName(AssetBundleType type, std::string_view asset) {
    std::string name(NonAllocToString(type));
    // Other types ignore the asset; for arenas, "Dust" gives "arenas_dust".
    if (type != AssetBundleType::arenas) return name;
    name += '_';
    // tolower is undefined for negative values, hence the cast to unsigned char first.
    for (char c : asset) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace skyrend::app
