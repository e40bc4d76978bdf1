#pragma once

#include "game/core/StaticRows.h"

namespace skyrend::game {

class PlayerEntity;

// A running airstrike of the core.
class IAirstrike {
public:
    virtual ~IAirstrike() = default;
    // Drops the next projectile when due; false once nothing is left to drop.
    virtual bool Tick() = 0;
    virtual PlayerEntity* Instigator() const = 0;
    // A player this strike killed; strikes that keep no kill list ignore it.
    virtual void AddKilledPlayer(PlayerEntity&) {}
    virtual bool HasKilled(const PlayerEntity&) const { return false; }
    // The weapon its projectiles carry; none when it drops nothing.
    virtual WeaponRef StrikeWeapon() const { return nullptr; }
};

}  // namespace skyrend::game
