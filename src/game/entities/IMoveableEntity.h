#pragma once
// A moving entity of the match that hit queries and pushes reach: its place, whether it takes part, its
// velocity and an external push.

#include "game/core/Vector2D.h"
#include "netcode/entities/GameEntity.h"

namespace skyrend::game {

class IMoveableEntity {
public:
    virtual ~IMoveableEntity() = default;
    virtual Vector2D Position() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual Vector2D Velocity() const = 0;
    virtual void AddForce(const Vector2D& force) = 0;
    // The entity this is, or null. The default asks the type; entities answer themselves, so that per-tick
    // code reaches the entity's kinds without a cast.
    virtual vireo::GameEntity* MovingEntity() { return dynamic_cast<vireo::GameEntity*>(this); }
};

}  // namespace skyrend::game
