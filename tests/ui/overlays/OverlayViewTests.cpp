// The foreground overlay: a lifted element leaves a placeholder in its slot that covers its rect on screen
// (whatever its pivot and scale), goes back to the placeholder's place, is lifted only once at a time, and
// routes its button's press to the callback only while lifted.
// The ready-error toast: raised by a touch of one of the first two fingers on a button that no ignore list
// names, once while it shows.

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/overlays/OverlayView.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {
namespace {

engine::GameObject& Child(engine::GameObject& parent, const char* name) {
    engine::GameObject& child = engine::GameObject::Create(name);
    engine::ui::EnsureRectTransform(child);
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    return child;
}

TEST(OverlayView, ALiftedElementKeepsItsSlotAndReturnsToIt) {
    engine::InputSystem input;
    auto engine = engine::test::MakeUiEngine(input, {});
    engine::test::LogCapture log;
    engine::GameObject& screen = engine::GameObject::Create("Screen");
    engine::ui::EnsureRectTransform(screen);
    screen.AddComponent<engine::ui::VerticalLayoutGroup>();
    Child(screen, "Title");
    engine::GameObject& play = Child(screen, "Play");
    play.AddComponent<engine::ui::LayoutElement>().preferredHeight = 80.0f;
    auto& button = play.AddComponent<PressedButton>();
    Child(screen, "Quit");
    engine::GameObject& layer = engine::GameObject::Create("Foreground");
    auto& overlay = layer.AddComponent<OverlayView>();

    int pressed = 0;
    overlay.MoveToForeground(play.GetTransform(), [&pressed](PressedButton&) { ++pressed; });
    EXPECT_EQ(play.GetTransform().GetParent(), &layer.GetTransform());
    ASSERT_EQ(screen.GetTransform().ChildCount(), 3u);
    engine::GameObject& slot = screen.GetTransform().GetChild(1).GetGameObject();
    EXPECT_EQ(slot.GetName(), "PlayPlaceholder") << "the placeholder takes the element's place";
    ASSERT_NE(slot.GetComponent<engine::ui::LayoutElement>(), nullptr);
    EXPECT_EQ(slot.GetComponent<engine::ui::LayoutElement>()->preferredHeight, 80.0f);

    overlay.MoveToForeground(play.GetTransform());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Transform is already in foreground: Play"));
    EXPECT_EQ(overlay.Lifted(), 1u);

    button.InvokeEvents();
    button.onClick.Invoke();
    EXPECT_EQ(pressed, 1) << "routed from ButtonPressed, not from the plain click";
    Child(screen, "Banner").GetTransform().SetSiblingIndex(0);  // a sibling added in between
    overlay.Reset(play.GetTransform());
    EXPECT_EQ(play.GetTransform().GetParent(), &screen.GetTransform());
    EXPECT_EQ(play.GetTransform().GetSiblingIndex(), 2) << "the placeholder's place, after Banner and Title";
    EXPECT_EQ(screen.GetTransform().ChildCount(), 4u) << "the placeholder is gone";
    button.InvokeEvents();
    EXPECT_EQ(pressed, 1) << "no longer routed after the reset";
    EXPECT_EQ(overlay.Lifted(), 0u);

    overlay.MoveToForeground(
        play.GetTransform(), [&pressed](PressedButton&) { ++pressed; }, /*pressOnClick=*/true);
    button.onClick.Invoke();
    EXPECT_EQ(pressed, 2) << "press on click: the plain click";
    overlay.ResetAll();
    EXPECT_EQ(play.GetTransform().GetParent(), &screen.GetTransform());
}

// An element placed by a pivot and scale of its own, lifted: its placeholder covers the rect it had.
struct PlacedElement {
    const char* Name;
    engine::Vector2 AnchorMin, AnchorMax, Pivot, Position, Size;
    engine::Vector3 Scale;
};

void PrintTo(const PlacedElement& element, std::ostream* out) {
    *out << element.Name;
}

class OverlayPlaceholder : public ::testing::TestWithParam<PlacedElement> {};

TEST_P(OverlayPlaceholder, CoversTheLiftedElementsRectOnScreen) {
    const PlacedElement& row = GetParam();
    engine::InputSystem input;
    auto engine = engine::test::MakeUiEngine(input, {});
    engine::GameObject& screen = engine::GameObject::Create("Screen");
    auto& area = engine::ui::EnsureRectTransform(screen);
    area.SetSizeDelta({420.0f, 272.0f});
    screen.GetTransform().SetPosition({900.0f, 200.0f, 0.0f});
    engine::GameObject& element = Child(screen, row.Name);
    auto& rect = *element.GetComponent<engine::ui::RectTransform>();
    rect.SetAnchors(row.AnchorMin, row.AnchorMax);
    rect.SetPivot(row.Pivot);
    rect.SetSizeDelta(row.Size);
    rect.SetAnchoredPosition(row.Position);
    element.GetTransform().SetLocalScale(row.Scale);
    const std::array<engine::Vector3, 4> before = rect.GetWorldCorners();
    engine::GameObject& layer = engine::GameObject::Create("Foreground");
    engine::ui::EnsureRectTransform(layer);
    auto& overlay = layer.AddComponent<OverlayView>();

    overlay.MoveToForeground(element.GetTransform());
    engine::GameObject* slot = FindUiNode(screen, std::string(row.Name) + "Placeholder");
    ASSERT_NE(slot, nullptr);
    const std::array<engine::Vector3, 4> corners =
        slot->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].x, before[i].x, 0.01f) << "corner " << i;
        EXPECT_NEAR(corners[i].y, before[i].y, 0.01f) << "corner " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, OverlayPlaceholder,
                         ::testing::Values(
                             // The home's Play button: stretched along the bottom edge, pivot on it.
                             PlacedElement{"BottomEdge",
                                           {0.0f, 0.0f},
                                           {1.0f, 0.0f},
                                           {0.5f, 0.0f},
                                           {0.0f, 0.0f},
                                           {0.0f, 140.0f},
                                           {1.0f, 1.0f, 1.0f}},
                             PlacedElement{"TopRightCorner",
                                           {1.0f, 1.0f},
                                           {1.0f, 1.0f},
                                           {1.0f, 1.0f},
                                           {-16.0f, -16.0f},
                                           {72.0f, 72.0f},
                                           {1.0f, 1.0f, 1.0f}},
                             PlacedElement{"ScaledCentre",
                                           {0.5f, 0.5f},
                                           {0.5f, 0.5f},
                                           {0.25f, 0.75f},
                                           {10.0f, -20.0f},
                                           {120.0f, 60.0f},
                                           {1.5f, 0.5f, 1.0f}}),
                         [](const ::testing::TestParamInfo<PlacedElement>& info) {
                             return std::string(info.param.Name);
                         });

