/*
 * Drives Joystick and TouchInputDevice with made-up touches and a clock the tests set by hand, and
 * checks what comes out. A touch goes to a stick, which works out its zone and raises its events;
 * the device then reads the sticks in two calls, ProcessLocalPlayerAngle for a frame and
 * ProcessPawnInput for a simulation step, and the second fills a PlayerInputState. Other effects
 * are seen through the titles, the aim state, the haptic pulses, the log and the touch HUD. Time
 * stands still unless a test changes its clock variable, so hold and fade lengths are exact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input/InputTestSupport.h"
#include "input/Joystick.h"
#include "input/TouchInputDevice.h"
#include "support/RecordingLog.h"

namespace skyrend::input {
namespace {

using test::FakePawn;

TEST(JoystickTest, ZonesFollowTheMagnitudeAndTheRimHoldsTheKnob) {
    float now = 3.0f;
    Joystick stick(2.0f, /*fixed=*/true, [&now] { return now; });
    std::vector<engine::Vector3> values;
    // The listener has to be in place before the touch, because a fixed stick raises its first
    // value during ProcessTouchDown.
    stick.ValueChanged.Add([&values](engine::Vector3 v) { values.push_back(v); });
    stick.ProcessTouchDown(0, {1.0f, 0.0f}, {0.0f, 0.0f});  // a fixed stick reports the offset at once
    // Fatal on purpose: the next check indexes values[0].
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values[0].x, 0.5f);
    EXPECT_TRUE(stick.InAimZone());

    struct Case {
        float X;
        bool Dead, Aim, Fire;
    };
    const Case cases[] = {{0.7f, true, false, false},
                          {0.8f, false, true, false},
                          {1.96f, false, true, false},
                          {1.98f, false, false, true},
                          {9.0f, false, false, true}};
    for (const Case& c : cases) {
        // Positions are absolute, not steps from the last one: going from 0.7 to 0.8 gives a ratio
        // of 0.4, whatever came before. The finger id must be the one that went down.
        stick.ProcessTouchDrag(0, {c.X, 0.0f});
        EXPECT_EQ(stick.InDeadZone(), c.Dead) << c.X;
        EXPECT_EQ(stick.InAimZone(), c.Aim) << c.X;
        EXPECT_EQ(stick.InFireZone(), c.Fire) << c.X;
    }
    EXPECT_FLOAT_EQ(stick.Magnitude(), 1.0f) << "beyond the radius the knob stays on the rim";
    // Finger 1 at the centre would put the stick in the dead zone if it were followed; the stick
    // belongs to finger 0 until that finger is lifted.
    stick.ProcessTouchDrag(1, {0.0f, 0.0f});  // another finger
    EXPECT_TRUE(stick.InFireZone());
    stick.ProcessTouchUp(0);
    EXPECT_FALSE(stick.InUse());
    EXPECT_TRUE(stick.InFireZone()) << "the last value stays until the next touch";
}

// The fade starts at the clock's value when TweenTitle is called, here 2.0, and the alpha is
// worked out from the time passed, with no update call between the reads.
TEST(JoystickTest, TheTitleFadesInOverAQuarterSecondEasingOutAndHidingItEndsTheFade) {
    float now = 2.0f;
    Joystick stick(1.0f, false, [&now] { return now; });
    EXPECT_FALSE(stick.TitleShown()) << "hidden until faded in";
    stick.UpdateTitle("Move");
    stick.TweenTitle();
    struct Case {
        float at;
        float alpha;
    };
    // The curve is a cubic ease-out over 0.25 s: at 2.125 half the time is gone, so alpha is 1 -
    // 0.5^3 = 0.875. At 2.0 the title already counts as shown although its alpha is 0, and past
    // the end alpha stays at 1.
    for (const Case c : {Case{2.0f, 0.0f}, {2.125f, 0.875f}, {2.25f, 1.0f}, {3.0f, 1.0f}}) {
        now = c.at;
        EXPECT_TRUE(stick.TitleShown());
        EXPECT_NEAR(stick.TitleAlpha(), c.alpha, 1e-5f) << c.at;
    }
    stick.HideTitle();
    EXPECT_FALSE(stick.TitleShown());
    // The clock still reads 3.0, where the finished fade gave 1, so hiding must drop the fade
    // itself. The text is kept for the next one.
    EXPECT_EQ(stick.TitleAlpha(), 0.0f);
    EXPECT_EQ(stick.Title(), "Move");
}

