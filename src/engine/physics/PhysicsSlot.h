#pragma once
// Drives a PhysicsWorld from the frame loop's physics slot: one Step per fixed step, after
// FixedUpdate. Step already runs the collision-enter callbacks after its simulation, so the
// dispatch half of the slot has nothing left to do; both still come before the routines waiting
// for the fixed update. The PhysicsWorld is the game's and must outlive the engine.

#include "engine/Platform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsWorldSlot final : public IPhysicsStep {
public:
    explicit PhysicsWorldSlot(PhysicsWorld& world) : _world(world) {}
    void Simulate(float fixedDeltaTime) override { _world.Step(fixedDeltaTime); }
    void DispatchCollisionCallbacks() override {}

private:
    PhysicsWorld& _world;
};

}  // namespace engine
