// The store tutorial in the game's own composition, drawn in a real window: the boot reaches the home
// screen, the signed-in player is back from the first match with the store tutorial enabled, and the menus
// load again. The home screen lies under the dark scrim, the store button is lifted above it at its own
// place and the bubble stands at its left with its text; the screen is written as a PNG and probed there.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "app/audio/PublishedAudio.h"
#include "app/scenes/SceneLoader.h"
#include "app/scenes/SceneNames.h"
#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/animation/AnimationSlot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "support/menus/MenusWindow.h"
#include "ui/layout/UiLayouts.h"
#include "ui/lobby/MenuTutorialScripter.h"
#include "ui/menus/MenuController.h"

namespace skyrend::ui {
namespace {

using namespace engine::screenshot;

using test::Box;
using test::BoxOf;
using test::Brightness;
using test::CountNear;
using test::MeanBrightness;

class MenuTutorialScreenshotTest : public test::GameWindowTest {
protected:
    MenuTutorialScreenshotTest() : GameWindowTest({.GameAudio = true, .WindowInput = false}) {}
};

TEST_F(MenuTutorialScreenshotTest, TheStoreButtonStandsLitAboveTheScrimWithItsBubble) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    const auto loader = project.Get<app::SceneLoader>();
    ASSERT_TRUE(cache && cache->UserData && cache->UserData->Profile && loader);
    ASSERT_FALSE(test::FromScenes<MenuTutorialScripter>()->IsActive())
        << "the offline player has no tutorials";
    cache->UserData->Profile->TotalGames = 1;
    cache->UserData->TutorialList = std::vector<std::string>{"OpenStoreTutorial"};
    ASSERT_TRUE(app::StepUntil(
        window, [&] { return !loader->IsLoading(); }, 20));
    loader->LoadMenuScene(ScreenId::Home, false);
    ASSERT_TRUE(app::StepUntil(
        window,
        [] {
            const auto scripter = test::FromScenes<MenuTutorialScripter>();
            return test::Showing(ScreenId::Home) && scripter && scripter->IsActive();
        },
        30))
        << "the menus load again and the store tutorial starts";
    app::StepUntil(
        window, [] { return false; }, 0.8);  // the home screen's transition settles

    const auto scripter = test::FromScenes<MenuTutorialScripter>();
    const auto controller = test::FromScenes<MenuController>();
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
