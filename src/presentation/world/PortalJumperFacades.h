#pragma once
// The client facades of the arena's portals and jumpers. Each places its prop's model once, where the
// entity spawned (portals standing upright get a small tilt so their face shows), reads nothing from
// snapshots and reacts to the client's signals instead: a portal animates when a projectile or a pilot
// passes it (with a sound for pilots), a jumper when a pilot bounces off it. Signals naming another id,
// or arriving while no entity is bound, change nothing. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/IVireoService.h"

namespace engine {
class Animator;
}
namespace skyrend::app {
class AudioEvent;
class AudioService;
}  // namespace skyrend::app
namespace skyrend::game {
class JumperEntity;
class PortalEntity;
}  // namespace skyrend::game
namespace skyrend::online {
class JumperHitSignal;
class PortalEnterSignal;
class PortalExitSignal;
}  // namespace skyrend::online

namespace skyrend::presentation {

// The part both facades share: binding exactly one entity type and placing the prop once.
template <class EntityType>
class PropFacade : public zarvo::ZarvoBehaviour,
                   public vireo::IEntityFacade,
                   public zarvo::IPullInject,
                   public zarvo::IInitialize,
                   public zarvo::IDisposable {
public:
    using Entity = EntityType;
    // ---- designer references ----
    engine::ObjectRef<engine::Animator> _animator;
    // ---- injected ----
    std::shared_ptr<app::AudioService> AudioService;
    std::shared_ptr<vireo::IVireoService> VireoService;

    bool SupportsEntityType(std::type_index entityType) const override {
        return entityType == typeid(EntityType);
    }
    void SetEntity(vireo::INetworkedEntity& entity) override {
        _entity = dynamic_cast<EntityType*>(&entity);
        _entityReference = vireo::GameEntityReference<vireo::GameEntity>(
            _entity != nullptr ? dynamic_cast<vireo::GameEntity*>(&entity) : nullptr);
    }
    void OnSnapshotReceived() override {}
    void OnPreSnapshotReceived(const vireo::ISerializable*, const vireo::ISerializable&) override {}
    void OnEntityDespawned() override { _entity = nullptr; }

    EntityType* BoundEntity() const { return _entity; }
    engine::Vector3 PlacedPosition() const { return _position; }
    // A prop that goes with its scene while its entity lives is taken off the netcode service's table.
    void OnDestroy() override;

protected:
    // Position and the rotation about the view axis by the entity's angle; returns that angle.
    float Place();
    // Whether a signal's id is this prop's.
    bool Names(std::int32_t id) const;
    void Trigger(int parameter);

    EntityType* _entity = nullptr;
    vireo::GameEntityReference<vireo::GameEntity> _entityReference;
    engine::Vector3 _position{};
};

class PortalFacade final : public PropFacade<game::PortalEntity> {
public:
    static constexpr float UprightTiltDegrees = 5.0f;

    std::shared_ptr<const app::AudioEvent> _portalEnterAudioEvent;
    std::shared_ptr<const app::AudioEvent> _portalExitAudioEvent;
    std::shared_ptr<online::PortalEnterSignal> PortalEnterSignal;
    std::shared_ptr<online::PortalExitSignal> PortalExitSignal;

    static int ProjectileEnterExitParam();
    static int PlayerEnterParam();
    static int PlayerExitParam();

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Dispose() override;
    void OnEntitySpawned() override;

private:
    void OnPortalEnter(const std::int32_t& portalId, const bool& isPlayer);
    void OnPortalExit(const std::int32_t& portalId, const bool& isPlayer);
    void Pass(std::int32_t portalId, bool isPlayer, int playerParam, const app::AudioEvent* sound);
};

class JumperFacade final : public PropFacade<game::JumperEntity> {
public:
    std::shared_ptr<const app::AudioEvent> _jumperAudioEvent;
    std::shared_ptr<online::JumperHitSignal> JumperHitSignal;

    static int HitParam();

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Dispose() override;
    void OnEntitySpawned() override { Place(); }

private:
    void OnJumperHit(vireo::IEntityFacade* const& pawn, const std::int32_t& jumperId);
};

}  // namespace skyrend::presentation
