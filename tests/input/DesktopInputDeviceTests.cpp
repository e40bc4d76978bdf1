// Keyboard and mouse events scripted through the engine's headless event queue reach the desktop
// device through the engine's input slot, and the gameplay controller turns them into the
// simulation's input record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/caches/ApplicationSignals.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSlot.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "input/DesktopInputDevice.h"
#include "input/GameplayInputController.h"
#include "input/InputTestSupport.h"
#include "support/PlatformEvents.h"
#include "support/RecordingLog.h"
#include "support/online/FakeClientService.h"

namespace skyrend::input {
namespace {

using engine::PlatformEvent;
using test::FakePawn;
using test::RecordingDevice;

// The pawn's world origin sits at the screen centre, ten pixels per world unit; the UI world is the
// screen in hundredths.
struct FakeCameras final : IGameplayCameras {
    // Screen y grows upwards here, as world y does: world (2, 1) lands on (660, 370). The input z
    // is dropped for a fixed depth.
    engine::Vector3 WorldToScreen(engine::Vector3 w) const override {
        return {640.0f + w.x * 10.0f, 360.0f + w.y * 10.0f, 7.0f};
    }
    engine::Vector3 ScreenToUIWorld(engine::Vector3 s) const override {
        return {s.x / 100.0f, s.y / 100.0f, 3.0f};
    }
};

struct RecordingAimRing final : IAimRing {
    std::vector<std::string> Calls;
    engine::Vector2 Reticle{};
    bool Active = false;
    void SetDesktopPosition(float x, float y) override { Reticle = {x, y}; }
    void ShowAmmoIndicator(bool) override {}
    void SetActive(bool active, bool) override { Active = active; }
    void SetCrosshairVisibility(bool) override {}
    void SetColor(engine::Color) override { Calls.push_back("color"); }
    void SetCharge(bool, float) override {}
    void SetReloadCooldown(bool, float) override {}
    void SetAmmo(bool, float) override {}
};

// With no menu ever open, only the HUD state decides in these tests whether the pawn can be
// controlled.
struct Menus final : IMenuVisibility {
    bool IsAnyMenuOpen() const override { return false; }
};

// All three signals write to one list, so a test can check their order relative to each other as
// well as their values.
struct SignalTrace {
    std::vector<std::string> Fired;
    void Scoreboard(bool on) { Fired.push_back(std::string("scoreboard:") + (on ? "1" : "0")); }
    void MenuButton(bool on) { Fired.push_back(std::string("menu:") + (on ? "1" : "0")); }
    void Navbar(int tab) { Fired.push_back("navbar:" + std::to_string(tab)); }
};

using skyrend::test::KeyEvent;
using skyrend::test::MouseButton;
using skyrend::test::MouseMove;

constexpr int KeyD = 'd';
constexpr int KeyTab = 9;
constexpr int KeyEscape = 27;

// Wires the whole path for one player: headless backend, engine, input slot, input system, desktop
// device and controller. Tests push platform events in at one end and read the simulation input,
// the aim state, the ring and the signal trace at the other.
class DesktopInputTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last, because the engine's slot, the UI input, the device
    // and the controller all refer to it.
    engine::InputSystem input;
    // Not owned: the engine takes the backend over through its config, so this pointer is good
    // only until the engine is reset.
    engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<engine::Engine> engine;
    skyrend::test::RecordingLog log;
    FireEngine fire;  // the engine's game time
    AimState aimState;
    DesktopButtons buttons = DesktopButtons::Defaults();
    FakeCameras cameras;
    RecordingAimRing aimRing;
    ActivateScoreboardSignal scoreboard;
    MenuButtonPressedSignal menuButton;
    ActivateNavbarButtonSignal navbar;
    MouseSensitivityChangedSignal sensitivity;
    data::ApplicationPausedSignal paused;
    SignalTrace trace;
    std::unique_ptr<DesktopInputDevice> desktop;
    std::vector<std::string> padCalls;
    RecordingDevice pad{"pad", padCalls};
    Menus menus;
    online::test::FakeClientService mode;
    InputStateContainer container;
    std::unique_ptr<engine::ui::UIInputController> uiInput;
    std::unique_ptr<GameplayInputController> controller;
    FakePawn pawn;
    float mouseSensitivity = 10.0f;  // the settings' default

    void SetUp() override {
        // A 1280 by 720 screen puts its centre at (640, 360), the point where FakeCameras places
        // the world origin.
        auto headless =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{1280, 720, true});
        // The raw pointer has to be taken before the backend is moved into the config, since
        // `headless` is null afterwards.
        backend = headless.get();
        backend->SetInputDevices(std::make_unique<engine::InputSystemSlot>(input));
        engine::EngineConfig config;
        config.backend = std::move(headless);
        engine = std::make_unique<engine::Engine>(std::move(config));

