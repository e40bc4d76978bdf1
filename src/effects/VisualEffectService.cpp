/*
 * Keeps the loaded effect records and the list of wrappers spawned for them, and plays effects by
 * reusing an idle wrapper of the wanted record. LoadVisualEffects fills the records
 * asynchronously. OnSceneChanged then spawns wrappers for them on entering the gameplay scene and
 * returns them to the factory on leaving it. Play searches the same list, spawns another wrapper
 * when none is idle, and starts the record's sound along with the effect. UnloadAssets empties
 * both lists and permits a new load; the reload signal, early disposal and Dispose all go through
 * it.
 */
#include "effects/VisualEffectService.h"
#include "data/caches/ApplicationSignals.h"

#include <algorithm>

#include "app/audio/AudioService.h"
#include "app/content/AssetBundleType.h"
#include "app/content/ResourceService.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::effects {

using app::VisualEffectData;

VisualEffectService::VisualEffectService(std::shared_ptr<zarvo::IZarvoLog> logger,
                                         std::shared_ptr<app::AudioService> audioService,
                                         std::shared_ptr<app::ResourceService> resourceService,
                                         std::shared_ptr<vireo::ISceneLoader> sceneLoader,
                                         std::shared_ptr<zarvo::IFactory<VisualEffect>> visualEffectFactory)
    : _logger(std::move(logger)),
      _audioService(std::move(audioService)),
      _resourceService(std::move(resourceService)),
      _sceneLoader(std::move(sceneLoader)),
      _visualEffectFactory(std::move(visualEffectFactory)) {
    // A missing dependency is logged, not thrown. The methods below test each pointer before using
    // it, so the service still runs with the matching part left out.
    if (_logger) {
        if (!_audioService) _logger->LogError("Audio service is not injected!", {});
        if (!_visualEffectFactory) _logger->LogError("Unable to obtain visual effect factory!", {});
        if (!_resourceService) _logger->LogError("Resource service not found!", {});
        if (!_sceneLoader) _logger->LogError("Scene loader not found!", {});
    }
    if (_sceneLoader) _sceneLoader->SceneChanged().Add(this, &VisualEffectService::OnSceneChanged);
}

// Covers the case where nobody called Dispose. After an earlier Dispose the lists are empty and
// the pointers null, so the second pass has nothing left to undo.
VisualEffectService::~VisualEffectService() {
    Dispose();
}

void VisualEffectService::Describe(zarvo::TypeBuilder<VisualEffectService>& t) {
    t.Name("Skyrend.VisualEffectService").Base<app::IVisualEffectService>();
    t.Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<app::AudioService>,
                  std::shared_ptr<app::ResourceService>, std::shared_ptr<vireo::ISceneLoader>,
                  std::shared_ptr<zarvo::IFactory<VisualEffect>>>();
    t.Inject("ApplicationReloadSignal", &VisualEffectService::ApplicationReloadSignal);
}

void VisualEffectService::Initialize() {
    // The flag keeps a second Initialize from adding the listener twice and tells Dispose whether
    // there is one to remove.
    if (ApplicationReloadSignal && !_listeningToReload) {
        ApplicationReloadSignal->AddListener({this, &VisualEffectService::UnloadAssets});
        _listeningToReload = true;
    }
}

void VisualEffectService::Dispose() {
    // Must come before the factory is reset, because handing the wrappers back needs it.
    UnloadAssets();
    if (_listeningToReload && ApplicationReloadSignal) {
        ApplicationReloadSignal->RemoveListener({this, &VisualEffectService::UnloadAssets});
    }
    _listeningToReload = false;
    // The subscription holds a raw pointer to this service, so it is removed while the loader is
    // still held; otherwise a later scene change would call into a destroyed object.
    if (_sceneLoader) _sceneLoader->SceneChanged().Remove(this, &VisualEffectService::OnSceneChanged);
    _sceneLoader.reset();
    if (_visualEffectFactory) _visualEffectFactory->Clear();
    _visualEffectFactory.reset();
    _audioService.reset();
    _resourceService.reset();
}

