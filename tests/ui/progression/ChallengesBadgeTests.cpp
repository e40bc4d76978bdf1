// The home screen's challenges badge in the game's own composition (offline): its carousel on an injected
// clock, its marks, the press that opens the challenges pop-up on the shown challenge's tab (after the daily
// one) or the redeem pop-up, the readied squad that disables it, the offline replacement and claim that
// toast; and its refresh at the reset against a local HTTP server: one request, then a wait that doubles
// while the refresh fails, the new list once one answers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/boot/MessageBox.h"
#include "data/caches/CacheSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/ProjectContext.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/progression/ChallengePopups.h"
#include "ui/progression/ChallengesBadge.h"
#include "ui/progression/ProgressionTestSupport.h"

namespace skyrend::ui {
namespace {

constexpr std::int64_t Now = 1'800'000'000;

std::shared_ptr<data::Challenge> Make(int id, int days, int progress, std::int64_t expires) {
    auto c = std::make_shared<data::Challenge>();
    c->ID = id;
    c->Description = "challenges/description.KillMap";
    c->Duration = days;
    c->Progress = progress;
    c->Requirement = 5;
    c->ExpirationTime = static_cast<std::int32_t>(expires);
    c->RewardTypeID = data::StoreBundleItemType::Gold;
    c->RewardAmount = 50;
    return c;
}

class ComposedChallengesBadge : public test::ComposedRoadTest {
protected:
    // The home screen over a player holding `challenges`, with the badge on an injected clock.
    HomeScreenChallengesBadge* Open(std::vector<std::shared_ptr<data::Challenge>> challenges,
                                    bool seen = false) {
        const auto cache = _project.Get<data::PlayerCache>();
        if (!cache) return nullptr;
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->Gold = 100000;
        user->Challenges = std::move(challenges);
        user->Preferences = std::make_shared<data::RemoteUserPreferences>();
        if (seen)
            for (const auto& c : *user->Challenges)
                *challenges::SeenMark(*user->Preferences, challenges::TabOfDuration(c->Duration)) =
                    c->ExpirationTime;
        cache->UpdateUserData(user);
        // The pop-ups read the run's clock, the badge a stepped one; both start at the same second.
        if (const auto runClock = _project.Get<data::ServerTime>()) runClock->SetServerTimestamp(Now);
        _project.Get<app::StartScreenContext>()->StartScreen = ScreenId::Home;
        LoadMenusScene();
        for (int i = 0; i < 30; ++i) Frame();
        const auto controller = Controller();
        MenuView* home = controller ? controller->GetMenuById(ScreenId::Home) : nullptr;
        auto* badge = home != nullptr
                          ? At<HomeScreenChallengesBadge>(&home->GetGameObject(), "ChallengesBadge")
                          : nullptr;
        if (badge == nullptr) return nullptr;
        badge->Dispose();
        time->SetServerTimestamp(Now);
        badge->ServerTime = time;
        badge->Clock = [this] { return clock; };
        badge->Initialize();
        return badge;
    }
    OtherMenu* OpenPopup() const {
        const auto overlays = _project.Get<OverlayLayer>();
        return overlays && overlays->Menus != nullptr ? overlays->Menus->OpenMenu() : nullptr;
    }
    void ClosePopup() const {
        if (const auto overlays = _project.Get<OverlayLayer>(); overlays && overlays->Menus != nullptr)
            overlays->Menus->Close();
    }
    int Refreshes() const {
        int count = 0;
        for (const auto& request : server.Requests())
            if (request.Path.ends_with("/api/user/challenge/refresh")) ++count;
        return count;
    }

