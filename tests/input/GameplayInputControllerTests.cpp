/*
 * Drives a gameplay input controller over scripted touch and gamepad devices and checks when the
 * pawn may be controlled, which device serves it and what a step or frame writes. The fixture owns
 * the collaborators and hands out their addresses through Services, so a test steers the
 * controller by changing a fake and then raising the matching callback. Both devices record into
 * one shared list, which shows the order of hides and shows across them. Each test builds its own
 * controller and initializes it before raising events.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "input/GameplayInputController.h"
#include "input/InputTestSupport.h"
#include "support/RecordingLog.h"
#include "support/online/FakeClientService.h"

namespace skyrend::input {
namespace {

using game::ModePauseState;
using test::FakeMenus;
using test::FakePawn;
using test::RecordingDevice;
using InputType = engine::ui::UIInputController::InputType;

class GameplayInputControllerTest : public ::testing::Test {
protected:
    // Has to stay above the two devices: members are constructed in declaration order, and both
    // devices are handed this list to record entries such as "touch:hide".
    std::vector<std::string> calls;
    RecordingDevice touch{"touch", calls};
    RecordingDevice pad{"pad", calls};
    skyrend::test::RecordingLog log;
    FakeMenus menus;
    online::test::FakeClientService mode;
    InputStateContainer container;
    engine::InputSystem input;
    engine::ui::UIInputController uiInput{nullptr, nullptr, input};
    FakePawn pawn;
    AimState aim;
    // Shared by both switch helpers, each adding 0.016 before its frame, so time moves forward
    // however a test mixes them.
    double now = 0.0;
    float pointerX = 0.0f;

    // The result points into the fixture, so a controller must not outlive the test that made it.
    // With withMenus false only the menu pointer is null, which isolates that one missing
    // dependency.
    GameplayInputController::Services Services(bool withMenus = true) {
        return {&log, withMenus ? &menus : nullptr, &container, &uiInput, &mode, &input, &aim};
    }

    // The UI input rules pick the gamepad once a stick moves and the pointer rests.
    void UseGamepad() {
        // Queued events arrive with BeginFrame and the device choice is made in Tick, so the order
        // here must stay queue, frame, tick.
        input.QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
        input.QueueGamepadAxis(1, engine::GamepadAxis::LeftX, 0.8f);
        input.BeginFrame(now += 0.016);
        uiInput.Tick();
    }
    void UsePointer() {
        // Moves on by 10 at each call (10, 20, 30), because the same position again would be no
        // movement. The stick is left at 0.8 by UseGamepad, so the pointer has to win against a
        // stick that is still held.
        pointerX += 10.0f;
        input.QueueMousePosition({pointerX, 10.0f});
        input.BeginFrame(now += 0.016);
        uiInput.Tick();
    }
};

TEST_F(GameplayInputControllerTest, ControlOnlyInGhostedOrSpawnedWithAPawnAndARunningMode) {
    struct Case {
        GameplayUIState State;
        bool Expected;
    };
    const Case cases[] = {
        {GameplayUIState::None, false},          {GameplayUIState::Intro, false},
        {GameplayUIState::Ghosted, true},        {GameplayUIState::Spawned, true},
        {GameplayUIState::SelectLoadout, false}, {GameplayUIState::Dead, false},
        {GameplayUIState::Pending, false},       {GameplayUIState::Spectating, false},
        {GameplayUIState::RoundOver, false},
    };
    GameplayInputController controller(touch, pad, Services());
    controller.Initialize();
    // The state already allows control here, which leaves the missing pawn as the one reason for
    // the refusal.
    controller.OnGameplayUIStateChange(GameplayUIState::Spawned);
    EXPECT_FALSE(controller.CanControlPawn()) << "no local pawn yet";
    controller.OnLocalPlayerCreated(&pawn);
    for (const Case& c : cases) {
        // One controller runs through the whole table, so changes in both directions are covered:
        // Intro to Ghosted gives control and Spawned to SelectLoadout takes it away.
        controller.OnGameplayUIStateChange(c.State);
        EXPECT_EQ(controller.CanControlPawn(), c.Expected) << static_cast<int>(c.State);
        EXPECT_EQ(touch.UiVisible, c.Expected) << static_cast<int>(c.State);
        // GetInput still returns a state without control, but MoveUp is then false.
        EXPECT_EQ(controller.GetInput().MoveUp, c.Expected);
    }
}

TEST_F(GameplayInputControllerTest, MenusAndPausesSuspendControlUntilTheyEnd) {
    GameplayInputController controller(touch, pad, Services());
    controller.Initialize();
    controller.OnLocalPlayerCreated(&pawn);
    controller.OnGameplayUIStateChange(GameplayUIState::Spawned);
    ASSERT_TRUE(controller.CanControlPawn());

    // The menus' event reaches the controller from Initialize on.
    for (MenuType type : {MenuType::MessageBox, MenuType::Chat, MenuType::NavigationBar}) {
        SCOPED_TRACE(static_cast<int>(type));
        menus.Show(type, true);
        EXPECT_FALSE(controller.CanControlPawn());
        EXPECT_EQ(touch.UiVisible, false);
        EXPECT_FALSE(uiInput.ForceStandaloneInput()) << "a visible menu lets the gamepad pointer drive it";
        menus.Show(type, false);
        EXPECT_TRUE(controller.CanControlPawn()) << "no other HUD change is needed";
        EXPECT_EQ(touch.UiVisible, true);
        EXPECT_TRUE(uiInput.ForceStandaloneInput());
    }

    for (ModePauseState paused :
         {ModePauseState::ReconnectPaused, ModePauseState::ReconnectResuming, ModePauseState::ManualPaused}) {
        // The service's own record and the callback argument are set to the same value, record
        // first, so the result does not depend on which of the two the controller reads.
        mode.Info.PauseState = paused;
        controller.OnPauseStateChanged(paused);
        EXPECT_FALSE(controller.CanControlPawn()) << static_cast<int>(paused);
        EXPECT_EQ(touch.UiVisible, false);
        mode.Info.PauseState = ModePauseState::Running;
        // Neither the pawn nor the HUD state is announced again: the controller must have kept
        // both through the pause.
        controller.OnPauseStateChanged(ModePauseState::Running);
        EXPECT_TRUE(controller.CanControlPawn());
    }

    controller.Dispose();
    // Hiding a menu is what turned the flag on in the loop above, so a subscription left behind by
    // Dispose would turn it on again here.
    menus.Show(MenuType::Chat, false);
    EXPECT_FALSE(uiInput.ForceStandaloneInput()) << "a disposed controller no longer hears the menus";
}

TEST_F(GameplayInputControllerTest, GetInputHandsOutACopyOfThePersistentState) {
    GameplayInputController controller(touch, pad, Services());
    controller.Initialize();
    container.State.IsSecondary = true;  // the selection persists between steps
    const game::PlayerInputState first = controller.CurrentInput();
    const game::PlayerInputState second = controller.CurrentInput();
    // Each poll of the device adds 1 to the persistent angle. The first result is read after the
    // second step has run and still holds 1 while the container holds 2, which proves a copy and
    // not a reference.
    EXPECT_FLOAT_EQ(first.Angle, 1.0f);
    EXPECT_FLOAT_EQ(second.Angle, 2.0f);
    EXPECT_TRUE(second.IsSecondary);
    EXPECT_FLOAT_EQ(container.State.Angle, 2.0f);
}

TEST_F(GameplayInputControllerTest, EachStepThatBeginsAPerkPressIsCountedHoweverShortThePress) {
    GameplayInputController controller(touch, pad, Services());
    controller.Initialize();
    // Several steps may run within one rendered frame: a press they begin and end is still counted.
    const struct {
        bool perk;
        std::uint32_t presses;
    } steps[] = {{false, 0}, {true, 1}, {true, 1}, {false, 1}, {true, 2}, {false, 2}};
    // Only a change from up to down counts: the second true is the same press held and stays at 1,
    // and the press after the release makes 2. No pawn or HUD state is set, so the count does not
    // wait for control.
    for (const auto& step : steps) {
        touch.HoldPerk = step.perk;
        EXPECT_EQ(controller.CurrentInput().UsePerk, step.perk);
        EXPECT_EQ(container.PerkPresses, step.presses);
    }
}

TEST_F(GameplayInputControllerTest, TickWritesTheLookAngleUntilRoundOver) {
    GameplayInputController controller(touch, pad, Services());
    controller.Initialize();
    controller.OnLocalPlayerCreated(&pawn);
    controller.OnGameplayUIStateChange(GameplayUIState::Spawned);
    touch.AngleToReport = 135.0f;
    controller.Tick();
    ASSERT_EQ(aim.LookAngle, 135.0f);
    // Drops the entries made while spawning, so the comparison below covers only what the end of
    // the round causes.
    calls.clear();
    controller.OnGameplayUIStateChange(GameplayUIState::RoundOver);
    touch.AngleToReport = 45.0f;
    controller.Tick();
    EXPECT_EQ(aim.LookAngle, 135.0f) << "no aim after the round";
    // A single hide comes from the state change, and the Tick after it adds no further call.
    EXPECT_EQ(calls, std::vector<std::string>{"touch:hide"});
    EXPECT_FALSE(controller.CurrentInput().MoveUp) << "the simulation still pulls, without control";
}

TEST_F(GameplayInputControllerTest, SwitchingToTheGamepadMovesTheDeviceUiAndTheCursor) {
    GameplayInputController controller(touch, pad, Services());
    controller.Initialize();
    controller.OnLocalPlayerCreated(&pawn);
    controller.OnGameplayUIStateChange(GameplayUIState::Spawned);
    // Starts from a visible cursor, so that finding it hidden after the switch shows a real
    // change.
    input.SetCursorVisible(true);
    calls.clear();

    UseGamepad();
    EXPECT_TRUE(controller.IsGamepadConnected());
    // The device that leaves is hidden before the other is shown, so the two are not on screen
    // together.
    EXPECT_EQ(calls, (std::vector<std::string>{"touch:hide", "pad:show"}));
    EXPECT_FALSE(input.CursorVisible());
    controller.GetInput();
    // One GetInput makes one entry, and it is the gamepad's: the inactive device is not polled at
    // all.
    EXPECT_EQ(pad.ControlSeen, std::vector<bool>{true});
    EXPECT_TRUE(touch.ControlSeen.empty());

    calls.clear();
    UsePointer();
    EXPECT_FALSE(controller.IsGamepadConnected());
    EXPECT_EQ(calls, (std::vector<std::string>{"pad:hide", "touch:show"}));

    // Outside control only the cursor follows the switch.
    controller.OnGameplayUIStateChange(GameplayUIState::Dead);
    // Losing control hides the active device by itself, so the list is cleared after the state
    // change and not before it.
    calls.clear();
    UseGamepad();
    EXPECT_FALSE(input.CursorVisible());
    UsePointer();
    EXPECT_TRUE(input.CursorVisible());
    EXPECT_EQ(calls, std::vector<std::string>{});
}

TEST_F(GameplayInputControllerTest, WithoutAMenuControllerRefreshLogsAndChangesNothing) {
    GameplayInputController controller(touch, pad, Services(/*withMenus=*/false));
    controller.Initialize();
    EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "_menuVisibilityController failed to be injected"), 1);
    EXPECT_TRUE(uiInput.ForceStandaloneInput()) << "the other subscriptions still happen";
    controller.OnLocalPlayerCreated(&pawn);
    controller.OnGameplayUIStateChange(GameplayUIState::Spawned);
    EXPECT_FALSE(controller.CanControlPawn());
    // Still empty rather than false: the refresh stopped before it told the device either to show
    // or to hide.
    EXPECT_FALSE(touch.UiVisible.has_value());
    EXPECT_TRUE(log.Contains("no menu visibility controller"));
    // Dispose has to cope with the null menu as well and still undo what Initialize set on the UI
    // input.
    controller.Dispose();
    EXPECT_FALSE(uiInput.ForceStandaloneInput());
}

}  // namespace
}  // namespace skyrend::input
