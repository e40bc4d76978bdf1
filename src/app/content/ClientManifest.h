#pragma once
// The bundles shipped inside the installed application, read from the built-in resource
// "Data/ClientManifest": {"_includeBundles": [<family>...], "_localAssetBundles": [{"AssetBundle": name,
// "LocalHash": "<32 hex digits>"}, ...], "_manifestHash": "<32 hex digits>"}.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/content/AssetBundleType.h"

namespace skyrend::app {

struct ClientLocalBundle {
    ClientLocalBundle() = default;
    ClientLocalBundle(std::string bundle, std::string hash)
        : AssetBundle(std::move(bundle)), LocalHash(std::move(hash)) {}

    std::string AssetBundle;
    std::string LocalHash;
};

class ClientManifest {
public:
    static constexpr std::string_view ClientManifestLocation = "Data/ClientManifest";

    ClientManifest() = default;
    ClientManifest(std::vector<AssetBundleType> includeBundles, std::vector<ClientLocalBundle> localBundles)
        : _includeBundles(std::move(includeBundles)), _localAssetBundles(std::move(localBundles)) {}

    // The built-in resource; none when it is missing or malformed.
    static std::optional<ClientManifest> Load();
    static std::optional<ClientManifest> FromJson(const nlohmann::json& json);

    const std::vector<AssetBundleType>& IncludeBundles() const { return _includeBundles; }
    const std::vector<ClientLocalBundle>& LocalAssetBundles() const { return _localAssetBundles; }
    // The shipped digest of the platform's manifest bundle (32 hex digits), empty when none ships.
    const std::string& ManifestHash() const { return _manifestHash; }
    void SetManifestHash(std::string hash) { _manifestHash = std::move(hash); }
    // The first entry of that bundle name, or none.
    const ClientLocalBundle* GetLocalBundle(std::string_view name) const;

private:
    std::vector<AssetBundleType> _includeBundles;
    std::vector<ClientLocalBundle> _localAssetBundles;
    std::string _manifestHash;
};

}  // namespace skyrend::app
