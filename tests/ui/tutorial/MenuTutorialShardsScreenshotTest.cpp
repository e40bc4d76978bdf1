// The shards tutorial in the game's own composition, drawn in a real window: back home from the first
// match, the play shards stand lifted above the dark scrim with the bubble at their left and its OK button;
// after OK the shard meter in the top bar is lifted instead and, once the shards have flown to it, shown
// with the bubble at its right. Both screens are
// written as PNGs and probed there.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "app/audio/PublishedAudio.h"
#include "engine/animation/AnimationSlot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/tutorial/MenuTutorialWindow.h"

namespace skyrend::ui {
namespace {

using namespace tutorial_window;

class MenuTutorialShardsScreenshotTest : public TutorialWindowTest {};

// `control` lifted: drawn in its own colour over a third of its box at least, while `dimmed` stays under
// the scrim; the bubble stands bright at the side it is given, level with the control.
void ExpectHighlighted(const std::vector<std::uint8_t>& pixels, const engine::GameObject& control,
                       const engine::GameObject& dimmed, const engine::GameObject& bubble,
                       bool bubbleOnLeft) {
    const Box box = BoxOf(control);
    ASSERT_GT(box.Area(), 0);
    const engine::Color colour = control.GetComponent<engine::ui::Image>()->color;
    EXPECT_GT(CountNear(pixels, box, colour, 0.16f), box.Area() / 3) << "drawn above the scrim";
    const float lit = Brightness(dimmed.GetComponent<engine::ui::Image>()->color);
    EXPECT_LT(MeanBrightness(pixels, BoxOf(dimmed)), lit * 0.6f) << "the scrim darkens the rest";
    const Box at = BoxOf(bubble);
    if (bubbleOnLeft)
        EXPECT_LE(at.right, box.left + 2) << "at the control's left";
    else
        EXPECT_GE(at.left, box.right - 2) << "at the control's right";
    EXPECT_LE(at.bottom, (box.bottom + box.top) / 2);
    EXPECT_GE(at.top, (box.bottom + box.top) / 2);
    EXPECT_GT(MeanBrightness(pixels, at), 0.6f);
    EXPECT_GE(CountNear(pixels, at, {0.11f, 0.15f, 0.25f, 1.0f}, 0.2f), 20) << "its text is drawn";
}

TEST_F(MenuTutorialShardsScreenshotTest, ThePlayShardsThenTheShardMeterStandLitWithTheirBubbles) {
    ASSERT_TRUE(StartTutorial(window, 1, {"CollectShardsTutorial"}))
        << "the menus load again and the shards tutorial starts";

    const auto scripter = FromMenus<MenuTutorialScripter>();
    const auto controller = FromMenus<MenuController>();
    ASSERT_TRUE(scripter && controller && scripter->View);
    engine::GameObject* shards = engine::GameObject::Find("PlayShards");
    // Left of the pilot, clear of both bubbles.
    engine::GameObject* howToPlay =
        FindUiNode(controller->GetMenuById(ScreenId::Home)->GetGameObject(), "Links/HowToPlay");
    engine::GameObject* ok = FindUiNode(scripter->View->Bubble(), "OkButton");
    ASSERT_TRUE(shards != nullptr && howToPlay != nullptr && ok != nullptr);

    const std::vector<std::uint8_t> first = Capture(window);
    Save(first, "menu-tutorial-collect-shards.png");
    ExpectHighlighted(first, *shards, *howToPlay, scripter->View->Bubble(), true);
    EXPECT_EQ(FindUiNode(scripter->View->Bubble(), "Text")->GetComponent<engine::ui::Text>()->GetText(),
              "Collect your shards.");
    // The OK button, dark on the light bubble.
    const Box okBox = BoxOf(*ok);
    ASSERT_GT(okBox.Area(), 0);
    EXPECT_LT(MeanBrightness(first, okBox), 0.45f);

    // The shards fly to the lifted meter first; the bubble comes once they have arrived.
    ok->GetComponent<engine::ui::Button>()->onClick.Invoke();
    ASSERT_TRUE(app::StepUntil(
        window, [&] { return scripter->View->BubbleShown(); }, 60.0))
        << "the shard fountain ends";
    app::StepUntil(
        window, [] { return false; }, 0.3);
    engine::GameObject* meter = engine::GameObject::Find("ShardMeter");
    ASSERT_NE(meter, nullptr);
    ASSERT_EQ(meter->GetTransform().GetParent(), &scripter->View->Foreground().GetTransform()) << "lifted";
    const std::vector<std::uint8_t> second = Capture(window);
    Save(second, "menu-tutorial-open-shard-pack.png");
    ExpectHighlighted(second, *meter, *howToPlay, scripter->View->Bubble(), false);
    EXPECT_EQ(FindUiNode(scripter->View->Bubble(), "Text")->GetComponent<engine::ui::Text>()->GetText(),
              "Open your shard pack.");
    EXPECT_FALSE(ok->ActiveSelf());
}

}  // namespace
}  // namespace skyrend::ui
