/*
 * Tests the scene's input from the outside, mostly as the installer and the dependency container
 * build it. Signals announce pawns, HUD phases, key bindings and settings; Frame runs the engine
 * so that scripted events reach the input; Step then pulls one input state through the client
 * service. Derived fixtures change the user's settings before the input is built, while the touch
 * fixture assembles the input by hand around three sticks. Several tests dispose the input and
 * fire once more to show that it has stopped listening.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/caches/UserSettingsData.h"
#include "engine/GameObject.h"
#include "input/GameplayInputInstaller.h"
#include "input/GameplaySceneTestSupport.h"
#include "support/EngineTestSupport.h"
#include "support/PlatformEvents.h"

namespace skyrend::input {
namespace {

using skyrend::test::KeyEvent;
using test::PawnFacadeDouble;

// The tests use the first as the default key for moving right and the second as the key that
// action is rebound to.
constexpr int KeyD = 'd';
constexpr int KeyL = 'l';

// The gameplay scene with the installer's input.
class GameplayInputInstallerTest : public ::testing::Test, protected test::GameplayInputScene {
protected:
    // The game object owns the component, so this pointer dangles once a test destroys that
    // object; TearDown therefore leaves it alone.
    GameplayInputInstaller* installer = nullptr;
    std::shared_ptr<GameplayInput> built;

    void SetUp() override {
        installer = &engine::GameObject::Create("Input").AddComponent<GameplayInputInstaller>();
        installer->Input = &input;
        // Chosen before the bindings are installed; the scene's constructor has already bound this
        // signal in the container.
        installer->UsePhaseSignal<GameplayUIPhaseSignal>();
        installer->InstallBindings(container);
        // Builds the objects that are bound for eager creation. The pause test at the end relies
        // on this step alone and never asks the container for the input.
        container.CreateNoNLazyObjects();
        built = container.Get<GameplayInput>();
    }
    void TearDown() override {
        // Gives up the test's own share first, so that it does not keep the input alive past the
        // container's disposal.
        built.reset();
        container.Dispose();
    }

    // One simulation step, as the core pulls it.
    game::PlayerInputState Step() { return service->InputController->CurrentInput(); }
};

TEST_F(GameplayInputInstallerTest, TheKeysDriveTheLocalPawnUntilAMenuOpens) {
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(container.Get<GameplayInput>(), built) << "one input per scene";
    ASSERT_EQ(service->InputController, &built->Controller()) << "the core pulls its steps from the scene";

    PawnFacadeDouble facade;
    // The signal carries a plain interface pointer: the facade stays owned by the test, which has
    // to announce its end.
    Fire<online::LocalPawnCreatedSignal>(static_cast<online::IClientPawn*>(&facade));
    EXPECT_FALSE(built->Controller().CanControlPawn()) << "not before the HUD says the pilot is in play";
    Fire<GameplayUIPhaseSignal>(GameplayUIState::Spawned);
    ASSERT_TRUE(built->Controller().CanControlPawn());

    Frame({KeyEvent(KeyD, true)});
    EXPECT_TRUE(Step().MoveRight);
    EXPECT_TRUE(built->Aim().LookAngle.has_value()) << "every frame the aim goes into the input's aim state";
    EXPECT_EQ(container.Get<AimState>().get(), &built->Aim()) << "the one the scene's pawn facades read";

    // An open menu takes the keys away from the pilot: the held key no longer reaches the step.
    menus->Show(MenuType::NavigationBar, true);
    EXPECT_FALSE(built->Controller().CanControlPawn());
    // No key-up is sent while the menu is open, so D counts as held throughout. That is why the
    // step after closing the menu moves right again without a new key press.
    Frame();
    EXPECT_FALSE(Step().MoveRight);
    menus->Show(MenuType::NavigationBar, false);
    Frame();
    EXPECT_TRUE(Step().MoveRight) << "closing the menu gives the pilot back without another HUD change";
    // The facade is a local and dies before TearDown disposes the container, so the input must let
    // go of the pointer here.
    Fire<online::LocalPawnDestroyedSignal>();  // as the service does before the facade goes
}

TEST_F(GameplayInputInstallerTest, AGoneLocalPawnIsLetGoOfAndAnAnnouncementWithoutAPawnIsNeverControlled) {
    // The phase comes before any pawn, so the arrival of the pawn alone has to be enough to give
    // control.
    Fire<GameplayUIPhaseSignal>(GameplayUIState::Spawned);
    {
        // On the heap and in its own block, so the facade is really freed at the closing brace and
        // a pointer kept by the input would then be stale.
        auto facade = std::make_unique<PawnFacadeDouble>();
        Fire<online::LocalPawnCreatedSignal>(static_cast<online::IClientPawn*>(facade.get()));
        ASSERT_TRUE(built->Controller().CanControlPawn());
        Fire<online::LocalPawnDestroyedSignal>();
        EXPECT_FALSE(built->Controller().CanControlPawn());
    }
    // The facade is gone: frames and steps must not reach them (the sanitizer would tell).
    Frame({KeyEvent(KeyD, true)});
    EXPECT_FALSE(Step().MoveRight);

    PawnFacadeDouble next;
    Fire<online::LocalPawnCreatedSignal>(static_cast<online::IClientPawn*>(&next));
    // The phase was not fired again: Spawned is remembered from one pawn to the next.
    ASSERT_TRUE(built->Controller().CanControlPawn());
    Fire<online::LocalPawnCreatedSignal>(static_cast<online::IClientPawn*>(nullptr));
    EXPECT_FALSE(built->Controller().CanControlPawn())
        << "an announcement without a pawn lets go of the last";
}

TEST_F(GameplayInputInstallerTest, ARebindingTakesEffectForThatActionAndTheFixedKeysStay) {
    PawnFacadeDouble facade;
    Fire<online::LocalPawnCreatedSignal>(static_cast<online::IClientPawn*>(&facade));
    Fire<GameplayUIPhaseSignal>(GameplayUIState::Spawned);
    Fire<KeyBindingChangedSignal>(std::string(ActionNames::MoveRight), Key(KeyL));
    Frame({KeyEvent(KeyD, true)});
    EXPECT_FALSE(Step().MoveRight) << "the old key";
    // Release and press arrive in one frame, and only the press of the new key counts for the
    // step.
    Frame({KeyEvent(KeyD, false), KeyEvent(KeyL, true)});
    EXPECT_TRUE(Step().MoveRight);
    Frame({KeyEvent(KeyL, false)});
    EXPECT_FALSE(Step().MoveRight);
    EXPECT_EQ(*built->Buttons().GetKey(ActionNames::MoveLeft), DesktopButtons::Defaults().MoveLeft)
        << "the other actions keep their keys";

    // Capturing starts just before the refused request, so the error found below belongs to it.
    // The scoreboard is one of the fixed keys: its key stays as it was and the refusal is logged.
    engine::test::LogCapture engineLog;
    Fire<KeyBindingChangedSignal>(std::string(ActionNames::Scoreboard), Key(KeyL));
    EXPECT_EQ(*built->Buttons().GetKey(ActionNames::Scoreboard), Key(9)) << "never rebound";
    EXPECT_TRUE(engineLog.Contains(engine::LogType::Error, "Unable to assign action! SCOREBOARD"));
    built->Dispose();
    // Asks for D while L is bound, so a subscription that survived Dispose would show as a changed
    // key.
    Fire<KeyBindingChangedSignal>(std::string(ActionNames::MoveRight), Key(KeyD));
    EXPECT_EQ(*built->Buttons().GetKey(ActionNames::MoveRight), Key(KeyL))
        << "a disposed input no longer listens";
}

TEST_F(GameplayInputInstallerTest, TheServiceLosesTheInputWhenTheSceneGoes) {
    ASSERT_EQ(service->InputController, &built->Controller());
    // Destruction runs at once, so the service can be checked on the next line. The test's own
    // pointer keeps the input object alive, and only its registration with the service is gone.
    engine::Object::DestroyImmediate(installer->GetGameObject());
    EXPECT_EQ(service->InputController, nullptr) << "the routine host goes: the input is taken down first";
    // The container's own disposal after that changes nothing.
    built->Dispose();
    EXPECT_EQ(service->InputController, nullptr);
}

// Holds the settings in memory for a test to fill in; saving does nothing.
class UserSettingsRecord final : public data::UserSettingsData {
public:
    void Save() override {}
};

// The same scene with the user's settings record and the settings screens' jetpack signal.
class GameplayInputInstallerSettingsTest : public GameplayInputInstallerTest {
protected:
    // Derived fixtures set these two in their constructors, which run before SetUp copies them
    // into the record. Without overrides the gamepad keeps its default bindings.
    bool userAimAssist = false;
    std::optional<std::string> userGamepadOverrides;

    void SetUp() override {
        auto user = std::make_shared<UserSettingsRecord>();
        user->ControllerSetttings.AimAssist = userAimAssist;
        user->ControllerSetttings.GamepadActionJson = userGamepadOverrides;
        user->ControllerSetttings.TouchDedicatedJetpack = true;
        user->ControllerSetttings.DisableGamepadJetpackWithUp = true;
        // Saved bindings name their action by its text, so this entry moves only that action from
        // D to L.
        user->ControllerSetttings.DesktopButtons = {{"MOVE RIGHT", KeyL, false, false}};
        container.Bind<data::UserSettingsData>().AsSingle(std::shared_ptr<data::UserSettingsData>(user));
        container.BindSelf<TouchDedicatedJetpackChangedSignal>();
        container.BindSelf<AimAssistSignal>();
        // Comes last because it builds the input: the record and both signals have to be bound by
        // then for the input to start with them.
        GameplayInputInstallerTest::SetUp();
    }
};

TEST_F(GameplayInputInstallerSettingsTest, TheTouchSettingsStartAsTheUsersAndTheJetpackFollowsItsSignal) {
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(built->Touch().AimAssist);
    EXPECT_TRUE(built->Touch().TouchDedicatedJetpack);
    Fire<TouchDedicatedJetpackChangedSignal>(false);
    EXPECT_FALSE(built->Touch().TouchDedicatedJetpack);
    Fire<TouchDedicatedJetpackChangedSignal>(true);
    EXPECT_TRUE(built->Touch().TouchDedicatedJetpack);
    built->Dispose();
    // The value in force is true, so firing false is what would reveal a listener left behind.
    Fire<TouchDedicatedJetpackChangedSignal>(false);
    EXPECT_TRUE(built->Touch().TouchDedicatedJetpack) << "a disposed input no longer listens";
}

TEST_F(GameplayInputInstallerSettingsTest, AimAssistStartsAsTheUsersAndFollowsItsSignalOnEveryDevice) {
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(built->GamepadDevice().AutoAim().UseAutoAim) << "the user switched aim assist off";
    // Spawn aim is a separate switch and stays on although the user's aim assist is off.
    EXPECT_TRUE(built->GamepadDevice().AutoAim().UseSpawnAim);
    // One signal has to reach two places, the gamepad's auto aim and the touch settings, so both
    // are checked after each change.
    Fire<AimAssistSignal>(true);
    EXPECT_TRUE(built->GamepadDevice().AutoAim().UseAutoAim);
    EXPECT_TRUE(built->Touch().AimAssist) << "the touch rules read it every step";
    Fire<AimAssistSignal>(false);
    EXPECT_FALSE(built->GamepadDevice().AutoAim().UseAutoAim);
    EXPECT_FALSE(built->Touch().AimAssist);
    built->Dispose();
    Fire<AimAssistSignal>(true);
    EXPECT_FALSE(built->GamepadDevice().AutoAim().UseAutoAim) << "a disposed input no longer listens";
}

// The same with the user's aim assist on: the gamepad starts with it too.
class GameplayInputInstallerAimAssistTest : public GameplayInputInstallerSettingsTest {
protected:
    // Has to happen in the constructor: by the time a test body runs, SetUp has already built the
    // input from this value.
    GameplayInputInstallerAimAssistTest() { userAimAssist = true; }
};

TEST_F(GameplayInputInstallerAimAssistTest, TheGamepadStartsWithTheUsersAimAssist) {
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(built->GamepadDevice().AutoAim().UseAutoAim);
    EXPECT_TRUE(built->Touch().AimAssist);
}

TEST_F(GameplayInputInstallerSettingsTest, TheUsersKeysAndGamepadChoiceDriveThePilot) {
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built->Gamepad(), nullptr);
    EXPECT_TRUE(built->Gamepad()->DisableGamepadJetpackWithUp());
    PawnFacadeDouble facade;
    Fire<online::LocalPawnCreatedSignal>(static_cast<online::IClientPawn*>(&facade));
    Fire<GameplayUIPhaseSignal>(GameplayUIState::Spawned);
    // No binding signal is fired in this test: the new key comes from the saved record alone, read
    // when the input was built.
    Frame({KeyEvent(KeyD, true)});
    EXPECT_FALSE(Step().MoveRight) << "the default key was rebound";
    Frame({KeyEvent(KeyD, false), KeyEvent(KeyL, true)});
    EXPECT_TRUE(Step().MoveRight);
    Frame({KeyEvent(KeyL, false)});
    EXPECT_FALSE(Step().MoveRight);
    Fire<online::LocalPawnDestroyedSignal>();
}

// The same with the user's gamepad bindings: primary fire moved from the right trigger to the south button.
class GameplayInputInstallerGamepadOverridesTest : public GameplayInputInstallerSettingsTest {
protected:
    GameplayInputInstallerGamepadOverridesTest() {
        // Names a single binding of a single action, which is why secondary fire must still answer
        // to the left trigger.
        userGamepadOverrides =
            R"({"bindings":[{"action":"FirePrimary","index":0,"path":"<Gamepad>/buttonSouth"}]})";
    }
};

TEST_F(GameplayInputInstallerGamepadOverridesTest, TheGamepadReadsTheUsersSavedBindings) {
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built->Gamepad(), nullptr);
    input.QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
    input.QueueGamepadAxis(1, engine::GamepadAxis::RightTrigger, 1.0f);
    Frame();
    EXPECT_FALSE(built->Gamepad()->FirePrimary()) << "the default trigger no longer fires";
    // The right trigger is still fully pulled from the frame before, where it did not fire, so the
    // shot now comes from the south button.
    input.QueueGamepadButton(1, engine::GamepadButton::South, true);
    Frame();
    EXPECT_TRUE(built->Gamepad()->FirePrimary());
    EXPECT_FALSE(built->Gamepad()->FireSecondary()) << "the other actions keep their defaults";
    input.QueueGamepadAxis(1, engine::GamepadAxis::LeftTrigger, 1.0f);
    Frame();
    EXPECT_TRUE(built->Gamepad()->FireSecondary());
}

// A touch scene's input over three sticks: the adaptive-stick setting applies whenever it changes.
class GameplayTouchInputTest : public ::testing::Test, protected test::GameplayInputScene {
protected:
    Joystick move{1.0f, false, [] { return 0.0f; }};
    Joystick primary{1.0f, false, [] { return 0.0f; }};
    Joystick secondary{1.0f, false, [] { return 0.0f; }};
    std::shared_ptr<AdaptiveControllerSignal> adaptive = std::make_shared<AdaptiveControllerSignal>();
    std::unique_ptr<GameplayInput> gameplay;

    void SetUp() override {
        // Filled by hand with no container involved. The aim assist signal is left out, and the
        // first test below expects the error that this causes.
        GameplayInput::Parts parts;
        parts.Logger = log;
        parts.Service = service;
        parts.Input = &input;
        parts.UseTouch = true;
        parts.AdaptiveJoystick = false;
        parts.AdaptiveControllerChanged = adaptive;
        parts.Hud.MoveStick = &move;
        parts.Hud.PrimaryStick = &primary;
        parts.Hud.SecondaryStick = &secondary;
        gameplay = std::make_unique<GameplayInput>(std::move(parts));
        // No container does it here, so the fixture has to initialize the input itself.
        gameplay->Initialize();
    }
    // Also runs after a test that has already disposed the input, so disposing twice must change
    // nothing.
    void TearDown() override { gameplay->Dispose(); }

    // Whether each stick, touched away from its rest place, centres on the finger.
    bool EveryStickCentresOnTheTouch() {
        // True only if all three sticks centre on the finger. A false result therefore says that
        // at least one did not, and not that all of them stayed fixed.
        bool all = true;
        for (Joystick* stick : {&move, &primary, &secondary}) {
            stick->ProcessTouchDown(0, {0.3f, 0.2f}, {0.0f, 0.0f});
            all = all && stick->Centre() == engine::Vector2{0.3f, 0.2f};
            // Released within the same pass, so each stick is idle again for the next call and
            // finger 0 can be used for the next stick.
            stick->ProcessTouchUp(0);
        }
        return all;
    }
};

TEST_F(GameplayTouchInputTest, ATouchInputWithoutTheAimAssistSignalSaysSoAndHasItsTouchEvents) {
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "AimAssistSignal is not injected!"), 1)
        << ::testing::PrintToString(log->Lines());
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "AdaptiveControllerSignal is not injected!"), 0);
    EXPECT_FALSE(log->Contains("Input service not found!"))
        << "the input's own touch events reach the device";
    EXPECT_FALSE(log->Contains("joystick is invalid"));
}

TEST_F(GameplayTouchInputTest, TheAdaptiveSticksFollowTheSettingWheneverItChanges) {
    EXPECT_FALSE(EveryStickCentresOnTheTouch()) << "the user's setting at start: fixed sticks";
    adaptive->Fire(true);
    EXPECT_TRUE(EveryStickCentresOnTheTouch());
    adaptive->Fire(false);
    EXPECT_FALSE(EveryStickCentresOnTheTouch());
    gameplay->Dispose();
    // The last setting heard was false, so a surviving subscription would make the sticks follow
    // the touch again.
    adaptive->Fire(true);
    EXPECT_FALSE(EveryStickCentresOnTheTouch()) << "a disposed input no longer listens";
}

TEST_F(GameplayTouchInputTest, APauseLetsGoOfTheHeldSticksOnly) {
    int released = 0;
    for (Joystick* stick : {&move, &primary, &secondary})
        stick->InputTouchUp.Add([&released] { ++released; });
    // Two fingers hold two sticks and the third stays idle. The pause must give exactly 2
    // releases; 3 would mean that the idle stick was released too.
    primary.ProcessTouchDown(0, {0.5f, 0.0f}, {0.0f, 0.0f});
    move.ProcessTouchDown(1, {0.2f, 0.0f}, {0.0f, 0.0f});
    gameplay->OnApplicationPaused(false);
    EXPECT_TRUE(primary.InUse()) << "a resume changes nothing";
    gameplay->OnApplicationPaused(true);
    EXPECT_FALSE(primary.InUse());
    EXPECT_FALSE(move.InUse());
    EXPECT_EQ(released, 2) << "the idle stick raised no release";
}

// The engine's pause reaches the sticks through the scene's installer.
class GameplayInputPauseTest : public ::testing::Test, protected test::GameplayInputScene {
protected:
    Joystick stick{1.0f, false, [] { return 0.0f; }};
};

TEST_F(GameplayInputPauseTest, TheApplicationsPauseLetsGoOfAHeldStick) {
    auto& installer = engine::GameObject::Create("Input").AddComponent<GameplayInputInstaller>();
    installer.Input = &input;
    // Set before the bindings are installed, so that the input built from them knows the stick.
    installer.Hud.PrimaryStick = &stick;
    installer.InstallBindings(container);
    container.CreateNoNLazyObjects();
    stick.ProcessTouchDown(0, {0.5f, 0.0f}, {0.0f, 0.0f});
    ASSERT_TRUE(stick.InUse());
    engine->SendApplicationPause(true);
    EXPECT_FALSE(stick.InUse());
    // The stick belongs to the derived fixture and is destroyed before the scene's container.
    // Disposing the container here ends the input while the stick it was given still exists.
    container.Dispose();
}

}  // namespace
}  // namespace skyrend::input
