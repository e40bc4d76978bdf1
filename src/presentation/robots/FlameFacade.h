#pragma once
// The client presentation of a flame (the burning patch an incendiary weapon leaves): a friendly or enemy
// fire effect and a light at the flame. When the flame goes, the effect stops emitting and its live
// particles finish while the light fades; the facade disappears in the first frame the effect is dead.

#include <memory>
#include <typeindex>

#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "netcode/entities/GameEntityReference.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/IVireoService.h"

namespace engine {
class ParticleSystem;
class Prefab;
}  // namespace engine
namespace skyrend::game {
class FlameEntity;
}

namespace skyrend::presentation {

class AnimatedPointLight;

class VireoFlameFacade final : public zarvo::ZarvoBehaviour,
                               public vireo::IEntityFacade,
                               public zarvo::IPullInject,
                               public zarvo::IInitialize {
public:
    // ---- designer references and tunables ----
    // Templates whose recipes add a particle system (the effects) and an animated point light.
    const engine::Prefab* FriendlyFlameTemplate = nullptr;
    const engine::Prefab* EnemyFlameTemplate = nullptr;
    const engine::Prefab* FlameLightTemplate = nullptr;
    // Height of the light above the flame.
    float LightPositionOffset = 1.5f;

    // ---- collaborators (pulled from the facade's context; may be absent) ----
    std::shared_ptr<vireo::IVireoService> VireoService;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override {}

    // Exactly the flame entity.
    bool SupportsEntityType(std::type_index entityType) const override;
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override;
    void OnPreSnapshotReceived(const vireo::ISerializable*, const vireo::ISerializable&) override {}
    void OnSnapshotReceived() override {}
    void OnEntityDespawned() override;

    game::FlameEntity* Entity() const { return _entity; }
    engine::ParticleSystem* Effect() const { return _visualAsset.Get(); }
    AnimatedPointLight* Light() const { return _flameLightInstance.Get(); }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void PlaceAt(float x, float y);

    game::FlameEntity* _entity = nullptr;
    vireo::GameEntityReference<vireo::GameEntity> _entityReference;
    engine::Vector3 _position;
    engine::ObjectRef<engine::ParticleSystem> _visualAsset;
    engine::ObjectRef<AnimatedPointLight> _flameLightInstance;
    bool _despawn = false;
};

}  // namespace skyrend::presentation
