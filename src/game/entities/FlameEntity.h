#pragma once
// A patch of fire left by incendiary projectiles. On the server it damages, at most once per DamageInterval
// (and at most once per tick), every living damageable and moveable entity within Radius that belongs
// neither to its owner nor to the owner's team, then removes itself after Lifetime. Entities without an
// owner relation (such as the survival base) are damaged whatever the teams. A flame whose owner has left
// damages nobody. Clients only show it: its state is the actor state (owner id, owner flag).

#include <cstdint>
#include <vector>

#include "game/core/StaticRows.h"
#include "game/entities/IDamageable.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/PropEntity.h"
#include "game/netstate/ActorEntityNetState.h"

namespace skyrend::game {

class FlameEntity final : public PropEntity<FlameEntity, ActorEntityNetState> {
public:
    // Template tunables, copied to every instance.
    std::int32_t BaseDamage = 0;
    float DamageInterval = 0.25f;
    float Heat = 0.2f;
    float Lifetime = 5.0f;
    float Radius = 1.0f;

    WeaponRef WeaponInfo;

    // None once the owner has left.
    PlayerEntity* Owner() const { return _owner.Get(); }
    void SetOwner(PlayerEntity* owner) { _owner = PlayerEntity::PlayerRef(owner); }

    std::int32_t GetUpdatePriority(const vireo::IServerClient*) const override { return -1; }
    void Reset() override;

protected:
    vireo::Pooled<FlameEntity> CloneEntity() const override;
    vireo::Pooled<ActorEntityNetState> GetEntityState(const vireo::IServerClient* client,
                                                      bool isInitialState) override;
    void SetEntityState(const ActorEntityNetState& state, double timestamp) override;
    void OnStart() override;
    void OnServerUpdate(float dt) override;

private:
    void DamagePass(PlayerEntity& owner);

    double _spawnTime = 0.0;
    double _dmgTime = -100.0;
    std::vector<IDamageable*> _tempDamageList;
    PlayerEntity::PlayerRef _owner;
};

}  // namespace skyrend::game
