/*
 * Checks how a Transform combines its own placement with that of its parents, and how parent
 * changes, refused parents and quaternion conversions behave. The placement cases run one test
 * body over a table, while the TransformTest cases build small hierarchies by hand. Both fixtures
 * own an Engine for the objects they create, and gtest builds a new fixture for each test. World
 * values follow from scaling a local position, then rotating it, then adding the parent's
 * position, level by level up the chain.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

// Compares each component on its own, because rotations through sines and cosines seldom give
// exact values such as 0 or 1.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One parent and one child placement with the world position they should give. The parent's scale
// is uniform and its rotation is about z only, so the results can be worked out by hand.
struct PlacementCase {
    // Also becomes the test name through the generator below, so it must be unique and may hold
    // only letters, digits and underscores.
    const char* name;
    Vector3 parentPosition;
    float parentZDegrees;
    float parentScale;
    Vector3 childLocal;
    Vector3 expectedWorld;
};

class TransformPlacementTest : public ::testing::TestWithParam<PlacementCase> {
protected:
    Engine engine;
};

TEST_P(TransformPlacementTest, ChildWorldPositionCombinesTheParentChain) {
    const PlacementCase& c = GetParam();
    Transform& parent = GameObject::Create("Parent").GetTransform();
    parent.SetLocalPosition(c.parentPosition);
    parent.SetLocalEulerAngles({0, 0, c.parentZDegrees});
    parent.SetLocalScale({c.parentScale, c.parentScale, c.parentScale});
    Transform& child = GameObject::Create("Child").GetTransform();
    // Passing false keeps the child's local values instead of its world placement.
    child.SetParent(&parent, false);
    child.SetLocalPosition(c.childLocal);

    ExpectNear(child.GetPosition(), c.expectedWorld);
    // The inverse mapping must lead back to the local position the child was given.
    ExpectNear(parent.InverseTransformPoint(child.GetPosition()), c.childLocal);
    // The child has no rotation of its own, so its world angle is the parent's.
    EXPECT_NEAR(child.GetEulerAngles().z, c.parentZDegrees, 1e-3f);

    child.SetPosition({7, -3, 0});  // world writes map back through the parent
    ExpectNear(child.GetPosition(), {7, -3, 0});
}

// AllTogether shows the order of steps: (1, 1) scaled by 3 is (3, 3), turned by 180 degrees is
// (-3, -3), and moved by (2, 0) is (-1, -3). Moving before turning would give another point.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformPlacementTest,
    ::testing::Values(PlacementCase{"Translated", {10, 5, 0}, 0, 1, {1, 2, 0}, {11, 7, 0}},
                      PlacementCase{"RotatedQuarterTurn", {0, 0, 0}, 90, 1, {1, 0, 0}, {0, 1, 0}},
                      PlacementCase{"Scaled", {1, 1, 0}, 0, 2, {1, -1, 0}, {3, -1, 0}},
                      PlacementCase{"AllTogether", {2, 0, 0}, 180, 3, {1, 1, 0}, {-1, -3, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacement) {
    Transform& parent = GameObject::Create("Parent").GetTransform();
    parent.SetLocalPosition({5, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    parent.SetLocalScale({2, 2, 2});

    Transform& keepsWorld = GameObject::Create("A").GetTransform();
    keepsWorld.SetLocalPosition({1, 1, 0});
    // By default SetParent keeps the world placement, so the local values must change. Relative to
    // the parent the point is (-4, 1); turned back by 90 degrees it is (1, 4), and halved for the
    // scale it is (0.5, 2). The local scale likewise becomes 0.5, so that the world scale stays 1.
    ASSERT_TRUE(keepsWorld.SetParent(&parent));
    ExpectNear(keepsWorld.GetPosition(), {1, 1, 0});
    ExpectNear(keepsWorld.GetLossyScale(), {1, 1, 1});
    EXPECT_NEAR(Quaternion::Angle(keepsWorld.GetRotation(), Quaternion::Identity()), 0.0f, 1e-3f);

    Transform& keepsLocal = GameObject::Create("B").GetTransform();
    keepsLocal.SetLocalPosition({1, 0, 0});
    ASSERT_TRUE(keepsLocal.SetParent(&parent, false));
    ExpectNear(keepsLocal.GetLocalPosition(), {1, 0, 0});
    // The local (1, 0) is doubled to (2, 0), turned to (0, 2) and moved to (5, 2).
    ExpectNear(keepsLocal.GetPosition(), {5, 2, 0});

    EXPECT_EQ(parent.ChildCount(), 2u);
    // Children are indexed in the order they were attached.
    EXPECT_EQ(&parent.GetChild(1), &keepsLocal);
    EXPECT_THROW(parent.GetChild(2), std::out_of_range);
    // A null parent makes the transform a root again, also without moving it in the world.
    ASSERT_TRUE(keepsWorld.SetParent(nullptr));
    ExpectNear(keepsWorld.GetPosition(), {1, 1, 0});
    EXPECT_EQ(parent.ChildCount(), 1u);
    EXPECT_EQ(&keepsLocal.GetRoot(), &parent);
}

TEST_F(TransformTest, WorldValuesReadOnceFollowEveryLaterChangeUpTheChain) {
    // Read first, so each level holds world values; then every kind of change above must reach the leaf.
    Transform& root = GameObject::Create("Root").GetTransform();
    Transform& arm = GameObject::Create("Arm").GetTransform();
    Transform& hand = GameObject::Create("Hand").GetTransform();
    arm.SetParent(&root, false);
    hand.SetParent(&arm, false);
    arm.SetLocalPosition({1, 0, 0});
    hand.SetLocalPosition({1, 0, 0});
    // Root is at the origin, so the two local offsets of 1 simply add up.
    ExpectNear(hand.GetPosition(), {2, 0, 0});

    root.SetLocalPosition({10, 0, 0});
    ExpectNear(hand.GetPosition(), {12, 0, 0});
    root.SetLocalEulerAngles({0, 0, 90});
    // The arm's reach of 2 along x now points along y from the root at x = 10.
    ExpectNear(hand.GetPosition(), {10, 2, 0});
    arm.SetLocalScale({3, 3, 3});
    // The arm's scale stretches the hand's offset from 1 to 3 but not the arm's own offset, so the
    // reach is 1 + 3 = 4.
    ExpectNear(hand.GetPosition(), {10, 4, 0});
    ExpectNear(hand.GetLossyScale(), {3, 3, 3});
    root.SetRotation(Quaternion::Identity());
    ExpectNear(hand.GetPosition(), {14, 0, 0});

    Transform& other = GameObject::Create("Other").GetTransform();
    other.SetLocalPosition({0, -5, 0});
    arm.SetParent(&other, false);  // the arm keeps its local placement under its new parent
    // The new parent at y = -5 replaces the root, and the reach of 4 along x stays.
    ExpectNear(hand.GetPosition(), {4, -5, 0});
    other.SetPosition({0, 0, 0});
    ExpectNear(hand.GetPosition(), {4, 0, 0});
}

// A transform can't be placed under itself, under its own descendant or under a destroyed object.
// Each refusal logs one error and leaves the hierarchy as it was; a cycle would make a walk up to
// the root endless.
TEST_F(TransformTest, CyclesAndDeadParentsAreRefused) {
    LogCapture log;
    Transform& root = GameObject::Create("Root").GetTransform();
    Transform& child = GameObject::Create("Child").GetTransform();
    child.SetParent(&root);
    Transform& dead = GameObject::Create("Dead").GetTransform();
    Object::DestroyImmediate(dead.GetGameObject());

    EXPECT_FALSE(root.SetParent(&root));
    EXPECT_FALSE(root.SetParent(&child));
    EXPECT_FALSE(child.SetParent(&dead));
    EXPECT_EQ(log.Count(LogType::Error), 3u);
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(child.GetParent(), &root);
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},  {0, 0, 90},   {0, 0, 270},  {30, 0, 0},
                             {0, 45, 0}, {10, 20, 30}, {350, 100, 5}};
    for (const Vector3& euler : cases) {
        const Quaternion q = Quaternion::Euler(euler);
        const Quaternion back = Quaternion::Euler(q.EulerAngles());
        // Compares rotations rather than angles, since different Euler triples can describe the
        // same rotation.
        EXPECT_NEAR(Quaternion::Angle(q, back), 0.0f, 0.05f) << euler.x << " " << euler.y << " " << euler.z;
    }
    // Angles come back as positive values, so -90 reads as 270.
    ExpectNear(Quaternion::Euler(0, 0, -90).EulerAngles(), {0, 0, 270});
    ExpectNear(Quaternion::AngleAxis(90, {0, 0, 1}) * Vector3{1, 0, 0}, {0, 1, 0});
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0, 0, 1}, {1, 0, 0});
    // The inverse is applied to the rotated vector, so the two rotations cancel out.
    ExpectNear(Quaternion::Inverse(Quaternion::Euler(10, 20, 30)) *
                   (Quaternion::Euler(10, 20, 30) * Vector3{1, 2, 3}),
               {1, 2, 3});
}

}  // namespace
}  // namespace engine::test
