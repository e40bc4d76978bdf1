// The scene's UI input selection as its installer binds it: one controller for every reader, ticked
// every frame through the bound selection, switching the scene's pointer and gamepad modules, and reset on
// entering the menus.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/UiTestSupport.h"
#include "foundation/di/Container.h"
#include "input/UIInputInstaller.h"

namespace skyrend::input {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using InputType = engine::ui::UIInputController::InputType;

// Stands in for the scene loader so that a test can announce a scene change by raising Changed; no
// scene is loaded.
class SceneLoader final : public vireo::ISceneLoader {
public:
    vireo::MulticastEvent<std::string, std::string>& SceneChanged() override { return Changed; }
    bool IsLoading() const override { return false; }
    void LoadMenuScene(vireo::ScreenId, bool) override {}
    vireo::MulticastEvent<std::string, std::string> Changed;
};

// Builds an event system with both input modules, runs the installer against a container and
// connects gamepad 1. Tests then queue input and run frames.
class UIInputInstallerTest : public ::testing::Test {
protected:
    engine::ui::test::UiFixture ui;
    // Held here as well as in the container, so a test can still raise the event after the
    // container is disposed of.
    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>();
    zarvo::Container container;
    engine::ui::StandaloneInputModule* standalone = nullptr;
    engine::ui::GamepadPointerInputModule* gamepad = nullptr;
    std::shared_ptr<UIInputSelection> selection;
    std::vector<InputType> changes;

    void SetUp() override {
        // The loader is bound before the installer runs, so it is there when the selection is
        // created.
        container.Bind<vireo::ISceneLoader>().AsSingle(std::shared_ptr<vireo::ISceneLoader>(loader));
        engine::GameObject& events = engine::GameObject::Create("EventSystem");
        events.AddComponent<engine::ui::EventSystem>();
        standalone = &events.AddComponent<engine::ui::StandaloneInputModule>();
        gamepad = &events.AddComponent<engine::ui::GamepadPointerInputModule>();
        // Puts the modules in the state for standalone input, so the first switch to the gamepad
        // shows on both.
        gamepad->SetEnabled(false);
        auto& installer = engine::GameObject::Create("UIInput").AddComponent<UIInputInstaller>();
        // The module fields must be filled before InstallBindings, which hands these same objects
        // to the container.
        installer.StandaloneInput = standalone;
        installer.GamepadInput = gamepad;  // the UI system's input is read
        installer.InstallBindings(container);
        container.CreateNoNLazyObjects();
        selection = container.Get<UIInputSelection>();
        // Controller() goes through this pointer, so setup stops here if the selection was not
        // bound.
        ASSERT_NE(selection, nullptr);
        // Added before the first frame so no announcement is missed. Connecting a pad at rest
        // makes none: the first test's list starts with its own first step.
        Controller().ActiveInputChanged.Add([this](InputType t) { changes.push_back(t); });
        ui.Input().QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
        Frame([] {});
    }
    // The second test has already disposed of the container by now, so Dispose runs twice there.
    void TearDown() override { container.Dispose(); }

