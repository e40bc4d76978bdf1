/*
 * OnStart stamps the spawn time and registers the flame with the core as a fire hazard; Reset
 * withdraws it. In between, the server update checks the lifetime first and the damage interval
 * second, and starts a damage pass only while the owner can still be resolved. The owner crosses
 * the network as a player id, which SetEntityState looks up again in the receiving core.
 */
#include "game/entities/FlameEntity.h"

#include "game/core/DamageMessage.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/IDamageable.h"
#include "game/entities/ILogicalEntity.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/IOwnableEntity.h"

namespace skyrend::game {

vireo::Pooled<FlameEntity> FlameEntity::CloneEntity() const {
    vireo::Pooled<FlameEntity> clone = PropEntity::CloneEntity();
    // Only the tunables are copied here; owner and WeaponInfo belong to a single flame and are
    // cleared by Reset.
    clone->BaseDamage = BaseDamage;
    clone->DamageInterval = DamageInterval;
    clone->Heat = Heat;
    clone->Lifetime = Lifetime;
    clone->Radius = Radius;
    return clone;
}

void FlameEntity::Reset() {
    // Done before the base reset, while the core link can still be present: a pooled entity has
    // none, and the hazard would then stay registered.
    if (SkyrendGameCore* core = GameInstance()) core->UnregisterFireHazard(*this);
    WeaponInfo = nullptr;
    _owner = {};
    _tempDamageList.clear();
    PropEntity::Reset();
}

void FlameEntity::OnStart() {
    PropEntity::OnStart();
    _spawnTime = Now();
    // Far enough back that the first server tick already passes the interval test, even at time 0
    // with the default 0.25 s.
    _dmgTime = -100.0;
    if (SkyrendGameCore* core = GameInstance()) core->RegisterFireHazard(*this);
}

vireo::Pooled<ActorEntityNetState> FlameEntity::GetEntityState(const vireo::IServerClient* client,
                                                               bool isInitialState) {
    vireo::Pooled<ActorEntityNetState> state = PropEntity::GetEntityState(client, isInitialState);
    const PlayerEntity* owner = Owner();
    // Id 0 stands for no owner, and SetEntityState relies on that to skip the lookup.
    state->OwnerID = owner != nullptr ? owner->PlayerID : 0;
    state->IsOwner = false;
    return state;
}

void FlameEntity::SetEntityState(const ActorEntityNetState& state, double timestamp) {
    PropEntity::SetEntityState(state, timestamp);
    SkyrendGameCore* core = GameInstance();
    SetOwner(core != nullptr && state.OwnerID != 0 ? core->FindPlayerByID(state.OwnerID) : nullptr);
}

void FlameEntity::OnServerUpdate(float dt) {
    PropEntity::OnServerUpdate(dt);
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return;
    const double now = Now();
    // Tested before damage, so the tick that ends the flame hurts nobody.
    if (now >= _spawnTime + Lifetime) {
        core->Despawn(*this);
        Destroy();
        return;
    }
    if (now < _dmgTime + DamageInterval) return;
    // Counts from this tick, with no catching up: ticks of 0.1 s and an interval of 0.25 s give
    // passes 0.3 s apart.
    _dmgTime = now;
    if (PlayerEntity* owner = Owner()) DamagePass(*owner);
}

void FlameEntity::DamagePass(PlayerEntity& owner) {
    SkyrendGameCore& core = *GameInstance();
    _tempDamageList.clear();
    core.GetEntitiesOfType<IDamageable, IMoveableEntity>(_tempDamageList);
    const float radiusSqr = Radius * Radius;
    for (IDamageable* target : _tempDamageList) {
        if (!target->CanTakeDamage() || !target->IsAlive()) continue;
        if (auto* ownable = dynamic_cast<IOwnableEntity*>(target)) {
            const PlayerEntity* targetOwner = ownable->Owner();
            // The id test spares the owner's own entities whatever CompareTeam answers. A target
            // whose Owner() is null is not spared.
            if (targetOwner != nullptr &&
                (targetOwner->PlayerID == owner.PlayerID || owner.CompareTeam(targetOwner))) {
                continue;
            }
        }
        // The query above asked for both interfaces, so the result is used without a null test.
        const auto* moving = dynamic_cast<IMoveableEntity*>(target);
        // A target exactly at Radius is still hit; only the entity's position counts, not its
        // size.
        if ((moving->Position() - Position()).SquareMagnitude() > radiusSqr) continue;
        if (auto* handler = dynamic_cast<IMessageHandler<DamageMessage>*>(target)) {
            handler->ReceiveMessage(
                DamageMessage(BaseDamage, 0.0f, Heat, false, &owner, nullptr, WeaponInfo, Vector2D::Zero));
        }
    }
}

}  // namespace skyrend::game
