#pragma once
// The platform's manifest: every bundle of the platform with its 128-bit content hash and its complete
// (transitive) dependency list. Published as a bundle under the platform's name holding one "Json" asset
// named AssetBundleManifestName:
//
//   {"bundles": {"<name>": {"hash": "<32 hex digits>", "dependencies": ["<name>", ...]}, ...}}
//
// The manifest arrives from the content server, so the parser refuses unsafe bundle names, bad hashes,
// dependencies on bundles it does not list and a bundle depending on itself. The writer (the packer's
// side) takes direct dependencies and stores their closure.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/ContentHash.h"

namespace skyrend::app {

class AssetBundleManifest {
public:
    static constexpr std::string_view AssetBundleManifestName = "AssetBundleManifest";
    static constexpr std::string_view AssetType = "Json";
    static constexpr std::size_t MaxBundles = 4096;

    struct Bundle {
        ContentHash Hash;
        std::vector<std::string> Dependencies;  // transitive, in the order they were found
    };

    // Direct dependencies are closed over depth first; throws std::invalid_argument for an unsafe name or
    // a dependency that is not in `bundles`.
    static AssetBundleManifest Build(
        const std::map<std::string, ContentHash>& bundles,
        const std::map<std::string, std::vector<std::string>>& directDependencies);
    // The manifest document; none for anything malformed.
    static std::optional<AssetBundleManifest> Parse(std::string_view json);
    // The manifest from the bytes of the manifest bundle; none when the bundle or its document is malformed.
    static std::optional<AssetBundleManifest> FromBundleBytes(std::string bytes);

    std::string ToJson() const;
    // The manifest bundle as published under the platform's name.
    std::string ToBundleBytes() const;

    // Names in the manifest's order (sorted by name).
    std::vector<std::string> GetAllAssetBundles() const;
    std::optional<ContentHash> GetAssetBundleHash(std::string_view bundle) const;
    // None for a bundle the manifest does not list.
    const std::vector<std::string>* GetAllDependencies(std::string_view bundle) const;

private:
    std::map<std::string, Bundle, std::less<>> _bundles;
};

}  // namespace skyrend::app
