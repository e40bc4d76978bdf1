// The menus' top bar of the composed game in a window: over the store (opened by the home screen's store
// button) it shows the home button and the balance the store asks for; its home button brings the home screen
// back, whose own top bar carries the settings button and the balance in the bar's place. The frames are
// written as PNG and probed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "support/menus/MenusWindow.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/social/MenuTopBar.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;
using test::Shows;

class TopBarScreenshotTest : public test::GameWindowTest {};

TEST_F(TopBarScreenshotTest, OverTheStoreTheBarShowsTheHomeButtonAndTheBalanceAndItsHomeButtonGoesHome) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache && cache->UserData && cache->UserData->Profile);
    cache->UserData->Profile->Gold = 4321;
    ASSERT_TRUE(Shows(ScreenId::Home));
    GameObject* barNode = test::MenuNode("MenusRoot/SafeArea/TopBar");
    ASSERT_NE(barNode, nullptr);
    auto* bar = barNode->GetComponent<ui::MenuTopBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->BarShown());
    EXPECT_FALSE(bar->SettingsHomeShown()) << "the home screen's own bar has the settings button";
    EXPECT_FALSE(bar->CurrencyShown()) << "... and the balance";

    GameObject* store = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/TopBar/StoreButton");
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *store, [] { return Shows(ScreenId::Store); }));
    StepUntil(
        window, [] { return false; }, 1.0);
    ASSERT_TRUE(bar->SettingsHomeShown());
    ASSERT_TRUE(bar->CurrencyShown());
    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "topbar-store.png");

    GameObject* home = ui::FindUiNode(*barNode, "Bar/SettingsHome");
    ASSERT_NE(home, nullptr);
    const test::Box button = test::BoxOf(*home);
    ASSERT_GT(button.Area(), 0);
    const engine::Color slate{0.17f, 0.24f, 0.36f, 1.0f};  // the button's #2c3e5c
    EXPECT_GT(test::CountNear(shot, button, slate, 0.05f), button.Area() / 3);
    EXPECT_TRUE(ui::FindUiNode(*home, "HomeIcon")->ActiveSelf());
    EXPECT_FALSE(ui::FindUiNode(*home, "SettingsIcon")->ActiveSelf());
    GameObject* gold = ui::FindUiNode(*barNode, "Bar/TopBar_Currency/TopBar_Currency/Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(ui::FindUiNode(*gold, "Amount")->GetComponent<engine::ui::Text>()->GetText(), "4321");
    const test::Box balance = test::BoxOf(*gold);
    ASSERT_GT(balance.Area(), 0);
    const engine::Color amount{0.99f, 0.87f, 0.6f, 1.0f};  // the gold amount's #fddf98
    EXPECT_GT(test::CountNear(shot, balance, amount, 0.12f), 20) << "the amount is drawn";

    ASSERT_TRUE(test::ClickUntil(window, *home, [] { return Shows(ScreenId::Home); }));
    EXPECT_EQ(test::Controller()->Stack().size(), 1u);
    StepUntil(
        window, [] { return false; }, 0.5);
    EXPECT_FALSE(bar->SettingsHomeShown());
    const std::vector<std::uint8_t> back = Capture(window);
    Save(back, "topbar-home.png");
    // There the home screen's own settings button stands in its place.
    GameObject* own = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/TopBar/SettingsButton");
    ASSERT_NE(own, nullptr);
    const test::Box settings = test::BoxOf(*own);
    EXPECT_GT(test::CountNear(back, settings, slate, 0.05f), settings.Area() / 3);
}

}  // namespace
}  // namespace skyrend::app
