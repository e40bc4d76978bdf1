#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "input/InputTestSupport.h"
#include "input/Joystick.h"
#include "input/TouchInputDevice.h"

namespace skyrend::input {
namespace {

using test::FakePawn;

TEST(JoystickTest, ZonesFollowTheMagnitudeAndTheRimHoldsTheKnob) {
    float now = 3.0f;
    Joystick stick(2.0f, /*fixed=*/true, [&now] { return now; });
    std::vector<engine::Vector3> values;
    stick.ValueChanged.Add([&values](engine::Vector3 v) { values.push_back(v); });
    stick.ProcessTouchDown(0, {1.0f, 0.0f}, {0.0f, 0.0f});  // a fixed stick reports the offset at once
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
        stick.ProcessTouchDrag(0, {c.X, 0.0f});
        EXPECT_EQ(stick.InDeadZone(), c.Dead) << c.X;
        EXPECT_EQ(stick.InAimZone(), c.Aim) << c.X;
        EXPECT_EQ(stick.InFireZone(), c.Fire) << c.X;
    }
    EXPECT_FLOAT_EQ(stick.Magnitude(), 1.0f) << "beyond the radius the knob stays on the rim";
    stick.ProcessTouchDrag(1, {0.0f, 0.0f});  // another finger
    EXPECT_TRUE(stick.InFireZone());
    stick.ProcessTouchUp(0);
    EXPECT_FALSE(stick.InUse());
    EXPECT_TRUE(stick.InFireZone()) << "the last value stays until the next touch";
}

class TouchInputDeviceTest : public ::testing::Test {
protected:
    float now = 10.0f;
    Joystick move{1.0f, false, [this] { return now; }};
    Joystick primary{1.0f, false, [this] { return now; }};
    Joystick secondary{1.0f, false, [this] { return now; }};
    FireEngine fire{[this] { return now; }};
    TouchControls controls;
    FakePawn pawn;
    game::PlayerInputState state;
    std::unique_ptr<TouchInputDevice> device;
    struct Pulses final : IHaptics {
        void Vibrate(engine::HapticStrength strength) override { played.push_back(strength); }
        std::vector<engine::HapticStrength> played;
    } haptics;

    void SetUp() override {
        TouchInputDevice::Services services;
        services.Fire = &fire;
        services.Haptics = &haptics;
        services.Controls = &controls;
        services.Now = [this] { return now; };
        device = std::make_unique<TouchInputDevice>(&move, &primary, &secondary, nullptr, services);
        device->OnLocalPawnCreated(&pawn, nullptr);
    }
    // A rendered frame then a simulation step at `t`.
    void Step(float t) {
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
        haptics.played.clear();
        stick->ProcessTouchDown(0, {0.0f, 0.0f}, {});
        Step(now + 0.02f);
        Step(now + 0.02f);
        EXPECT_TRUE(haptics.played.empty()) << "held in the centre";
        stick->ProcessTouchDrag(0, {0.9f, 0.0f});
        Step(now + 0.02f);
        EXPECT_TRUE(haptics.played.empty()) << "out of the centre";
        stick->ProcessTouchDrag(0, {0.1f, 0.0f});
        Step(now + 0.02f);
        Step(now + 0.02f);
        EXPECT_EQ(haptics.played, std::vector<engine::HapticStrength>{engine::HapticStrength::Light});
        stick->ProcessTouchUp(0);
        Step(now + 0.02f);
        EXPECT_EQ(haptics.played.size(), 1u);
    }
}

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
    Step(10.02f);
    EXPECT_TRUE(state.Fire);
}

TEST_F(TouchInputDeviceTest, WithoutAimAssistTheRatioAimsAndTheRimFires) {
    controls.AimAssist = false;
    struct Case {
        float X;
        bool Aiming, Fire;
    };
    const Case cases[] = {
        {0.2f, false, false}, {0.4f, true, false}, {0.98f, true, false}, {0.99f, true, true}};
    primary.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    float t = 10.0f;
    for (const Case& c : cases) {
        primary.ProcessTouchDrag(0, {c.X, 0.0f});
        Step(t += 0.02f);
        EXPECT_EQ(pawn.Aiming, c.Aiming) << c.X;
        EXPECT_EQ(state.Fire, c.Fire) << c.X;
    }
}

TEST_F(TouchInputDeviceTest, WithoutAimAssistAOneShotFiresOnReleaseOnceTheRimWasReached) {
    controls.AimAssist = false;
    pawn.PrimaryOneShot = true;
    pawn.Primary = InputWeapon{0.0f, 1};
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
    Step(10.25f);
    EXPECT_TRUE(state.FireCancel);
    EXPECT_FALSE(pawn.Aiming);
}

TEST_F(TouchInputDeviceTest, ADoubleTapOnTheMoveStickThenAPushDodgesOnce) {
    move.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    move.ProcessTouchUp(0);
    now = 10.1f;
    move.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    move.ProcessTouchDrag(0, {0.6f, 0.0f});
    Step(10.12f);
    EXPECT_TRUE(state.Dodge);
    EXPECT_TRUE(state.MoveRight);
    Step(10.14f);
    EXPECT_FALSE(state.Dodge);
}

TEST_F(TouchInputDeviceTest, HidingTheControlsReleasesTheSticks) {
    primary.ProcessTouchDown(0, {0.0f, 0.0f}, {});
    primary.ProcessTouchDrag(0, {0.5f, 0.0f});
    Step(10.0f);
    ASSERT_TRUE(state.Fire);
    device->ShowDeviceUI(false);
    EXPECT_FALSE(primary.InUse());
    Step(10.02f);
    Step(10.04f);
    EXPECT_FALSE(state.Fire);
}

}  // namespace
}  // namespace skyrend::input