struct Toasts final : IMenuToast {
    std::vector<std::string> Shown;
    void Display(const std::string& message, float) override { Shown.push_back(message); }
};

TEST(DisplayErrorOnUIPress, OnlyAButtonTouchedByOneOfTheFirstTwoFingersRaisesTheToastOnce) {
    engine::InputSystem input;
    auto engine = engine::test::MakeUiEngine(input, engine::HeadlessBackend::Options{1280, 720, true});
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    engine::ui::EnsureRectTransform(canvas);
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::GraphicRaycaster>();
    auto place = [&canvas](const char* name, engine::Vector2 at) -> engine::GameObject& {
        engine::GameObject& object = Child(canvas, name);
        auto& rect = engine::ui::EnsureRectTransform(object);
        rect.SetSizeDelta({200.0f, 100.0f});
        rect.SetAnchoredPosition(at);
        object.AddComponent<engine::ui::Image>();
        return object;
    };
    engine::GameObject& play = place("Play", {0.0f, 0.0f});
    play.AddComponent<engine::ui::Button>();
    place("Picture", {-400.0f, 0.0f});
    engine::GameObject& chat = place("Chat", {400.0f, 0.0f});
    chat.AddComponent<engine::ui::Button>();
    engine::GameObject& events = engine::GameObject::Create("EventSystem");
    events.AddComponent<engine::ui::EventSystem>();
    events.AddComponent<engine::ui::StandaloneInputModule>();

    auto toasts = std::make_shared<Toasts>();
    auto ignored = std::make_shared<ErrorDisplayIgnoreList>();
    auto& lister = engine::GameObject::Create("ChatIgnore").AddComponent<IgnoreObjectsOnErrorDisplay>();
    lister.IgnoreObjects = {&chat};
    lister.MenuIgnoreList = ignored;
    lister.Initialize();
    auto& guard = engine::GameObject::Create("ReadyGuard").AddComponent<DisplayErrorOnUIPress>();
    guard.Message = toasts;
    guard.MenuIgnoreList = ignored;
    guard.Input = &input;
    bool shown = false;
    guard.MessageShown = [&shown] { return shown; };
    engine->Step(0.016f);

    auto touch = [&](int id, engine::Vector2 at) {
        input.QueueTouch(id, engine::TouchPhase::Began, at);
        engine->Step(0.016f);
        input.QueueTouch(id, engine::TouchPhase::Ended, at);
        engine->Step(0.016f);
    };
    touch(0, {240.0f, 360.0f});   // the plain picture
    touch(1, {1040.0f, 360.0f});  // the ignored chat button
    touch(2, {640.0f, 360.0f});   // a third finger on the play button
    EXPECT_TRUE(toasts->Shown.empty());
    touch(0, {640.0f, 360.0f});
    EXPECT_EQ(toasts->Shown, (std::vector<std::string>{"party.readyerror"}));
    shown = true;
    touch(1, {640.0f, 360.0f});
    EXPECT_EQ(toasts->Shown.size(), 1u) << "nothing more while the toast shows";
}

}  // namespace
}  // namespace skyrend::ui
