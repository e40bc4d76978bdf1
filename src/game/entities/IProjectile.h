#pragma once
// What the core's projectile bookkeeping, kill scoring and medal rules need of a projectile entity.

#include <cstdint>

#include "game/core/StaticRows.h"
#include "game/core/Vector2D.h"

namespace vireo {
class GameEntity;
}

namespace skyrend::game {

class PlayerEntity;

class IProjectile {
public:
    virtual ~IProjectile() = default;

    // The byte the firing pawn stamped on the shot; predicted and server projectiles of one shot share it.
    virtual std::uint8_t ShotSequence() const = 0;
    // The server projectile takes over the simulated state of the client-predicted one.
    virtual void CopyPredictedProjectile(IProjectile& predicted) = 0;

    // Players this projectile has killed; the core's kill scoring adds one per scored kill.
    virtual std::int32_t KillCount() const = 0;
    virtual void AddKill() = 0;
    // Where the shot left the weapon, and where the projectile is now.
    virtual Vector2D StartPosition() const = 0;
    virtual Vector2D CurrentPosition() const = 0;
    // The entity it is stuck to; none while it flies.
    virtual vireo::GameEntity* StuckEntity() const = 0;
    // The player who fired it; none once that player is gone.
    virtual PlayerEntity* OwnerPlayer() const = 0;
    virtual WeaponRef ProjectileWeapon() const = 0;
};

}  // namespace skyrend::game
