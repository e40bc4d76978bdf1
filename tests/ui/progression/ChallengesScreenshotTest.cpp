// The home screen's challenges badge of the composed game in a window: a player holding a daily challenge
// on a map and a weekly one sees the daily one's text, progress and reset timer on the badge, with the new
// mark; pressing the badge opens the challenges pop-up on the daily tab with its two rows. Both screens are
// written as PNG and probed; offline a replacement toasts instead of sending.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "support/menus/MenusWindow.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/progression/ChallengePopups.h"
#include "ui/progression/ChallengesBadge.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;

constexpr std::int64_t Now = 1'800'000'000;

std::shared_ptr<data::Challenge> Make(int id, int days, int progress, const char* description) {
    auto c = std::make_shared<data::Challenge>();
    c->ID = id;
    c->Description = description;
    c->Duration = days;
    c->Progress = progress;
    c->Requirement = 10;
    c->ExpirationTime = static_cast<std::int32_t>(Now + days * 3600);
    c->RewardTypeID = data::StoreBundleItemType::Gold;
    c->RewardAmount = 150;
    if (days == 1) c->Conditions.push_back({data::ChallengeConditionType::Map, {2}});
    return c;
}

class ChallengesScreenshotTest : public test::GameWindowTest {};

TEST_F(ChallengesScreenshotTest, TheHomeBadgeShowsTheDailyChallengeAndOpensTheChallengesPopup) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache && cache->UserData && cache->UserData->Profile);
    cache->UserData->Profile->Gold = 5000;
    cache->UserData->Challenges = std::vector<std::shared_ptr<data::Challenge>>{
        Make(1, 1, 6, "challenges/description.KillBallCarrierOnMap"),
        Make(2, 7, 2, "challenges/description.KillDead")};
    project.Get<data::ServerTime>()->SetServerTimestamp(Now);
    GameObject* node = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/ChallengesBadge");
    ASSERT_NE(node, nullptr);
    auto* badge = node->GetComponent<ui::HomeScreenChallengesBadge>();
    ASSERT_NE(badge, nullptr);
    // The home screen's badge reads the list as a sign-in's refill would.
    badge->Repopulate();
    badge->SetAlertBadgeState();
    StepUntil(
        window, [] { return false; }, 0.5);
    EXPECT_TRUE(badge->NewMarkShown());
    const std::string body = ui::At<engine::ui::Text>(node, "Body")->GetText();
    EXPECT_NE(body.find("Foundry"), std::string::npos) << body;
    EXPECT_EQ(ui::At<engine::ui::Text>(node, "ProgressBar/Label")->GetText(), "6 / 10");

    std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "challenges-badge.png");
    const test::Box bar = test::BoxOf(*ui::FindUiNode(*node, "ProgressBar"));
    ASSERT_GT(bar.Area(), 0);
    const int width = bar.right - bar.left;
    // 6 of 10: the fill stands over the first half, the last fifth is empty.
    const test::Box filled{bar.left, bar.bottom, bar.left + width / 2, bar.top};
    const test::Box empty{bar.left + width * 4 / 5, bar.bottom, bar.right, bar.top};
    EXPECT_GT(test::MeanBrightness(shot, filled), test::MeanBrightness(shot, empty) + 0.1f);
    const test::Box mark = test::BoxOf(*ui::FindUiNode(*node, "NewMark"));
    EXPECT_GT(test::ShareInHue(shot, mark, test::HueOf(engine::Color{0.91f, 0.33f, 0.25f, 1.0f})), 0.5f);

    const auto overlays = project.Get<ui::OverlayLayer>();
    ASSERT_TRUE(overlays && overlays->Menus != nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *node, [&] {
        return dynamic_cast<ui::ChallengesPopup*>(overlays->Menus->OpenMenu()) != nullptr;
    }));
    auto* popup = dynamic_cast<ui::ChallengesPopup*>(overlays->Menus->OpenMenu());
    ASSERT_TRUE(StepUntil(
        window, [&] { return !popup->IntroRunning(); }, 5));
    StepUntil(
        window, [] { return false; }, 0.5);
    EXPECT_EQ(popup->CurrentTab(), ui::ChallengeTab::Daily);
    EXPECT_EQ(cache->UserData->Preferences->LastViewedDailyChallengesExpiration, Now + 3600);
    GameObject* root = &popup->GetGameObject();
    EXPECT_EQ(ui::At<engine::ui::Text>(root, "Panel/Title")->GetText(), "Daily");
    shot = Capture(window);
    Save(shot, "challenges-popup.png");
    // The daily row stands with its bar at 6 of 10; the second row is not shown (one daily).
    const test::Box row = test::BoxOf(*ui::FindUiNode(*root, "Panel/Rows/Row0/ProgressBar"));
    ASSERT_GT(row.Area(), 0);
    const int rowWidth = row.right - row.left;
    EXPECT_GT(
        test::MeanBrightness(shot, {row.left, row.bottom, row.left + rowWidth / 2, row.top}),
        test::MeanBrightness(shot, {row.left + rowWidth * 4 / 5, row.bottom, row.right, row.top}) + 0.1f);
    EXPECT_FALSE(ui::FindUiNode(*root, "Panel/Rows/Row1")->ActiveInHierarchy());
    // The weekly tab's set is new: its mark stands red; the daily one was just seen.
    EXPECT_FALSE(ui::FindUiNode(*root, "Panel/Tabs/Tab0/Alert")->ActiveInHierarchy());
    const test::Box weekly = test::BoxOf(*ui::FindUiNode(*root, "Panel/Tabs/Tab1/Alert"));
    EXPECT_GT(test::ShareInHue(shot, weekly, test::HueOf(engine::Color{0.91f, 0.33f, 0.25f, 1.0f})), 0.5f);

    // Offline the replacement is not sent: the toast says the service is away.
    GameObject* skip = ui::FindUiNode(*root, "Panel/Rows/Row0/Skip");
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *skip, [&] { return popup->ReplacePanelShown(); }));
    GameObject* confirm = ui::FindUiNode(*root, "Panel/Replace/Box/Confirm");
    ASSERT_TRUE(test::ClickUntil(window, *confirm,
                                 [&] { return overlays->Message != nullptr && overlays->Message->Shown(); }));
    Save(Capture(window), "challenges-popup-offline-replace.png");
    EXPECT_FALSE(popup->SkipPending());
}

}  // namespace
}  // namespace skyrend::app
