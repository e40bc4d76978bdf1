// The local pilot's aiming path: the launch values it derives from the weapon, the points of its line,
// and the pawn view switching it on only while the pilot aims or fires.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PawnViewRig.h"
#include "data/staticdata/Weapon.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "presentation/pawns/LaserSight.h"

namespace skyrend::presentation::test {
namespace {

// Sets only the fields that shape the launch; the rest of the weapon keeps its defaults. By
// default there is no gravity, base force or acceleration, so a case names just what it is about.
data::Weapon Shot(float force, float explodeTime, float gravity = 0.0f, float forceBase = 0.0f,
                  float acceleration = 0.0f) {
    data::Weapon weapon;
    weapon.Force = force;
    weapon.ExplodeTime = explodeTime;
    weapon.ForceGravity = gravity;
    weapon.ForceBase = forceBase;
    weapon.ForceAcceleration = acceleration;
    return weapon;
}

class LaserSightTest : public ::testing::Test {
protected:
    // Looked up afresh on each call, because the sight may have built a new line since the last
    // one. The cast to a reference throws on a wrong type, so a test cannot carry on with a null
    // line.
    engine::LineRenderer& Line() const {
        return dynamic_cast<engine::LineRenderer&>(*sight->Sight()._trajectory.Get());
    }
    // The line stores its points in its own space, so they go through its transform before they
    // are compared with world positions.
    engine::Vector3 WorldPoint(int index) const {
        return Line().GetTransform().TransformPoint(Line().GetPosition(index));
    }
    // A property that was never set reads as -1, a value no test here expects, so a missing one
    // cannot pass for a real zero.
    float Block(const char* name) const {
        engine::MaterialPropertyBlock block;
        Line().GetPropertyBlock(block);
        return engine::AsFloat(block.Sheet().Find(name)).value_or(-1.0f);
    }
    engine::Color Colour() const {
        engine::MaterialPropertyBlock block;
        Line().GetPropertyBlock(block);
        return engine::AsColor(block.Sheet().Find("_Color")).value_or(engine::Color::Clear());
    }

