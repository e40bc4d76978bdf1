#pragma once
// Something that takes damage and can report how healthy it is.

#include "netcode/entities/GameEntity.h"

namespace skyrend::game {

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual bool CanTakeDamage() const = 0;
    virtual bool IsAlive() const = 0;
    virtual float HealthPercent() const = 0;
    // The entity this is, or null. The default asks the type; entities answer themselves, so that per-tick
    // code reaches the entity's kinds without a cast.
    virtual vireo::GameEntity* DamageableEntity() { return dynamic_cast<vireo::GameEntity*>(this); }
};

}  // namespace skyrend::game
