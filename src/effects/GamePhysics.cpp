/*
 * Keeps one process-wide pointer to the physics world, unowned and null until set.
 */
#include "effects/GamePhysics.h"

namespace skyrend::effects {

namespace {
engine::PhysicsWorld* world = nullptr;
}

void SetGamePhysics(engine::PhysicsWorld* physics) {
    world = physics;
}

engine::PhysicsWorld* GamePhysics() {
    return world;
}

}  // namespace skyrend::effects