    // Declared before the sight so that it is built first and destroyed last: the sight's objects
    // live in this engine.
    engine::Engine engine;
    std::shared_ptr<SceneLaserSight> sight = std::make_shared<SceneLaserSight>();
};

TEST_F(LaserSightTest, AfterItsSceneHasGoneTheNextUseMakesItAgain) {
    // Kept for its address only. The object is destroyed on the next line, so nothing may be read
    // through this pointer afterwards.
    engine::GameObject* first = &sight->Sight().GetGameObject();
    engine::Object::Destroy(*first);
    engine.Step(0.016f);
    sight->ToggleLaserSight(true);
    EXPECT_NE(&sight->Sight().GetGameObject(), first);
    EXPECT_TRUE(Line().IsEnabled());
}

TEST_F(LaserSightTest, StartsOffWithAnEmptyBlockAndSwitchesItsLine) {
    EXPECT_FALSE(Line().IsEnabled());
    EXPECT_FLOAT_EQ(Block("_Magnitude"), 0.0f);
    EXPECT_FLOAT_EQ(Block("_TimeScale"), 0.0f);
    EXPECT_FLOAT_EQ(Block("_Width"), sight->Sight()._muzzleWidth);
    sight->ToggleLaserSight(true);
    EXPECT_TRUE(Line().IsEnabled());
    sight->ToggleLaserSight(false);
    EXPECT_FALSE(Line().IsEnabled());
}

TEST_F(LaserSightTest, TheLaunchFollowsChargeAccelerationAndStaysWithinItsLengths) {
    // Multipliers 1, lengths 2..14.
    struct Case {
        const char* Name;
        data::Weapon Weapon;
        float Charge;
        float Magnitude;
        float TimeScale;
    };
    // The path's length is magnitude times time, and only the time is adjusted to fit it. Force 1
    // for 1 s gives 1 unit, so the time becomes 2; force 10 for 2.8 s gives 28, so it becomes 14 /
    // 10 = 1.4. Half charge between 4 and 10 gives 7, and acceleration 2 multiplies the force by
    // 16. With a zero force or time the length is zero and the time is left alone, which avoids a
    // division by zero.
    const Case cases[] = {
        {"no base force: charge changes nothing", Shot(10.0f, 1.0f), 0.2f, 10.0f, 1.0f},
        {"no base force, full charge", Shot(10.0f, 1.0f), 1.0f, 10.0f, 1.0f},
        {"base force with gravity: half charge", Shot(10.0f, 1.0f, 2.0f, 4.0f), 0.5f, 7.0f, 1.0f},
        {"base force without gravity: the full force", Shot(10.0f, 1.0f, 0.0f, 4.0f), 0.5f, 10.0f, 1.0f},
        {"too short: stretched to the minimum", Shot(1.0f, 1.0f), 0.0f, 1.0f, 2.0f},
        {"too long: cut to the maximum", Shot(10.0f, 2.8f), 0.0f, 10.0f, 1.4f},
        {"acceleration to the fourth power", Shot(1.0f, 0.5f, 0.0f, 0.0f, 2.0f), 0.0f, 16.0f, 0.5f},
        {"no force: nothing to stretch", Shot(0.0f, 1.0f), 0.0f, 0.0f, 1.0f},
        {"no time: nothing to stretch", Shot(10.0f, 0.0f), 0.0f, 10.0f, 0.0f},
    };
    // One sight serves all cases, so each update must also replace what the previous case left in
    // the block.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        sight->UpdateTrajectory(c.Weapon, {0.0f, 0.0f}, c.Charge, 1.0f, 0.0f);
        EXPECT_FLOAT_EQ(Block("_Magnitude"), c.Magnitude);
        EXPECT_FLOAT_EQ(Block("_TimeScale"), c.TimeScale);
        EXPECT_FLOAT_EQ(Block("_Gravity"), c.Weapon.ForceGravity);
        EXPECT_FLOAT_EQ(Block("_Flare"), 0.0f);
    }
}

TEST_F(LaserSightTest, ThePathRunsFromTheMuzzleAlongTheAimAndFalls) {
    const int last = LaserSight::PointCount - 1;
    // The angle is in degrees: 90 points straight up, so force 10 for 1 s takes the end from y = 2
    // to y = 12.
    sight->UpdateTrajectory(Shot(10.0f, 1.0f), {1.0f, 2.0f}, 0.0f, 0.5f, 90.0f);
    ASSERT_EQ(Line().GetPositionCount(), LaserSight::PointCount);
    EXPECT_NEAR(WorldPoint(0).x, 1.0f, 1e-4f);
    EXPECT_NEAR(WorldPoint(0).y, 2.0f, 1e-4f);
    EXPECT_NEAR(WorldPoint(last).x, 1.0f, 1e-4f);
    EXPECT_NEAR(WorldPoint(last).y, 12.0f, 1e-4f) << "straight up, 10 units";

    // Aimed right under gravity 4 for 1 s: 10 across, 2 down; halfway 5 across, 0.5 down.
    sight->UpdateTrajectory(Shot(10.0f, 1.0f, 4.0f), {1.0f, 2.0f}, 0.0f, 0.5f, 0.0f);
    EXPECT_NEAR(WorldPoint(last).x, 11.0f, 1e-4f);
    EXPECT_NEAR(WorldPoint(last).y, 0.0f, 1e-4f);
    // The points are evenly spaced in time, so point 1 lies at this fraction of the flight. It has
    // moved 10t across and fallen half of 4 times t squared, which is 2t².
    const float t = 1.0f / static_cast<float>(last);
    EXPECT_NEAR(WorldPoint(1).x, 1.0f + 10.0f * t, 1e-4f);
    EXPECT_NEAR(WorldPoint(1).y, 2.0f - 2.0f * t * t, 1e-4f);
}

TEST_F(LaserSightTest, AnEmptyMagazineDrawsTheReloadingColour) {
    const LaserSight& drawn = sight->Sight();
    // Only a magazine at exactly zero counts as empty; 0.3 still draws the ready colour. The
    // colour has to reach both the property block and the line's own start colour.
    for (float ammo : {1.0f, 0.3f, 0.0f}) {
        SCOPED_TRACE(ammo);
        sight->UpdateTrajectory(Shot(10.0f, 1.0f), {0.0f, 0.0f}, 0.0f, ammo, 0.0f);
        const engine::Color expected = ammo == 0.0f ? drawn._reloadingColor : drawn._readyColor;
        EXPECT_EQ(Colour(), expected);
        EXPECT_EQ(Line().startColor, expected);
    }
}

class RecordingSight final : public ILaserSight {
public:
    std::vector<std::string> Calls;
    engine::Vector2 Start;
    void ToggleLaserSight(bool enable) override { Calls.push_back(enable ? "on" : "off"); }
    void UpdateTrajectory(const data::Weapon& weapon, engine::Vector2 start, float charge, float ammo,
                          float angle) override {
        // Numbers are written with six decimals by to_string, which is why the expected text below
        // reads 0.250000 and 45.000000.
        Calls.push_back("update " + std::to_string(weapon.ID) + " charge " + std::to_string(charge) +
                        " ammo " + std::to_string(ammo) + " angle " + std::to_string(angle));
        Start = start;
    }
};

TEST(PawnViewLaserSight, OnOnlyWhileAimingOrFiringAndOffWhenTheLocalPilotHides) {
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = 1012;
    const WeaponRecord bomb = weapon;
    struct Case {
        const char* Name;
        bool Aiming;
        bool Firing;
        WeaponRecord Weapon;
        std::vector<std::string> Calls;
    };
    const std::string update = "update 1012 charge 0.250000 ammo 1.000000 angle 45.000000";
    // Without a weapon the sight is still switched on, but there is nothing to work a path out
    // from, so no update follows.
    const Case cases[] = {
        {"idle", false, false, bomb, {"off"}},
        {"aiming", true, false, bomb, {"on", update}},
        {"firing", false, true, bomb, {"on", update}},
        {"no weapon", true, true, nullptr, {"on"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PawnViewRig rig;
        auto sight = std::make_shared<RecordingSight>();
        rig.view->Weapons.LaserSight = sight;
        rig.view->UpdateTrajectory(c.Weapon, {3.0f, 4.0f}, c.Aiming, c.Firing, 0.25f, 1.0f, 7.0f, 45.0f);
        EXPECT_EQ(sight->Calls, c.Calls);
        // Two calls mean "on" and an update; only an update sets Start, so the other cases have
        // nothing to compare.
        if (c.Calls.size() == 2) {
            EXPECT_EQ(sight->Start, (engine::Vector2{3.0f, 4.0f}));
        }
    }

    for (bool local : {true, false}) {
        SCOPED_TRACE(local);
        PawnViewRig rig;
        auto sight = std::make_shared<RecordingSight>();
        rig.view->Weapons.LaserSight = sight;
        local ? rig.SetUpLocal() : rig.SetUpOther(game::GameTeam::Team2);
        // Setting the pawn up may already have switched the sight, so those calls are dropped and
        // the check sees only what hiding does.
        sight->Calls.clear();
        rig.view->Show(false, false, false);
        EXPECT_EQ(sight->Calls, local ? std::vector<std::string>{"off"} : std::vector<std::string>{})
            << "the sight is shared: only the local pilot's view switches it";
    }
}

}  // namespace
}  // namespace skyrend::presentation::test
