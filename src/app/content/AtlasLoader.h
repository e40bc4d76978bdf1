#pragma once
// Answers requests for a sprite atlas by its tag: finds the atlas's bundle in the sprite atlas map and
// loads the atlas from the bundle service, after the service has loaded and no scene is loading. Every
// request is answered: an unknown tag or a failed load calls back with none.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/content/AssetBundleArchive.h"
#include "engine/Routine.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::app {

class IAssetBundleService;
class ResourceService;

using SpriteAtlasCallback = std::function<void(std::optional<BundleAsset> atlas)>;

class IAtlasLoader {
public:
    virtual ~IAtlasLoader() = default;
    virtual void Initialize() = 0;
    virtual void OnSpriteAtlasRequested(const std::string& tag, SpriteAtlasCallback callback) = 0;
};

class AtlasLoader : public zarvo::ZarvoBehaviour, public IAtlasLoader {
public:
    // Injected.
    std::shared_ptr<IAssetBundleService> AssetBundleService;
    std::shared_ptr<app::ResourceService> ResourceService;
    // The scene loader's question whether a scene is loading (none: never).
    std::function<bool()> IsLoadingScene;

    void Initialize() override;
    // The late-bound hook the sprite system calls with a tag.
    void OnSpriteAtlasRequested(const std::string& tag, SpriteAtlasCallback callback) override;

protected:
    void OnDestroy() override;

private:
    engine::Routine LoadAtlas(std::string tag, SpriteAtlasCallback callback);
};

}  // namespace skyrend::app
