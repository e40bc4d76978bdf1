/*
 * Serves content requests from the name-keyed cache first and from the bundle service otherwise,
 * and turns polled load operations into callbacks. Initialize subscribes to the reload signal and
 * reads the atlas map and client manifest; Dispose undoes the subscription and lets go of the
 * services. The handler-based loads run as coroutines that watch a shared life token, so that they
 * end quietly once the service is disposed or destroyed. A loaded asset enters the cache only
 * through CacheAsset, not as a side effect of GetAsset.
 */
#include "app/content/ResourceService.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "app/content/AssetBundleType.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Resources.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::app {

namespace {

// An empty text counts as blank too. The unsigned char parameter matters: isspace is undefined for
// negative char values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Accepts the map as a whole or not at all: a single entry that is not an object discards the
// rest. An entry without one of the keys is still added, with an empty string in its place.
std::optional<std::vector<SpriteAtlasLocation>> ParseAtlasMap(const nlohmann::json& json) {
    const auto atlases = json.find("_atlases");
    if (!json.is_object() || atlases == json.end() || !atlases->is_array()) return std::nullopt;
    std::vector<SpriteAtlasLocation> locations;
    for (const nlohmann::json& entry : *atlases) {
        if (!entry.is_object()) return std::nullopt;
        locations.emplace_back(entry.value("_assetBudleName", std::string()),
                               entry.value("_spriteAtlasTag", std::string()));
    }
    return locations;
}

}  // namespace

AssetReference AssetReference::FromJson(const nlohmann::json& json) {
    // Anything but an object, null included, gives the empty reference.
    if (!json.is_object()) return {};
    AssetReference reference(json.value(std::string(AssetNamePropertyName), std::string()),
                             json.value(std::string(AssetBundlePropertyName), std::string()));
    reference.SetGUID(json.value(std::string(GUIDPropertyName), std::string()));
    return reference;
}

ResourceService::~ResourceService() {
    Dispose();
}

// A missing service is logged and does not stop the setup, so Initialized() says that this ran,
// not that everything was found.
void ResourceService::Initialize() {
    if (!CoroutineService && Logger) Logger->LogError("Coroutine service not injected!");
    if (!AssetBundleService && Logger) Logger->LogError("Asset bundle service not injected!");
    if (!ResourceCache && Logger) Logger->LogError("Resource cache is not available!");
    if (ApplicationReloadSignal) {
        ApplicationReloadSignal->AddListener({this, &ResourceService::OnApplicationReload});
        // Remembers that the listener was added, so Dispose removes it only in that case.
        _listening = true;
    } else if (Logger) {
        Logger->LogError("Application reload signal not found!");
    }
    if (const std::optional<nlohmann::json> map = engine::Resources::LoadJson(SpriteAtlasMapNameLocation)) {
        // Reached only when the resource exists: without it, a map set beforehand through
        // SetSpriteAtlasMap stays in use, while a malformed resource replaces that map with none.
        _atlases = ParseAtlasMap(*map);
    }
    if (!_atlases && Logger) {
        Logger->LogError("Unable to find sprite atlas map in Resources! Location: {0}",
                         SpriteAtlasMapNameLocation);
    }
    _clientManifest = app::ClientManifest::Load();
    if (!_clientManifest && Logger) {
        Logger->LogError("Unable to find client manifest in Resources! Location: {0}",
                         app::ClientManifest::ClientManifestLocation);
    }
    _initialized = true;
}

// May run twice, as the destructor calls it again: the flag and the emptied pointers turn the
// second pass into a no-op for the listener. The listener must go before the signal pointer is
// reset.
void ResourceService::Dispose() {
    if (_listening && ApplicationReloadSignal) {
        ApplicationReloadSignal->RemoveListener({this, &ResourceService::OnApplicationReload});
    }
    _listening = false;
    // Replacing the token expires the weak pointers of running coroutines, which then stop after
    // their current wait without calling their handlers.
    _life = std::make_shared<int>(0);
    AssetBundleService.reset();
    CoroutineService.reset();
    _atlases.reset();
    ApplicationReloadSignal.reset();
}

void ResourceService::OnApplicationReload() {
    // Drops all entries whatever their counts; assets still held elsewhere live on through their
    // own shared pointers.
    if (ResourceCache) ResourceCache->ClearCache();
}

std::shared_ptr<LoadLevelAsyncOperation> ResourceService::LoadArena(const std::string& scene, bool additive,
                                                                    bool allowSceneActivation) {
    if (!AssetBundleService) return nullptr;
    return AssetBundleService->GetSceneAsync(
        AssetBundleUtility::GetAssetBundleName(AssetBundleType::arenas, scene), scene, additive,
        allowSceneActivation);
}

bool ResourceService::AssetExists(const std::string& bundle, const std::string& asset) {
    return AssetBundleService && AssetBundleService->AssetBundleContains(bundle, asset);
}

SpriteAtlasLocation ResourceService::GetSpriteAssetLocation(const std::string& tag) const {
    if (_atlases) {
        for (const SpriteAtlasLocation& location : *_atlases) {
            if (location.SpriteAtlasTag == tag) return location;
        }
    }
    if (Logger) Logger->LogError("Unable to find location data from Tag: {0}", tag);
    return {};
}

