// The menus' top bar in the composed menus (offline): which elements each screen's flags show, where its
// settings/home button and the gamepad's Y lead, and how the expanded views, the play flow's lock and the
// squad's connection move it.

#include <gtest/gtest.h>

#include <memory>

#include "app/audio/MusicSignals.h"
#include "app/scenes/SceneSignals.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "online/party/PartyChatSignals.h"
#include "ui/menus/ScreenIds.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/social/MenuTopBar.h"
#include "ui/social/MenuTopBarChat.h"
#include "ui/social/PartyDisplay.h"

#include "../progression/ProgressionTestSupport.h"

namespace skyrend::ui {
namespace {

// Loads the menus scene, waits until the controller reports the home screen, then hands each test
// the top bar and its chat part. Tests act from outside: screen changes, the connection state, the
// expanded view and the lock are signals fired from the project container, and gamepad presses are
// queued on the input system and handled in the next frame. They then read the bar's state back,
// together with the controller's current screen and stack. The last test also fires a made-up menu
// change, so that the bar hears of hidden navigation while the controller stays where it was.
class ComposedTopBar : public test::ComposedRoadTest {
protected:
    void SetUp() override {
        // The start screen has to be set before the scene loads, because the wait below ends only
        // once the controller stands on Home.
        _project.Get<app::StartScreenContext>()->StartScreen = ScreenId::Home;
        LoadMenusScene();
        ASSERT_TRUE(
            FrameUntil([&] { return Controller() && Controller()->CurrentScreen() == ScreenId::Home; }));
        bar = engine::FindObjectOfType<MenuTopBar>();
        ASSERT_NE(bar, nullptr);
        chat = bar->_chat;
        ASSERT_NE(chat, nullptr);
        // PressNorth sends its buttons for this same device number 1; the frame after it handles
        // the connection before a test's first press.
        _input.QueueGamepadConnected(1, "Pad", engine::GamepadFamily::Xbox, 0);
        Frame();
    }
    bool Go(app::ScreenTransitionType transition, ScreenId screen) {
        _project.Get<app::RequestActiveMenuSignal>()->Fire(transition, screen, nullptr);
        // Back names no screen to wait for, so Home is awaited instead. That fits transitions that
        // end at the root, such as PopToRoot with Back; a single step back from three screens deep
        // would wait for the wrong screen.
        const ScreenId shown = screen == ScreenId::Back ? ScreenId::Home : screen;
        return FrameUntil([&] { return Controller()->CurrentScreen() == shown; });
    }
    // The squad service says it is connected (offline it says so only when told).
    void Connected(bool connected) {
        _project.Get<online::PartyConnectionStateChangeSignal>()->Fire(connected);
    }
    // Press and release get a frame each, so the button is up again at the end and the next call
    // is a new press.
    void PressNorth() {
        _input.QueueGamepadButton(1, engine::GamepadButton::North, true);
        Frame();
        _input.QueueGamepadButton(1, engine::GamepadButton::North, false);
        Frame();
    }
    bool Shown(engine::GameObject* object) const { return object != nullptr && object->ActiveSelf(); }