// Touch events whose finger-down state a test sets.
class HeldTouches final : public ITouchInputService {
public:
    // The three events are those of the wrapped NoTouches, so a device has real events to
    // subscribe to, but nothing in this class raises them. What a test controls is the answer of
    // IsTouching.
    engine::Event<const InputEventData&>& TouchDown() override { return _none.TouchDown(); }
    engine::Event<const InputEventData&>& TouchUp() override { return _none.TouchUp(); }
    engine::Event<const InputEventData&>& TouchDrag() override { return _none.TouchDrag(); }
    bool IsTouching() const override { return touching; }
    bool touching = false;

private:
    NoTouches _none;
};

// A respawn is seen as the change from ghosted in one frame to not ghosted in the next. The
// counter behind the limit is static, so it is shared by every device in the process.
TEST(TouchInputDeviceHelpTest, TheMoveAndAimTitlesFadeInOnTheFirstThreeRespawnsUnlessAFingerIsDown) {
    // Another test may have left a count behind; starting from zero makes the result independent
    // of the order in which tests run.
    TouchInputDevice::ShowHelpText = 0;  // a new run
    float now = 0.0f;
    Joystick move{1.0f, false, [&now] { return now; }};
    Joystick primary{1.0f, false, [&now] { return now; }};
    Joystick secondary{1.0f, false, [&now] { return now; }};
    HeldTouches touches;
    FakePawn pawn;
    // The pawn starts ghosted so that the first unghosted frame in the loop is a real change of
    // state.
    pawn.Ghosted = true;
    TouchInputDevice::Services services;
    services.Touches = &touches;
    services.Now = [&now] { return now; };
    // Declared after the sticks, the touches and the pawn it is given pointers to, so it is
    // destroyed before them.
    TouchInputDevice device(&move, &primary, &secondary, nullptr, services);
    device.OnLocalPawnCreated(&pawn);
    EXPECT_EQ(move.Title(), "game.move") << "without a language package the term's key";
    EXPECT_EQ(primary.Title(), "game.aim");
    EXPECT_EQ(secondary.Title(), "") << "the secondary stick has none";

    struct Case {
        const char* name;
        bool touching;
        bool fades;
    };
    // The rows are one sequence, not separate cases, since the counter runs on through them. Two
    // of the four fade: the second is held back by the finger, and the fourth has no finger down
    // but finds the showings used up.
    const Case respawns[] = {{"first", false, true},
                             {"second, a finger down", true, false},
                             {"third", false, true},
                             {"fourth", false, false}};
    for (const Case& c : respawns) {
        SCOPED_TRACE(c.name);
        // A title stays shown once faded in, so without hiding both here the rows that expect no
        // fade would see the one from an earlier row.
        move.HideTitle();
        primary.HideTitle();
        touches.touching = c.touching;
        pawn.Ghosted = true;
        // This frame lets the device see the ghosted state; without it the unghosted frame below
        // would be no change and would start no fade.
        device.ProcessLocalPlayerAngle(true);
        EXPECT_FALSE(move.TitleShown()) << "not while ghosted";
        pawn.Ghosted = false;
        device.ProcessLocalPlayerAngle(true);
        EXPECT_EQ(move.TitleShown(), c.fades);
        EXPECT_EQ(primary.TitleShown(), c.fades);
        EXPECT_FALSE(secondary.TitleShown());
        // If each unghosted frame counted, this extra call would use up the showings twice as fast
        // and the third respawn would no longer fade.
        device.ProcessLocalPlayerAngle(true);  // still out of the ghosting: nothing more
    }
    EXPECT_EQ(TouchInputDevice::ShowHelpText, TouchInputDevice::MaxHelpShowTimes);
    // Leaves the static counter at zero for the tests that follow.
    TouchInputDevice::ShowHelpText = 0;
}