void VisualEffectService::LoadVisualEffects() {
    // The flag is set when the request goes out, not when it is answered, so a second call during
    // a pending load does not store the records twice.
    if (_loadRequested || !_resourceService) return;
    _loadRequested = true;
    // The answer may arrive after the service is gone. The weak pointer expires together with
    // _life, and the callback tests it before it touches this.
    const std::weak_ptr<int> alive = _life;
    _resourceService->GetAllAssets(std::string(app::NonAllocToString(app::AssetBundleType::data)),
                                   RecordAssetType, [this, alive](std::vector<app::BundleAsset> assets) {
                                       if (!alive.expired()) OnRecordsFound(std::move(assets));
                                   });
}

void VisualEffectService::OnRecordsFound(std::vector<app::BundleAsset> assets) {
    std::size_t loaded = 0;
    for (const app::BundleAsset& asset : assets) {
        // An unreadable record is logged and skipped without stopping the rest: of five assets
        // with one bad, four are stored. Only RecordReadError is handled here; other exceptions
        // pass to the caller.
        try {
            auto record =
                std::make_shared<VisualEffectData>(app::ParseVisualRecord<VisualEffectData>(asset.Bytes));
            _loadedEffectsData.push_back(std::move(record));
            ++loaded;
        } catch (const app::RecordReadError& error) {
            if (_logger) _logger->LogError("{0}", {error.what()});
        }
    }
    if (loaded == 0 && _logger) _logger->LogError("No visual effects loaded!", {});
    // Raised after the loop, so listeners find the complete list in Effects().
    AssetsLoaded.Raise();
}

void VisualEffectService::OnSceneChanged(const std::string& oldScene, const std::string& newScene) {
    // Leaving is handled before entering. When the gameplay scene follows itself, the old wrappers
    // go back first and the new set is then built from the records.
    if (oldScene == vireo::GameplaySceneName) ReleaseSpawnedEffects();
    if (newScene == vireo::GameplaySceneName) {
        for (const auto& record : _loadedEffectsData) Load(record);
    }
}

void VisualEffectService::ReleaseSpawnedEffects() {
    if (_visualEffectFactory) {
        for (VisualEffect* wrapper : _spawnedEffects) _visualEffectFactory->Despawn(wrapper);
    }
    // The list does not own the wrappers. It must forget them once they are back in the pool, or
    // FindFree could hand out a wrapper the factory may spawn again.
    _spawnedEffects.clear();
}

void VisualEffectService::UnloadAssets() {
    _loadedEffectsData.clear();
    ReleaseSpawnedEffects();
    // Only allows the next LoadVisualEffects to send a request; nothing is reloaded from here.
    _loadRequested = false;
}

VisualEffect* VisualEffectService::SpawnConfigured(const std::shared_ptr<VisualEffectData>& record) {
    if (!_visualEffectFactory) return nullptr;
    VisualEffect* wrapper = _visualEffectFactory->Spawn();
    if (wrapper == nullptr) return nullptr;
    wrapper->Configure(record);
    // Each wrapper is listed once, so ReleaseSpawnedEffects despawns it once even if the factory
    // returned one that is already listed.
    if (std::find(_spawnedEffects.begin(), _spawnedEffects.end(), wrapper) == _spawnedEffects.end()) {
        _spawnedEffects.push_back(wrapper);
    }
    return wrapper;
}

VisualEffect* VisualEffectService::FindFree(const std::shared_ptr<VisualEffectData>& record) {
    for (VisualEffect* wrapper : _spawnedEffects) {
        // Records are compared by pointer, not by content, so two equal records have separate
        // wrappers. A wrapper that has finished playing counts as free again without any call to
        // return it.
        if (!wrapper->IsPlaying() && wrapper->Effect() == record) return wrapper;
    }
    return nullptr;
}

void VisualEffectService::Load(const std::shared_ptr<VisualEffectData>& record) {
    // One idle wrapper is enough to skip the build. If all wrappers of the record are playing, a
    // full new set is added.
    if (!record || FindFree(record) != nullptr) return;
    // A record asking for 0 gets 3 wrappers, one asking for 5 gets 5.
    const int count = record->InitialPoolSize() < 1 ? DefaultVisualEffectPoolSize : record->InitialPoolSize();
    for (int i = 0; i < count; ++i) SpawnConfigured(record);
}