    // Reached through the selection the fixture holds, which is why it still works after the
    // container is disposed of.
    engine::ui::UIInputController& Controller() { return *selection->Controller(); }
    // One frame with the given input; the container's ticker ticks the selection.
    void Frame(const std::function<void()>& queue) {
        // Input is queued first so that the frame below takes it in and the selection's tick sees
        // it.
        queue();
        ui.Frame();
    }
};

TEST_F(UIInputInstallerTest, EveryReaderGetsTheOneControllerAndPointerActivityBeatsTheGamepad) {
    EXPECT_EQ(container.Get<engine::ui::UIInputController>(), selection->Controller());
    EXPECT_EQ(container.Get<engine::ui::StandaloneInputModule>().get(), standalone);
    EXPECT_EQ(container.Get<engine::ui::GamepadPointerInputModule>().get(), gamepad);

    engine::InputSystem& in = ui.Input();
    struct Step {
        const char* what;
        std::function<void()> queue;
        InputType expected;
    };
    // The steps build on each other, because input stays as queued until changed: the stick is
    // deflected until the pad is put at rest, and the mouse button is never let go. That is why a
    // held click loses to the stick: a press counts in the frame it happens, not while it lasts.
    const Step steps[] = {
        {"a deflected stick", [&] { in.QueueGamepadAxis(1, GamepadAxis::LeftX, 0.8f); }, InputType::Gamepad},
        {"the stick still deflected, a click", [&] { in.QueueMouseButton(0, true); }, InputType::Standalone},
        {"the click held, nothing new", [&] {}, InputType::Gamepad},
        {"a one-pixel pointer move",
         [&] {
             in.QueueMousePosition({1.0f, 0.0f});
         },
         InputType::Standalone},
        {"Escape held beats a pad button",
         [&] {
             // Both go down in the same frame, with the stick still deflected, and the keyboard
             // wins.
             in.QueueKey(engine::KeyCode::Escape, true);
             in.QueueGamepadButton(1, GamepadButton::South, true);
         },
         InputType::Standalone},
        {"Escape let go, the button held", [&] { in.QueueKey(engine::KeyCode::Escape, false); },
         InputType::Gamepad},
        {"the pad at rest keeps the last answer",
         [&] {
             // Button and stick both go to rest, so neither side is active and the answer stays as
             // it was.
             in.QueueGamepadButton(1, GamepadButton::South, false);
             in.QueueGamepadAxis(1, GamepadAxis::LeftX, 0.0f);
         },
         InputType::Gamepad},
        {"a touch",
         [&] {
             in.QueueTouch(0, engine::TouchPhase::Began, {300.0f, 300.0f});
         },
         InputType::Standalone},
        {"the pad gone",
         [&] {
             in.QueueTouch(0, engine::TouchPhase::Ended, {300.0f, 300.0f});
             in.QueueGamepadDisconnected(1);
         },
         InputType::Standalone},
    };
    for (const Step& step : steps) {
        Frame(step.queue);
        EXPECT_EQ(Controller().ActiveInput(), step.expected) << step.what;
        // Exactly one of the two modules is on after each step.
        EXPECT_EQ(standalone->IsEnabled(), step.expected == InputType::Standalone) << step.what;
        EXPECT_EQ(gamepad->IsEnabled(), step.expected == InputType::Gamepad) << step.what;
    }
    // Nine steps give six entries: Escape after the pointer move, the pad at rest and the pad's
    // removal each repeat the answer before them and announce nothing.
    const std::vector<InputType> once{InputType::Gamepad,    InputType::Standalone, InputType::Gamepad,
                                      InputType::Standalone, InputType::Gamepad,    InputType::Standalone};
    EXPECT_EQ(changes, once) << "one announcement per change";
}

// Being switched off and being forced to standalone are separate settings; a change to the menus
// resets both.
TEST_F(UIInputInstallerTest, SwitchedOffUIInputAnnouncesWithoutSwitchingAndEnteringTheMenusUndoesForcing) {
    engine::InputSystem& in = ui.Input();
    Frame([&] { in.QueueGamepadAxis(1, GamepadAxis::LeftY, -1.0f); });
    ASSERT_EQ(Controller().ActiveInput(), InputType::Gamepad);

    // Takes effect inside the call, with no frame in between, as do the other setters below.
    Controller().SetIsEnabled(false);
    EXPECT_FALSE(gamepad->IsEnabled()) << "the module in use goes off";
    Frame([&] { in.QueueMousePosition({50.0f, 50.0f}); });
    EXPECT_EQ(changes.back(), InputType::Standalone) << "still announced";
    EXPECT_FALSE(standalone->IsEnabled()) << "but no module switched";
    // The answer changed to standalone while switched off, so that module comes on, not the
    // gamepad module that was on before.
    Controller().SetIsEnabled(true);
    EXPECT_TRUE(standalone->IsEnabled()) << "the module of the answer now";

    Frame([] {});  // the stick is still deflected
    ASSERT_EQ(Controller().ActiveInput(), InputType::Gamepad);
    Controller().SetForceStandaloneInput(true);
    EXPECT_TRUE(standalone->IsEnabled());
    EXPECT_FALSE(gamepad->IsEnabled());
    // Switched off on top of being forced, so the scene change has two settings to undo.
    Controller().SetIsEnabled(false);

    loader->Changed.Raise(std::string("Gameplay"), std::string("Menus"));
    EXPECT_FALSE(Controller().ForceStandaloneInput());
    EXPECT_TRUE(Controller().IsEnabled());
    EXPECT_TRUE(gamepad->IsEnabled()) << "the gamepad module is back while the pad is in use";

    container.Dispose();  // the selection no longer hears scene changes
    // Set again so that a reset would show: if the selection still listened, the raise below would
    // clear it.
    Controller().SetForceStandaloneInput(true);
    loader->Changed.Raise(std::string("Gameplay"), std::string("Menus"));
    EXPECT_TRUE(Controller().ForceStandaloneInput());
}

}  // namespace
}  // namespace skyrend::input
