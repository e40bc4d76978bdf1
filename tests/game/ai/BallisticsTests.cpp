// Launch angles (static and leading), weapon range, and the arc and line-of-sight checks against a shipped
// arena.

#include <gtest/gtest.h>

#include "AITestSupport.h"
#include "game/core/Ballistics.h"

namespace skyrend::game {
namespace {

using test::AIWorld;

TEST(LaunchAngleTest, StaticAngleIsTheFlatterSolutionOrNoneOutOfReach) {
    struct Case {
        const char* Name;
        Vector2D Target;
        float Speed;
        float Gravity;
        bool Reaches;
        float Angle;
    };
    const Case cases[] = {
        {"level shot to the right", {10, 0}, 20.0f, 10.0f, true, 7.2388f},
        {"level shot to the left", {-10, 0}, 20.0f, 10.0f, true, 172.7612f},
        {"beyond the range v*v/g", {50, 0}, 20.0f, 10.0f, false, 0.0f},
        {"no gravity", {10, 30}, 20.0f, 0.0f, true, 0.0f},
        {"straight above", {0, 5}, 20.0f, 10.0f, true, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        float angle = -1.0f;
        EXPECT_EQ(Ballistics::GetLaunchAngle({0, 0}, c.Target, c.Speed, c.Gravity, angle), c.Reaches);
        EXPECT_NEAR(angle, c.Angle, 1e-3f);
    }
}

TEST(LaunchAngleTest, MovingTargetIsLedAndAFallingLeadStopsAtTheFloor) {
    struct Case {
        const char* Name;
        Vector2D Target;
        Vector2D Velocity;
        float Gravity;
        float MaxFall;
        bool Reaches;
        float Angle;
    };
    constexpr float NoFloor = std::numeric_limits<float>::max();
    const Case cases[] = {
        {"stationary equals the static form", {10, 0}, {0, 0}, 10.0f, NoFloor, true, 7.2388f},
        {"straight lead without gravity", {10, 0}, {0, 10}, 0.0f, NoFloor, true, 26.5651f},
        // The fall of 28 within the flight time is cut to 2: the lead point is (10, 8).
        {"fall cut at the floor", {10, 10}, {0, -40}, 0.0f, 2.0f, true, 38.6598f},
        {"out of reach", {50, 0}, {1, 0}, 10.0f, NoFloor, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        float angle = -1.0f;
        EXPECT_EQ(
            Ballistics::GetLaunchAngle({0, 0}, c.Target, c.Velocity, 20.0f, c.Gravity, c.MaxFall, angle),
            c.Reaches);
        EXPECT_NEAR(angle, c.Angle, 1e-3f);
    }
    // Leading is mirror-symmetric: a target on the left running left is led as far as one on the right
    // running right.
    float right = 0.0f;
    float left = 0.0f;
    float still = 0.0f;
    ASSERT_TRUE(Ballistics::GetLaunchAngle({0, 0}, {10, 0}, {2, 1}, 20.0f, 10.0f, NoFloor, right));
    ASSERT_TRUE(Ballistics::GetLaunchAngle({0, 0}, {-10, 0}, {-2, 1}, 20.0f, 10.0f, NoFloor, left));
    ASSERT_TRUE(Ballistics::GetLaunchAngle({0, 0}, {-10, 0}, 20.0f, 10.0f, still));
    EXPECT_NEAR(left, 180.0f - right, 1e-3f);
    EXPECT_LT(left, still) << "the lead lies beyond the target, so the lob is steeper";
}

TEST(WeaponRangeTest, IsCappedAtTheFiringDistance) {
    for (const auto& [force, expected] : {std::pair{35.0f, 20.0f}, std::pair{12.0f, 12.0f}}) {
        data::Weapon weapon;
        weapon.Force = force;
        weapon.ExplodeTime = 1.0f;
        EXPECT_FLOAT_EQ(AIEngine::GetWeaponRange(weapon), expected) << "range " << force;
    }
}

// The shipped battle-ball arena: a floor with its top at y 0, walls with inner faces at x -62 and 62, and a
// centre platform over x -10..10 between y 11 and 12.
class ShippedArenaSightTest : public ::testing::Test {
protected:
    void SetUp() override { w.LoadShippedArena("Stadium"); }

    AIWorld w;
    PawnEntity& body = w.PlaceArmedBot(GameTeam::Team1, {0, 5});
};

TEST_F(ShippedArenaSightTest, BotsCastARayAndRobotsSweepACircle) {
    struct Case {
        const char* Name;
        Vector2D From;
        Vector2D To;
        bool RayClear;
        bool SweepClear;
    };
    const Case cases[] = {
        {"open floor", {0, 5}, {30, 5}, true, true},
        {"through the centre platform", {0, 5}, {0, 20}, false, false},
        {"grazing the platform top", {-15, 12.1f}, {15, 12.1f}, true, false},
        {"through the right wall", {50, 5}, {70, 5}, false, false},
    };
    AIEngine bot = w.EngineFor(body, AIEngineSettings::Bot());
    AIEngine robot = w.EngineFor(body, AIEngineSettings::Robot());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Vector2D hit;
        EXPECT_EQ(bot.HasLOS(c.From, c.To, hit), c.RayClear);
        EXPECT_EQ(robot.HasLOS(c.From, c.To, hit), c.SweepClear);
    }
    Vector2D hit;
    ASSERT_FALSE(bot.HasLOS({0, 5}, {0, 20}, hit));
    EXPECT_NEAR(hit.X, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.Y, 10.5f, 1e-4f) << "the blocking point is pulled 0.5 out of the underside";
    EXPECT_TRUE(bot.HasLOS(Vector2D{30, 5})) << "from the body";
    EXPECT_FALSE(bot.HasLOS(Vector2D{0, 20}));
}

TEST_F(ShippedArenaSightTest, WithoutAnArenaNothingIsSeen) {
    AIEngine engine(*body.Owner(), AIEngineBinding{body.Owner(), &body, &w.Owner, nullptr, &w.Aim, {}},
                    AIEngineSettings::Bot());
    Vector2D hit{1, 1};
    EXPECT_FALSE(engine.HasLOS({0, 5}, {30, 5}, hit));
    EXPECT_EQ(hit, Vector2D::Zero);
}

TEST_F(ShippedArenaSightTest, ArcCheckFollowsTheShotUntilItExpiresOrIsBlocked) {
    struct Case {
        const char* Name;
        AIEngineSettings Settings;
        Vector2D From;
        Vector2D Target;
        float Angle;  // NaN: the launch angle to the target
        float Gravity;
        float Threshold;
        bool Hits;
    };
    const float aimed = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"aimed lob", AIEngineSettings::Bot(), {-40, 2}, {-30, 2}, aimed, 10.0f, 1.0f, true},
        // One 1 s step passes 1.24 from the target (held above the floor, which the step's chord dips under).
        {"aimed lob, robot steps", AIEngineSettings::Robot(), {-40, 6}, {-30, 6}, aimed, 10.0f, 1.5f, true},
        {"shot into the floor", AIEngineSettings::Bot(), {-40, 2}, {-30, 2}, -45.0f, 10.0f, 1.0f, false},
        {"straight up through the platform",
         AIEngineSettings::Bot(),
         {0, 5},
         {0, 14},
         90.0f,
         10.0f,
         1.0f,
         false},
        {"straight up beside the platform",
         AIEngineSettings::Bot(),
         {20, 5},
         {20, 14},
         90.0f,
         10.0f,
         1.0f,
         true},
        {"robot range limit, 16 away",
         AIEngineSettings::Robot(),
         {-40, 2},
         {-24, 2},
         0.0f,
         10.0f,
         1.0f,
         false},
        // The first step hits the wall; the pulled-out point (61.5, 5) is within 1 of the target.
        {"wall 1 from the target", AIEngineSettings::Robot(), {50, 5}, {61, 5}, 0.0f, 0.001f, 1.0f, true},
        {"wall, tighter threshold", AIEngineSettings::Robot(), {50, 5}, {61, 5}, 0.0f, 0.001f, 0.4f, false},
        {"no gravity within lifetime", AIEngineSettings::Bot(), {-40, 2}, {-10, 2}, 0.0f, 0.0f, 1.0f, true},
        {"no gravity beyond lifetime", AIEngineSettings::Bot(), {-40, 2}, {10, 2}, 0.0f, 0.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        body.PlaceAt(c.From, 0.0f);
        AIEngine engine = w.EngineFor(body, c.Settings);
        float angle = c.Angle;
        if (angle != angle) {
            ASSERT_TRUE(Ballistics::GetLaunchAngle(c.From, c.Target, 20.0f, c.Gravity, angle));
        }
        EXPECT_EQ(engine.CheckProjectileArc(angle, 20.0f, c.Gravity, 2.0f, c.Target, c.Threshold), c.Hits);
    }
}

// Long simulation steps still trace the true trajectory: a target on the exact parabola of the shot is
// confirmed at every range, whether it falls between steps (bots) or on a step's end (robots), and the same
// target raised off the arc is not.
TEST_F(ShippedArenaSightTest, ArcCheckTracesTheTrueParabolaWithLongSteps) {
    struct Case {
        const char* Name;
        AIEngineSettings Settings;
        float Force;
        float Gravity;
        float Angle;
        float Time;  // the target is where the shot is after this long
    };
    const Case cases[] = {
        {"bot, 5 away", AIEngineSettings::Bot(), 30.0f, 40.0f, 30.0f, 0.2f},
        {"bot, 11 away", AIEngineSettings::Bot(), 30.0f, 40.0f, 20.0f, 0.4f},
        {"bot, 15 away and rising", AIEngineSettings::Bot(), 30.0f, 40.0f, 35.0f, 0.6f},
        {"bot, 19 away", AIEngineSettings::Bot(), 30.0f, 40.0f, 45.0f, 0.9f},
        {"robot, flat", AIEngineSettings::Robot(), 12.0f, 10.0f, 20.0f, 1.0f},
        {"robot, 45 degrees", AIEngineSettings::Robot(), 12.0f, 10.0f, 45.0f, 1.0f},
        {"robot, steep", AIEngineSettings::Robot(), 12.0f, 10.0f, 70.0f, 1.0f},
    };
    const Vector2D from{-40, 2};
    body.PlaceAt(from, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AIEngine engine = w.EngineFor(body, c.Settings);
        const Vector2D launch = Vector2D::Rotate({c.Force, 0.0f}, c.Angle);
        const Vector2D onArc = from + launch * c.Time - Vector2D{0.0f, 0.5f * c.Gravity * c.Time * c.Time};
        EXPECT_TRUE(engine.CheckProjectileArc(c.Angle, c.Force, c.Gravity, 2.0f, onArc, 0.5f))
            << "at " << onArc;
        const Vector2D offArc = onArc + Vector2D{0.0f, 1.5f};
        EXPECT_FALSE(engine.CheckProjectileArc(c.Angle, c.Force, c.Gravity, 2.0f, offArc, 0.5f))
            << "at " << offArc;
    }
    // A bomb throw (force 30, gravity 40) aimed at a goal 15 away and 4.4 higher is confirmed at the bots'
    // threshold of 3.
    const Vector2D goal = from + Vector2D{15.0f, 4.4f};
    float angle = 0.0f;
    ASSERT_TRUE(Ballistics::GetLaunchAngle(from, goal, 30.0f, 40.0f, angle));
    EXPECT_TRUE(w.EngineFor(body, AIEngineSettings::Bot())
                    .CheckProjectileArc(angle, 30.0f, 40.0f, 10.0f, goal, 3.0f));
}

}  // namespace
}  // namespace skyrend::game