        DesktopInputDevice::Services services;
        // The same AimState goes to the fire engine here and to the controller below, so what one
        // writes the other sees.
        fire.SetAim(&aimState);
        services.Fire = &fire;
        services.Input = &input;
        services.Logger = &log;
        services.Buttons = &buttons;
        services.Cameras = &cameras;
        services.MouseSensitivityChanged = &sensitivity;
        services.ApplicationPaused = &paused;
        services.ActivateScoreboard = &scoreboard;
        services.MenuButtonPressed = &menuButton;
        services.ActivateNavbarButton = &navbar;
        services.CrosshairColor = [] { return engine::Color{1.0f, 0.0f, 0.0f, 1.0f}; };
        // A getter instead of a value, which lets a test change the setting between frames.
        services.MouseSensitivity = [this] { return mouseSensitivity; };
        desktop = std::make_unique<DesktopInputDevice>(&aimRing, nullptr, services);
        desktop->Initialize();
        scoreboard.AddListener({&trace, &SignalTrace::Scoreboard});
        menuButton.AddListener({&trace, &SignalTrace::MenuButton});
        navbar.AddListener({&trace, &SignalTrace::Navbar});

        uiInput = std::make_unique<engine::ui::UIInputController>(nullptr, nullptr, input);
        // The controller gets the device and the pad by reference, so both must outlive it.
        controller = std::make_unique<GameplayInputController>(
            *desktop, pad,
            GameplayInputController::Services{&log, &menus, &container, uiInput.get(), &mode, &input,
                                              &aimState});
        controller->Initialize();
        desktop->OnLocalPawnCreated(&pawn);
        controller->OnLocalPlayerCreated(&pawn);
        SetHudState(GameplayUIState::Spawned);
    }
    // Users go before what they use: the controller refers to the device. The fixture's signals
    // and services are members, so they outlast all three.
    void TearDown() override {
        controller.reset();
        desktop.reset();
        engine.reset();
    }

    // The device and the controller are told separately, so a test that told just one would leave
    // them with different HUD states.
    void SetHudState(GameplayUIState state) {
        desktop->OnGameplayUIStateChanged(state);
        controller->OnGameplayUIStateChange(state);
    }
    // One rendered frame with these events, then the controller's frame tick.
    void Frame(std::initializer_list<PlatformEvent> events = {}) {
        // All events are queued before the step, so they arrive within the same frame.
        for (const PlatformEvent& e : events) {
            backend->QueueEvent(e);
        }
        // The controller ticks after the engine's step, when the frame's events have already
        // reached the input system.
        engine->Step(1.0f / 60.0f);
        controller->Tick();
    }
};

// Device angles run clockwise from straight up. A pointer at (700, 360) is right of the pawn,
// giving 90, and one at (640, 460) is above it, giving 0. The second move shows the lag: its own
// frame still reports 90, and the empty frame after it reports 0, which becomes 90 in the
// simulation's convention.
TEST_F(DesktopInputTest, KeysAndMouseBecomeTheSimulationInputWithTheAngleOneFrameBehind) {
    ASSERT_TRUE(controller->CanControlPawn());
    EXPECT_TRUE(aimRing.Active);
    EXPECT_FALSE(input.CursorVisible()) << "play hides the cursor";

    Frame({MouseMove(700.0f, 360.0f), KeyEvent(KeyD, true), MouseButton(1, true)});
    EXPECT_FLOAT_EQ(aimState.LookAngle.value(), 90.0f) << "no direction yet";
    game::PlayerInputState step = controller->CurrentInput();
    EXPECT_TRUE(step.MoveRight);
    EXPECT_FALSE(step.MoveLeft);
    EXPECT_TRUE(step.Fire);
    EXPECT_FLOAT_EQ(step.Angle, 0.0f);  // device 90 (right) is 0 counter-clockwise from +x
    EXPECT_FLOAT_EQ(aimRing.Reticle.x, 7.0f);
    EXPECT_FLOAT_EQ(aimRing.Reticle.y, 3.6f);

    Frame({MouseMove(640.0f, 460.0f)});  // straight above the pawn
    EXPECT_FLOAT_EQ(aimState.LookAngle.value(), 90.0f) << "the angle of the previous frame's direction";
    Frame();
    EXPECT_NEAR(aimState.LookAngle.value(), 0.0f, 1e-3f);
    step = controller->CurrentInput();
    EXPECT_NEAR(step.Angle, 90.0f, 1e-3f);
    EXPECT_TRUE(step.MoveRight) << "a held key stays held";

    Frame({KeyEvent(KeyD, false), MouseButton(1, false)});
    step = controller->CurrentInput();
    EXPECT_FALSE(step.MoveRight);
    EXPECT_FALSE(step.Fire);
}