    float clock = 0.0f;
    std::shared_ptr<data::ServerTime> time = std::make_shared<data::ServerTime>([this] { return clock; });
};

TEST_F(ComposedChallengesBadge, ItCyclesTheOpenChallengesAndOpensThePopupOnTheShownTabAfterTheDailyOne) {
    HomeScreenChallengesBadge* badge = Open({Make(1, 1, 2, Now + 300), Make(3, 7, 1, Now + 9000)});
    ASSERT_NE(badge, nullptr);
    ASSERT_EQ(badge->Shown().size(), 2u);
    engine::GameObject& root = badge->GetGameObject();
    EXPECT_TRUE(
        skyrend::test::TextAt(root, "Body").ends_with("  >  <size=32><sprite name=\"EmojiGold\"></size>50"))
        << skyrend::test::TextAt(root, "Body");
    EXPECT_EQ(skyrend::test::TextAt(root, "ProgressBar/Label"), "2 / 5");
    EXPECT_TRUE(badge->NewMarkShown());
    EXPECT_FALSE(badge->UnclaimedMarkShown());
    Frame();
    EXPECT_EQ(skyrend::test::TextAt(root, "Timer"), "5m") << "the first listed (daily) one's reset";

    clock = 5.0f;
    Frame();
    EXPECT_EQ(badge->CurrentIndex(), 1) << "the carousel moved to the weekly one";
    EXPECT_EQ(skyrend::test::TextAt(root, "ProgressBar/Label"), "1 / 5");

    // The "challenges" notification replaced the list: the badge refills from its first challenge.
    const auto notified = _project.Get<data::ChallengeProgressChangedSignal>();
    ASSERT_TRUE(notified);
    _project.Get<data::PlayerCache>()->UserData->Challenges =
        std::vector{Make(1, 1, 3, Now + 300), Make(3, 7, 1, Now + 9000)};
    notified->Fire();
    EXPECT_EQ(badge->CurrentIndex(), 0);
    EXPECT_EQ(skyrend::test::TextAt(root, "ProgressBar/Label"), "3 / 5");
    clock = 10.0f;
    Frame();
    ASSERT_EQ(badge->CurrentIndex(), 1);

    auto* button = root.GetComponent<engine::ui::Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    auto* popup = dynamic_cast<ChallengesPopup*>(OpenPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurrentTab(), ChallengeTab::Weekly);
    EXPECT_EQ(popup->ChallengeProgressChangedSignal, notified) << "the pop-up hears the same notification";
    const auto& preferences = *_project.Get<data::PlayerCache>()->UserData->Preferences;
    EXPECT_EQ(preferences.LastViewedDailyChallengesExpiration, Now + 300) << "the daily tab opened first";
    EXPECT_EQ(preferences.LastViewedWeeklyChallengesExpiration, Now + 9000);

    // Offline a replacement is not sent: the toast says the service is away.
    popup->OpenTab(0);
    FrameUntil([&] { return !popup->IntroRunning(); });
    popup->OnChallengeSkipPressed(*popup->Selected()[0]);
    popup->OnReplaceConfirmPressed();
    EXPECT_FALSE(ToastText().empty());
    EXPECT_FALSE(popup->SkipPending());
    // While the replacement is asked, a touch outside keeps the pop-up and the back key cancels the
    // replacement only (the home screen behind does not ask to quit); then a touch outside closes it.
    engine::ui::PointerEventData touch;
    popup->OnPointerClick(touch);
    ASSERT_EQ(OpenPopup(), popup);
    _input.QueueKey(engine::KeyCode::Escape, true);
    Frame();
    _input.QueueKey(engine::KeyCode::Escape, false);
    Frame();
    EXPECT_FALSE(popup->ReplacePanelShown());
    ASSERT_EQ(OpenPopup(), popup);
    EXPECT_FALSE(_project.Get<app::MessageBox>()->Shown());
    popup->OnPointerClick(touch);
    EXPECT_EQ(OpenPopup(), nullptr);

    EXPECT_FALSE(badge->NewMarkShown()) << "every set was seen; the marks follow the pop-up's closing";
}

TEST_F(ComposedChallengesBadge, ACollectableOneOpensTheRedeemPopupAndAReadiedSquadNothing) {
    HomeScreenChallengesBadge* badge = Open({Make(1, 1, 5, Now + 300), Make(2, 7, 1, Now + 9000)}, true);
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->NewMarkShown());
    EXPECT_TRUE(badge->UnclaimedMarkShown());
    // A completed challenge shows no reward after its description.
    EXPECT_EQ(skyrend::test::TextAt(badge->GetGameObject(), "Body").find("  >  "), std::string::npos);

