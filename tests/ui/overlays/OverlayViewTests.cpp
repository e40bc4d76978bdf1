// The foreground overlay: a lifted element leaves a placeholder in its slot, goes back to the placeholder's
// place, is lifted only once at a time, and routes its button's press to the callback only while lifted.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "ui/overlays/OverlayView.h"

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
    auto& button = play.AddComponent<engine::ui::Button>();
    Child(screen, "Quit");
    engine::GameObject& layer = engine::GameObject::Create("Foreground");
    auto& overlay = layer.AddComponent<OverlayView>();

    int pressed = 0;
    overlay.MoveToForeground(play.GetTransform(), [&pressed](engine::ui::Button&) { ++pressed; });
    EXPECT_EQ(play.GetTransform().GetParent(), &layer.GetTransform());
    ASSERT_EQ(screen.GetTransform().ChildCount(), 3u);
    engine::GameObject& slot = screen.GetTransform().GetChild(1).GetGameObject();
    EXPECT_EQ(slot.GetName(), "PlayPlaceholder") << "the placeholder takes the element's place";
    ASSERT_NE(slot.GetComponent<engine::ui::LayoutElement>(), nullptr);
    EXPECT_EQ(slot.GetComponent<engine::ui::LayoutElement>()->preferredHeight, 80.0f);

    overlay.MoveToForeground(play.GetTransform());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Transform is already in foreground: Play"));
    EXPECT_EQ(overlay.Lifted(), 1u);

    button.onClick.Invoke();
    EXPECT_EQ(pressed, 1);
    Child(screen, "Banner").GetTransform().SetSiblingIndex(0);  // a sibling added in between
    overlay.Reset(play.GetTransform());
    EXPECT_EQ(play.GetTransform().GetParent(), &screen.GetTransform());
    EXPECT_EQ(play.GetTransform().GetSiblingIndex(), 2) << "the placeholder's place, after Banner and Title";
    EXPECT_EQ(screen.GetTransform().ChildCount(), 4u) << "the placeholder is gone";
    button.onClick.Invoke();
    EXPECT_EQ(pressed, 1) << "no longer routed after the reset";
    EXPECT_EQ(overlay.Lifted(), 0u);
}

}  // namespace
}  // namespace skyrend::ui