// A setting of 10 moves the reticle one to one. At 20, the pointer's move from the origin to (100,
// 50) puts it at (200, 100), or (2, 1) in UI units. At 5, 200 more pixels add 100, giving x 300.
// At 40, 300 more pixels would add 1200 and reach 1500, which is held at 1280. The signal then
// drops this accumulated offset and x returns to the pointer's 600.
TEST_F(DesktopInputTest, TheMouseSensitivityScalesTheReticlesMotionWithinTheScreen) {
    mouseSensitivity = 20.0f;
    Frame({MouseMove(100.0f, 50.0f)});
    EXPECT_FLOAT_EQ(aimRing.Reticle.x, 2.0f) << "twice the pointer's motion";
    EXPECT_FLOAT_EQ(aimRing.Reticle.y, 1.0f);
    mouseSensitivity = 5.0f;  // read every frame: a changed setting applies at once
    Frame({MouseMove(300.0f, 50.0f)});
    EXPECT_FLOAT_EQ(aimRing.Reticle.x, 3.0f) << "half of the next motion";
    mouseSensitivity = 40.0f;
    Frame({MouseMove(600.0f, 50.0f)});
    EXPECT_FLOAT_EQ(aimRing.Reticle.x, 12.8f) << "held at the screen's edge";
    sensitivity.Fire(40.0f, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(aimRing.Reticle.x, 6.0f) << "a sensitivity change puts the reticle on the pointer";
}

TEST_F(DesktopInputTest, LosingControlReleasesHeldControlsAndFreezesTheAim) {
    Frame({MouseMove(700.0f, 360.0f), MouseButton(1, true)});
    // The extra frame lets the one-frame lag run out, so the angle saved below is the settled one.
    Frame();
    ASSERT_TRUE(controller->CurrentInput().Fire);
    const float aim = aimState.LookAngle.value();

    SetHudState(GameplayUIState::Dead);
    EXPECT_TRUE(input.CursorVisible());
    EXPECT_FALSE(aimRing.Active);
    // This point is straight below the pawn and would turn the aim if it still followed the
    // pointer. Two frames are run because one would pass on the lag alone.
    Frame({MouseMove(640.0f, 100.0f)});
    Frame();
    EXPECT_FALSE(controller->CurrentInput().Fire) << "the button is still down, but control is off";
    EXPECT_FLOAT_EQ(aimState.LookAngle.value(), aim);
}

// Either button alone is a fire control; pressed together they cancel the shot and also drop the
// aiming pose.
TEST_F(DesktopInputTest, BothFireButtonsCancel) {
    Frame({MouseButton(1, true), MouseButton(3, true)});
    const game::PlayerInputState step = controller->CurrentInput();
    EXPECT_TRUE(step.FireCancel);
    EXPECT_FALSE(aimState.IsAiming);
}

// Pressing Tab fires the scoreboard and menu signals once, and letting go fires both again in the
// opposite order. Escape in between adds nothing.
TEST_F(DesktopInputTest, ScoreboardKeyLatchesAndTheMenuKeyOpensTheMenu) {
    Frame({KeyEvent(KeyTab, true)});
    Frame({KeyEvent(KeyEscape, true)});  // ignored while the scoreboard is held
    // Escape has to come up here so that the later Escape counts as a new press, the one that
    // gives "navbar:1".
    Frame({KeyEvent(KeyEscape, false)});
    EXPECT_EQ(trace.Fired, (std::vector<std::string>{"scoreboard:1", "menu:1"}));
    Frame({KeyEvent(KeyTab, false)});
    Frame();
    Frame({KeyEvent(KeyEscape, true)});
    EXPECT_EQ(trace.Fired,
              (std::vector<std::string>{"scoreboard:1", "menu:1", "menu:0", "scoreboard:0", "navbar:1"}));
}

// Only the fire engine and the logger are supplied, and the device is never told of a pawn. Each
// reference checked here is reported exactly once, as an error, and none of them stops the calls
// that follow.
TEST(DesktopInputDeviceTest, MissingReferencesAreLoggedAndTheDeviceStillRuns) {
    skyrend::test::RecordingLog log;
    FireEngine fire([] { return 10.0f; });
    DesktopInputDevice::Services services;
    services.Fire = &fire;
    services.Logger = &log;
    DesktopInputDevice device(nullptr, nullptr, services);
    device.Initialize();
    EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "_aimRing not valid!"), 1);
    EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "SceneCameras reference not valid!"), 1);
    EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "MouseSensitivityChangedSignal reference not valid!"), 1);
    EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "ApplicationPausedSignal reference not set!"), 1);
    game::PlayerInputState state;
    // Set beforehand so the check below proves that the call clears it, not that it was never set.
    state.Fire = true;
    device.ProcessPawnInput(true, state);
    EXPECT_FALSE(state.Fire);
    // With no direction ever computed, the device reports its starting angle of 90, which points
    // right.
    EXPECT_FLOAT_EQ(device.ProcessLocalPlayerAngle(true), 90.0f);
}

}  // namespace
}  // namespace skyrend::input
