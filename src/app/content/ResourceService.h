#pragma once
// The one door to content: assets by bundle and name or by AssetReference, all assets of a type in a
// bundle, arena scenes, sprite-atlas locations. A name-keyed, counted cache stands in front of the
// bundle service; loads through here are given back through here.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/content/AssetReference.h"
#include "app/content/ClientManifest.h"
#include "app/content/IAssetBundleService.h"
#include "app/content/ResourceCache.h"

namespace zarvo {
class IZarvoLog;
class CoroutineStarter;
}  // namespace zarvo
namespace skyrend::data {
class ApplicationReloadSignal;
}  // namespace skyrend::data

namespace skyrend::app {

// (asset, fullyLoaded): this service always passes true.
using AssetLoadedHandler = std::function<void(const BundleAsset& asset, bool fullyLoaded)>;
using AssetsLoadedHandler = std::function<void(std::vector<std::optional<BundleAsset>> assets)>;

class ResourceService {
public:
    static constexpr std::string_view SpriteAtlasMapNameLocation = "Data/SpriteAtlasMap";

    ResourceService() = default;
    ~ResourceService();
    ResourceService(const ResourceService&) = delete;
    ResourceService& operator=(const ResourceService&) = delete;

    // Injected.
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<IAssetBundleService> AssetBundleService;
    std::shared_ptr<zarvo::CoroutineStarter> CoroutineService;
    std::shared_ptr<app::ResourceCache> ResourceCache;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;

    void Initialize();
    void Dispose();
    bool Initialized() const { return _initialized; }
    const std::optional<app::ClientManifest>& ClientManifest() const { return _clientManifest; }

    std::shared_ptr<LoadLevelAsyncOperation> LoadArena(const std::string& scene, bool additive,
                                                       bool allowSceneActivation);
    bool AssetExists(const std::string& bundle, const std::string& asset);
    // The first location of the map with that tag; the empty location (logged) when there is none.
    SpriteAtlasLocation GetSpriteAssetLocation(const std::string& tag) const;
    void UnloadAssetBundle(const std::string& bundle, bool unloadDependencies);
    void UnloadAssetBundle(const AssetReference& reference, bool unloadDependencies);
    void CacheAsset(const std::string& name, const BundleAsset& asset);
    void CacheAsset(const AssetReference& reference, const BundleAsset& asset) {
        CacheAsset(reference.AssetName(), asset);
    }
    void GetAllAssets(const std::string& bundle, const std::string& type, AssetsFoundHandler handler);
    // Always an operation: a completed empty one for empty names or when the bundle service cannot load.
    std::shared_ptr<AssetBundleLoadAsyncOperation> GetAsset(const std::string& bundle,
                                                            const std::string& asset);
    std::shared_ptr<AssetBundleLoadAsyncOperation> GetAsset(const AssetReference& reference) {
        return GetAsset(reference.AssetBundle(), reference.AssetName());
    }
    // The handler runs only for a loaded asset; a failed load is logged.
    void GetAsset(const AssetReference& reference, AssetLoadedHandler handler);
    void GetAssets(AssetsLoadedHandler handler, std::vector<std::pair<std::string, std::string>> pairs);
    std::shared_ptr<AssetBundleLoadAsyncOperation> ReattemptDownload(const AssetReference& reference);
    void ReleaseAsset(const std::string& name);
    void ReleaseAsset(const AssetReference& reference) { ReleaseAsset(reference.AssetName()); }
    void OnApplicationReload();

    // The sprite atlas map as read by Initialize; tests and tools may set one.
    void SetSpriteAtlasMap(std::vector<SpriteAtlasLocation> atlases) { _atlases = std::move(atlases); }

private:
    std::optional<std::vector<SpriteAtlasLocation>> _atlases;
    std::optional<app::ClientManifest> _clientManifest;
    bool _initialized = false;
    bool _listening = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace skyrend::app
