/*
 * Turns the built-in JSON resource into a ClientManifest and looks bundles up in it by name. Load
 * passes the document to FromJson, which fills a local object and returns it only after every
 * section present has passed its type checks, so the caller gets a complete manifest or none.
 */
#include "app/content/ClientManifest.h"

#include <nlohmann/json.hpp>

#include "engine/Resources.h"

namespace skyrend::app {

std::optional<ClientManifest> ClientManifest::Load() {
    const std::optional<nlohmann::json> json = engine::Resources::LoadJson(ClientManifestLocation);
    if (!json) return std::nullopt;
    return FromJson(*json);
}

std::optional<ClientManifest> ClientManifest::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    ClientManifest manifest;
    // A section that is absent leaves its member empty; one of the wrong type rejects the whole
    // document. "{}" therefore gives an empty manifest.
    if (const auto include = json.find("_includeBundles"); include != json.end()) {
        if (!include->is_array()) return std::nullopt;
        for (const nlohmann::json& family : *include) {
            if (!family.is_number_integer()) return std::nullopt;
            manifest._includeBundles.push_back(static_cast<AssetBundleType>(family.get<int>()));
        }
    }
    if (const auto local = json.find("_localAssetBundles"); local != json.end()) {
        if (!local->is_array()) return std::nullopt;
        for (const nlohmann::json& entry : *local) {
            if (!entry.is_object()) return std::nullopt;
            const auto name = entry.find("AssetBundle");
            const auto hash = entry.find("LocalHash");
            if (name == entry.end() || !name->is_string()) return std::nullopt;
            std::string hashText;
            // An entry without LocalHash is kept with an empty text, whereas a LocalHash that is
            // not a string rejects the document.
            if (hash != entry.end()) {
                if (!hash->is_string()) return std::nullopt;
                hashText = hash->get<std::string>();
            }
            manifest._localAssetBundles.emplace_back(name->get<std::string>(), std::move(hashText));
        }
    }
    if (const auto hash = json.find("_manifestHash"); hash != json.end()) {
        if (!hash->is_string()) return std::nullopt;
        manifest._manifestHash = hash->get<std::string>();
    }
    return manifest;
}

// The result points into _localAssetBundles, so it must not be used after the manifest is
// destroyed or assigned to.
const ClientLocalBundle* ClientManifest::GetLocalBundle(std::string_view name) const {
    for (const ClientLocalBundle& bundle : _localAssetBundles) {
        if (bundle.AssetBundle == name) return &bundle;
    }
    return nullptr;
}

}  // namespace skyrend::app
