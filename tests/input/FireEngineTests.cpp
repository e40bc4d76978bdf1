/*
 * Feeds FireEngine::Tick with scripted controls at scripted game times and checks the input record
 * it fills. The engine reads time through a lambda over a local `now`, so a test sets the time and
 * then ticks, without waiting. What a step gives depends on earlier steps through shot times,
 * cancels and held controls, so steps must run in order and each scenario or case starts with its
 * own engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/FireEngine.h"
#include "input/InputTestSupport.h"

namespace skyrend::input {
namespace {

using test::FakePawn;

// The two weapon-record values that decide how a control fires.
struct InputWeapon {
    float ShootCharge = 0.0f;
    int Ammo = 0;
};

// No value becomes a null record, meaning a pawn without that weapon. MakeWeapon takes the ammo
// before the charge, the reverse of the struct's order.
std::shared_ptr<data::Weapon> Record(const std::optional<InputWeapon>& weapon) {
    return weapon ? online::test::MakeWeapon(1, weapon->Ammo, weapon->ShootCharge) : nullptr;
}

// One simulation step: the controls at a game time and what the state must show afterwards.
struct Step {
    // Absolute game time in seconds, not the time since the previous step.
    float Time;
    bool Primary;
    bool Secondary;
    bool Cancel;
    bool Bomb;  // the pawn carries the bomb in this step
    bool ExpectSecondary;
    bool ExpectFire;
    // A cancel outlasts its control by a step: pressed at 10.02, it still shows at 10.04 and is
    // gone at 10.06.
    bool ExpectCancel;
};

struct Scenario {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string Name;
    std::optional<InputWeapon> Primary;
    std::optional<InputWeapon> Secondary;
    // Passed to the pawn. With false, a release still raises Fire, but it does not start the 250
    // ms hold that follows a real shot.
    std::optional<bool> HasAmmo;
    std::vector<Step> Steps;
};

// Fires while held, having more than one round and no charge.
const InputWeapon Auto{0.0f, 5};
// A single round without charge makes the control wait: holding aims and letting go fires.
const InputWeapon OneShot{0.0f, 1};
// Also a single round, but a charge above zero makes it fire while held, not on release.
const InputWeapon Charge{1.5f, 1};

class FireEngineScenarioTest : public ::testing::TestWithParam<Scenario> {};

// The times sit just either side of a limit. After a shot at 10.04 the secondary is still selected
// at 10.28, 240 ms later, and released at 10.30, 260 ms later. With no ammo the shorter limit
// shows: 60 ms after the release the selection holds, and at 70 ms it is gone. In the other
// direction, a shot at 10.00 blocks the switch at 10.10 and allows it at 10.26.
TEST_P(FireEngineScenarioTest, StepsGiveTheSelectionFireAndCancel) {
    const Scenario& scenario = GetParam();
    float now = 0.0f;
    FireEngine engine([&now] { return now; });
    FakePawn pawn;
    pawn.Primary = Record(scenario.Primary);
    pawn.Secondary = Record(scenario.Secondary);
    pawn.HasAmmo = scenario.HasAmmo;
    // One record serves all steps, so each tick gets what the previous one left in it.
    game::PlayerInputState state;
    for (const Step& step : scenario.Steps) {
        now = step.Time;
        pawn.CarryingBomb = step.Bomb;
        FireGestures g;
        g.Primary = step.Primary;
        g.Secondary = step.Secondary;
        g.Cancel = step.Cancel;
        // The bomb goes in twice, on the pawn and as an argument, and the two must agree. The last
        // argument is false for controls that are not a gamepad's.
        engine.Tick(&pawn, state, g, step.Bomb, false);
        SCOPED_TRACE("t=" + std::to_string(step.Time));
        EXPECT_EQ(state.IsSecondary, step.ExpectSecondary);
        EXPECT_EQ(state.Fire, step.ExpectFire);
        EXPECT_EQ(state.FireCancel, step.ExpectCancel);
    }
}

// Columns: time, primary, secondary, cancel, bomb -> secondary selected, fire, cancel.
INSTANTIATE_TEST_SUITE_P(
    Rules, FireEngineScenarioTest,
    ::testing::Values(
        // An empty secondary fires nothing, so only the settle time holds the selection.
        Scenario{"SecondaryTapReturnsToPrimary66msAfterRelease",
                 Auto,
                 OneShot,
                 false,
                 {{10.00f, false, true, false, false, true, false, false},
                  {10.04f, false, false, false, false, true, true, false},
                  {10.10f, false, false, false, false, true, false, false},
                  {10.11f, false, false, false, false, false, false, false}}},
        Scenario{"AShotHoldsTheSelectionFor250ms",
                 Auto,
                 OneShot,
                 true,
                 {{10.00f, false, true, false, false, true, false, false},
                  {10.04f, false, false, false, false, true, true, false},
                  {10.28f, false, false, false, false, true, false, false},
                  {10.30f, false, false, false, false, false, false, false}}},
        Scenario{"NoSwitchWithin250msOfAShot",
                 Auto,
                 OneShot,
                 true,
                 {{10.00f, true, false, false, false, false, true, false},
                  {10.02f, false, false, false, false, false, false, false},
                  {10.10f, false, true, false, false, false, false, false},
                  {10.26f, false, true, false, false, true, false, false}}},
        Scenario{"BothControlsFromIdleKeepThePrimary",
                 Auto,
                 OneShot,
                 true,
                 {{10.00f, true, true, false, false, false, true, false},
                  {10.50f, true, true, false, false, false, true, false}}},
        Scenario{"OneShotFiresOnceOnRelease",
                 OneShot,
                 OneShot,
                 true,
                 {{10.00f, true, false, false, false, false, false, false},
                  {10.02f, true, false, false, false, false, false, false},
                  {10.04f, false, false, false, false, false, true, false},
                  {10.06f, false, false, false, false, false, false, false}}},
        // The cancel stays visible for two steps and swallows the release.
        Scenario{"CancelledOneShotDoesNotFire",
                 OneShot,
                 OneShot,
                 true,
                 {{10.00f, true, false, false, false, false, false, false},
                  {10.02f, true, false, true, false, false, false, true},
                  {10.04f, false, false, false, false, false, false, true},
                  {10.06f, false, false, false, false, false, false, false}}},
        Scenario{"ChargeWeaponFiresWhileHeld",
                 Charge,
                 OneShot,
                 true,
                 {{10.00f, true, false, false, false, false, true, false},
                  {10.02f, true, false, false, false, false, true, false},
                  {10.04f, false, false, false, false, false, false, false}}},
        // Picking up the bomb under a held secondary cancels until that control is let go.
        Scenario{"BombChangeForcesCancelUntilRelease",
                 Auto,
                 OneShot,
                 false,
                 {{10.00f, false, true, false, false, true, false, false},
                  {10.02f, false, true, false, true, true, false, true},
                  {10.04f, false, true, false, true, false, false, true},
                  {10.06f, false, false, false, true, false, false, true},
                  {10.40f, false, true, false, true, true, false, false},
                  {10.42f, false, false, false, true, true, true, false}}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.Name; });

// The second tick has the same controls held but no pawn. Firing and the weapon selection are
// cleared, while the movement flag is still copied from the controls.
TEST(FireEngineTest, ReleasedControlsAndAPawnlessStepClearFire) {
    float now = 10.0f;
    FireEngine engine([&now] { return now; });
    AimState aim;
    engine.SetAim(&aim);
    FakePawn pawn;
    game::PlayerInputState state;
    FireGestures held;
    held.Primary = true;
    held.Left = true;
    engine.Tick(&pawn, state, held, false, false);
    ASSERT_TRUE(state.Fire);
    EXPECT_TRUE(aim.IsAiming) << "the held trigger goes into the input's aim";
    now += 0.02f;
    engine.Tick(nullptr, state, held, false, false);
    EXPECT_FALSE(state.Fire);
    EXPECT_FALSE(state.IsSecondary);
    EXPECT_TRUE(state.MoveLeft);
}

// Rows are filled by position: the first six values set up the pawn and the controls, the last
// four are the expected result.
struct SpecialCase {
    bool Alive, Ghosted, Zombie, CanDodge, DodgePressed, PerkPressed;
    bool ExpectDodge, ExpectPerk, ExpectSecondary, ExpectFire;
};

TEST(FireEngineTest, LifeGhostAndZombieRules) {
    const SpecialCase cases[] = {
        {true, false, false, true, true, true, true, true, false, true},
        {true, false, false, false, true, false, false, false, false, true},
        {false, false, false, true, true, true, false, false, false, false},
        // A ghost counts as alive for the perk, not for dodge or fire.
        {true, true, false, true, true, true, false, true, false, false},
        // A zombie always has its secondary and never its perk.
        {true, false, true, true, false, true, false, false, true, true},
    };
    // A new engine for each row keeps a shot or cancel in one from affecting the next, as they all
    // run at the same time.
    for (const SpecialCase& c : cases) {
        float now = 10.0f;
        FireEngine engine([&now] { return now; });
        FakePawn pawn;
        pawn.Alive = c.Alive;
        pawn.Ghosted = c.Ghosted;
        pawn.Zombie = c.Zombie;
        pawn.Dodgeable = c.CanDodge;
        // An automatic weapon, so the zombie row can expect fire in its first tick without a
        // release.
        pawn.Secondary = Record(Auto);
        game::PlayerInputState state;
        state.IsSecondary = true;  // a dead pawn loses the selection
        FireGestures g;
        g.Dodge = c.DodgePressed;
        g.Perk = c.PerkPressed;
        // Zombies hold the secondary control and all others the primary, so each row tries the
        // weapon its pawn would use.
        g.Primary = !c.Zombie;
        g.Secondary = c.Zombie;
        engine.Tick(&pawn, state, g, false, false);
        SCOPED_TRACE(::testing::Message()
                     << "alive " << c.Alive << " ghost " << c.Ghosted << " zombie " << c.Zombie);
        EXPECT_EQ(state.Dodge, c.ExpectDodge);
        EXPECT_EQ(state.UsePerk, c.ExpectPerk);
        EXPECT_EQ(state.IsSecondary, c.ExpectSecondary);
        EXPECT_EQ(state.Fire, c.ExpectFire);
    }
}

// With the last argument true, a single-round weapon fires on the first held tick; the same weapon
// with false waits for the release.
TEST(FireEngineTest, GamepadFiresOneShotsWhileHeld) {
    float now = 10.0f;
    FireEngine engine([&now] { return now; });
    FakePawn pawn;
    pawn.Primary = Record(OneShot);
    game::PlayerInputState state;
    FireGestures g;
    g.Primary = true;
    engine.Tick(&pawn, state, g, false, true);
    EXPECT_TRUE(state.Fire);
}

// The state angle is 90 minus the device angle, wrapped into 0 to 360: 0 gives 90, 270 gives -180
// and so 180, and 180 gives -90 and so 270.
TEST(FireEngineTest, DeviceAnglesTurnIntoTheStateConvention) {
    const std::pair<float, float> cases[] = {
        {90.0f, 0.0f}, {0.0f, 90.0f}, {270.0f, 180.0f}, {180.0f, 270.0f}};
    for (const auto& [device, expected] : cases) {
        game::PlayerInputState state;
        FireEngine::TickAngle(state, device);
        EXPECT_FLOAT_EQ(state.Angle, expected) << device;
    }
}

}  // namespace
}  // namespace skyrend::input
