/*
 * Runs small scenes through PhysicsWorld and compares the outcome with hand-worked mechanics.
 * Scenes are built from the descriptors made by Box and Ball, mostly above the static Arena edges,
 * and then advanced in fixed steps of Dt. Forces, contacts and joints take effect inside Step, so
 * results are read after stepping, directly or through collision callbacks. Tolerances leave room
 * for the error of a fixed step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

constexpr float Dt = 0.02f;
// Edges are solid around their line, so the floor's surface lies half of this, 0.05, above y = 0.
constexpr float EdgeThickness = 0.1f;

// A floor island, top at y = 0, with a tilted ledge on its right.
const EdgeSegment Arena[] = {
    {{-10, -1}, {-10, 0}}, {{-10, 0}, {6, 0}}, {{6, 0}, {10, 1}}, {{10, 1}, {10, -1}}, {{10, -1}, {-10, -1}},
};

// Rounds to the nearest step count: 0.6 / 0.02 gives 30 steps even if the float quotient lands
// just below 30.
void StepFor(PhysicsWorld& world, float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / Dt)); ++i) {
        world.Step(Dt);
    }
}

// Sizes are half extents: 0.2 in x makes a box 0.4 wide. Fields not set here keep the descriptor's
// defaults.
RigidBodyDesc Box(Vector3 position, Vector3 halfExtents, float mass) {
    RigidBodyDesc desc;
    desc.shape = ColliderShape::Box;
    desc.position = position;
    desc.halfExtents = halfExtents;
    desc.mass = mass;
    return desc;
}

// Mass stays at the descriptor's default, so tests using this must not depend on its value.
RigidBodyDesc Ball(Vector3 position, float radius) {
    RigidBodyDesc desc;
    desc.shape = ColliderShape::Sphere;
    desc.position = position;
    desc.radius = radius;
    return desc;
}

TEST(PhysicsWorldTest, RagdollOfSixJointedBodiesComesToRestOnTheArenaEdges) {
    Engine engine;
    PhysicsWorld world;
    ASSERT_EQ(world.AddStaticEdges(Arena, 4.0f, EdgeThickness), 5u);
    // A segment of zero length has no direction; it is skipped and left out of the returned count.
    const EdgeSegment degenerate[] = {{{1, 1}, {1, 1}}};
    EXPECT_EQ(world.AddStaticEdges(degenerate), 0u);

    // The parts start out touching. The torso spans y 4.7 to 5.3, the head's lowest point is 5.45
    // - 0.15 = 5.3, the arms begin at x = 0.2 on either side, and the legs end at 4.5 + 0.2 = 4.7.
    RigidBody& torso = world.CreateBody(Box({0, 5, 0}, {0.2f, 0.3f, 0.1f}, 4.0f));
    RigidBody& head = world.CreateBody(Ball({0, 5.45f, 0}, 0.15f));
    RigidBody* limbs[] = {
        &world.CreateBody(Box({-0.35f, 5.2f, 0}, {0.15f, 0.05f, 0.05f}, 0.5f)),
        &world.CreateBody(Box({0.35f, 5.2f, 0}, {0.15f, 0.05f, 0.05f}, 0.5f)),
        &world.CreateBody(Box({-0.1f, 4.5f, 0}, {0.05f, 0.2f, 0.05f}, 0.8f)),
        &world.CreateBody(Box({0.1f, 4.5f, 0}, {0.05f, 0.2f, 0.05f}, 0.8f)),
    };
    // The joints form a star: head and limbs are each fixed to the torso and not to one another.
    world.CreateFixedJoint(head, &torso);
    for (RigidBody* limb : limbs) {
        world.CreateFixedJoint(*limb, &torso);
    }
    EXPECT_EQ(world.BodyCount(), 6u);
    GameObject& pelvis = GameObject::Create("Pelvis");
    torso.BindTransform(&pelvis.GetTransform());
    // 2.0 on a mass of 4 adds 0.5 m/s sideways.
    torso.AddImpulse({2.0f, 0, 0});  // tumble a little on the way down

    StepFor(world, 6.0f);
    const RigidBody* all[] = {&torso, &head, limbs[0], limbs[1], limbs[2], limbs[3]};
    for (const RigidBody* body : all) {
        // Compares the body's centre with the floor's surface; a centre below it means that the
        // part went through.
        EXPECT_GT(body->Position().y, EdgeThickness * 0.5f) << "a part sank into the floor";
        EXPECT_LT(body->Position().y, 1.0f) << "a part never landed";
        EXPECT_LT(body->Velocity().Magnitude(), 0.05f);
    }
    // 0.45 is the starting distance, 5.45 - 5.
    EXPECT_NEAR(Vector3::Distance(head.Position(), torso.Position()), 0.45f, 0.03f);  // the joint held
    EXPECT_EQ(pelvis.GetTransform().GetPosition(), torso.Position());
}

TEST(PhysicsWorldTest, CollisionEnterReportsTheImpactSpeedOnce) {
    PhysicsWorld world;
    world.AddStaticEdges(Arena, 4.0f, EdgeThickness);
    const float drop = 1.25f;
    // The terms are the floor's surface, the ball's radius and the free fall, so the ball touches
    // down after falling exactly drop.
    RigidBody& ball = world.CreateBody(Ball({0, EdgeThickness * 0.5f + 0.25f + drop, 0}, 0.25f));
    std::vector<Collision> hits;
    ball.onCollisionEnter = [&](const Collision& c) { hits.push_back(c); };

    // The fall takes about 0.5 s. The remaining 1.5 s of contact would expose a second report.
    StepFor(world, 2.0f);
    ASSERT_EQ(hits.size(), 1u);
    const Collision& hit = hits[0];
    EXPECT_EQ(hit.body, &ball);
    EXPECT_EQ(hit.other, nullptr);  // the static arena
    // sqrt(2 * 9.81 * 1.25) is about 4.95 m/s. One step of gravity is worth 0.196 m/s, which the
    // tolerance of 0.25 covers.
    EXPECT_NEAR(hit.RelativeSpeed(), std::sqrt(2.0f * 9.81f * drop), 0.25f);
    EXPECT_LT(hit.relativeVelocity.y, 0.0f);
    ASSERT_GE(hit.contactCount, 1);
    // The contact normal points from the floor towards the reported body.
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);

    // Body against body: both are told, each with the other and its own relative velocity.
    PhysicsWorld space({0, 0, 0});
    RigidBody& left = space.CreateBody(Ball({-1, 0, 0}, 0.25f));
    RigidBody& right = space.CreateBody(Ball({1, 0, 0}, 0.25f));
    // The surfaces are 2 - 0.5 = 1.5 apart and close at 5 m/s, so they meet after 0.3 s, well
    // inside the 0.6 s run.
    left.SetVelocity({3, 0, 0});
    right.SetVelocity({-2, 0, 0});
    std::vector<Collision> leftHits;
    std::vector<Collision> rightHits;
    left.onCollisionEnter = [&](const Collision& c) { leftHits.push_back(c); };
    right.onCollisionEnter = [&](const Collision& c) { rightHits.push_back(c); };
    StepFor(space, 0.6f);
    ASSERT_EQ(leftHits.size(), 1u);
    ASSERT_EQ(rightHits.size(), 1u);
    EXPECT_EQ(leftHits[0].other, &right);
    // Relative velocity is the receiver's own minus the other's, taken before the bounce: 3 - (-2)
    // = 5 for left and -2 - 3 = -5 for right.
    EXPECT_NEAR(leftHits[0].relativeVelocity.x, 5.0f, 1e-3f);
    EXPECT_NEAR(rightHits[0].relativeVelocity.x, -5.0f, 1e-3f);
}

TEST(PhysicsWorldTest, ImpulsesLandOnTheNextStepAndSpinIsInRadiansPerSecond) {
    PhysicsWorld world;
    RigidBodyDesc desc = Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 2.0f);
    // Damping would slow the spin and spoil the half turn measured at the end.
    desc.angularDamping = 0.0f;
    RigidBody& body = world.CreateBody(desc);
    body.SetUseGravity(false);

    body.AddImpulse({1, 0, 0});
    EXPECT_EQ(body.Velocity(), Vector3::Zero());  // not before the step
    world.Step(Dt);
    // 1 / 2 kg = 0.5 m/s. The position already moves by 0.5 * 0.02 = 0.01 in this step, so
    // velocity is updated before position.
    EXPECT_NEAR(body.Velocity().x, 0.5f, 1e-6f);
    EXPECT_NEAR(body.Position().x, 0.5f * Dt, 1e-6f);
    world.Step(Dt);
    EXPECT_NEAR(body.Velocity().x, 0.5f, 1e-6f);  // applied once

    body.SetVelocity({});
    // Pi radians per second for one second is half a turn. Read as degrees, the same number would
    // turn the body by only about 3.
    body.SetAngularVelocity({0, 0, 3.14159265f});
    StepFor(world, 1.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), body.Rotation()), 180.0f, 0.5f);
}

TEST(PhysicsWorldTest, GravityCollidersSleepAndJoints) {
    PhysicsWorld world;
    world.AddStaticEdges(Arena, 4.0f, EdgeThickness);
    RigidBody& floating = world.CreateBody(Ball({-5, 2, 0}, 0.25f));
    floating.SetUseGravity(false);
    RigidBody& ghost = world.CreateBody(Ball({-3, 1, 0}, 0.25f));
    // Without a collider the body still falls, about 4.9 m in the second simulated here.
    ghost.SetColliderEnabled(false);
    RigidBody& sleeper = world.CreateBody(Ball({-1, 3, 0}, 0.25f));
    sleeper.Sleep();
    StepFor(world, 1.0f);
    EXPECT_FLOAT_EQ(floating.Position().y, 2.0f);
    EXPECT_LT(ghost.Position().y, -1.0f);  // fell through the floor
    EXPECT_TRUE(sleeper.IsSleeping());
    EXPECT_FLOAT_EQ(sleeper.Position().y, 3.0f);
    // An impulse wakes a sleeping body on the next step, however small the push is here.
    sleeper.AddImpulse({0, 0.1f, 0});
    world.Step(Dt);
    EXPECT_FALSE(sleeper.IsSleeping());

    // A gib held to the world by a fixed joint hangs until it is disconnected.
    RigidBody& gib = world.CreateBody(Box({3, 4, 0}, {0.1f, 0.1f, 0.1f}, 0.3f));
    // A null second body fixes the joint to the world, and the anchor defaults to the body's own
    // origin.
    FixedJoint& joint = world.CreateFixedJoint(gib, nullptr);
    EXPECT_EQ(joint.Anchor(), Vector3::Zero());
    StepFor(world, 0.5f);
    EXPECT_NEAR(gib.Position().y, 4.0f, 0.01f);
    // The joint object stays usable after this and can still be asked whether it is connected.
    joint.Disconnect();
    EXPECT_FALSE(joint.Connected());
    StepFor(world, 0.5f);
    // Half a second of free fall is about 1.2 m, from 4.0 to about 2.8.
    EXPECT_LT(gib.Position().y, 3.0f);
    world.DestroyBody(gib);  // takes the joint with it
    // Floating, ghost and sleeper remain; the ghost still counts although it fell out of the
    // arena.
    EXPECT_EQ(world.BodyCount(), 3u);
}

// A limb hinged below a torso that is held to the world, struck sideways: the limit stops its swing, the
// pivot holds, and the joint goes with the limb.
TEST(PhysicsWorldTest, AHingeHoldsItsPivotAndKeepsTheLimbWithinItsLimits) {
    struct Case {
        float limit;
        float reachedAtLeast;
        float reachedAtMost;
    };
    // The first limit cuts the swing short at 0.5 rad, with some overshoot allowed. The second
    // lies beyond what the push can reach, so the range 1.0 to 2.0 shows that the limb is not held
    // back early.
    for (const Case c : {Case{0.5f, 0.45f, 0.6f}, Case{3.0f, 1.0f, 2.0f}}) {
        SCOPED_TRACE(c.limit);
        PhysicsWorld world;
        // The torso's bottom, 5.3 - 0.3, and the limb's top, 4.8 + 0.2, meet at y = 5, which is
        // the pivot.
        RigidBody& torso = world.CreateBody(Box({0, 5.3f, 0}, {0.2f, 0.3f, 0.1f}, 4.0f));
        // With the torso held still, the fixed point pivot can serve as the reference for drift.
        world.CreateFixedJoint(torso, nullptr);
        RigidBody& limb = world.CreateBody(Box({0, 4.8f, 0}, {0.05f, 0.2f, 0.05f}, 0.5f));
        const Vector3 pivot{0, 5.0f, 0};
        HingeJoint& hinge = world.CreateHingeJoint(limb, &torso, pivot, {0, 0, 1}, -c.limit, c.limit);
        EXPECT_EQ(world.JointCount(), 2u);
        // Pivot is given in the limb's own space: 5.0 - 4.8 = 0.2 above its centre.
        EXPECT_NEAR(hinge.Pivot().y, 0.2f, 1e-5f);
        limb.AddImpulse({1.0f, 0, 0});  // 2 m/s: free, it would swing up to about the horizontal
        float widest = 0.0f;
        float pivotDrift = 0.0f;
        for (int i = 0; i < 100; ++i) {
            world.Step(Dt);
            // The limb swings back, so the widest angle has to be gathered step by step.
            widest = std::max(widest, std::abs(hinge.Angle()));
            const Vector3 limbPivot = limb.Position() + limb.Rotation() * Vector3{0, 0.2f, 0};
            pivotDrift = std::max(pivotDrift, Vector3::Distance(limbPivot, pivot));
        }
        EXPECT_GT(widest, c.reachedAtLeast);
        EXPECT_LT(widest, c.reachedAtMost);
        EXPECT_LT(pivotDrift, 0.03f);
        EXPECT_NEAR(limb.Position().z, 0.0f, 1e-3f);  // it swings in its plane only
        world.DestroyBody(limb);
        // The hinge goes with the limb; the torso's joint to the world stays.
        EXPECT_EQ(world.JointCount(), 1u);
        // Steps once more so that a leftover reference to the removed limb or hinge would be used
        // here.
        world.Step(Dt);
    }
}

}  // namespace
}  // namespace engine::test