void ResourceService::UnloadAssetBundle(const std::string& bundle, bool unloadDependencies) {
    if (!AssetBundleService) return;
    if (unloadDependencies) {
        AssetBundleService->UnloadAssetBundlesAndDependencies(bundle);
    } else {
        AssetBundleService->UnloadAssetBundle(bundle);
    }
}

void ResourceService::UnloadAssetBundle(const AssetReference& reference, bool unloadDependencies) {
    if (reference.IsValid(true)) UnloadAssetBundle(reference.AssetBundle(), unloadDependencies);
}

void ResourceService::CacheAsset(const std::string& name, const BundleAsset& asset) {
    // Stored as exactly BundleAsset, the type GetAsset asks for; the cache answers nothing for
    // another type.
    if (ResourceCache) ResourceCache->CacheAsset(name, std::make_shared<BundleAsset>(asset));
}

void ResourceService::GetAllAssets(const std::string& bundle, const std::string& type,
                                   AssetsFoundHandler handler) {
    if (AssetBundleService) AssetBundleService->GetAllAssets(bundle, type, std::move(handler));
}

// The cache knows assets by name alone, so the bundle matters only on a miss. A hit counts one
// more user, to be given back with ReleaseAsset.
std::shared_ptr<AssetBundleLoadAsyncOperation> ResourceService::GetAsset(const std::string& bundle,
                                                                         const std::string& asset) {
    if (bundle.empty() || IsBlank(asset)) return std::make_shared<CachedAssetLoadedOperation>(std::nullopt);
    if (ResourceCache && ResourceCache->ContainsAssets(asset)) {
        if (const std::shared_ptr<BundleAsset> cached = ResourceCache->GetAsset<BundleAsset>(asset)) {
            return std::make_shared<CachedAssetLoadedOperation>(*cached);
        }
    }
    std::shared_ptr<AssetBundleLoadAsyncOperation> operation =
        AssetBundleService ? AssetBundleService->GetAssetAsync(bundle, asset, true) : nullptr;
    if (!operation) return std::make_shared<CachedAssetLoadedOperation>(std::nullopt);
    return operation;
}

void ResourceService::GetAsset(const AssetReference& reference, AssetLoadedHandler handler) {
    // Starts before the checks below, so a call without a handler still triggers the load.
    std::shared_ptr<AssetBundleLoadAsyncOperation> operation = GetAsset(reference);
    if (!CoroutineService || !handler) return;
    // The lambda captures nothing and takes its data as parameters: those are copied into the
    // coroutine frame, whereas captures would die with the lambda object while the routine is
    // still waiting.
    auto wait = [](std::weak_ptr<int> life, std::shared_ptr<zarvo::IZarvoLog> logger,
                   std::shared_ptr<AssetBundleLoadAsyncOperation> op, std::string name,
                   AssetLoadedHandler done) -> engine::Routine {
        while (!op->IsDone()) {
            co_yield engine::WaitForNextFrame{};
            // Checked right after resuming, since the service may have gone during the wait. An
            // operation that is already done skips the loop.
            if (life.expired()) co_return;
        }
        if (op->Asset()) {
            done(*op->Asset(), true);
        } else if (logger) {
            logger->LogError("Loading asset is null! AssetName: {0} Type: {1}", name, "BundleAsset");
        }
    };
    CoroutineService->StartCoroutine(
        wait(_life, Logger, std::move(operation), reference.AssetName(), std::move(handler)));
}

// Loads the pairs one after another, past the cache, and calls the handler once at the end.
// Results keep the positions of the requests: of three pairs with an empty bundle name in the
// second, the handler gets three entries, the middle one without an asset.
void ResourceService::GetAssets(AssetsLoadedHandler handler,
                                std::vector<std::pair<std::string, std::string>> pairs) {
    if (!CoroutineService || !handler || !AssetBundleService) return;
    // The routine owns its own pointer to the bundle service, because Dispose resets the member
    // while loads may be under way.
    auto load = [](std::weak_ptr<int> life, std::shared_ptr<IAssetBundleService> bundles,
                   std::vector<std::pair<std::string, std::string>> names,
                   AssetsLoadedHandler done) -> engine::Routine {
        std::vector<std::optional<BundleAsset>> assets(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i].first.empty() || names[i].second.empty()) continue;
            const std::shared_ptr<AssetBundleLoadAsyncOperation> op =
                bundles->GetAssetAsync(names[i].first, names[i].second, true);
            if (!op) continue;
            while (!op->IsDone()) {
                co_yield engine::WaitForNextFrame{};
                if (life.expired()) co_return;
            }
            assets[i] = op->Asset();
        }
        done(std::move(assets));
    };
    CoroutineService->StartCoroutine(load(_life, AssetBundleService, std::move(pairs), std::move(handler)));
}

std::shared_ptr<AssetBundleLoadAsyncOperation> ResourceService::ReattemptDownload(
    const AssetReference& reference) {
    // Unlike GetAsset, this can answer null, so callers have to check the result.
    if (!AssetBundleService) return nullptr;
    return AssetBundleService->ReattemptDownload(reference.AssetBundle(), reference.AssetName());
}

void ResourceService::ReleaseAsset(const std::string& name) {
    if (ResourceCache) ResourceCache->ReleaseAsset(name);
}

}  // namespace skyrend::app
