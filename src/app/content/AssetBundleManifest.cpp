/*
 * Produces and reads the list of bundles, hashes and dependencies. Build is the writing side: it
 * checks its input and expands direct dependencies into full lists, which ToJson and ToBundleBytes
 * then serialize. FromBundleBytes unwraps the published bundle and passes its document to Parse,
 * which accepts the lists as they stand and does not expand them. Either way in, each dependency
 * is known to name a bundle in the map before the manifest is returned.
 */
#include "app/content/AssetBundleManifest.h"

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/content/AssetBundleArchive.h"
#include "app/content/ContentName.h"

namespace skyrend::app {

AssetBundleManifest AssetBundleManifest::Build(
    const std::map<std::string, ContentHash>& bundles,
    const std::map<std::string, std::vector<std::string>>& directDependencies) {
    AssetBundleManifest manifest;
    for (const auto& [name, hash] : bundles) {
        if (!ContentName::IsSafe(name)) throw std::invalid_argument("unsafe bundle name: " + name);
        manifest._bundles[name].Hash = hash;
    }
    // Both sides of each dependency are checked before the closure is computed, so the walk below
    // meets only names that have an entry.
    for (const auto& [name, direct] : directDependencies) {
        if (!bundles.contains(name))
            throw std::invalid_argument("dependencies of an unknown bundle: " + name);
        for (const std::string& d : direct) {
            if (!bundles.contains(d)) throw std::invalid_argument("unknown dependency: " + d);
        }
    }
    for (auto& [name, bundle] : manifest._bundles) {
        // Starting with the bundle itself keeps it out of its own list, and visiting a name only
        // on its first insertion ends cycles. If A needs B and B needs A, A lists B and B lists A.
        std::set<std::string> seen{name};
        std::vector<std::string>& closure = bundle.Dependencies;
        // A std::function because the lambda calls itself by name.
        std::function<void(const std::string&)> visit = [&](const std::string& from) {
            const auto it = directDependencies.find(from);
            if (it == directDependencies.end()) return;
            for (const std::string& d : it->second) {
                if (seen.insert(d).second) {
                    // Added before its own dependencies are visited: if A needs B and C, and B
                    // needs D, the list for A is B, D, C. Bundles therefore do not come after the
                    // ones they depend on.
                    closure.push_back(d);
                    visit(d);
                }
            }
        };
        visit(name);
    }
    return manifest;
}

std::optional<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view json) {
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto bundles = doc.find("bundles");
    if (bundles == doc.end() || !bundles->is_object() || bundles->size() > MaxBundles) return std::nullopt;
    AssetBundleManifest manifest;
    for (const auto& [name, entry] : bundles->items()) {
        if (!ContentName::IsSafe(name) || !entry.is_object()) return std::nullopt;
        const auto hash = entry.find("hash");
        const auto dependencies = entry.find("dependencies");
        if (hash == entry.end() || !hash->is_string()) return std::nullopt;
        const std::optional<ContentHash> parsed = ContentHash::Parse(hash->get_ref<const std::string&>());
        if (!parsed) return std::nullopt;
        Bundle bundle{*parsed, {}};
        // The key may be absent, which means no dependencies, but when present it must be an array
        // of strings.
        if (dependencies != entry.end()) {
            if (!dependencies->is_array() || dependencies->size() > MaxBundles) return std::nullopt;
            for (const nlohmann::json& d : *dependencies) {
                if (!d.is_string()) return std::nullopt;
                const std::string& dependency = d.get_ref<const std::string&>();
                // A linear search for repeats. MaxBundles bounds the list and with it the cost.
                if (dependency == name || std::find(bundle.Dependencies.begin(), bundle.Dependencies.end(),
                                                    dependency) != bundle.Dependencies.end()) {
                    return std::nullopt;
                }
                bundle.Dependencies.push_back(dependency);
            }
        }
        manifest._bundles.emplace(name, std::move(bundle));
    }
    // A second pass, because a bundle may depend on one that the loop above had not yet reached.
    // Two bundles that depend on each other are accepted.
    for (const auto& [name, bundle] : manifest._bundles) {
        for (const std::string& d : bundle.Dependencies) {
            if (!manifest._bundles.contains(d)) return std::nullopt;
        }
    }
    return manifest;
}

// Checks form only, not the digest. Initialize compares the hash of the same bytes before it calls
// this.
std::optional<AssetBundleManifest> AssetBundleManifest::FromBundleBytes(std::string bytes) {
    const std::optional<AssetBundleReader> reader = AssetBundleReader::Open(std::move(bytes));
    if (!reader) return std::nullopt;
    const std::optional<BundleAsset> asset = reader->Load(AssetBundleManifestName);
    if (!asset || asset->Type != AssetType) return std::nullopt;
    return Parse(asset->Bytes);
}

// Both the map and the JSON object keep their keys sorted, so equal manifests dump to equal text.
// Each inner brace list starts with a string and has two elements, which is what makes the library
// build objects here and not arrays.
std::string AssetBundleManifest::ToJson() const {
    nlohmann::json bundles = nlohmann::json::object();
    for (const auto& [name, bundle] : _bundles) {
        bundles[name] = {{"hash", bundle.Hash.ToString()}, {"dependencies", bundle.Dependencies}};
    }
    return nlohmann::json{{"bundles", bundles}}.dump();
}

std::string AssetBundleManifest::ToBundleBytes() const {
    AssetBundleWriter writer;
    writer.Add({std::string(AssetBundleManifestName), std::string(AssetType), ToJson()});
    return writer.Finish();
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(_bundles.size());
    for (const auto& entry : _bundles) names.push_back(entry.first);
    return names;
}

std::optional<ContentHash> AssetBundleManifest::GetAssetBundleHash(std::string_view bundle) const {
    const auto it = _bundles.find(bundle);
    if (it == _bundles.end()) return std::nullopt;
    return it->second.Hash;
}

// An empty list means no dependencies, null means the bundle is unknown. The pointer leads into
// this manifest and dies with it, so it must not be held across a wait in which Initialize could
// replace the manifest.
const std::vector<std::string>* AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
    const auto it = _bundles.find(bundle);
    return it == _bundles.end() ? nullptr : &it->second.Dependencies;
}

}  // namespace skyrend::app
