// The binding hints: when a hint shows for which input, the gamepad glyph of a rebound gameplay action in
// the chosen or detected style, the desktop glyph of the user's key, and the gamepad binding text.

#include <gtest/gtest.h>

#include <functional>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "support/HeadlessUiEngine.h"
#include "ui/widgets/BindingIcons.h"

namespace skyrend::ui {
namespace {

using input::BindingIconAction;
using InputType = engine::ui::UIInputController::InputType;

// Checks what binding hints show by wiring them up by hand in a headless engine and turning the
// visible result into one short string. A test sets the hint's public fields, calls Initialize,
// then changes the world around it: queued pad events, a binding override or the stored icon
// setting. A changed binding or setting reaches the widget when the shared signal fires or Refresh
// is called, so the edit has to come before that call. The settings type here has a Save that does
// nothing, so the tests persist nothing.
struct Settings final : data::UserSettingsData {
    void Save() override {}
};

// The atlas holds just the glyphs these tests expect: two controls in the round and the square pad
// style, and one mouse button. The left shoulder that "Perk" is bound to has no glyph here.
std::shared_ptr<app::BindingIconAtlas> Glyphs() {
    auto atlas = std::make_shared<engine::SpriteAtlas>();
    for (const char* name : {"PadRound_RightTrigger", "PadSquare_RightTrigger", "PadRound_South",
                             "PadSquare_South", "MouseLeft"}) {
        auto sprite =
            engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {0.0f, 0.0f, 4.0f, 4.0f});
        // Shown prints this name, so it is what the expectations compare.
        sprite->name = name;
        atlas->Add(sprite);
    }
    return std::make_shared<app::BindingIconAtlas>(atlas, nullptr);
}

// The member order matters: members are built from top to bottom, so the input system exists
// before the engine, the controller and the action map that take it, and the engine exists before
// the first GameObject is created. The objects and components are held as references, so the rig
// does not delete them itself.
struct Hint {
    engine::InputSystem input;
    std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {});
    engine::ui::UIInputController controller{nullptr, nullptr, input};
    engine::InputActionMap actions{"Gameplay", input};
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<GamePadIconSettingChangedSignal> changed =
        std::make_shared<GamePadIconSettingChangedSignal>();
    engine::GameObject& object = engine::GameObject::Create("Hint");
    engine::ui::Image& image = object.AddComponent<engine::ui::Image>();
    engine::ui::Text& text = engine::GameObject::Create("Label").AddComponent<engine::ui::Text>();
    engine::GameObject& frame = engine::GameObject::Create("Frame");
    BindingIconUI& hint = object.AddComponent<BindingIconUI>();
    bool playStation = false;

    Hint() {
        // The action has a single binding, which is why the tests can override it at index 0.
        actions.AddAction("FirePrimary", engine::InputActionType::Button).AddBinding("<Gamepad>/buttonSouth");
        actions.AddAction("Perk", engine::InputActionType::Button).AddBinding("<Gamepad>/leftShoulder");
        hint.Image = &image;
        hint.Text = &text;
        hint.AdditionalElementsToHide = {&frame};
        hint.UserSettingsData = settings;
        hint.IconSettingChanged = changed;
        hint.Atlas = Glyphs();
        hint.InputController = &controller;
        hint.GamepadActions = &actions;
        // The flag is read when the hint asks, not copied now, so a test can turn the PlayStation
        // pad on after Initialize. The lambda holds this rig's address, so the rig has to stay
        // where it was built.
        hint.PlayStationPadConnected = [this] { return playStation; };
    }
    // The destructor's body runs before the members go, so the hint lets go while the signal,
    // settings and action map it was given still exist.
    ~Hint() { hint.Dispose(); }
    // Queued events take effect in BeginFrame, and only then can the controller's Tick see the
    // pressed button and make the gamepad the active input. The pad's family given here does not
    // pick the glyph style; the hint takes that from PlayStationPadConnected.
    void UseGamepad() {
        input.QueueGamepadConnected(1, "pad", engine::GamepadFamily::PlayStation, 0);
        input.QueueGamepadButton(1, engine::GamepadButton::South, true);
        input.BeginFrame(0.1);
        controller.Tick();
    }
    // A dash stands for an image that is disabled or has no sprite. The label is added only while
    // enabled, so "PadRound_South" also states that no label shows, and "PadRound_RightTrigger RT"
    // that both do.
    std::string Shown() const {
        std::string out = image.IsEnabled() && image.sprite ? image.sprite->name : "-";
        if (text.IsEnabled()) out += " " + text.GetText();
        return out;
    }
};

TEST(BindingIconUI, AHintShowsForTheInputsItIsMeantFor) {
    const struct {
        bool forGamepad, forPC, always;
        bool onDesktop, onGamepad;
    } cases[] = {
        {false, false, false, true, true},  // both off: shown for both
        {true, false, false, false, true}, {false, true, false, true, false}, {true, true, false, true, true},
        {false, true, true, true, true},  // always shown, as the gamepad glyph
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.forGamepad << c.forPC << c.always);
        // A new rig for each row, so that the switch to the gamepad in one row cannot carry over
        // into the next.
        Hint h;
        h.hint.ShowForGamepad = c.forGamepad;
        h.hint.ShowForPC = c.forPC;
        h.hint.AlwaysShowGamepadIcon = c.always;
        h.hint.Type = BindingIconAction::GameplayFire;
        h.hint.Initialize();
        // The frame is one of the hint's additional elements to hide, so its active state tells
        // whether the hint shows. For the row {false, true, false} it is active here and inactive
        // after UseGamepad.
        EXPECT_EQ(h.frame.ActiveSelf(), c.onDesktop);
        if (c.always) {
            EXPECT_EQ(h.Shown(), "PadRound_South");
        }
        h.UseGamepad();
        ASSERT_EQ(h.controller.ActiveInput(), InputType::Gamepad);
        EXPECT_EQ(h.frame.ActiveSelf(), c.onGamepad) << "follows the active input";
    }
}

