#pragma once
// The ball of the battle-ball mode while nobody carries it: it lies asleep where it spawned until touched,
// or flies when let go (a fresh entity with holder, team and a self-destruct time), bounces off the arena,
// passes any number of portals, falls asleep after 0.5 s without motion, and on the server is picked up by
// the first pawn (in the core's pawn order) that touches it and may take it, self-destructs with an explosion
// crediting nobody once its time is due, or vanishes below the kill height. Its motion runs in both roles so
// clients move it smoothly between states.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/signals/Signal.h"
#include "game/core/GameTeam.h"
#include "game/core/StaticRows.h"
#include "game/core/Vector2D.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/PropEntity.h"
#include "game/netstate/BombEntityNetState.h"

namespace skyrend::game {

class ProjectileEntity;
class PortalAnchor;

// What the bomb needs of the battle-ball mode: the time of the last hard bounce (for its goal rules).
class IBombMode {
public:
    virtual ~IBombMode() = default;
    virtual void SetLastBounceTime(double networkTime) = 0;
};

class BombEntity final : public PropEntity<BombEntity, BombEntityNetState> {
public:
    static constexpr std::int32_t BombWeaponID = 1012;
    static constexpr std::int32_t BombExplosionID = 1013;
    static constexpr std::int32_t CollisionMask = -65537;
    static constexpr float MinBounceThresholdSqr = 2.25f;
    static constexpr float SleepDelay = 0.5f;
    static constexpr const char* ProjectileTemplateName = "Projectile";

    struct ClientEvents {
        zarvo::Signal<Vector2D> OnClientBombBounced;  // hard bounces only, with the surface normal
    };

    GameTeam Team = GameTeam::None;
    double SelfDestructTime = 0.0;  // network time; 0 = never
    float TotalAggro = 0.0f;

    void SetHolder(PlayerEntity& holder);
    void SetResetTime(double seconds);
    PlayerEntity* LastHolder() const;
    double SelfDestructTimeLeft() const;
    // Only a living, unghosted pawn more than a second after its own throw, and only before the bomb
    // exploded.
    bool CanPickUp(vireo::GameEntity& entity) const;
    // Fires a projectile of `weapon` at `position` for the player id (force 1, not fired by a character),
    // whose own flight then deals the weapon's area damage. Nothing without a template or weapon.
    static void CreateExplosionProjectile(SkyrendGameCore& core, std::uint16_t instigatorID,
                                          const ProjectileEntity* projectileTemplate, const WeaponRef& weapon,
                                          const Vector2D& position, float angle);

    bool Sleeping() const noexcept { return _isSleeping; }
    void SetSleeping(bool sleeping) noexcept { _isSleeping = sleeping; }
    Vector2D Velocity() const noexcept { return _velocity; }
    void SetVelocity(const Vector2D& velocity) noexcept { _velocity = velocity; }
    bool WasDropped() const noexcept { return _wasDropped; }
    bool HasExploded() const noexcept { return _exploded; }
    std::uint16_t InstigatorID() const noexcept { return _instigatorID; }
    float Radius() const;
    float PickUpSize() const;
    ClientEvents& Events() noexcept { return *_events; }

    std::int32_t GetUpdatePriority(const vireo::IServerClient*) const override { return -1; }
    void Update(float dt) override;
    void Reset() override;

protected:
    vireo::Pooled<BombEntity> CloneEntity() const override;
    vireo::Pooled<BombEntityNetState> GetEntityState(const vireo::IServerClient* client,
                                                     bool isInitialState) override;
    void SetEntityState(const BombEntityNetState& state, double timestamp) override;
    void OnStart() override;
    void OnServerUpdate(float dt) override;

private:
    void Motion(float dt);
    bool MoveThroughPortals();
    void DespawnBomb();

    std::uint16_t _instigatorID = 0;
    PlayerEntity::PlayerRef _instigator;
    WeaponRef _bombWeapon;
    WeaponRef _bombExplosion;
    const ProjectileEntity* _projectileTemplate = nullptr;
    bool _exploded = false;
    bool _isSleeping = true;
    Vector2D _velocity;
    float _sleepTimer = 0.0f;
    bool _wasDropped = false;
    std::vector<PortalAnchor*> _tempPortalAnchors;
    std::unique_ptr<ClientEvents> _events = std::make_unique<ClientEvents>();
};

}  // namespace skyrend::game
