// The store tutorial in the game's own composition, drawn in a real window: the boot reaches the home
// screen, the signed-in player is back from the first match with the store tutorial enabled, and the menus
// load again. The home screen lies under the dark scrim, the store button is lifted above it at its own
// place and the bubble stands at its left with its text; the screen is written as a PNG and probed there.
// Only the lifted control stands above the scrim: the home's Play button is dimmed unless it is the one
// lifted.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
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
#include "ui/tutorial/MenuTutorialWindow.h"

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

// A tutorial that lifts one of the home's controls, and another control of the home left under the scrim.
struct LiftCase {
    const char* Tutorial;
    const char* Lifted;  // by name: lifted into the overlay
    const char* Parent;  // the node it was lifted from, by path below the home screen
    const char* Dimmed;  // by path below the home screen
    const char* Png;
};

void PrintTo(const LiftCase& row, std::ostream* out) {
    *out << row.Tutorial;
}

class MenuTutorialLiftTest : public TutorialWindowTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(MenuTutorialLiftTest, OnlyTheLiftedControlStandsAboveTheScrim) {
    const LiftCase& row = GetParam();
    ASSERT_TRUE(StartTutorial(window, 1, {row.Tutorial})) << "the menus load again and the tutorial starts";
    const auto controller = FromMenus<MenuController>();
    ASSERT_TRUE(controller);
    engine::GameObject* lifted = engine::GameObject::Find(row.Lifted);
    engine::GameObject& home = controller->GetMenuById(ScreenId::Home)->GetGameObject();
    engine::GameObject* parent = FindUiNode(home, row.Parent);
    engine::GameObject* dimmed = FindUiNode(home, row.Dimmed);
    ASSERT_TRUE(lifted != nullptr && parent != nullptr && dimmed != nullptr);

    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, row.Png);
    const Box liftedBox = BoxOf(*lifted);
    ASSERT_GT(liftedBox.Area(), 0);
    // It keeps its place on screen: within the node it was lifted from.
    const Box from = BoxOf(*parent);
    EXPECT_GE(liftedBox.left, from.left - 1) << row.Lifted << " stays within " << row.Parent;
    EXPECT_GE(liftedBox.bottom, from.bottom - 1) << row.Lifted << " stays within " << row.Parent;
    EXPECT_LE(liftedBox.right, from.right + 1) << row.Lifted << " stays within " << row.Parent;
    EXPECT_LE(liftedBox.top, from.top + 1) << row.Lifted << " stays within " << row.Parent;
    const engine::Color liftedColour = lifted->GetComponent<engine::ui::Image>()->color;
    EXPECT_GT(CountNear(pixels, liftedBox, liftedColour, 0.16f), liftedBox.Area() / 3)
        << row.Lifted << " is drawn above the scrim in its own colour";
    const Box dimmedBox = BoxOf(*dimmed);
    ASSERT_GT(dimmedBox.Area(), 0);
    const engine::Color dimmedColour = dimmed->GetComponent<engine::ui::Image>()->color;
    EXPECT_LT(MeanBrightness(pixels, dimmedBox), Brightness(dimmedColour) * 0.6f)
        << row.Dimmed << " is darkened by the scrim";
    EXPECT_LT(CountNear(pixels, dimmedBox, dimmedColour, 0.16f), dimmedBox.Area() / 20)
        << row.Dimmed << " shows nowhere in its own colour";
}

INSTANTIATE_TEST_SUITE_P(HomeControls, MenuTutorialLiftTest,
                         ::testing::Values(LiftCase{"OpenStoreTutorial", "StoreButton", "TopBar",
                                                    "ActionBar/PlayButton", "menu-tutorial-play-dimmed.png"},
                                           LiftCase{"PressPlayTutorial", "PlayButton", "ActionBar",
                                                    "TopBar/StoreButton", "menu-tutorial-play-lifted.png"}),
                         [](const ::testing::TestParamInfo<LiftCase>& info) {
                             return std::string(info.param.Tutorial);
                         });

}  // namespace
}  // namespace skyrend::ui
