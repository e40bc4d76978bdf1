// The store tutorial in the game's own composition, drawn in a real window: the boot reaches the home
// screen, the signed-in player is back from the first match with the store tutorial enabled, and the menus
// load again. The home screen lies under the dark scrim, the store button is lifted above it at its own
// place and the bubble stands at its left with its text; the screen is written as a PNG and probed there.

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
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "ui/layout/UiLayouts.h"
#include "ui/lobby/MenuTutorialWindow.h"

namespace skyrend::ui {
namespace {

using namespace tutorial_window;

class MenuTutorialScreenshotTest : public TutorialWindowTest {};

TEST_F(MenuTutorialScreenshotTest, TheStoreButtonStandsLitAboveTheScrimWithItsBubble) {
    ASSERT_TRUE(StartTutorial(window, 1, {"OpenStoreTutorial"}))
        << "the menus load again and the store tutorial starts";

    const auto scripter = FromMenus<MenuTutorialScripter>();
    const auto controller = FromMenus<MenuController>();
    ASSERT_TRUE(scripter && controller && scripter->View);
    engine::GameObject* store = engine::GameObject::Find("StoreButton");  // lifted into the overlay
    ASSERT_NE(store, nullptr);
    engine::GameObject* playModes =
        FindUiNode(controller->GetMenuById(ScreenId::Home)->GetGameObject(), "ActionBar/PlayModeButton");
    ASSERT_NE(playModes, nullptr);

    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, "menu-tutorial-open-store.png");

    // The lifted store button keeps its place and its colour; a button left under the scrim is darkened.
    const Box storeBox = BoxOf(*store);
    ASSERT_GT(storeBox.Area(), 0);
    const engine::Color storeColour = store->GetComponent<engine::ui::Image>()->color;
    EXPECT_GT(CountNear(pixels, storeBox, storeColour, 0.16f), storeBox.Area() / 3)
        << "drawn above the scrim";
    const Box dimmed = BoxOf(*playModes);
    const float playModesLit = Brightness(playModes->GetComponent<engine::ui::Image>()->color);
    EXPECT_LT(MeanBrightness(pixels, dimmed), playModesLit * 0.6f) << "the scrim darkens the rest";

    // The bubble stands beside it, light, with its text in dark glyphs.
    const Box bubble = BoxOf(scripter->View->Bubble());
    EXPECT_LE(bubble.right, storeBox.left + 2) << "to the button's left";
    EXPECT_GE(bubble.left, 0);
    EXPECT_LE(bubble.bottom, (storeBox.bottom + storeBox.top) / 2);
    EXPECT_GE(bubble.top, (storeBox.bottom + storeBox.top) / 2);
    EXPECT_GT(MeanBrightness(pixels, bubble), 0.7f);
    EXPECT_EQ(FindUiNode(scripter->View->Bubble(), "Text")->GetComponent<engine::ui::Text>()->GetText(),
              "Open the store.");
    EXPECT_GE(CountNear(pixels, bubble, {0.11f, 0.15f, 0.25f, 1.0f}, 0.2f), 20) << "its text is drawn";
}

}  // namespace
}  // namespace skyrend::ui
