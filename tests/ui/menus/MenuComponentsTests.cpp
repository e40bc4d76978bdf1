// The small pieces of the menus: the navigation margin, the gamepad cursor, a navigation button's request
// and badge, and a safe area applied once.

#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/HeadlessUiEngine.h"
#include "ui/menus/CanvasFitting.h"
#include "ui/menus/MenuNavigation.h"

namespace skyrend::ui {
namespace {

// Checks four small menu components one at a time, on game objects built by hand instead of from a
// layout. Each test wires a component's fields itself, drives it by firing a signal, pressing a
// button's onClick, or calling Tick or CheckSafeArea, and then reads what changed on the object:
// active state, position, colour, text or anchors. The fixture supplies an engine without a window
// for those objects to live in, and its input system is declared first because the engine is
// constructed from it.
class MenuPieces : public ::testing::Test {
protected:
    engine::InputSystem _input;
    std::unique_ptr<engine::Engine> _engine = engine::test::MakeUiEngine(_input, {});
};

TEST_F(MenuPieces, TheMarginHidesOnScreensWithoutNavigation) {
    auto changed = std::make_shared<app::MenuChangedSignal>();
    engine::GameObject& object = engine::GameObject::Create("Margin");
    auto& margin = object.AddComponent<UIMargin>();
    // Set before Initialize, which is where the margin starts listening: the first Fire below must
    // already reach it.
    margin.MenuChangedSignal = changed;
    margin.Initialize();
    changed->Fire({.NewScreen = ScreenId::Settings, .HideNavigation = true});
    EXPECT_FALSE(object.ActiveSelf());
    // The object is inactive at this point, so the margin has to keep its subscription while
    // hidden, or no later screen could bring it back.
    changed->Fire({.NewScreen = ScreenId::Home});
    EXPECT_TRUE(object.ActiveSelf());
    margin.Dispose();
    // The same change that hid the object above. It is active now, so it staying active shows that
    // Dispose ended the subscription.
    changed->Fire({.NewScreen = ScreenId::Settings, .HideNavigation = true});
    EXPECT_TRUE(object.ActiveSelf()) << "no longer listening";
}

TEST_F(MenuPieces, TheGamepadCursorShowsOnlyWhileTheGamepadModuleIsOnInItsHoverColourOverAButton) {
    engine::GameObject& events = engine::GameObject::Create("EventSystem");
    events.AddComponent<engine::ui::EventSystem>();
    auto& module = events.AddComponent<engine::ui::GamepadPointerInputModule>();
    module.SetEnabled(false);
    engine::GameObject& cursorObject = engine::GameObject::Create("Cursor");
    engine::GameObject& imageObject = engine::GameObject::Create("Image");
    engine::ui::EnsureRectTransform(imageObject);
    // A marker position: if the hidden cursor were moved anyway, x would no longer read 5.
    imageObject.GetTransform().SetPosition({5, 5, 0});
    auto& cursor = cursorObject.AddComponent<GamepadCursor>();
    // The image sits on an object of its own, so it can be switched off without deactivating the
    // object that carries the cursor.
    cursor._cursorImage = &imageObject.AddComponent<engine::ui::Image>();
    cursor.Tick();
    EXPECT_FALSE(imageObject.ActiveSelf());
    EXPECT_EQ(imageObject.GetTransform().GetPosition().x, 5.0f) << "not moved while hidden";
    module.SetEnabled(true);
    cursor.Tick();
    EXPECT_TRUE(imageObject.ActiveSelf());
    EXPECT_EQ(imageObject.GetTransform().GetPosition().x, module.Position().x);
    EXPECT_EQ(cursor._cursorImage->color, cursor._standardColor);
}

TEST_F(MenuPieces, TheGamepadCursorStaysAtTheModulesScreenPointThroughTheLayoutOfAScaledCanvas) {
    // 1280x720 against the 1920x1080 reference: canvas units are not pixels, and the layout pass places the
    // pointer from its anchored position (as written, it sat at its anchor, the bottom-left corner).
    engine::GameObject& events = engine::GameObject::Create("EventSystem");
    events.AddComponent<engine::ui::EventSystem>();
    auto& module = events.AddComponent<engine::ui::GamepadPointerInputModule>();
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    engine::ui::EnsureRectTransform(canvas);
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::CanvasScaler>();
    engine::GameObject& root = engine::GameObject::Create("GamepadCursor");
    engine::ui::EnsureRectTransform(root).SetParent(canvas.GetComponent<engine::ui::RectTransform>(), false);
    // Anchors from corner to corner with a zero size delta make this rect fill the canvas, so the
    // pointer's bottom-left anchor is the canvas's own corner.
    root.GetComponent<engine::ui::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    root.GetComponent<engine::ui::RectTransform>()->SetSizeDelta({0, 0});
    engine::GameObject& pointer = engine::GameObject::Create("Pointer");
    auto& rect = engine::ui::EnsureRectTransform(pointer);
    rect.SetParent(root.GetComponent<engine::ui::RectTransform>(), false);
    // Both anchors at one point: the anchored position then counts from that corner, and the size
    // delta is the plain size, 28 by 28 canvas units.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetSizeDelta({28, 28});
    auto& cursor = root.AddComponent<GamepadCursor>();
    cursor._cursorImage = &pointer.AddComponent<engine::ui::Image>();
    // The first step lays the canvas out before the cursor converts a screen point into it. The
    // step after the tick runs the layout again, which would undo a position that the anchors do
    // not carry.
    _engine->Step(1.0f / 60.0f);
    cursor.Tick();
    _engine->Step(1.0f / 60.0f);
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre whatever the pivot
    // is.
    const auto corners = rect.GetWorldCorners();
    const engine::Vector2 centre = engine::ui::WorldToScreenPointInCanvas(
        pointer, {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0});
    EXPECT_NEAR(centre.x, module.Position().x, 1.0f);
    EXPECT_NEAR(centre.y, module.Position().y, 1.0f);
    // Half of 1280. At a scale of 1280/1920 the pointer has to stand at 960 canvas units to land
    // on pixel 640, so mixing up the two units would miss by far more than the tolerance.
    EXPECT_NEAR(module.Position().x, 640.0f, 1.0f) << "the module starts at the screen's centre";
}

TEST_F(MenuPieces, ANavigationButtonOpensItsScreenAndShowsItsBadge) {
    auto requests = std::make_shared<app::RequestActiveMenuSignal>();
    struct Seen {
        // Starts on values the first press must replace, so a request that never arrives fails the
        // checks.
        ScreenId screen = ScreenId::Back;
        const void* context = nullptr;
        void On(ScreenTransitionType, ScreenId s, const void* c) {
            screen = s;
            context = c;
        }
    } seen;
    requests->Register(&seen, &Seen::On);
    engine::GameObject& object = engine::GameObject::Create("Social");
    engine::ui::EnsureRectTransform(object);
    auto& button = object.AddComponent<engine::ui::Button>();
    auto& nav = object.AddComponent<MenusNavButton>();
    nav._menu = ScreenId::Social;
    nav.RequestActiveMenuSignal = requests;
    engine::GameObject& badge = engine::GameObject::Create("Badge");
    nav._alertBadge = &badge;
    nav._alertCountText = &engine::GameObject::Create("Count").AddComponent<engine::ui::Text>();
    button.onClick.Invoke();
    EXPECT_EQ(seen.screen, ScreenId::Social);
    ASSERT_NE(seen.context, nullptr);
    // The context is an untyped pointer. For the social screen it points at an int with the tab
    // choice, so sender and receiver must agree on that type.
    EXPECT_EQ(*static_cast<const int*>(seen.context), SocialMenuTabChooseAutomatically);
    // Changed after the first press with nothing wired again: the button reads its target at the
    // moment it is pressed.
    nav._menu = ScreenId::Store;
    button.onClick.Invoke();
    EXPECT_EQ(seen.screen, ScreenId::Store);
    EXPECT_EQ(seen.context, nullptr);

    nav.PopulateAlertsBadge(3);
    EXPECT_TRUE(badge.ActiveSelf());
    EXPECT_EQ(nav._alertCountText->GetText(), "3");
    // Zero hides the badge but still writes the text, so no old count is left to show up later.
    nav.PopulateAlertsBadge(0);
    EXPECT_FALSE(badge.ActiveSelf());
    EXPECT_EQ(nav._alertCountText->GetText(), "0");
    // This overload takes the visibility and the text separately, for labels that are not a plain
    // number.
    nav.PopulateAlertsBadge(true, "9+");
    EXPECT_TRUE(badge.ActiveSelf());
    EXPECT_EQ(nav._alertCountText->GetText(), "9+");
    // The listener is a local while the signal is shared with the navigation button, so it is
    // taken off before it goes out of scope.
    requests->UnRegister(&seen, &Seen::On);
}

TEST_F(MenuPieces, ASafeAreaIsAppliedOnceAndAnUnchangedOneChangesNothing) {
    engine::GameObject& object = engine::GameObject::Create("Area");
    auto& area = object.AddComponent<CanvasSafeArea>();
    area._uiArea = &engine::ui::EnsureRectTransform(object);
    area.CheckSafeArea({100, 0, 1720, 1080}, 1920, 1080);
    EXPECT_FLOAT_EQ(area._uiArea->GetAnchorMin().x, 100.0f / 1920);
    // Resets the anchors by hand so that a second application would show: it would put the left
    // anchor back at 100/1920, about 0.052, instead of 0.
    area._uiArea->SetAnchors({0, 0}, {1, 1});
    area.CheckSafeArea({100, 0, 1720, 1080}, 1920, 1080);
    EXPECT_EQ(area._uiArea->GetAnchorMin().x, 0.0f) << "the same area again is left alone";
    EXPECT_EQ(area.CurrentSafeArea(), (engine::Rect{100, 0, 1720, 1080}));
}

}  // namespace
}  // namespace skyrend::ui
