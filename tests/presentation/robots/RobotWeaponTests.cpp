/*
 * Tests RobotWeapon and RobotAnimator apart from a robot's view. The weapon gets a barrel bone at
 * (2, 1) and recording doubles for sounds and effects, so its output can be read as text in a
 * shared trace. Its life runs from configuring through loading to disposal: loading raises
 * WeaponLoaded, at once or when a muzzle lightning has arrived, and the tests answer that load
 * themselves to choose the moment. Firing then plays sounds, flash and bolt, with Tick ending a
 * sound loop. The last test checks that the animator follows the aim signal.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Weapon.h"
#include "effects/BezierRibbon.h"
#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "game/ai/SentryRobot.h"
#include "game/netstate/SentryRobotNetState.h"
#include "presentation/projectiles/LightningBolt.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/robots/RobotAnimator.h"
#include "presentation/robots/RobotTestSupport.h"
#include "presentation/robots/RobotWeapon.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/WorldTestSupport.h"

namespace skyrend::presentation::test {
namespace {

// Force and explode time together give the bolt's reach: 20 * 0.5 = 10 units. The shot interval is
// what the sound tests vary.
std::shared_ptr<data::Weapon> MakeWeapon(float shootInterval) {
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = 1003;
    weapon->ShootInterval = shootInterval;
    weapon->ExplodeTime = 0.5f;
    weapon->Force = 20.0f;
    return weapon;
}

// Returns a new object at each call, so two results with the same content still count as different
// records. Without the loop flag the loop's key is missing altogether.
WeaponVisualRecord Visual(bool loop) {
    nlohmann::json j{{"_id", 1003},
                     {"_audioStart", {{"_name", "Start"}}},
                     {"_audioCooldown", {{"_name", "Cooldown"}}},
                     {"_muzzleFlash", {{"name", "Flash"}}}};
    if (loop) j["_audioLoop"] = {{"_name", "Loop"}};
    return std::make_shared<app::WeaponVisualData>(j.get<app::WeaponVisualData>());
}

class RobotWeaponTest : public ::testing::Test {
protected:
    // The barrel is placed after it has been parented, and the body stays at the origin, so
    // flashes and bolts are expected to start at (2, 1).
    RobotWeaponTest() {
        engine::GameObject& body = engine::GameObject::Create("Body");
        engine::GameObject& barrel = engine::GameObject::Create("Barrel");
        barrel.GetTransform().SetParent(&body.GetTransform(), false);
        barrel.GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
        bones = &body.AddComponent<RobotBones>();
        bones->_prop1 = &barrel.GetTransform();
        fakeMatch->Core = match.Core.get();
    }

    // The bones pointer is built on an empty owner, so it never deletes the component, which
    // belongs to its game object. Each weapon gets its own sound and effect doubles, but all of
    // them write into the one trace.
    std::shared_ptr<RobotWeapon> Make() {
        return std::make_shared<RobotWeapon>(
            match.Log, std::shared_ptr<IPawnBones>(std::shared_ptr<void>(), bones),
            std::make_shared<RecordingSounds>(trace), std::make_shared<TraceEffects>(trace), fakeMatch,
            std::make_shared<zarvo::CustomColors>());
    }

    Trace trace;
    TrailFixture engine;
    ClientMatch match;
    std::shared_ptr<online::test::FakeClientService> fakeMatch =
        std::make_shared<online::test::FakeClientService>();
    RobotBones* bones = nullptr;
};

TEST_F(RobotWeaponTest, TheSameRecordsConfigureOnceAndLoadingRaisesTheEvent) {
    auto weapon = Make();
    int loaded = 0;
    weapon->WeaponLoaded().Add([&loaded] { ++loaded; });
    const auto record = MakeWeapon(0.1f);
    const auto visual = Visual(false);
    ASSERT_TRUE(weapon->ConfigureWeapon(record, visual, game::GameTeam::Team1));
    weapon->LoadWeapon();
    // The same two records with another team still count as already configured.
    EXPECT_FALSE(weapon->ConfigureWeapon(record, visual, game::GameTeam::Team2));
    // The new visual has the same content as the old one, so it is the object that is compared,
    // not its values.
    EXPECT_TRUE(weapon->ConfigureWeapon(record, Visual(false), game::GameTeam::Team2)) << "a new record";
    EXPECT_EQ(weapon->ID(), 1003);
    // Configuring again raises nothing; the one event comes from LoadWeapon.
    EXPECT_EQ(loaded, 1);
}

TEST_F(RobotWeaponTest, LoadingWithoutRecordsIsLoggedWithTheUnsetID) {
    auto weapon = Make();
    int loaded = 0;
    weapon->WeaponLoaded().Add([&loaded] { ++loaded; });
    weapon->LoadWeapon();
    // The number is the smallest 32-bit integer, which the ID holds until a record is configured.
    EXPECT_TRUE(match.Log->Contains("Unable to find in game asset! ID: -2147483648"));
    EXPECT_EQ(loaded, 0);
}

TEST_F(RobotWeaponTest, ASlowWeaponPlaysItsCooldownWithEveryShot) {
    struct Case {
        float Interval;
        Trace Expected;
    };
    // An interval of exactly 1 s does not yet count as slow. At 1.01 s the cooldown sound is
    // added, and it is played before the start sound.
    for (const Case& c : {Case{1.0f, {"play Start on Barrel"}},
                          Case{1.01f, {"play Cooldown on Barrel", "play Start on Barrel"}}}) {
        SCOPED_TRACE(c.Interval);
        // The trace belongs to the fixture and would carry the first case's sounds into the
        // second.
        trace.clear();
        auto weapon = Make();
        weapon->ConfigureWeapon(MakeWeapon(c.Interval), Visual(false), game::GameTeam::Team1);
        weapon->PlayFireSoundEffect(false);
        EXPECT_EQ(trace, c.Expected);
    }
}

TEST_F(RobotWeaponTest, TheLoopEndsTwoShotIntervalsAfterTheLastShot) {
    auto weapon = Make();
    weapon->ConfigureWeapon(MakeWeapon(0.1f), Visual(true), game::GameTeam::Team1);
    weapon->PlayFireSoundEffect(false);
    EXPECT_EQ(trace, (Trace{"play Start on Barrel", "play Loop on Barrel"}));
    // The loop may run for 2 * 0.1 = 0.2 s after a shot. At 0.15 s the second shot restarts the
    // count, so 0.15 s later the loop still plays, although 0.3 s have passed since the first
    // shot. Another 0.06 s makes 0.21 s, and it stops.
    weapon->Tick(0.15f);
    weapon->PlayFireSoundEffect(false);
    weapon->Tick(0.15f);
    EXPECT_TRUE(weapon->IsLoopPlaying()) << "every shot restarts the count";
    EXPECT_EQ(trace.size(), 2u) << "a playing loop is not started again";
    weapon->Tick(0.06f);
    EXPECT_FALSE(weapon->IsLoopPlaying());
    // The loop was the second sound played, so it is the one stopped.
    EXPECT_EQ(trace.back(), "stop 2");
}

TEST_F(RobotWeaponTest, TheMuzzleFlashPlaysAtTheBarrelTurnedAgainstTheAim) {
    auto weapon = Make();
    weapon->ConfigureWeapon(MakeWeapon(0.1f), Visual(false), game::GameTeam::Team1);
    weapon->DisplayMuzzleEffect(60.0f, false);
    // The turn is the aim taken from a full circle: 360 - 60 = 300.
    EXPECT_EQ(trace, (Trace{"effect Flash at 2,1 turn 300"}));
}

TEST_F(RobotWeaponTest, TheBoltReachesRangePlusItsFadeWhenNothingIsHit) {
    engine::GameObject& boltObject = engine::GameObject::Create("Bolt");
    auto& ribbon = boltObject.AddComponent<BezierRibbon>();
    auto& bolt = boltObject.AddComponent<LightningBolt>();
    // The bolt is put into the weapon by hand instead of through LoadWeapon, and its seed is fixed
    // to keep the shape repeatable.
    bolt.ribbon = &ribbon;
    bolt.SetSeed(1);
    auto weapon = Make();
    weapon->LightningBoltEffect = &bolt;
    weapon->ConfigureWeapon(MakeWeapon(0.1f), Visual(false), game::GameTeam::Team1);
    // y-up 90 degrees: straight along +x.
    weapon->DisplayLightningEffect(90.0f, true);
    // From the barrel at x = 2 the bolt goes 0.5 * 20 = 10 units to x = 12, plus its fade. The
    // match has no players or robots that could stop it earlier.
    EXPECT_NEAR(bolt._point4.x, 2.0f + 0.5f * 20.0f + bolt.rangeFade, 1e-3f);
    EXPECT_NEAR(bolt._point4.y, 1.0f, 1e-3f);
}

// A record naming a muzzle lightning loads a copy of it with the weapon (WeaponLoaded once it arrived) and
// draws its bolt; a later weapon without one destroys the copy and gives its load back, as disposal does.
TEST_F(RobotWeaponTest, AMuzzleLightningIsLoadedWithTheWeaponAndPutAwayWithIt) {
    auto weapon = Make();
    std::vector<std::string> loads;
    std::vector<RobotWeapon::EffectLoaded> pending;
    // Keeps the callback instead of answering, so the test decides when the copy arrives, even
    // after the weapon was disposed.
    weapon->LoadEffect = [&](const app::AssetReference& reference, RobotWeapon::EffectLoaded loaded) {
        loads.push_back("load " + reference.AssetName());
        pending.push_back(std::move(loaded));
    };
    weapon->ReleaseEffect = [&](const app::AssetReference& reference) {
        loads.push_back("release " + reference.AssetName());
    };
    int raised = 0;
    weapon->WeaponLoaded().Add([&raised] { ++raised; });
    const auto boltCopy = [] {
        engine::GameObject& copy = engine::GameObject::Create("MuzzleLightning(Clone)");
        copy.AddComponent<LightningBolt>().ribbon = &copy.AddComponent<BezierRibbon>();
        return &copy;
    };
    nlohmann::json lightning = nlohmann::json::parse(R"({"_id": 1010, "_muzzleLightning":
        {"_assetName": "MuzzleLightning", "_assetBundle": "vfx"}})");
    const auto bolted = std::make_shared<app::WeaponVisualData>(lightning.get<app::WeaponVisualData>());

    weapon->ConfigureWeapon(MakeWeapon(0.6f), bolted, game::GameTeam::Team1);
    weapon->LoadWeapon();
    EXPECT_EQ(loads, std::vector<std::string>{"load MuzzleLightning"});
    EXPECT_EQ(raised, 0) << "raised once the copy has arrived";
    ASSERT_EQ(pending.size(), 1u);
    engine::GameObject* copy = boltCopy();
    pending[0](*copy);
    EXPECT_EQ(raised, 1);
    ASSERT_NE(weapon->LightningBoltEffect, nullptr);
    // The weapon uses the very object it was handed and makes no further copy.
    EXPECT_EQ(&weapon->LightningBoltEffect->GetGameObject(), copy);
    weapon->DisplayLightningEffect(90.0f, true);
    EXPECT_NEAR(weapon->LightningBoltEffect->_point1.x, 2.0f, 1e-3f) << "from the barrel";

    // A weapon without a bolt: the copy goes and its load is given back.
    engine::ObjectRef<engine::GameObject> held = copy;
    weapon->ConfigureWeapon(MakeWeapon(0.6f), Visual(false), game::GameTeam::Team1);
    // With no lightning to wait for, the event is raised within the call, which brings the count
    // to 2.
    weapon->LoadWeapon();
    engine.Frame();
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(weapon->LightningBoltEffect, nullptr);
    EXPECT_FALSE(held) << "the copy is destroyed";
    EXPECT_EQ(loads, (std::vector<std::string>{"load MuzzleLightning", "release MuzzleLightning"}));

    // A copy that arrives after the weapon was disposed is put away at once.
    weapon->ConfigureWeapon(MakeWeapon(0.6f), bolted, game::GameTeam::Team1);
    weapon->LoadWeapon();
    weapon->Dispose();
    // The load without a lightning asked for nothing, so this is only the second request and its
    // callback has index 1.
    ASSERT_EQ(pending.size(), 2u);
    engine::ObjectRef<engine::GameObject> late = boltCopy();
    pending[1](*late.Get());
    engine.Frame();
    EXPECT_FALSE(late);
    // The last LoadWeapon added a load entry, so a release at the end of the list is a new one.
    // The event count stays at 2, as a disposed weapon no longer reports itself loaded.
    EXPECT_EQ(loads.back(), "release MuzzleLightning");
    EXPECT_EQ(raised, 2);
}

TEST_F(RobotWeaponTest, TheBoltHitsOnlyLivingDamageableEnemies) {
    match.AddPlayer(1, game::GameTeam::Team1);
    match.AddPlayer(2, game::GameTeam::Team2);
    match.AddPlayer(3, game::GameTeam::Team1);
    // The state names the owner only by id, so the players are added before any robot is made.
    const auto robotOf = [this](std::uint16_t owner, std::uint16_t health) -> game::SentryRobot& {
        game::SentryRobot& robot = match.Add<game::SentryRobot>();
        game::SentryRobotNetState state;
        state.OwnerID = owner;
        state.Health = health;
        state.MaxHealth = 100;
        robot.SetState(state, 0.0);
        return robot;
    };
    auto weapon = Make();
    // The weapon sits on a robot of player 1, so Team1 is its own side and player 3 a team mate.
    weapon->SetRobotOwner(&robotOf(1, 100));
    struct Case {
        const char* Name;
        game::SentryRobot& Target;
        bool Hit;
    };
    const std::vector<Case> cases = {
        {"an enemy's robot", robotOf(2, 100), true},
        {"a team mate's robot", robotOf(3, 100), false},
        {"a destroyed enemy robot", robotOf(2, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(weapon->PlayerHitScanFilter(c.Target, game::GameTeam::Team1), c.Hit);
    }
}

TEST(RobotAnimatorTest, TheAimAngleDrivesTheModelUntilDisposed) {
    // Declared first so that the engine outlives the animator and the driver made below.
    TrailFixture engine;
    auto& animator = engine::GameObject::Create("Body").AddComponent<engine::Animator>();
    animator.SetController(engine::AnimatorController::FromJson(nlohmann::json::parse(
        R"({"parameters": [{"name": "Angle", "type": "Float"}], "clips": [{"name": "Idle", "length": 1}],
               "defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle"}]})")));
    auto angle = std::make_shared<ActorAngleChangedSignal>();
    // The driver listens from its construction on; no further call is needed before the signal
    // reaches the model.
    RobotAnimator driver(nullptr, angle, &animator);
    angle->Fire(135.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat(RobotAnimator::AngleParameter), 135.0f);
    driver.Dispose();
    // The signal lives on after the disposal, so the old value of 135 shows that the driver no
    // longer listens to it.
    angle->Fire(10.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat(RobotAnimator::AngleParameter), 135.0f);
}

}  // namespace
}  // namespace skyrend::presentation::test
