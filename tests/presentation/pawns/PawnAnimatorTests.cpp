/*
 * Fires the signals a pawn raises at a PawnAnimator and reads the outcome back from the parameters
 * of an engine Animator. The fixture joins the two: helpers such as Flag, Spawn and Velocity fire
 * into the shared signals, the animator writes parameters by name, and Int, Float and Bool read
 * them. Movement flags have no effect until the first spawn has fired, so most tests begin with
 * Spawn. Time comes from a clock the tests set by hand, and sounds and log lines go to recorders.
 * One test swaps in the published controller, and the last one checks the start-up reports of
 * PawnBones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/AudioEvent.h"
#include "app/content/GameSettings.h"
#include "data/staticdata/Weapon.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "foundation/logging/GlobalLogger.h"
#include "presentation/pawns/PawnAnimator.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/pawns/PublishedPilots.h"
#include "support/AnimatorTestSupport.h"
#include "support/RecordingLog.h"
#include "support/RecordingSounds.h"

namespace skyrend::presentation::test {
namespace {

using engine::AnimatorParameterType;

// Settings() writes these into the loaded settings, and the expected values below are computed
// from them, so the tests hold whatever numbers the loaded document carries.
constexpr float RunMaxSpeed = 6.0f;
constexpr float MaxFallHeight = 20.0f;
constexpr float HardLanding = 17.0f;
constexpr float MaxHorizontalSpeed = 10.0f;

// Starts from the loaded document because ReadGameSettings takes a whole one, then overrides what
// the expectations depend on. In the player settings a single value changes and its neighbours
// stay.
std::shared_ptr<const app::GameSettings> Settings() {
    nlohmann::json document = *engine::Resources::LoadJson(app::GameSettings::ResourcePath);
    document["_playerSettings"]["_runMaxSpeed"] = RunMaxSpeed;
    // This assignment replaces the whole animation section, so a field that is not listed here is
    // absent from the document when it is read. A setting the tests come to depend on has to be
    // added to this list.
    document["_animationSettings"] = {{"_maxFallHeight", MaxFallHeight},
                                      {"_hardLandingAudioVelocity", HardLanding},
                                      {"_maxHorizontalSpeed", MaxHorizontalSpeed},
                                      {"_hardSFXLanding", {{"_name", "HardLanding"}}}};
    return std::make_shared<const app::GameSettings>(app::ReadGameSettings(document));
}

// Declares parameters by name and type for the tests to read back. The triggers are read through
// GetBool as well, and a set trigger stays set until it is reset, which the spawn test does by
// hand.
std::shared_ptr<engine::AnimatorController> PilotController() {
    return skyrend::test::ControllerWith({{"Direction", AnimatorParameterType::Int},
                                          {"Jump", AnimatorParameterType::Trigger},
                                          {"Up", AnimatorParameterType::Bool},
                                          {"Shoot", AnimatorParameterType::Trigger},
                                          {"Primary", AnimatorParameterType::Bool},
                                          {"OnFloor", AnimatorParameterType::Bool},
                                          {"Angle", AnimatorParameterType::Float},
                                          {"Spawn", AnimatorParameterType::Trigger},
                                          {"FallHeight", AnimatorParameterType::Float},
                                          {"TimeScale", AnimatorParameterType::Float},
                                          {"RateOfFire", AnimatorParameterType::Float},
                                          {"Recoil", AnimatorParameterType::Float},
                                          {"ChargeTime", AnimatorParameterType::Int},
                                          {"Charge", AnimatorParameterType::Bool},
                                          {"Stance", AnimatorParameterType::Int},
                                          {"Incline", AnimatorParameterType::Float},
                                          {"Speed", AnimatorParameterType::Float},
                                          {"reset", AnimatorParameterType::Trigger}});
}

// Scaled and unscaled time give the same value, so these tests do not tell which of the two the
// animator reads. Time stands still until a test assigns Now.
class ManualClock final : public IPresentationClock {
public:
    double Now = 50.0;
    double ScaledTime() const override { return Now; }
    double UnscaledTime() const override { return Now; }
};

// With withType false the WeaponType stays null and the stance argument is dropped; that is how a
// test gets a weapon whose stance cannot be looked up.
std::shared_ptr<const data::Weapon> MakeWeapon(std::int32_t id, int stance, float shootCharge, float recoil,
                                               bool withType = true) {
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = id;
    weapon->ShootCharge = shootCharge;
    weapon->Recoil = recoil;
    if (withType) {
        auto type = std::make_shared<data::WeaponType>();
        type->StanceID = stance;
        weapon->WeaponType = type;
    }
    return weapon;
}

class PawnAnimatorTest : public ::testing::Test {
protected:
    // The signals have to exist before the PawnAnimator is made, because it receives the struct in
    // its constructor. The controller is set first too, so the animator meets a model that already
    // has its parameters.
    PawnAnimatorTest() {
        model = &engine::GameObject::Create("Pilot").AddComponent<engine::Animator>();
        model->SetController(PilotController());
        signals.PawnFlagChanged = std::make_shared<PawnFlagChangedSignal>();
        signals.ActorAngleChanged = std::make_shared<ActorAngleChangedSignal>();
        signals.ActorInclineChanged = std::make_shared<ActorInclineChangedSignal>();
        signals.ActorSpawned = std::make_shared<ActorSpawnedSignal>();
        signals.ActorDied = std::make_shared<ActorDiedSignal>();
        signals.ActorCurrentVelocity = std::make_shared<ActorCurrentVelocitySignal>();
        signals.PawnWeaponChanged = std::make_shared<PawnWeaponChangedSignal>();
        animator = std::make_unique<PawnAnimator>(log, model, Settings(), signals, sounds, clock);
    }

    void Flag(PawnFlag flag, bool on) { signals.PawnFlagChanged->Fire(flag, on); }
    // The middle argument says whether the pawn is the local player's own; it stays false in these
    // tests.
    void Spawn(bool ghosted, bool initial = false) { signals.ActorSpawned->Fire(ghosted, false, initial); }
    void Weapon(bool primary, WeaponRecord weapon) {
        signals.PawnWeaponChanged->Fire(primary, weapon, nullptr);
    }
    void Velocity(float x, float y) { signals.ActorCurrentVelocity->Fire(game::Vector2D{x, y}, false); }
    int Int(const char* name) const { return model->GetInteger(name); }
    float Float(const char* name) const { return model->GetFloat(name); }
    bool Bool(const char* name) const { return model->GetBool(name); }

    // Declared first, so it exists before the constructor body creates a game object and is
    // destroyed last. The PawnAnimator is declared last and goes first, while the model it points
    // to is still there.
    engine::Engine engine;
    engine::Animator* model = nullptr;
    PawnAnimatorSignals signals;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<skyrend::test::RecordingSounds> sounds =
        std::make_shared<skyrend::test::RecordingSounds>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<PawnAnimator> animator;
};

// The flags sent before the spawn leave Direction at 0 and Up false. After it, the direction is -1
// for left, 1 for right and 0 for still, and it changes when a flag is raised, not when one is let
// go.
TEST_F(PawnAnimatorTest, MovementFlagsDriveDirectionJetpackAndFloorOnlyAfterTheFirstSpawn) {
    EXPECT_FALSE(model->IsEnabled());
    Flag(PawnFlag::MoveLeft, true);
    Flag(PawnFlag::Jetpacking, true);
    EXPECT_EQ(Int("Direction"), 0);
    EXPECT_FALSE(Bool("Up"));

    Spawn(true);
    EXPECT_TRUE(model->IsEnabled());
    Flag(PawnFlag::MoveLeft, true);
    EXPECT_EQ(Int("Direction"), -1);
    Flag(PawnFlag::MoveLeft, false);  // a released key writes nothing
    EXPECT_EQ(Int("Direction"), -1);
    Flag(PawnFlag::MoveRight, true);
    EXPECT_EQ(Int("Direction"), 1);
    Flag(PawnFlag::Still, true);
    EXPECT_EQ(Int("Direction"), 0);
    Flag(PawnFlag::Jetpacking, true);
    EXPECT_TRUE(Bool("Up"));
    // The spawn has put OnFloor to true, as the next test shows, so reading false here proves that
    // the flag was written.
    Flag(PawnFlag::Grounded, false);
    EXPECT_FALSE(Bool("OnFloor"));
    Flag(PawnFlag::Jump, true);
    EXPECT_TRUE(Bool("Jump"));
    animator->ShotFired();
    EXPECT_TRUE(Bool("Shoot"));

    signals.ActorDied->Fire(ActorDeathInfo{});
    EXPECT_FALSE(model->IsEnabled());
    animator->PauseAnimation();
    EXPECT_EQ(model->Speed(), 0.0f);
}

TEST_F(PawnAnimatorTest, SpawnsInitialiseAndWeaponChangesWhileDeadAreIgnored) {
    signals.ActorAngleChanged->Fire(135.0f);  // kept while the animator is off
    signals.ActorInclineChanged->Fire(12.0f);
    // An initial spawn that is not ghosted applies the angle and incline heard while the animator
    // was off and sets the reset trigger.
    Spawn(false, true);
    EXPECT_EQ(Float("Angle"), 135.0f);
    EXPECT_EQ(Float("Incline"), 12.0f);
    EXPECT_TRUE(Bool("reset"));
    EXPECT_FALSE(Bool("Spawn"));  // not ghosted

    Weapon(false, MakeWeapon(7, 4, 0.0f, 0.5f));
    EXPECT_EQ(Int("Stance"), 4);
    EXPECT_FALSE(Bool("Primary"));

    // Death switches the animator off again, so weapon 8 with stance 5 is dropped and the stance
    // of weapon 7 remains.
    signals.ActorDied->Fire(ActorDeathInfo{});
    Weapon(false, MakeWeapon(8, 5, 0.0f, 0.0f));
    EXPECT_EQ(Int("Stance"), 4);

    // Cleared by hand, because the trigger is still set from the first spawn and the check below
    // would otherwise pass without a second one.
    model->ResetTrigger("reset");
    // A later, ghosted spawn starts from neutral values: stance 0 instead of 4, Primary true
    // instead of false and incline 0 instead of 12.
    Spawn(true);
    EXPECT_EQ(Int("Stance"), 0);
    EXPECT_TRUE(Bool("Primary"));
    EXPECT_TRUE(Bool("Spawn"));
    EXPECT_TRUE(Bool("reset"));
    EXPECT_EQ(Float("Incline"), 0.0f);
    EXPECT_TRUE(Bool("OnFloor"));
}

// ChargeTime is the weapon's ShootCharge in whole milliseconds, so 0.75 gives 750 and 0.2 gives
// 200. Stance 2 stands in for the weapon's own in two cases: a secondary weapon while the bomb is
// carried, and no weapon at all. A primary weapon keeps its stance even with the bomb.
TEST_F(PawnAnimatorTest, WeaponChangesSetStanceChargeAndRecoil) {
    struct Case {
        const char* name;
        bool carryingBomb;
        bool primary;
        WeaponRecord weapon;
        int stance;
        int chargeTime;
        float recoil;
        bool chargeWhenHolding;
    };
    const std::vector<Case> cases = {
        {"primary", false, true, MakeWeapon(1, 1, 0.75f, 0.3f), 1, 750, 0.3f, true},
        {"uncharged", false, true, MakeWeapon(2, 3, 0.0f, 0.1f), 3, 0, 0.1f, false},
        {"secondary with the bomb", true, false, MakeWeapon(3, 5, 0.0f, 0.0f), 2, 0, 0.0f, false},
        {"primary with the bomb", true, true, MakeWeapon(4, 5, 0.2f, 0.0f), 5, 200, 0.0f, true},
        {"no weapon", false, true, nullptr, 2, 0, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spawn(true);
        Flag(PawnFlag::IsCarryingBomb, c.carryingBomb);
        // Zeroed so that the 1.0 read below must have been written by the weapon change.
        model->SetFloat("RateOfFire", 0.0f);
        Weapon(c.primary, c.weapon);
        EXPECT_EQ(Int("Stance"), c.stance);
        EXPECT_EQ(Int("ChargeTime"), c.chargeTime);
        EXPECT_FLOAT_EQ(Float("Recoil"), c.recoil);
        EXPECT_EQ(Bool("Primary"), c.primary);
        EXPECT_EQ(Float("RateOfFire"), 1.0f);
        // Holding fire raises Charge just for a weapon with a charge time; letting go lowers it in
        // either case.
        Flag(PawnFlag::WeaponHoldingFire, true);
        EXPECT_EQ(Bool("Charge"), c.chargeWhenHolding);
        Flag(PawnFlag::WeaponHoldingFire, false);
        EXPECT_FALSE(Bool("Charge"));
    }

    // A weapon without a type keeps the last stance and says so.
    Spawn(false);
    // Sets a known stance of 1 first. The untyped weapon after it was asked for stance 6, so
    // reading 1 shows that nothing was written.
    Weapon(true, MakeWeapon(1, 1, 0.0f, 0.0f));
    Weapon(true, MakeWeapon(9, 6, 0.0f, 0.0f, false));
    EXPECT_EQ(Int("Stance"), 1);
    // The whole log is compared, which also proves that none of the cases above logged anything,
    // the null weapon included.
    EXPECT_EQ(log->Texts(),
              std::vector<std::string>{"Weapon does not have a weapon type: 9, primary == True"});
}

TEST_F(PawnAnimatorTest, LandingSetsFallHeightRunRateAndPlaysTheHardLandingFromItsThreshold) {
    Spawn(true);
    Flag(PawnFlag::Grounded, true);
    struct Case {
        float vx, vy;
        float timeScale;
        bool hardLanding;
    };
    // The rates fit 1 + (vx - 6) / 4 held between 0.75 and 1.25: 6.4 gives 1.1, while 10 would
    // give 2 and is cut to 1.25. The sound plays from 17 on, in either vertical direction: 16.99
    // is silent, and +18 plays just as -17 does.
    const std::vector<Case> cases = {
        {RunMaxSpeed, -HardLanding, 1.0f, true},
        {RunMaxSpeed + 4.0f, -(HardLanding - 0.01f), 1.25f, false},
        {RunMaxSpeed - 4.0f, HardLanding + 1.0f, 0.75f, true},
        {RunMaxSpeed + 0.4f, -2.0f, 1.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vy);
        sounds->Clear();
        Velocity(c.vx, c.vy);
        EXPECT_FLOAT_EQ(Float("TimeScale"), c.timeScale);
        EXPECT_FLOAT_EQ(Float("FallHeight"), std::abs(c.vy) / MaxFallHeight);
        EXPECT_EQ(sounds->Lines(),
                  c.hardLanding ? std::vector<std::string>{"play HardLanding"} : std::vector<std::string>{})
            << "one unplaced sound on the normal output";
    }
    Velocity(1.0f, 0.0f);  // no vertical speed: the fall height stays
    EXPECT_FLOAT_EQ(Float("FallHeight"), 2.0f / MaxFallHeight);
}

// The published pilot body runs at the rate the driver sets on the ground.
TEST_F(PawnAnimatorTest, ThePublishedRunCyclePlaysAtTheRunRate) {
    model->SetController(
        PublishedController(PilotContentNames::AvatarBundle, PilotContentNames::BodyController));
    ASSERT_TRUE(model->Controller());
    Spawn(true);
    Flag(PawnFlag::Grounded, true);
    Flag(PawnFlag::MoveRight, true);
    const int run = engine::AnimatorHash("Run");
    // Gives the controller up to 40 steps of 0.05 s, two seconds, to settle in the run state.
    // Measuring during a transition would read another state's time.
    for (int i = 0; i < 40 && (model->IsInTransition() || model->GetCurrentStateInfo().nameHash != run); ++i)
        model->Update(0.05f);
    ASSERT_EQ(model->GetCurrentStateInfo().nameHash, run);
    const float length = model->GetCurrentStateInfo().length;
    ASSERT_GT(length, 0.0f);
    // Returns how many seconds of the clip one update of 0.1 s plays. normalizedTime counts in
    // clip lengths, so its difference times the length is in seconds; at a rate of 1.25 that is
    // 0.125.
    const auto advanced = [&](float vx) {
        Velocity(vx, 0.0f);
        const float before = model->GetCurrentStateInfo().normalizedTime;
        model->Update(0.1f);
        return (model->GetCurrentStateInfo().normalizedTime - before) * length;
    };
    struct Case {
        float vx, seconds;
    };
    for (const Case& c :
         {Case{RunMaxSpeed, 0.1f}, Case{RunMaxSpeed + 4.0f, 0.125f}, Case{RunMaxSpeed - 4.0f, 0.075f}})
        EXPECT_NEAR(advanced(c.vx), c.seconds, 1e-4f) << c.vx;
    EXPECT_EQ(model->GetCurrentStateInfo().nameHash, run);
}

// Speed is |vx| / 10 times a ramp that stays 0 for the first 0.125 s in the air and reaches 1 at
// 0.625 s. At 0.375 s the ramp is (0.375 - 0.125) / 0.5 = 0.5, so vx 5 gives 0.25.
TEST_F(PawnAnimatorTest, AirSpeedRampsInAfterTakeOffAndEveryTurn) {
    Spawn(true);
    Flag(PawnFlag::Grounded, false);
    const double takeOff = clock->Now;
    auto at = [&](double seconds, float vx) {
        clock->Now = takeOff + seconds;
        Velocity(vx, 3.0f);
        return Float("Speed");
    };
    EXPECT_FLOAT_EQ(at(0.0, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(at(0.125, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(at(0.375, 5.0f), 0.5f * 5.0f / MaxHorizontalSpeed);
    EXPECT_FLOAT_EQ(at(0.625, 5.0f), 5.0f / MaxHorizontalSpeed);
    EXPECT_FLOAT_EQ(at(2.0, 8.0f), 8.0f / MaxHorizontalSpeed);
    EXPECT_EQ(Float("TimeScale"), 1.0f);
    // Turning restarts the ramp; so does a landing in between.
    EXPECT_FLOAT_EQ(at(2.1, -8.0f), 0.0f);
    EXPECT_FLOAT_EQ(at(2.1 + 0.625, -8.0f), 8.0f / MaxHorizontalSpeed);
    Flag(PawnFlag::Grounded, true);
    Velocity(-8.0f, 0.0f);
    EXPECT_FLOAT_EQ(Float("Speed"), 8.0f / MaxHorizontalSpeed);  // kept on the ground
    Flag(PawnFlag::Grounded, false);
    // The ramp counts from the first velocity heard in the air, not from the flag: the flag came
    // at 2.725 s, and 1.275 s later the speed still begins at 0.
    EXPECT_FLOAT_EQ(at(4.0, -8.0f), 0.0f);
}

TEST_F(PawnAnimatorTest, DisposeStopsListening) {
    Spawn(true);
    animator->Dispose();
    Flag(PawnFlag::MoveRight, true);
    signals.ActorAngleChanged->Fire(90.0f);
    EXPECT_EQ(Int("Direction"), 0);
    EXPECT_EQ(Float("Angle"), 0.0f);
}

TEST(PawnBones, EveryAnchorTheTemplateLeftUnsetIsReported) {
    engine::Engine engine;
    skyrend::test::RecordingLog log;
    zarvo::GlobalLogger::Set(&log);
    engine::GameObject& model = engine::GameObject::Create("Pilot_05");
    // Kept inactive while the anchors are assigned, so the component wakes with its fields filled
    // in and reports just the three left unset.
    model.SetActive(false);
    engine::GameObject& hand = engine::GameObject::Create("Hand");
    auto& bones = model.AddComponent<PawnBones>();
    bones._prop1 = &hand.GetTransform();
    bones._spine = &hand.GetTransform();
    model.SetActive(true);
    // The logger points at a local object, so it is taken out before the test ends.
    zarvo::GlobalLogger::ClearIfCurrent(&log);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Hip reference not set! GameObject: Pilot_05",
                                                     "Prop 2 reference not set! GameObject: Pilot_05",
                                                     "Backpack reference not set! GameObject: Pilot_05"}));
    const IPawnBones& anchors = bones;
    EXPECT_EQ(anchors.Prop1(), &hand.GetTransform());
    EXPECT_EQ(anchors.Hips(), nullptr);
}

}  // namespace
}  // namespace skyrend::presentation::test
