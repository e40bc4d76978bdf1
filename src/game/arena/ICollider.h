#pragma once
// A collider answers circle sweeps, rays and point tests. Implementations may keep per-query scratch state,
// so a collider is queried from one thread at a time unless it says otherwise (the arena locks).

#include "game/arena/ICircleSweepTest.h"
#include "game/arena/IPointTestable.h"
#include "game/arena/IRaycastable.h"
#include "netcode/entities/GameEntity.h"

namespace skyrend::game {

class ICollider : public ICircleSweepTest, public IRaycastable, public IPointTestable {
public:
    // The entity this is, or null (the arena). The default asks the type; entities answer themselves, so
    // that hit filters reach the entity's kinds without a cast.
    virtual vireo::GameEntity* ColliderEntity() { return dynamic_cast<vireo::GameEntity*>(this); }
    // False only when no point test, sweep or ray that stays inside the box from `low` to `high` can meet
    // this collider: hit queries ask it before their filters and sweeps. The default cannot tell.
    virtual bool MayReach(const Vector2D& low, const Vector2D& high) {
        (void)low;
        (void)high;
        return true;
    }
};

}  // namespace skyrend::game
