#pragma once
// A ring a CloakRing perk places at its pawn for the perk's duration: a pawn inside a ring of its own side
// (or of a player without a team) is hidden from enemies outside it. The server expires the ring at its
// explode time, keeps it 2 s longer (clients see it as destroyed meanwhile, and it still hides), then
// despawns and destroys it. Clients only follow the received state. A ring without an explode time stays
// until something else removes it.

#include "game/entities/ActorEntity.h"
#include "game/netstate/CloakRingNetState.h"

namespace skyrend::game {

class PawnEntity;

class CloakRingEntity final : public ActorEntity<CloakRingEntity, CloakRingNetState> {
public:
    static constexpr double PostExpireDespawnTime = 2.0;
    static constexpr double NoExplodeTime = -1.0;
    static constexpr float DebugRayLength = 2.0f;

    // Template tunable.
    float CollisionRadius = 10.0f;

    // Expires `time` seconds from now.
    void SetExplodeTime(float time) { _explodeTime = Now() + time; }
    void ClearExplodeTime() noexcept { _explodeTime = NoExplodeTime; }
    double ExplodeTime() const noexcept { return _explodeTime; }
    bool IsExpired() const noexcept { return _expired; }
    // Despawns the ring from the room and destroys it.
    void Explode();
    // Strictly closer to the centre than CollisionRadius.
    bool Contains(const Vector2D& point) const;

    // Whether `pawn` is hidden from `enemy` by any ring of the core (expired ones included).
    static bool IsCloakedFrom(SkyrendGameCore& core, PawnEntity& pawn, PawnEntity& enemy);

    void Reset() override;
    // The ring's reach in white and a red ray of length 2 along its angle.
    void DrawDebugOverlay() override;

protected:
    vireo::Pooled<CloakRingEntity> CloneEntity() const override;
    vireo::Pooled<CloakRingNetState> GetEntityState(const vireo::IServerClient* client,
                                                    bool isInitialState) override;
    void SetEntityState(const CloakRingNetState& state, double timestamp) override;
    void OnServerUpdate(float dt) override;

private:
    double _explodeTime = NoExplodeTime;
    bool _expired = false;
};

}  // namespace skyrend::game