TEST(BindingIconUI, GlyphsFollowTheRebindingTheIconStyleAndTheDesktopKeys) {
    {
        // The inner block destroys this rig, with its engine, before the next one is built.
        Hint menu;
        menu.hint.Type = BindingIconAction::MenuBack;
        menu.hint.Initialize();
        EXPECT_EQ(menu.Shown(), "-") << "a menu action has no desktop key: nothing shows";
    }
    Hint h;
    h.hint.Type = BindingIconAction::GameplayFire;
    h.hint.Initialize();
    EXPECT_EQ(h.Shown(), "MouseLeft") << "the desktop's fire key";

    h.UseGamepad();
    EXPECT_EQ(h.Shown(), "PadRound_South") << "no PlayStation pad detected";
    // The override and the flag are both changed before the signal fires, because the hint works
    // out its glyph again on the signal. One Fire then shows both: the right trigger, and the
    // square style.
    h.actions.FindAction("FirePrimary")->ApplyBindingOverride(0, "<Gamepad>/rightTrigger");
    h.playStation = true;
    h.changed->Fire(data::GamePadIconSetting::AutoDetect);
    EXPECT_EQ(h.Shown(), "PadSquare_RightTrigger RT") << "rebound, and the detected pad's style";
    // The pad still counts as a PlayStation one here, so the round glyph shows that an explicit
    // choice wins over detection.
    h.settings->ControllerSetttings.GamepadIconSetting = data::GamePadIconSetting::Xbox;
    h.changed->Fire(data::GamePadIconSetting::Xbox);
    EXPECT_EQ(h.Shown(), "PadRound_RightTrigger RT");
}

// A hint without the match's gamepad map reads the user's saved bindings: the defaults with the overrides.
TEST(BindingIconUI, TheSavedGamepadBindingsStandInForTheMatchsMap) {
    Hint h;
    h.hint.Type = BindingIconAction::GameplayFire;
    h.settings->ControllerSetttings.GamepadActionJson =
        R"({"bindings":[{"action":"FirePrimary","index":0,"path":"<Gamepad>/buttonSouth"}]})";
    // Takes the place of the map that the rig's constructor gave the hint.
    h.hint.UseSavedGamepadBindings(h.input);
    h.hint.Initialize();
    h.UseGamepad();
    EXPECT_EQ(h.Shown(), "PadRound_South") << "the saved override of the right trigger";
    // The rig's own map has FirePrimary on the south button, so the right trigger expected below
    // can only come from the default bindings.
    h.settings->ControllerSetttings.GamepadActionJson.reset();
    h.hint.UseSavedGamepadBindings(h.input);
    h.hint.Refresh();
    EXPECT_EQ(h.Shown(), "PadRound_RightTrigger RT") << "the default";
}

// A glyph made under an object that never becomes active is destroyed without waking: it stops listening to
// the icon setting all the same, so a later change reaches no destroyed glyph.
TEST(BindingIconUI, AGlyphThatNeverWokeStopsListeningWhenDestroyed) {
    engine::InputSystem input;
    const std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {});
    const auto changed = std::make_shared<GamePadIconSettingChangedSignal>();
    engine::GameObject& object = engine::GameObject::Create("Hidden");
    // Set inactive before the component is added, so that the hint does not wake. Initialize is
    // still called on it, and that is where it starts listening.
    object.SetActive(false);
    BindingIconUI& hint = object.AddComponent<BindingIconUI>();
    hint.IconSettingChanged = changed;
    hint.Initialize();
    engine::Object::DestroyImmediate(object);
    changed->Fire(
        data::GamePadIconSetting::PlayStation);  // under the sanitizers, a dangling listener fails here
    SUCCEED();
}

TEST(GamepadBindingText, NamesTheActionBoundToItsControlOrHidesItsRoot) {
    Hint h;
    engine::GameObject& root = engine::GameObject::Create("Root");
    GamepadBindingText& label = root.AddComponent<GamepadBindingText>();
    label.Root = &root;
    label.Text = &h.text;
    label.GamepadActions = &h.actions;
    label.IconSettingChanged = h.changed;
    // The lookup runs from control to action: the left shoulder leads to "Perk", whose text key is
    // expected below.
    label.ButtonBinding = "<Gamepad>/leftShoulder";
    label.Initialize();
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_EQ(h.text.GetText(), "settings.useultimate");
    // With "Perk" moved away and FirePrimary on the south button, no action is left on the left
    // shoulder.
    h.actions.FindAction("Perk")->ApplyBindingOverride(0, "<Gamepad>/rightShoulder");
    h.changed->Fire(data::GamePadIconSetting::AutoDetect);
    EXPECT_FALSE(root.ActiveSelf()) << "nothing bound there any more";
    // The rig disposes only its own hint, so this label is disposed here, while the signal is
    // still alive.
    label.Dispose();
}

}  // namespace
}  // namespace skyrend::ui
