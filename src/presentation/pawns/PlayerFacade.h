#pragma once
// The client presentation of a player (human or bot): a scene component without visuals, made from the
// player template for every player entity. It turns two replicated facts into signals, each on the
// snapshot that carries the change: the ready flag (readiness) and the loadouts (the weapons the player
// can field), and answers the HUD's questions about the player. Main thread only.

#include <memory>
#include <optional>
#include <typeindex>

#include "foundation/di/IContainer.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/entities/PlayerEntity.h"
#include "game/netstate/PlayerEntityNetState.h"
#include "netcode/entities/GameEntityReference.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/IVireoService.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::presentation {

class PlayerFacade final : public zarvo::ZarvoBehaviour,
                           public vireo::IEntityFacade,
                           public zarvo::IPullInject,
                           public zarvo::IInitialize {
public:
    // ---- injected (any may be absent) ----
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<online::PlayerReadinessesChangedSignal> PlayerReadinessesChangedSignal;
    std::shared_ptr<online::ISkyrendClientService> SkyrendClientService;
    std::shared_ptr<online::LoadoutChangedSignal> LoadoutChangedSignal;

    void PullInject(zarvo::IContainer& container) override;
    // Logs each missing injection.
    void Initialize() override;

    // ---- IEntityFacade ----
    // The player entity and every type derived from it.
    bool SupportsEntityType(std::type_index entityType) const override;
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override;
    void OnSnapshotReceived() override;
    void OnPreSnapshotReceived(const vireo::ISerializable* previous,
                               const vireo::ISerializable& next) override;
    void OnEntityDespawned() override;

    // ---- reads (neutral without an entity) ----
    game::PlayerEntity* Entity() const { return _entity; }
    bool IsOwner() const { return _entity != nullptr && _entity->IsOwner(); }
    game::GameTeam Team() const { return _entity != nullptr ? _entity->Team : game::GameTeam::None; }
    std::int32_t BadgeID() const { return _entity != nullptr ? _entity->BadgeID : 0; }
    bool IsReady() const { return _entity != nullptr && _entity->IsReady(); }

protected:
    void OnDestroy() override;

private:
    void FireReadinesses() const;
    bool LoadoutsUnchanged() const;

    game::PlayerEntity* _entity = nullptr;
    // Tells whether the entity still lives when the facade goes with its scene.
    vireo::GameEntityReference<vireo::GameEntity> _entityReference;
    std::optional<game::PlayerEntityNetState> _prevState;
};

}  // namespace skyrend::presentation
