#pragma once
// A collider answers circle sweeps, rays and point tests. Implementations may keep per-query scratch state,
// so a collider is queried from one thread at a time unless it says otherwise (the arena locks).

#include "game/arena/ICircleSweepTest.h"
#include "game/arena/IPointTestable.h"
#include "game/arena/IRaycastable.h"

namespace skyrend::game {

class ICollider : public ICircleSweepTest, public IRaycastable, public IPointTestable {};

}  // namespace skyrend::game
