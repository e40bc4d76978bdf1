#pragma once
// What the core's projectile bookkeeping needs of a projectile entity.

#include <cstdint>

namespace skyrend::game {

class IProjectile {
public:
    virtual ~IProjectile() = default;

    // The byte the firing pawn stamped on the shot; predicted and server projectiles of one shot share it.
    virtual std::uint8_t ShotSequence() const = 0;
    // The server projectile takes over the simulated state of the client-predicted one.
    virtual void CopyPredictedProjectile(IProjectile& predicted) = 0;
};

}  // namespace skyrend::game
