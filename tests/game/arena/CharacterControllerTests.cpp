// The character controller moving a circle through an arena: landing, sliding, slopes, walls, regrounding.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ArenaTestSupport.h"
#include "game/arena/Arena.h"
#include "game/arena/CharacterController2D.h"
#include "support/RecordingLog.h"

namespace skyrend::game {
namespace {

// Moves a circle of radius 0.5 through a small arena and checks where it stops and which contacts
// it reports. Each test calls Build first, because that loads the collision and sets the sine and
// cosine that Touch reads. Make then places a new controller in that arena, Move or SimpleSweep
// runs it, and the accessors are compared. Expected resting places are the touching position plus
// Skin, since the controller stops slightly short of a surface.
constexpr float Radius = 0.5f;
// About 49.6 degrees: the 45 degree slope (0.785) lies below it and the 55 degree slope (0.960)
// above it.
constexpr float SteepLimit = 0.8660254f;  // radians

class Controller : public ::testing::Test {
protected:
    // Declared before the arena, which is constructed with it; members are built in declaration
    // order.
    skyrend::test::RecordingLog log;
    Arena arena{log};

    // A floor with its top at y = 0 left of x = 0 and, right of it, a slope rising at `degrees` from (0, 0);
    // a ceiling underside at y = 30 and a wall face at x = -10.
    void Build(float degrees) {
        // The slope runs 20 units in x, so it ends at height 20 for 45 degrees and 28.6 for 55,
        // still below the ceiling at 30.
        const float rise = 20.0f * std::tan(degrees * 3.14159265f / 180.0f);
        SceneInfo info;
        info.Bounds = AABB2D::FromMinMax({-40, -10}, {40, 40});
        info.StaticCollision.push_back(
            test::EdgeSet({test::Polygon({{0, 0}, {20, 0}, {20, rise}}), test::Box(-20, -1, 0, 0),
                           test::Box(-20, 30, 20, 31), test::Box(-11, 0, -10, 30)}));
        arena.LoadSceneInfo(info.ToBytes());
        arena.PrepareArena();
        tangent = std::tan(degrees * 3.14159265f / 180.0f);
        cosine = std::cos(degrees * 3.14159265f / 180.0f);
        sine = std::sin(degrees * 3.14159265f / 180.0f);
    }
    // The centre height at which the circle touches the slope above x.
    float Touch(float x) const { return (Radius + x * sine) / cosine; }

    CharacterController2D Make(Vector2D position) {
        CharacterController2D controller(arena, Radius);
        controller.SetPosition(position);
        return controller;
    }