    // Readied in a squad: the button is not interactable and a press does nothing.
    bool readied = true;
    badge->SquadReady = [&] { return readied; };
    Frame();
    auto* button = badge->GetGameObject().GetComponent<engine::ui::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable());
    badge->OnBadgePressed();
    EXPECT_EQ(OpenPopup(), nullptr);
    readied = false;
    Frame();
    EXPECT_TRUE(button->interactable());

    badge->SquadReady = nullptr;
    badge->OnBadgePressed();
    auto* redeem = dynamic_cast<RedeemChallengesPopup*>(OpenPopup());
    ASSERT_NE(redeem, nullptr);
    ASSERT_EQ(redeem->Completed().size(), 1u);
    EXPECT_EQ(&redeem->RewardsContext(), badge->RewardsContext())
        << "the rewards context outlives the pop-up";
    Frame();
    ChallengeListEntry* row = redeem->Row(0);
    ASSERT_NE(row, nullptr);
    row->CollectButtonPressed.Invoke(*redeem->Completed()[0]);
    EXPECT_FALSE(ToastText().empty()) << "offline the claim toasts";
    EXPECT_FALSE(redeem->CollectPending());
    ClosePopup();
}

TEST_F(ComposedChallengesBadge, AtTheResetItAsksOnceAndWaitsLongerAfterEachFailedRefresh) {
    HomeScreenChallengesBadge* badge = Open({Make(1, 1, 0, Now + 2), Make(2, 7, 0, Now + 9000)}, true);
    ASSERT_NE(badge, nullptr);
    Connect();
    int calls = 0;
    server.Route("POST", backend->Versioned("/api/user/challenge/refresh"),
                 [&](const data::test::ReceivedRequest&) {
                     if (++calls < 3)
                         return test::Json(500, R"({"status": 500, "message": "api/challenge.none"})");
                     return test::Json(200, R"([{"id": 8, "description": "d", "progress": 0, "requirement": 3,
            "reward_type_id": 2, "reward_amount": 5, "expires": 1800086400, "length_days": 1}])");
                 });
    badge->Dispose();
    badge->ClientAPIService = backend->client;
    badge->ServiceAvailable = [] { return true; };
    badge->Initialize();

    const auto at = [&](float seconds) {
        clock = seconds;
        Frame();
        FrameUntil([&] { return !badge->Refreshing(); });
    };
    at(1.0f);
    EXPECT_EQ(Refreshes(), 0) << "a second left";
    at(2.0f);
    EXPECT_EQ(Refreshes(), 1) << "the reset";
    EXPECT_EQ(badge->Shown().front()->ID, 1) << "a failed refresh keeps the list";
    at(2.5f);
    EXPECT_EQ(Refreshes(), 1) << "one request per attempt";
    at(3.0f);
    EXPECT_EQ(Refreshes(), 2) << "a second later";
    at(4.0f);
    EXPECT_EQ(Refreshes(), 2) << "then two seconds later";
    EXPECT_FLOAT_EQ(badge->RefreshRetrySeconds(), 4.0f);
    at(5.0f);
    ASSERT_EQ(Refreshes(), 3);
    ASSERT_FALSE(badge->Shown().empty());
    EXPECT_EQ(badge->Shown().front()->ID, 8) << "the new list";
    EXPECT_FLOAT_EQ(badge->RefreshRetrySeconds(), HomeScreenChallengesBadge::FirstRefreshRetrySeconds);
    at(6.0f);
    EXPECT_EQ(Refreshes(), 3);
}

}  // namespace
}  // namespace skyrend::ui
