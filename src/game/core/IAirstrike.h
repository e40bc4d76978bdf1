#pragma once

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
};

}  // namespace skyrend::game
