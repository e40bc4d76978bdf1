// The valor road of the composed game in a window: a player at valor 250 (highest 450) who collected the
// first milestone presses the home screen's valor meter; the road opens on the next milestone, which is
// marked collectable, with the valor sliders and label. The screen is written as PNG and probed; offline a
// press on the collectable milestone toasts instead of sending.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "support/menus/MenusWindow.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/home/HomeMeters.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/progression/SeasonRoad.h"
#include "ui/progression/ValorRoad.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;
using test::Shows;

class ValorRoadScreenshotTest : public test::GameWindowTest {};

TEST_F(ValorRoadScreenshotTest, TheValorMeterOpensTheRoadOnTheNextMilestoneToCollect) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache && cache->UserData && cache->UserData->Profile);
    cache->UserData->Profile->Valor = 250;
    cache->UserData->Profile->ValorHighest = 450;
    cache->UserData->Profile->LastMilestoneID = 1;

    GameObject* meter = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/TopBar/Valor/Collect_Button");
    ASSERT_NE(meter, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *meter, [] { return Shows(ScreenId::ValorRoad); }));
    auto* road = dynamic_cast<ui::ValorRoadMenu*>(test::Screen(ScreenId::ValorRoad));
    ASSERT_NE(road, nullptr);
    ASSERT_TRUE(StepUntil(
        window, [&] { return !road->Scrolling(); }, 10));
    StepUntil(
        window, [] { return false; }, 1.0);

    GameObject* root = test::MenuNode("MenusRoot/SafeArea/Menus/ValorRoadScreen");
    ASSERT_NE(root, nullptr);
    auto* valor = ui::At<engine::ui::Text>(root, "ProgressBarContainer/ValorText");
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->GetText(), "250");
    ui::ValorRoadEntry* next = road->Row(2);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->IsNextToComplete);

    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "valor-road.png");
    // The collectable milestone glows amber; the one after it (unlocked, not next) does not.
    const test::Box glow = test::BoxOf(*ui::FindUiNode(next->GetGameObject(), "Root"));
    ASSERT_GT(glow.Area(), 0);
    const test::Box plain = test::BoxOf(*ui::FindUiNode(road->Row(3)->GetGameObject(), "Root"));
    EXPECT_GT(test::ShareInHue(shot, glow, test::HueOf(engine::Color{0.95f, 0.79f, 0.3f, 1.0f})),
              test::ShareInHue(shot, plain, test::HueOf(engine::Color{0.95f, 0.79f, 0.3f, 1.0f})) + 0.1f);
    // The current valor's fill stands in the bar: 250 lies a half past the second of ten milestones.
    const test::Box bar = test::BoxOf(*ui::FindUiNode(*root, "ProgressBarContainer/Valor"));
    ASSERT_GT(bar.Area(), 0);
    const int width = bar.right - bar.left;
    const test::Box filled{bar.left, bar.bottom, bar.left + width / 5, bar.top};
    const test::Box empty{bar.left + width * 3 / 4, bar.bottom, bar.right, bar.top};
    EXPECT_GT(test::MeanBrightness(shot, filled), test::MeanBrightness(shot, empty) + 0.1f);

    // Offline the collect is not sent: the toast says the service is away.
    GameObject* button = ui::FindUiNode(next->GetGameObject(), "Root");
    ASSERT_TRUE(test::ClickUntil(window, *button, [&] {
        const auto overlays = project.Get<ui::OverlayLayer>();
        return overlays && overlays->Message != nullptr && overlays->Message->Shown();
    }));
    Save(Capture(window), "valor-road-offline-collect.png");
    EXPECT_FALSE(road->CollectPending());
}

// The home shard meter opens the season road on the player's tiers: the next free tier marked collectable,
// the pass track gated, the next goal with its skip price.
TEST_F(ValorRoadScreenshotTest, TheShardMeterOpensTheSeasonRoad) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache && cache->UserData);
    auto season = std::make_shared<data::PlayerSeasonData>();
    season->ID = 1;
    season->ProgressAmount = 250;
    season->LastTierID = 1;
    cache->UserData->Seasons.emplace();
    cache->UserData->Seasons->push_back(season);
    // The home screen reads the record as it shows again (here: its meter, as after a sign-in).
    auto* shardMeter =
        ui::At<ui::ShardMeter>(test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen"), "TopBar/ShardMeter");
    ASSERT_NE(shardMeter, nullptr);
    shardMeter->Init(0);

    GameObject* meter = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/TopBar/ShardMeter");
    ASSERT_NE(meter, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *meter, [] { return Shows(ScreenId::SeasonRoad); }));
    auto* road = dynamic_cast<ui::SeasonRoadMenu*>(test::Screen(ScreenId::SeasonRoad));
    ASSERT_NE(road, nullptr);
    ASSERT_TRUE(StepUntil(
        window, [&] { return !road->Scrolling(); }, 10));
    StepUntil(
        window, [] { return false; }, 1.0);
    ui::SeasonRoadEntryCouple* next = road->Row(3);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->Entry->IsNextToComplete);
    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "season-road.png");
    // The collectable free reward glows amber above the plain one of the tier after it.
    const engine::Color amber{0.95f, 0.79f, 0.3f, 1.0f};
    const test::Box glow = test::BoxOf(*ui::FindUiNode(next->GetGameObject(), "Free/Root"));
    const test::Box plain = test::BoxOf(*ui::FindUiNode(road->Row(4)->GetGameObject(), "Free/Root"));
    EXPECT_GT(test::ShareInHue(shot, glow, test::HueOf(amber)),
              test::ShareInHue(shot, plain, test::HueOf(amber)));
    // The goal's skip button stands under the tier after it.
    EXPECT_TRUE(road->Row(4)->SkipShown());
    const test::Box skip = test::BoxOf(*ui::FindUiNode(road->Row(4)->GetGameObject(), "Skip"));
    EXPECT_GT(skip.Area(), 0);
}

}  // namespace
}  // namespace skyrend::app
