#pragma once
// A playable wrapper of one effect record: an empty scene object holding the record's optional light,
// optional projected decal and its particle sub-emitters. Pooled by the visual effect service; free
// whenever not playing; it hides itself once the record's duration has passed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/content/AssetReference.h"
#include "app/content/VisualDataRecords.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "foundation/di/Factories.h"
#include "foundation/tickers/ITickable.h"

namespace engine {
class GameObject;
class Light;
class ParticleSystem;
class Projector;
class Transform;
}  // namespace engine
namespace zarvo {
class IZarvoLog;
}
namespace skyrend::app {
class ResourceService;
struct BundleAsset;
}  // namespace skyrend::app

namespace skyrend::effects {

// Templates are prefab recipes registered under the asset's name; the bundle asset stands for the
// content and is loaded (and counted) through the resource service. Nullptr when no recipe exists.
engine::GameObject* InstantiateTemplate(const app::BundleAsset& asset, engine::Transform* parent,
                                        engine::Vector3 position);

// One particle emitter of a wrapper.
class SubEmitter : public zarvo::Poolable, public zarvo::IDisposable {
public:
    static constexpr engine::Vector3 InitialSpawnPosition{-999.0f, -999.0f, -999.0f};

    SubEmitter(std::shared_ptr<zarvo::IZarvoLog> logger,
               std::shared_ptr<app::ResourceService> resourceService);
    ~SubEmitter() override;

    // Hides the parent until the first play and loads the emitter template under it.
    void CreateEmitter(const app::SubEmitterData& data, engine::Transform* parent);
    void Emit();
    // Colourised emitters take the enemy or the friendly colour.
    void SetEnemy(bool isEnemy);
    void Release() override;
    void Dispose() override;

    engine::ParticleSystem* Emitter() const;

    static void Describe(zarvo::TypeBuilder<SubEmitter>& t);

private:
    void DestroyEmitter();

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<app::ResourceService> _resourceService;
    app::SubEmitterData _data;
    // Weak: the scene may take them down (a scene change) before this pooled wrapper lets go.
    engine::ObjectRef<engine::Transform> _parent;
    engine::ObjectRef<engine::ParticleSystem> _particleSystem;
    // Loads that answer after a release or a new CreateEmitter belong to an older use.
    std::uint32_t _use = 0;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

class VisualEffect : public zarvo::Poolable, public zarvo::ITickable {
public:
    static constexpr float DecalFadeOutAtDurationPercent = 0.8f;

    VisualEffect(std::shared_ptr<zarvo::IZarvoLog> logger,
                 std::shared_ptr<app::ResourceService> resourceService,
                 std::shared_ptr<zarvo::IFactory<SubEmitter>> subEmitterFactory);
    ~VisualEffect() override;

    void Configure(std::shared_ptr<app::VisualEffectData> effect);
    void Play(engine::Vector3 localPosition, engine::Quaternion localRotation);
    // Clears the playing flag only: nothing is hidden, the wrapper counts as free.
    void Stop(int hash) {
        (void)hash;
        _isPlaying = false;
    }
    void Tick() override;
    void Release() override;

    bool IsPlaying() const { return _isPlaying; }
    const std::shared_ptr<app::VisualEffectData>& Effect() const { return _effect; }
    engine::GameObject* Container() const;
    const std::vector<SubEmitter*>& Emitters() const { return _emitters; }
    engine::Light* ExplosionLight() const;
    engine::Projector* Decal() const;

    static void Describe(zarvo::TypeBuilder<VisualEffect>& t);

private:
    template <class Part>
    void LoadPart(const app::AssetReference& reference, const char* failure, Part onLoaded);
    void DestroyParts();

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<app::ResourceService> _resourceService;
    std::shared_ptr<zarvo::IFactory<SubEmitter>> _subEmitterFactory;
    std::shared_ptr<app::VisualEffectData> _effect;
    // Weak: the container goes with the scene it was made in; the wrapper outlives it in its pool.
    engine::ObjectRef<engine::GameObject> _visualEffectContainer;
    engine::ObjectRef<engine::Transform> _visualEffectTransform;
    std::vector<SubEmitter*> _emitters;
    engine::ObjectRef<engine::Light> _explosionLightInstance;
    engine::ObjectRef<engine::Projector> _decalInstance;
    float _originalDecalFarClipPlane = 0.0f;
    bool _isPlaying = false;
    float _startTime = 0.0f;
    std::uint32_t _use = 0;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace skyrend::effects