    MenuTopBar* bar = nullptr;
    MenuTopBarChat* chat = nullptr;
};

TEST_F(ComposedTopBar, EachScreenShowsWhatItsFlagsAskAndTheHomeButtonOrTheGamepadsYLeadsHomeOrToTheSettings) {
    EXPECT_TRUE(bar->BarShown());
    EXPECT_FALSE(bar->SettingsHomeShown()) << "home: its own bar has the settings button and the balance";
    EXPECT_FALSE(bar->CurrencyShown());

    ASSERT_TRUE(Go(app::ScreenTransitionType::Push, ScreenId::Store));
    EXPECT_TRUE(bar->SettingsHomeShown());
    EXPECT_TRUE(Shown(bar->_homeIcon));
    EXPECT_FALSE(Shown(bar->_settingsIcon));
    EXPECT_TRUE(bar->CurrencyShown()) << "the store asks for the balance";
    ASSERT_TRUE(Go(app::ScreenTransitionType::Push, ScreenId::Social));
    EXPECT_TRUE(bar->SettingsHomeShown());
    EXPECT_FALSE(bar->CurrencyShown()) << "the social screen does not";

    // Home, from two screens deep.
    bar->_settingsHomeButton->onClick.Invoke();
    ASSERT_TRUE(FrameUntil([&] { return Controller()->CurrentScreen() == ScreenId::Home; }));
    // Home, Store and Social made a stack of three. One entry left means the pushed screens were
    // dropped, where pushing Home again would have made four.
    EXPECT_EQ(Controller()->Stack().size(), 1u);

    // The gamepad's Y: the settings from home, home from elsewhere.
    PressNorth();
    ASSERT_TRUE(FrameUntil([&] { return Controller()->CurrentScreen() == ScreenId::Settings; }));
    PressNorth();
    ASSERT_TRUE(FrameUntil([&] { return Controller()->CurrentScreen() == ScreenId::Home; }));

    // Not while a pop-up covers the screen.
    PartyDisplayView* display =
        At<PartyDisplayView>(&Controller()->GetMenuById(ScreenId::Home)->GetGameObject(), "Squad");
    ASSERT_NE(display, nullptr);
    display->_entries[2]->_inviteButton->onClick.Invoke();
    Frame();
    const auto overlays = _project.Get<OverlayLayer>();
    ASSERT_TRUE(overlays && overlays->Menus && overlays->Menus->OpenMenu() != nullptr);
    PressNorth();
    // From a bare home screen this press led to the settings a few lines up, so staying on Home
    // shows that the open pop-up held it back.
    EXPECT_EQ(Controller()->CurrentScreen(), ScreenId::Home);
    EXPECT_EQ(Controller()->Stack().size(), 1u);
}

TEST_F(ComposedTopBar, HiddenNavigationTheExpandedViewAndThePlayFlowsLockEachHoldTheBarBack) {
    ASSERT_TRUE(Go(app::ScreenTransitionType::Push, ScreenId::Store));
    Connected(true);
    ASSERT_TRUE(chat->ChatButtonShown()) << "connected: the chat button shows";

    const auto expanded = _project.Get<app::EnhancedViewToggledSignal>();
    expanded->Fire(true);
    EXPECT_TRUE(bar->BarShown());
    EXPECT_FALSE(bar->SettingsHomeShown());
    EXPECT_FALSE(bar->CurrencyShown());
    EXPECT_FALSE(chat->ChatButtonShown());
    // No screen change or connection signal comes in between, so the bar must have kept the
    // store's flags and the connected state to restore all three elements.
    expanded->Fire(false);
    EXPECT_TRUE(bar->SettingsHomeShown());
    EXPECT_TRUE(bar->CurrencyShown());
    EXPECT_TRUE(chat->ChatButtonShown());

    const auto lock = _project.Get<app::TopBarInteractableToggledSignal>();
    // With an empty list both loops below would pass without checking a control.
    ASSERT_FALSE(bar->_interactables.empty());
    lock->Fire(false);
    for (const engine::ui::Selectable* control : bar->_interactables) EXPECT_FALSE(control->interactable());
    lock->Fire(true);
    for (const engine::ui::Selectable* control : bar->_interactables) EXPECT_TRUE(control->interactable());

    // A screen that hides navigation hides the whole bar, the chat button with it, and the gamepad's Y does
    // nothing there.
    app::MenuChangeData hidden;
    // Fired directly, not through the controller, whose current screen therefore remains Store;
    // the press below is checked against that. The count of 2 matches the real stack of Home and
    // Store.
    hidden.OldScreen = ScreenId::Store;
    hidden.NewScreen = ScreenId::Store;
    hidden.HideNavigation = true;
    hidden.StackCount = 2;
    _project.Get<app::MenuChangedSignal>()->Fire(hidden);
    EXPECT_FALSE(bar->BarShown());
    EXPECT_FALSE(chat->ChatButtonShown());
    PressNorth();
    EXPECT_EQ(Controller()->CurrentScreen(), ScreenId::Store);

    Connected(true);
    EXPECT_FALSE(chat->ChatButtonShown()) << "connected, but the bar is hidden";

    // This goes through the controller, so the real change to Home replaces the made-up hidden
    // one.
    ASSERT_TRUE(Go(app::ScreenTransitionType::PopToRoot, ScreenId::Back));
    EXPECT_TRUE(bar->BarShown());
    Connected(true);
    EXPECT_TRUE(chat->ChatButtonShown());
    Connected(false);
    EXPECT_FALSE(chat->ChatButtonShown());
}

}  // namespace
}  // namespace skyrend::ui