    // These defaults describe flat ground, where Touch gives Radius for every x, until Build
    // replaces them.
    float tangent = 0, cosine = 1, sine = 0;
};

TEST_F(Controller, AZeroMoveStaysPutAndTouchesNothing) {
    Build(45);
    CharacterController2D c = Make({-5, 3});
    // The first flag stops the move at its first contact, the second asks for regrounding.
    c.Move({0, 0}, false, false);
    EXPECT_EQ(c.Position(), Vector2D(-5, 3));
    EXPECT_EQ(c.Velocity(), Vector2D::Zero);
    EXPECT_FALSE(c.Collided());
    EXPECT_FALSE(c.HitGround());
}

TEST_F(Controller, FallingOntoFlatGroundRestsJustAboveIt) {
    Build(45);
    CharacterController2D c = Make({-5, 2});
    c.Move({0, -3}, false, false);
    EXPECT_FLOAT_EQ(c.Position().X, -5);
    EXPECT_NEAR(c.Position().Y, Radius + CharacterController2D::Skin, 1e-5f);
    EXPECT_EQ(c.Velocity(), Vector2D::Zero);
    EXPECT_TRUE(c.HitGround());
    EXPECT_FALSE(c.HitCeiling());
    EXPECT_FLOAT_EQ(c.Slope(), 0);
}

TEST_F(Controller, A45DegreeLandingHoldsTheGround) {
    Build(45);
    // Touch(10) is (0.5 + 7.071) / 0.7071 = 10.707. The fall of 0.5 covers 0.39 before it stops,
    // and the remaining 0.11 shifts x by about 0.055 along a 45 degree slope.
    CharacterController2D c = Make({10, Touch(10) + 0.4f});
    c.Move({0, -0.5f}, false, false);
    EXPECT_TRUE(c.HitGround());
    EXPECT_GT(c.Slope(), 0.7f);
    EXPECT_LT(c.Slope(), SteepLimit);
    // Only the small leftover of the fall slides; a steep-ground slide would carry it much further.
    EXPECT_NEAR(c.Position().X, 10, 0.1f);
}

TEST_F(Controller, A55DegreeLandingSlidesOffUnlessTheSlideMeetsGround) {
    Build(55);
    CharacterController2D high = Make({10, Touch(10) + 0.4f});
    high.Move({0, -0.5f}, false, false);
    EXPECT_FALSE(high.HitGround()) << "the slide runs along the slope and meets nothing";
    EXPECT_TRUE(high.Collided());
    EXPECT_LT(high.Position().X, 9.8f);

    // Landing next to the slope's foot: the slide ends on the floor, which holds the circle.
    CharacterController2D foot = Make({-0.2f, Touch(-0.2f) + 0.4f});
    // Touch(-0.2) is about 0.586, higher than the 0.5 at which the circle would meet the floor, so
    // the slope is hit first.
    foot.Move({0, -0.5f}, false, false);
    EXPECT_TRUE(foot.HitGround());
    EXPECT_NEAR(foot.Position().Y, Radius + CharacterController2D::Skin, 5e-3f);
    EXPECT_GT(foot.Slope(), SteepLimit) << "the landing's record is kept after the slide";
}

TEST_F(Controller, PreventSlidingStopsAtTheFirstContact) {
    Build(45);
    const Vector2D start(10, Touch(10) + 0.4f);
    CharacterController2D sliding = Make(start);
    sliding.Move({0, -0.5f}, false, false);
    CharacterController2D stopped = Make(start);
    stopped.Move({0, -0.5f}, true, false);
    EXPECT_TRUE(stopped.HitGround());
    EXPECT_FLOAT_EQ(stopped.Position().X, 10);
    // The gap was 0.4 and the circle stops 0.01 short of contact.
    EXPECT_NEAR(stopped.Position().Y, start.Y - 0.39f, 1e-4f);
    EXPECT_NE(stopped.Velocity(), Vector2D::Zero) << "the unspent slide is reported, not made";
    EXPECT_LT(sliding.Position().X, 9.97f);
}

TEST_F(Controller, PushingIntoAWallFromWithinTheSkinBacksOff) {
    Build(45);
    // Only 0.005 from the wall face at x = -10, so the push to the left ends 0.005 further right,
    // at the full skin distance.
    const Vector2D start(-10 + Radius + 0.005f, 10);
    CharacterController2D c = Make(start);
    c.Move({-0.2f, 0}, false, false);
    EXPECT_TRUE(c.Collided());
    EXPECT_NEAR(c.Position().X, start.X + 0.005f, 1e-4f);
    EXPECT_FLOAT_EQ(c.Position().Y, 10);
}

TEST_F(Controller, RisingIntoTheCeilingIsReported) {
    Build(45);
    CharacterController2D c = Make({-5, 29});
    c.Move({0, 1}, false, false);
    EXPECT_TRUE(c.HitCeiling());
    EXPECT_FALSE(c.HitGround());
    EXPECT_NEAR(c.Position().Y, 30 - Radius - CharacterController2D::Skin, 1e-4f);
}

TEST_F(Controller, RegroundingStepsDownOnlyWithinAQuarterUnit) {
    Build(45);
    // Regrounding tests the slope of the surface an earlier move recorded: land first.
    CharacterController2D near = Make({-5, 2});
    near.Move({0, -3}, false, false);
    // The centre is 0.2 above touching height, within the 0.25 limit; the controller below starts
    // at 0.3 and keeps its height.
    near.SetPosition({-5, Radius + 0.2f});
    near.Move({1, 0.1f}, false, true);
    EXPECT_TRUE(near.HitGround());
    EXPECT_TRUE(near.HitCeiling()) << "an upward request while stepping down";
    EXPECT_NEAR(near.Position().Y, Radius + CharacterController2D::Skin, 1e-4f);
    EXPECT_FLOAT_EQ(near.Position().X, -4);
    EXPECT_EQ(near.GroundNormal(), Vector2D(0, 1));

    CharacterController2D far = Make({-5, Radius + 0.3f});
    far.Move({1, 0}, false, true);
    EXPECT_FALSE(far.HitGround());
    EXPECT_FALSE(far.HitCeiling());
    EXPECT_EQ(far.Position(), Vector2D(-4, Radius + 0.3f));
    EXPECT_EQ(far.Velocity(), Vector2D(1, 0));
}

TEST_F(Controller, SimpleSweepMovesWithoutTouchingTheFlags) {
    Build(45);
    CharacterController2D c = Make({-5, 2});
    c.Move({0, -3}, false, false);
    ASSERT_TRUE(c.HitGround());
    c.SetPosition({-5, 10});
    c.SimpleSweep({0, 5});
    EXPECT_FALSE(c.Collided());
    EXPECT_EQ(c.Position(), Vector2D(-5, 15));
    // Still the landing's value, although the circle is now at height 15.
    EXPECT_TRUE(c.HitGround());
    EXPECT_EQ(c.Velocity(), Vector2D::Zero);
}

}  // namespace
}  // namespace skyrend::game
