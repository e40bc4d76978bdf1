#pragma once
// The physics world the game's ragdolls and gibs fall in and the arena's edges are extruded into. The
// entry makes it (outliving the engine, which steps it in its physics slot) and hands it in here before
// any scene loads; none when the process runs without one (bodies are then left out).

namespace engine {
class PhysicsWorld;
}

namespace skyrend::effects {

void SetGamePhysics(engine::PhysicsWorld* world);
engine::PhysicsWorld* GamePhysics();

}  // namespace skyrend::effects
