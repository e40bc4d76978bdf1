#pragma once
// Marks the jetpack-death projectile and carries the fixed joint a dead pilot's ragdoll hangs on while the
// projectile flies. The joint holds an anchor body of its own: heavy, without collider or gravity, so the
// ragdoll hanging on it cannot drag it. The projectile is drawn by its transform, not by physics, so the
// anchor follows only when pulled (PullAnchor), which the pawn facade does every frame of the death.
// The component owns the anchor body (and with it the joint) and destroys both with itself.

#include "engine/Math.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class FixedJoint;
class PhysicsWorld;
class RigidBody;
}  // namespace engine

namespace skyrend::effects {

class JetpackDeath : public zarvo::ZarvoBehaviour {
public:
    // Far heavier than a pilot's whole ragdoll.
    static constexpr float AnchorMass = 1000.0f;
    static constexpr float AnchorRadius = 0.1f;

    // The joint; none in a process without physics.
    engine::FixedJoint* _joint = nullptr;

    engine::FixedJoint* Joint() const { return _joint; }
    void SetJoint(engine::FixedJoint* joint) { _joint = joint; }

    // Makes the anchor body at the object's position in `world` and its joint, linked to nothing.
    void MakeAnchor(engine::PhysicsWorld& world);
    // Hangs `body` on the joint where it is now (the connected anchor taken from the placement).
    void Hang(engine::RigidBody& body);
    // Lets the hanging body go: the joint is linked to nothing again, so it no longer names that body.
    void LetGo();
    // Moves the anchor body to the object's position, unturned, at `velocity` (the projectile's), so a
    // body hanging on it keeps pace between pulls.
    void PullAnchor(engine::Vector3 velocity);

protected:
    void OnDestroy() override;

private:
    engine::PhysicsWorld* _world = nullptr;
    engine::RigidBody* _anchor = nullptr;
};

}  // namespace skyrend::effects
