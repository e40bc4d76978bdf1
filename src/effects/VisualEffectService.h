#pragma once
// Plays the one-shot visual effects (explosions, impacts, muzzle flashes, kill effects) described by
// effect records. The records are loaded once during boot; a growing pool of wrappers per record is
// pre-built whenever the gameplay scene is entered and dropped when it is left, so nothing is built
// during play unless more effects of a record overlap than its pool holds. Main thread only.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/content/IVisualEffectService.h"
#include "app/content/VisualDataRecords.h"
#include "effects/VisualEffect.h"
#include "engine/Math.h"
#include "foundation/di/Factories.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "netcode/messages/MulticastEvent.h"

namespace skyrend::data {
class ApplicationReloadSignal;
}  // namespace skyrend::data
namespace vireo {
class ISceneLoader;
}  // namespace vireo
namespace skyrend::app {
class AudioService;
}

namespace skyrend::effects {

class VisualEffectService : public app::IVisualEffectService,
                            public zarvo::IInitialize,
                            public zarvo::IEarlyDisposable,
                            public zarvo::IDisposable {
public:
    static constexpr int DefaultVisualEffectPoolSize = 3;
    // The asset kind of an effect record in the "data" bundle.
    static constexpr const char* RecordAssetType = "VisualEffectData";

    VisualEffectService(std::shared_ptr<zarvo::IZarvoLog> logger,
                        std::shared_ptr<app::AudioService> audioService,
                        std::shared_ptr<app::ResourceService> resourceService,
                        std::shared_ptr<vireo::ISceneLoader> sceneLoader,
                        std::shared_ptr<zarvo::IFactory<VisualEffect>> visualEffectFactory);
    ~VisualEffectService() override;
    VisualEffectService(const VisualEffectService&) = delete;
    VisualEffectService& operator=(const VisualEffectService&) = delete;

    // Injected.
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;

    void Initialize() override;
    // The wrappers go back to their pool before any pool is disposed.
    void EarlyDispose() override { UnloadAssets(); }
    void Dispose() override;

    // Requests every effect record of the "data" bundle; later calls do nothing until a reload empties
    // the records.
    void LoadVisualEffects() override;
    // Raised when the record load has answered (also with nothing loaded).
    vireo::MulticastEvent<> AssetsLoaded;
    std::span<const std::shared_ptr<app::VisualEffectData>> Effects() const { return _loadedEffectsData; }

    // Makes sure wrappers of the record exist: InitialPoolSize of them, 3 when that is below 1.
    void Load(const std::shared_ptr<app::VisualEffectData>& record);
    void Play(const std::shared_ptr<app::VisualEffectData>& record, engine::Vector3 position,
              bool isLocalPlayer, bool isEnemy);
    void Play(const std::shared_ptr<app::VisualEffectData>& record, engine::Vector3 position,
              engine::Quaternion rotation, bool isLocalPlayer, bool isEnemy);
    void Play(VisualEffect* wrapper, engine::Transform* transformToFollow, engine::Vector3 localPosition,
              engine::Quaternion localRotation, bool isLocalPlayer, bool isEnemy);

    const std::vector<VisualEffect*>& SpawnedEffects() const { return _spawnedEffects; }

    static void Describe(zarvo::TypeBuilder<VisualEffectService>& t);

private:
    void OnSceneChanged(const std::string& oldScene, const std::string& newScene);
    void OnRecordsFound(std::vector<app::BundleAsset> assets);
    void UnloadAssets();
    void ReleaseSpawnedEffects();
    VisualEffect* SpawnConfigured(const std::shared_ptr<app::VisualEffectData>& record);
    VisualEffect* FindFree(const std::shared_ptr<app::VisualEffectData>& record);

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<app::AudioService> _audioService;
    std::shared_ptr<app::ResourceService> _resourceService;
    std::shared_ptr<vireo::ISceneLoader> _sceneLoader;
    std::shared_ptr<zarvo::IFactory<VisualEffect>> _visualEffectFactory;
    std::vector<std::shared_ptr<app::VisualEffectData>> _loadedEffectsData;
    std::vector<VisualEffect*> _spawnedEffects;
    bool _loadRequested = false;
    bool _listeningToReload = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

// Binds the wrappers and sub-emitters (built by their pools), both pools with the given initial size
// and the service (single, built at once), which the boot reaches as app::IVisualEffectService.
void InstallVisualEffects(zarvo::IContainer& container, int visualEffectDefaultSize);

}  // namespace skyrend::effects