void VisualEffectService::Play(const std::shared_ptr<VisualEffectData>& record, engine::Vector3 position,
                               bool isLocalPlayer, bool isEnemy) {
    Play(record, position, engine::Quaternion::Identity(), isLocalPlayer, isEnemy);
}

void VisualEffectService::Play(const std::shared_ptr<VisualEffectData>& record, engine::Vector3 position,
                               engine::Quaternion rotation, bool isLocalPlayer, bool isEnemy) {
    if (!record) return;
    VisualEffect* wrapper = FindFree(record);
    // The extra wrapper stays in the list, so the pool grows to the highest overlap: with three
    // playing, a fourth call spawns one, and four are then available until the next release.
    if (wrapper == nullptr) wrapper = SpawnConfigured(record);
    Play(wrapper, nullptr, position, rotation, isLocalPlayer, isEnemy);
}

void VisualEffectService::Play(VisualEffect* wrapper, engine::Transform* transformToFollow,
                               engine::Vector3 localPosition, engine::Quaternion localRotation,
                               bool isLocalPlayer, bool isEnemy) {
    // Also catches the null that SpawnConfigured returns when there is no factory or the spawn
    // failed.
    if (wrapper == nullptr || !wrapper->Effect() || wrapper->Container() == nullptr) return;
    // The parent is set before playing because position and rotation are given relative to it. A
    // null parent is passed for effects that follow nothing.
    wrapper->Container()->GetTransform().SetParent(transformToFollow, true);
    for (SubEmitter* emitter : wrapper->Emitters()) emitter->SetEnemy(isEnemy);
    wrapper->Play(localPosition, localRotation);
    if (!_audioService) return;
    const app::AudioEvent* sound = wrapper->Effect()->GetAudioEvent().get();
    if (sound == nullptr) return;
    // A followed effect gives the audio service the transform to follow; otherwise the sound gets
    // the container's position, read after the wrapper was placed.
    if (transformToFollow != nullptr) {
        _audioService->Play(sound, transformToFollow, isLocalPlayer);
    } else {
        _audioService->Play(sound, wrapper->Container()->GetTransform().GetPosition(), isLocalPlayer);
    }
}

namespace {

// The boot's contract answers the one service instance of the container.
class ServiceContractProvider final
    : public zarvo::ProviderBase<app::IVisualEffectService, VisualEffectService> {
public:
    explicit ServiceContractProvider(zarvo::IContainer* container) : _container(container) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return true; }
    zarvo::ObjectRef Create() override {
        // Resolves the single VisualEffectService binding, so the interface and the concrete type
        // lead to the same object.
        return zarvo::ObjectRef::From<app::IVisualEffectService>(_container->Get<VisualEffectService>());
    }

private:
    // Not owned; the container must still exist whenever Create is called.
    zarvo::IContainer* _container;
};

}  // namespace

void InstallVisualEffects(zarvo::IContainer& container, int visualEffectDefaultSize) {
    // Wrappers and sub-emitters are transient so that each request from a pool yields a separate
    // object, while the two factories are single and shared by all their users.
    container.Bind<VisualEffect>().AsTransient<VisualEffect>();
    container.Bind<SubEmitter>().AsTransient<SubEmitter>();
    container.Bind<zarvo::IFactory<VisualEffect>>().AsSingle(
        std::make_shared<zarvo::ObjectFactory<VisualEffect>>(&container, visualEffectDefaultSize));
    container.Bind<zarvo::IFactory<SubEmitter>>().AsSingle(
        std::make_shared<zarvo::ObjectFactory<SubEmitter>>(&container, visualEffectDefaultSize));
    container.Bind<VisualEffectService>().AsSingle<VisualEffectService>().NonLazy();
    container.Bind<app::IVisualEffectService>().ToFactory<VisualEffectService>(
        std::make_shared<ServiceContractProvider>(&container));
}

}  // namespace skyrend::effects