// The titles are faded in directly, without a pawn or a respawn. Hiding hangs on the stick's own
// touch event, so it happens inside ProcessTouchDown, before any frame or step of the device.
TEST(TouchInputDeviceHelpTest, ATouchOnTheMoveOrTheFireStickHidesBothTitles) {
    float now = 0.0f;
    Joystick move{1.0f, false, [&now] { return now; }};
    Joystick primary{1.0f, false, [&now] { return now; }};
    NoTouches touches;
    TouchInputDevice::Services services;
    services.Touches = &touches;
    services.Now = [&now] { return now; };
    TouchInputDevice device(&move, &primary, nullptr, nullptr, services);
    for (Joystick* touched : {&move, &primary}) {
        SCOPED_TRACE(touched == &move ? "move" : "primary");
        // Both are shown again each round, as the touch of the round before hid them.
        move.TweenTitle();
        primary.TweenTitle();
        touched->ProcessTouchDown(0, {0.0f, 0.0f}, {});
        EXPECT_FALSE(move.TitleShown());
        EXPECT_FALSE(primary.TitleShown());
        // Lifts the finger so that the next round starts with no stick held.
        touched->ProcessTouchUp(0);
    }
}

// Three references are reported when null: the move stick, the primary stick and the touch events.
// The secondary stick and the fourth argument are null in every row, and the first row still
// expects no error.
TEST(TouchInputDeviceSetupTest, EachMissingReferenceIsNamedAndTheDeviceGoesOnWithTheRest) {
    float now = 0.0f;
    Joystick move{1.0f, false, [&now] { return now; }};
    Joystick primary{1.0f, false, [&now] { return now; }};
    NoTouches touches;
    struct Case {
        const char* name;
        Joystick* move;
        Joystick* primary;
        const ITouchInputService* touches;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"everything there", &move, &primary, &touches, {}},
        {"no move stick", nullptr, &primary, &touches, {"Left joystick is invalid!"}},
        {"no primary stick", &move, nullptr, &touches, {"Right joystick is invalid!"}},
        {"no touch events", &move, &primary, nullptr, {"Input service not found!"}},
        {"nothing",
         nullptr,
         nullptr,
         nullptr,
         {"Left joystick is invalid!", "Right joystick is invalid!", "Input service not found!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each row keeps the counts apart. The services hold a bare pointer to it,
        // so it is declared before the device and outlives it.
        auto log = std::make_shared<skyrend::test::RecordingLog>();
        TouchInputDevice::Services services;
        services.Logger = log.get();
        services.Touches = c.touches;
        services.Now = [&now] { return now; };
        TouchInputDevice device(c.move, c.primary, nullptr, nullptr, services);
        // The total and the per-message check work together: the total rules out any error not
        // listed, and the loop below shows that each listed one is logged exactly once.
        EXPECT_EQ(log->Count(zarvo::LogLevel::Error), static_cast<int>(c.errors.size()))
            << ::testing::PrintToString(log->Lines());
        for (const std::string& error : c.errors)
            EXPECT_EQ(log->Count(zarvo::LogLevel::Error, error), 1) << error;
        game::PlayerInputState state;
        device.ProcessLocalPlayerAngle(true);
        device.ProcessPawnInput(true, state);  // no fire engine, no pawn: nothing to do, no crash
    }
}

// Aim assist is off, so reaching the rim is what fires. The error about the sticks is a report and
// must not swallow the press.
TEST(TouchInputDeviceSetupTest, APrimaryPressWithoutTheMoveStickIsNamedAndStillPresses) {
    float now = 0.0f;
    Joystick primary{1.0f, false, [&now] { return now; }};
    NoTouches touches;
    FireEngine fire{[&now] { return now; }};
    TouchControls controls;
    controls.AimAssist = false;
    FakePawn pawn;
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    TouchInputDevice::Services services;
    services.Logger = log.get();
    services.Touches = &touches;
    services.Fire = &fire;
    services.Controls = &controls;
    services.Now = [&now] { return now; };
    TouchInputDevice device(nullptr, &primary, nullptr, nullptr, services);
    device.OnLocalPawnCreated(&pawn);
    // Drops what was logged while the device was built, including the error about the null move
    // stick, so a failure prints the lines of the press alone.
    log->Clear();
    primary.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    primary.ProcessTouchDrag(0, {2.0f, 0.0f});  // to the rim
    game::PlayerInputState state;
    device.ProcessLocalPlayerAngle(true);
    device.ProcessPawnInput(true, state);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Move/Fire joystick(s) null"), 1)
        << ::testing::PrintToString(log->Lines());
    EXPECT_TRUE(state.Fire) << "the press counts all the same";
}

// The shared setup for the tests of sticks feeding a pawn: three sticks of radius 1, so a drag's x
// is also its ratio, and a device with fire engine, haptics and cooldown signal attached.
class TouchInputDeviceTest : public ::testing::Test {
protected:
    // One clock serves the sticks, the fire engine and the device, read anew through the lambdas
    // each time, so a touch and the step after it are measured on the same scale.
    float now = 10.0f;
    Joystick move{1.0f, false, [this] { return now; }};
    Joystick primary{1.0f, false, [this] { return now; }};
    Joystick secondary{1.0f, false, [this] { return now; }};
    FireEngine fire{[this] { return now; }};
    AimState aim;
    // The WithAimAssist tests leave this as built; the WithoutAimAssist tests switch the flag off
    // before the first touch.
    TouchControls controls;
    FakePawn pawn;
    // The same object goes into every step, so when a flag returns to false the device has cleared
    // it; it is not a fresh state that happens to be empty.
    game::PlayerInputState state;
    WeaponCooldownChangedSignal cooldown;
    std::unique_ptr<TouchInputDevice> device;
    struct Pulses final : IHaptics {
        void Vibrate(engine::HapticStrength strength) override { played.push_back(strength); }
        std::vector<engine::HapticStrength> played;
    } haptics;

    void SetUp() override {
        TouchInputDevice::Services services;
        // Ties the fire engine to the aim state that the tests read back as aim.IsAiming.
        fire.SetAim(&aim);
        services.Fire = &fire;
        services.Haptics = &haptics;
        services.Controls = &controls;
        services.Now = [this] { return now; };
        services.WeaponCooldownChanged = &cooldown;
        device = std::make_unique<TouchInputDevice>(&move, &primary, &secondary, nullptr, services);
        device->OnLocalPawnCreated(&pawn);
    }
    // A rendered frame then a simulation step at `t`.
    void Step(float t) {
        // The clock moves first, so both calls see the new time. A touch made between two steps is
        // therefore stamped with the time of the earlier step.
        now = t;
        device->ProcessLocalPlayerAngle(true);
        device->ProcessPawnInput(true, state);
    }
};

// A fire stick pulled out and brought back to its centre gives one light pulse; a press that never left
// the centre gives none.
TEST_F(TouchInputDeviceTest, AFireStickPulledBackToItsCentrePulsesOnceLightly) {
    for (Joystick* stick : {&primary, &secondary}) {
        SCOPED_TRACE(stick == &primary ? "primary" : "secondary");
        // The recorder is shared by both rounds, so the pulse of the primary stick must go before
        // the secondary is tried.
        haptics.played.clear();
        stick->ProcessTouchDown(0, {0.0f, 0.0f}, {});
        Step(now + 0.02f);
        Step(now + 0.02f);
        EXPECT_TRUE(haptics.played.empty()) << "held in the centre";
        // 0.9 leaves the dead zone without reaching the rim; the way back to 0.1 is what gives the
        // pulse.
        stick->ProcessTouchDrag(0, {0.9f, 0.0f});
        Step(now + 0.02f);
        EXPECT_TRUE(haptics.played.empty()) << "out of the centre";
        stick->ProcessTouchDrag(0, {0.1f, 0.0f});
        Step(now + 0.02f);
        // A second step in the centre, with no new crossing, must add no pulse.
        Step(now + 0.02f);
        EXPECT_EQ(haptics.played, std::vector<engine::HapticStrength>{engine::HapticStrength::Light});
        stick->ProcessTouchUp(0);
        Step(now + 0.02f);
        EXPECT_EQ(haptics.played.size(), 1u);
    }
}

TEST_F(TouchInputDeviceTest, TheSecondaryStickShowsItsBackingOnlyWhenItsWeaponIsRecharged) {
    struct Case {
        bool isPrimary;
        float progress;
        bool secondaryBacking;
    };
    // The rows run in order on one stick. A primary cooldown leaves the secondary's backing as it
    // was: hidden after row two, still shown after row five. For the secondary itself 0.999 is not
    // enough; it takes 1.0, and 0.5 hides the backing again.
    const Case cases[] = {{false, 0.0f, false}, {true, 1.0f, false}, {false, 0.999f, false},
                          {false, 1.0f, true},  {true, 0.2f, true},  {false, 0.5f, false}};
    for (const Case& c : cases) {
        cooldown.Fire(c.isPrimary, c.progress);
        EXPECT_EQ(secondary.BackingShown(), c.secondaryBacking) << c.isPrimary << " " << c.progress;
        EXPECT_TRUE(primary.BackingShown()) << "the primary stick keeps its backing";
    }
    // The last row left the backing hidden, so a device still subscribed would show it on the full
    // recharge fired next. The signal outlives the device here.
    device.reset();
    cooldown.Fire(false, 1.0f);
    EXPECT_FALSE(secondary.BackingShown()) << "a gone device no longer listens";
}

// The press is stamped 10.00. At 10.10 it has lasted 0.10 s, short of 0.15; at 10.16 it is past
// the limit, and at 10.40 it still fires with no new touch.
TEST_F(TouchInputDeviceTest, WithAimAssistAHoldFiresAfter150msAndKeepsFiring) {
    primary.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    Step(10.00f);
    EXPECT_FALSE(state.Fire);
    Step(10.10f);
    EXPECT_FALSE(state.Fire);
    Step(10.16f);
    EXPECT_TRUE(state.Fire);
    Step(10.40f);
    EXPECT_TRUE(state.Fire);
}

TEST_F(TouchInputDeviceTest, WithAimAssistAShortTapFiresForOneStep) {
    primary.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    Step(10.00f);
    // The clock still reads 10.00, since only Step has moved it, so this is a tap and not a hold.
    // The shot appears in the step after the release and is gone in the next.
    primary.ProcessTouchUp(0);
    Step(10.05f);
    EXPECT_TRUE(state.Fire);
    Step(10.07f);
    EXPECT_FALSE(state.Fire);
}

TEST_F(TouchInputDeviceTest, WithAimAssistPullingOutOfTheCentreFiresAtOnce) {
    primary.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    Step(10.00f);
    primary.ProcessTouchDrag(0, {0.5f, 0.0f});
    // Only 0.02 s after the press, far below the 0.15 s hold, so it is leaving the dead zone that
    // fires here.
    Step(10.02f);
    EXPECT_TRUE(state.Fire);
}

TEST_F(TouchInputDeviceTest, WithoutAimAssistTheRatioAimsAndTheRimFires) {
    controls.AimAssist = false;
    struct Case {
        float X;
        bool Aiming, Fire;
    };
    // The same limits as the stick's zones: 0.2 is dead, 0.4 and 0.98 aim, 0.99 aims and fires.
    // One touch is dragged through all rows.
    const Case cases[] = {
        {0.2f, false, false}, {0.4f, true, false}, {0.98f, true, false}, {0.99f, true, true}};
    primary.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    float t = 10.0f;
    for (const Case& c : cases) {
        primary.ProcessTouchDrag(0, {c.X, 0.0f});
        Step(t += 0.02f);
        EXPECT_EQ(aim.IsAiming, c.Aiming) << c.X;
        EXPECT_EQ(state.Fire, c.Fire) << c.X;
    }
}

// A one-shot weapon holds its shot back while the finger is down, even at the rim where another
// weapon would fire. Having reached the rim is remembered: pulled back to 0.5 and released there,
// it still fires.
TEST_F(TouchInputDeviceTest, WithoutAimAssistAOneShotFiresOnReleaseOnceTheRimWasReached) {
    controls.AimAssist = false;
    pawn.PrimaryOneShot = true;
    pawn.Primary->Ammo = 1;
    primary.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    primary.ProcessTouchDrag(0, {1.0f, 0.0f});
    Step(10.00f);
    EXPECT_FALSE(state.Fire);
    primary.ProcessTouchDrag(0, {0.5f, 0.0f});
    Step(10.02f);
    EXPECT_FALSE(state.Fire);
    primary.ProcessTouchUp(0);
    Step(10.04f);
    EXPECT_TRUE(state.Fire);
}

TEST_F(TouchInputDeviceTest, SecondaryHeldInTheCentreCancelsAfter200ms) {
    controls.AimAssist = false;
    secondary.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    Step(10.00f);
    EXPECT_FALSE(state.FireCancel);
    // The press has lasted 0.25 s, beyond the 0.2 s limit, without leaving the centre.
    Step(10.25f);
    EXPECT_TRUE(state.FireCancel);
    EXPECT_FALSE(aim.IsAiming);
}

TEST_F(TouchInputDeviceTest, ADoubleTapOnTheMoveStickThenAPushDodgesOnce) {
    move.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    move.ProcessTouchUp(0);
    // Set by hand, as no step runs between the taps: the second tap comes 0.1 s after the first.
    now = 10.1f;
    move.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    move.ProcessTouchDrag(0, {0.6f, 0.0f});
    Step(10.12f);
    EXPECT_TRUE(state.Dodge);
    EXPECT_TRUE(state.MoveRight);
    // The stick is still pushed to 0.6, so a dodge belongs to the push that follows the double tap
    // and is not repeated while the push lasts.
    Step(10.14f);
    EXPECT_FALSE(state.Dodge);
}

TEST_F(TouchInputDeviceTest, HidingTheControlsReleasesTheSticks) {
    primary.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    primary.ProcessTouchDrag(0, {0.5f, 0.0f});
    Step(10.0f);
    // Without a shot under way first, the false at the end would prove nothing.
    ASSERT_TRUE(state.Fire);
    // No touch-up is sent: hiding the controls must itself free a stick whose finger is still
    // down.
    device->ShowDeviceUI(false);
    EXPECT_FALSE(primary.InUse());
    Step(10.02f);
    // Fire is checked after two steps; the state after the first one is left open.
    Step(10.04f);
    EXPECT_FALSE(state.Fire);
}

// The touch HUD's buttons, whether it is shown and its weapon gauges' pressed looks.
struct RecordingTouchHud final : TouchButtonEvents {
    void SetActive(bool visible) override { shown.push_back(visible); }
    // Stored as (primary, pressed) in the order of the calls.
    void SetWeaponGaugePressed(bool primary, bool pressed) override { gauges.emplace_back(primary, pressed); }
    std::vector<bool> shown;
    std::vector<std::pair<bool, bool>> gauges;
};

// The gauges follow the sticks' touch events directly, so neither a pawn nor a step is needed.
// Comparing the whole list also catches a call for the wrong stick or a repeated one.
TEST(TouchInputDeviceHudTest, EachFireSticksGaugeLooksPressedWhileAFingerIsOnTheStick) {
    float now = 0.0f;
    Joystick move{1.0f, false, [&now] { return now; }};
    Joystick primary{1.0f, false, [&now] { return now; }};
    Joystick secondary{1.0f, false, [&now] { return now; }};
    RecordingTouchHud hud;
    TouchInputDevice::Services services;
    services.Buttons = &hud;
    services.Now = [&now] { return now; };
    TouchInputDevice device(&move, &primary, &secondary, nullptr, services);
    primary.ProcessTouchDown(0, {0.0f, 0.0f}, {0.0f, 0.0f});
    primary.ProcessTouchUp(0);
    secondary.ProcessTouchDown(1, {0.0f, 0.0f}, {0.0f, 0.0f});
    secondary.ProcessTouchUp(1);
    move.ProcessTouchDown(2, {0.0f, 0.0f}, {0.0f, 0.0f});
    move.ProcessTouchUp(2);
    EXPECT_EQ(hud.gauges, (std::vector<std::pair<bool, bool>>{
                              {true, true}, {true, false}, {false, true}, {false, false}}))
        << "the move stick has no gauge";
}

// A device without any stick still passes the HUD's buttons on.
TEST(TouchInputDeviceHudTest, TheTouchHudIsShownAndHiddenWithTheDeviceUIAndItsButtonsReachTheSteps) {
    float now = 0.0f;
    FireEngine fire{[&now] { return now; }};
    TouchControls controls;
    FakePawn pawn;
    RecordingTouchHud hud;
    TouchInputDevice::Services services;
    services.Fire = &fire;
    services.Controls = &controls;
    services.Buttons = &hud;
    services.Now = [&now] { return now; };
    TouchInputDevice device(nullptr, nullptr, nullptr, nullptr, services);
    device.OnLocalPawnCreated(&pawn);
    for (const bool visible : {true, false, true}) device.ShowDeviceUI(visible);
    // Exactly one call for each ShowDeviceUI, so building the device and giving it a pawn make
    // none of their own.
    EXPECT_EQ(hud.shown, (std::vector<bool>{true, false, true}));
    // Pressed between steps: the device keeps the press until the next ProcessPawnInput puts it
    // into the state.
    hud.PerkPressed.Invoke();
    game::PlayerInputState state;
    device.ProcessPawnInput(true, state);
    EXPECT_TRUE(state.UsePerk);
}

}  // namespace
}  // namespace skyrend::input
