// The season road: its arithmetic (the tier indexes, the sliders before, within and after the last tier,
// the bonus count with a guarded step of 0, the entry states, the scroll target) and the screen in the
// game's own composition, opened by the home screen's shard meter, collecting and skipping against a
// local HTTP server with recorded replies, and offering the restart once the season is over.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/boot/MessageBox.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/util/ILocalization.h"
#include "support/ComposedMenus.h"
#include "support/RecordingLog.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/home/HomeMeters.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/progression/ProgressionTestSupport.h"
#include "ui/progression/SeasonPopups.h"
#include "ui/progression/SeasonRoad.h"

namespace skyrend::ui {
namespace {

using data::StoreBundleItemType;

// Builds a road whose IDs count from 1 in list order, so the tier at index i has ID i + 1: {100,
// 200, 400} gives IDs 1, 2 and 3. Passing false for a track gives its tiers no reward there.
SeasonTierList Tiers(std::initializer_list<int> required, bool free = true, bool pass = true) {
    SeasonTierList list;
    int id = 1;
    for (int r : required) {
        auto tier = std::make_shared<data::SeasonTier>();
        tier->ID = id++;
        tier->ProgressRequired = r;
        // Invalid marks a track without a reward at this tier; the goal search passes over it.
        tier->ItemType = free ? StoreBundleItemType::Gold : StoreBundleItemType::Invalid;
        tier->PassItemType = pass ? StoreBundleItemType::Pack : StoreBundleItemType::Invalid;
        list.push_back(tier);
    }
    return list;
}

// A last tier of 0 means nothing was collected on that track, as real IDs start at 1.
data::PlayerSeasonData Season(int progress, int lastTier = 0, int lastPassTier = 0, bool pass = false) {
    data::PlayerSeasonData season;
    season.ProgressAmount = progress;
    season.LastTierID = lastTier;
    season.LastPassTierID = lastPassTier;
    season.PassPurchased = pass;
    return season;
}

TEST(SeasonRoadMath, TheBonusTierIsTheLargestIdWithOnePack14OnThePassTrack) {
    const auto bonus = season_road::BonusTier();
    // The largest 32-bit int, so no listed tier can have a higher ID or requirement.
    EXPECT_EQ(bonus->ID, 2147483647);
    EXPECT_EQ(bonus->ProgressRequired, 2147483647);
    EXPECT_EQ(bonus->ItemType, StoreBundleItemType::Invalid);
    EXPECT_EQ(bonus->PassItemType, StoreBundleItemType::Pack);
    EXPECT_EQ(bonus->PassItemID, 14);
    EXPECT_EQ(bonus->PassItemAmount, 1);
}

TEST(SeasonRoadMath, SlidersBeforeWithinAndPastTheLastTier) {
    // The gaps are 100, 100 and 200, so the last step, which repeats as the bonus, differs from
    // the others.
    const SeasonTierList tiers = Tiers({100, 200, 400});
    const struct {
        int Progress;
        // Season is the share of the whole road, where each tier counts as one third whatever its
        // size; Tier is the share of the current gap. At 300 two tiers are reached and 100 of the
        // next 200 is done, so Tier is 0.5 and Season (2 + 0.5) / 3. At 900 the 500 past the end
        // leaves 100 after two whole steps of 200, so Tier is 0.5 again.
        float Season, Tier;
        int Amount, Required;
        // An ID and not an index; it is empty once no listed tier is left to reach.
        std::optional<int> Next;
    } cases[] = {
        {50, 0.5f / 3, 0.5f, 50, 100, 1},  // before the first: against its requirement
        {100, 1.0f / 3, 0.0f, 0, 100, 2},  // exactly reached
        {300, 2.5f / 3, 0.5f, 100, 200, 3},
        {400, 1.0f, 0.0f, 0, 200, std::nullopt},  // the last reached: the bonus step of 200 repeats
        {900, 1.0f, 0.5f, 100, 200, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto s = season_road::RefreshProgressSliders(tiers, c.Progress, nullptr);
        // Thirds have no exact float value, hence the tolerance.
        EXPECT_NEAR(s.Season, c.Season, 1e-5f) << c.Progress;
        EXPECT_NEAR(s.Tier, c.Tier, 1e-5f) << c.Progress;
        EXPECT_EQ(s.Amount, c.Amount) << c.Progress;
        EXPECT_EQ(s.Required, c.Required) << c.Progress;
        EXPECT_EQ(s.NextTierID, c.Next) << c.Progress;
        // The repeat step comes from the last two tiers, 400 - 200, and is the same at any
        // progress, even before the first tier.
        EXPECT_EQ(s.RepeatRequirement, 200) << c.Progress;
    }
    // The last two tiers alike: a step of 0 counts nothing and divides by nothing.
    const auto flat = season_road::RefreshProgressSliders(Tiers({100, 200, 200}), 500, nullptr);
    // Progress is 300 past the end here, but the step is 200 - 200 = 0, so nothing can be counted
    // into it.
    EXPECT_EQ(flat.Amount, 0);
    EXPECT_EQ(flat.Required, 0);
    EXPECT_FLOAT_EQ(flat.Tier, 0.0f);
    EXPECT_FLOAT_EQ(flat.Season, 1.0f);
    skyrend::test::RecordingLog log;
    // With one tier there is no gap between the last two to take a step from. Only the logged
    // message is checked, not the sliders returned.
    season_road::RefreshProgressSliders(Tiers({100}), 50, &log);
    EXPECT_TRUE(log.Contains("Cannot calculate a slider value without a data set of size 2 or greater"));
}

TEST(SeasonRoadMath, TheBonusCountsWholeStepsPastTheLastTierLessThoseCollected) {
    const SeasonTierList tiers = Tiers({100, 200, 400});
    // 500 past the last tier holds two whole steps of 200; the half step does not count, and 2 - 1
    // leaves 1.
    EXPECT_EQ(season_road::BonusCount(tiers, 400 + 500, 1), 1) << "2.5 steps, 1 collected";
    EXPECT_EQ(season_road::BonusCount(tiers, 400 + 500, 0), 2);
    // 2 - 3 would be -1, so the count stops at 0.
    EXPECT_EQ(season_road::BonusCount(tiers, 400 + 500, 3), 0) << "never below 0";
    EXPECT_EQ(season_road::BonusCount(tiers, 300, 0), 0) << "before the last tier";
    EXPECT_EQ(season_road::BonusCount(Tiers({100, 200, 200}), 5000, 0), 0) << "a step of 0";
}

TEST(SeasonRoadMath, EachTrackAdvancesOnItsOwnAndThePassGatesItsTrack) {
    const SeasonTierList tiers = Tiers({100, 200, 400});
    // At 250 tiers 1 and 2 are reached and both are collected on the free track; nothing is
    // collected on the pass track, and the pass is not bought.
    const auto season = Season(250, 2, 0, false);
    const auto indexes = season_road::UpdateTierStateIndexes(tiers, season);
    // These are list indexes from 0, while the season stores IDs from 1. The goal on both tracks
    // is index 2, tier 3 at 400. The next to complete differs: index 2 after two free collects,
    // index 0 with none on the pass track.
    EXPECT_EQ(indexes.NextItemGoal, 2);
    EXPECT_EQ(indexes.NextPassItemGoal, 2);
    EXPECT_EQ(indexes.NextItemToComplete, 2);
    EXPECT_EQ(indexes.NextPassItemToComplete, 0);
    EXPECT_TRUE(season_road::FreeEntryState(tiers, 1, season, indexes).Collected);
    EXPECT_TRUE(season_road::FreeEntryState(tiers, 2, season, indexes).NextGoal);
    const auto gated = season_road::PassEntryState(tiers, 0, season, indexes);
    // Reached and gated hold together: progress counts on the pass track without the pass, and
    // only collecting waits for it.
    EXPECT_TRUE(gated.Reached && gated.Gated);
    EXPECT_FALSE(gated.NextToComplete) << "without the pass nothing on its track is next";
    // The index matches the pass goal, yet the state is not set, because the pass is missing.
    EXPECT_FALSE(season_road::PassEntryState(tiers, 2, season, indexes).NextGoal);

    const auto holder = Season(250, 2, 0, true);
    const auto holderIndexes = season_road::UpdateTierStateIndexes(tiers, holder);
    EXPECT_TRUE(season_road::PassEntryState(tiers, 0, holder, holderIndexes).NextToComplete);
    // Tier 2 on the pass track is reached too, but tier 1 before it has not been collected.
    EXPECT_FALSE(season_road::PassEntryState(tiers, 1, holder, holderIndexes).NextToComplete) << "in order";
    // The scroll follows whichever track was collected further.
    EXPECT_EQ(season_road::ScrollEnd(tiers, Season(250, 2, 1)), 2);
    // The larger of 1 and 3 is taken, which is also the number of tiers.
    EXPECT_EQ(season_road::ScrollEnd(tiers, Season(250, 1, 3)), 3) << "at most the last";
    EXPECT_EQ(season_road::ScrollEnd(tiers, Season(250)), 0);
    // A tier without a free reward is no free goal.
    const auto passOnly = season_road::UpdateTierStateIndexes(Tiers({100, 200}, false, true), Season(150));
    // At 150 the pass goal is index 1, which needs 200. The free goal stays at 0 because no tier
    // has a free reward, so a 0 alone does not prove that tier 1 is a goal.
    EXPECT_EQ(passOnly.NextItemGoal, 0);
    EXPECT_EQ(passOnly.NextPassItemGoal, 1);
}

// A message box that records its boxes and confirms each at once.
struct ConfirmingBox final : app::IMessageBox {
    std::vector<std::string> Titles;
    std::vector<std::string> Confirms;
    // The confirm handler runs inside Show, after the box is recorded. A second box opened by that
    // handler therefore lands behind the first, and tests can read the two in order.
    void Show(const std::string& title, const std::string&, app::MessageBoxType,
              std::optional<std::string> confirm, std::optional<std::string>,
              app::MessageCallbackHandler onConfirm, app::MessageCallbackHandler, bool) override {
        Titles.push_back(title);
        // A box without a confirm text adds an empty one, which keeps both lists at the same
        // length and index.
        Confirms.push_back(confirm.value_or(""));
        if (onConfirm) onConfirm();
    }
    void Close() override {}
};

// The season road of the composed game (offline), opened by the home shard meter over a player at 250
// progress in the shipped season (tiers every 100, gold free and shards on the pass) who collected free
// tier 1 and holds `paragon`; its requests go through a backend client of its own to the local server.
class ComposedSeasonRoad : public test::ComposedRoadTest {
protected:
    // Returns the road once it is on screen and at rest, or null if a step fails or the wait runs
    // out. The user must be in the cache before the scene loads, and the replaced services must be
    // set before the meter is pressed.
    SeasonRoadMenu* Open(int paragon, bool pass = false) {
        const auto cache = _project.Get<data::PlayerCache>();
        if (!cache) return nullptr;
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->Paragon = paragon;
        auto season = std::make_shared<data::PlayerSeasonData>();
        // Must be the shipped season's ID, which the tests also look up and the recorded replies
        // name in their paths.
        season->ID = 1;
        season->ProgressAmount = 250;
        season->LastTierID = 1;
        season->PassPurchased = pass;
        user->Seasons.emplace();
        user->Seasons->push_back(season);
        cache->UpdateUserData(user);
        _project.Get<app::StartScreenContext>()->StartScreen = ScreenId::Home;
        LoadMenusScene();
        const auto controller = Controller();
        auto* road = controller ? dynamic_cast<SeasonRoadMenu*>(controller->GetMenuById(ScreenId::SeasonRoad))
                                : nullptr;
        if (road == nullptr) return nullptr;
        Connect();
        // The road gets the client that talks to the local server, while the rest of the composed
        // game stays offline.
        road->ClientAPIService = backend->client;
        road->ServiceAvailable = [] { return true; };
        road->MessageBox = boxes;
        // Opening the road starts a scroll, so reaching the screen is not enough; the tests look
        // up rows only after it has stopped.
        const bool shown = PressOnHome("TopBar/ShardMeter", [&] {
            return controller->CurrentScreen() == ScreenId::SeasonRoad && !road->Scrolling();
        });
        return shown ? road : nullptr;
    }
    // The row of tier `id` (tier t stands in row t + 1: two spacers lead).
    SeasonRoadEntryCouple* RowOf(SeasonRoadMenu& road, int id) { return road.Row(id + 1); }

    // Shared with the road, so a test can read the boxes the road has shown and confirmed.
    std::shared_ptr<ConfirmingBox> boxes = std::make_shared<ConfirmingBox>();
};

TEST_F(ComposedSeasonRoad, TheShardMeterOpensTheRoadWithItsRowsAndSliders) {
    SeasonRoadMenu* road = Open(0);
    ASSERT_NE(road, nullptr);
    // Tier 2 needs 200 of the 250 held, and only tier 1 has been collected, so it is the free
    // track's next collect. Its pass side is gated because Open leaves the pass unbought by
    // default.
    SeasonRoadEntryCouple* second = RowOf(*road, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->TierID, 2);
    EXPECT_TRUE(second->Entry->IsNextToComplete) << "free tier 2 is reached and next";
    EXPECT_TRUE(second->EntryPremium->IsGated);
    SeasonRoadEntryCouple* third = RowOf(*road, 3);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->SkipShown()) << "the free track's next goal can be skipped";
    EXPECT_FALSE(second->SkipShown());
    engine::GameObject* root = &road->GetGameObject();
    // Measured from the last tier reached: 250 - 200 = 50 of the 100 between tiers 2 and 3.
    EXPECT_EQ(At<engine::ui::Text>(root, "Progress/TierText")->GetText(), "50 / 100");
    EXPECT_EQ(At<engine::ui::Text>(root, "Progress/NextTier")->GetText(), "3");
}

TEST_F(ComposedSeasonRoad, CollectsNameTheTrackOnlyAndAGatedPressAsksForThePass) {
    SeasonRoadMenu* road = Open(0);
    ASSERT_NE(road, nullptr);
    // The reply moves the last free tier to 2 and grants one item, which the rewards context must
    // then hold.
    server.Route(
        "POST", backend->Versioned("/api/user/seasontier/collect"),
        test::Json(200, R"({"success": true, "inventory": [{"path": "seasons(1).last_tier_id", "amount": 2}],
                     "data": [{"type": 2, "rarity": 0, "id": 0, "amount": 100, "rolled_type": 0, "rolled_id": 0}]})"));
    const auto controller = Controller();
    // Tier 1 on the pass track is reached but gated, so the press toasts.
    road->OnEntryPressed(*RowOf(*road, 1)->EntryPremium);
    EXPECT_EQ(ToastText(), _project.Get<zarvo::ILocalization>()->Translate(SeasonRoadMenu::ActivatePassTerm));
    EXPECT_FALSE(ToastText().empty());
    road->OnEntryPressed(*RowOf(*road, 3)->Entry);
    // Covers both presses so far: neither the gated entry nor the locked one has sent anything.
    EXPECT_TRUE(server.Requests().empty()) << "a locked tier only flips its lore";
    EXPECT_TRUE(RowOf(*road, 3)->Entry->IsLoreShown);

    road->OnEntryPressed(*RowOf(*road, 2)->Entry);
    // The rewards screen opens once the answer is handled, so waiting for it also waits for the
    // request.
    ASSERT_TRUE(FrameUntil([&] { return controller->CurrentScreen() == ScreenId::ItemRewards; }))
        << server.Requests().size() << " requests";
    ASSERT_EQ(server.Requests().size(), 1u);
    const auto body = nlohmann::json::parse(server.Requests()[0].Body);
    // The request says which track to collect but not which tier, so the choice of tier is left to
    // the server.
    EXPECT_EQ(body.dump().find("tier_id"), std::string::npos) << body.dump();
    EXPECT_NE(body.dump().find("\"collect_pass\":false"), std::string::npos)
        << "the free track: " << body.dump();
    EXPECT_TRUE(road->RewardsContext().IsValorRoadItem);
    ASSERT_EQ(road->RewardsContext().Rewards.size(), 1u);
    // The reply's rarity of 0 arrives as Common.
    EXPECT_EQ(road->RewardsContext().Rewards[0].Rarity, zarvo::ItemRarity::Common);
    EXPECT_EQ(_project.Get<ValorRoadContext>()->ScrollType, ValorRoadAutoScrollType::CollectScroll);
}

TEST_F(ComposedSeasonRoad, ASkipChecksTheParagonItShowedAndRefillsTheRowsOnSuccess) {
    // 49 paragon against a price of 50: the shortfall box, nothing sent.
    SeasonRoadMenu* road = Open(49);
    ASSERT_NE(road, nullptr);
    const auto config = _project.Get<data::IDataService>()->GameConfig();
    // Pins the shipped price, since the 49 held here and the 50 of the next test only make sense
    // against it.
    ASSERT_EQ(config->SeasonTierSkipCostParagon, 50);
    road->OnSkipButtonPressed(*RowOf(*road, 3));
    // One press gives two boxes: the first asks for the price and is confirmed at once, and that
    // confirm finds 49 below 50 and opens the second.
    ASSERT_EQ(boxes->Titles.size(), 2u);
    EXPECT_EQ(boxes->Confirms[0], "<sprite name=\"EmojiParagon\">50") << "the price the box shows";
    // The first letter is left out so that either case matches.
    EXPECT_NE(boxes->Titles[1].find("aragon"), std::string::npos) << boxes->Titles[1];
    EXPECT_TRUE(server.Requests().empty());
    // The result is not used, because the check after it reports a timeout with the screen that
    // was reached.
    FrameUntil([&] { return Controller()->CurrentScreen() == ScreenId::Store; });
    EXPECT_EQ(Controller()->CurrentScreen(), ScreenId::Store) << "the shortfall box leads to the store";
}

TEST_F(ComposedSeasonRoad, ASkipWithEnoughParagonSendsNoTierAndAFailureToasts) {
    // Exactly the price, which must be enough.
    SeasonRoadMenu* road = Open(50);
    ASSERT_NE(road, nullptr);
    int calls = 0;
    server.Route("POST", backend->Versioned("/api/user/seasontier/skip"), [&](const data::test::ReceivedRequest&) {
        // The first skip is refused; the second succeeds and reports a progress of 300, the
        // requirement of tier 3.
        return ++calls == 1
                   ? test::Json(400, R"({"status": 400, "message": "api/season.cannotskip"})")
                   : test::Json(
                         200,
                         R"({"success": true, "inventory": [{"path": "seasons(1).progress_amount", "amount": 300}]})");
    });
    road->OnSkipButtonPressed(*RowOf(*road, 3));
    // The counter only shows that the server received the request; the pending flag falls once the
    // answer is handled, and only then are the toast and the cache worth reading.
    ASSERT_TRUE(FrameUntil([&] { return calls == 1 && !road->RequestPending(); }));
    EXPECT_FALSE(ToastText().empty());
    EXPECT_EQ(server.Requests()[0].Body.find("tier_id"), std::string::npos);
    // The same row can be pressed again, because the failure ended the pending request and left
    // the goal where it was.
    road->OnSkipButtonPressed(*RowOf(*road, 3));
    ASSERT_TRUE(FrameUntil([&] { return calls == 2 && !road->RequestPending(); }));
    // The reply's inventory entry is written into the cached season, which goes from 250 to 300
    // without a new sign-in.
    EXPECT_EQ((*_project.Get<data::PlayerCache>()->UserData->Seasons)[0]->ProgressAmount, 300);
    EXPECT_TRUE(RowOf(*road, 3)->Entry->IsUnlocked) << "the skipped goal is reached, its row refilled";
    EXPECT_FALSE(RowOf(*road, 3)->SkipShown());
    // With 300 reached the goal is tier 4 at 400, so the skip button moves down one row.
    EXPECT_TRUE(RowOf(*road, 4)->SkipShown()) << "the next row shows the new goal";
}

TEST_F(ComposedSeasonRoad, ThePassButtonOpensTheSeasonPassPopup) {
    SeasonRoadMenu* road = Open(0);
    ASSERT_NE(road, nullptr);
    const auto overlays = _project.Get<OverlayLayer>();
    ASSERT_TRUE(overlays && overlays->Menus);
    // This node is shown only without the pass, which Open leaves unbought by default.
    engine::GameObject* pass = FindUiNode(road->GetGameObject(), "PassLocked");
    ASSERT_TRUE(pass != nullptr && pass->ActiveInHierarchy()) << "offered while the pass is not bought";
    pass->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frame();
    auto* popup = dynamic_cast<SeasonPassPopup*>(overlays->Menus->OpenMenu());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->PriceText(), "<sprite name=\"EmojiParagon\"> 500") << "the shipped pass bundle";
}

TEST_F(ComposedSeasonRoad, TheSeasonsEndOffersTheRestartOnceAndItReloads) {
    SeasonRoadMenu* road = Open(0);
    ASSERT_NE(road, nullptr);
    const auto season = _project.Get<data::IDataService>()->GetSeason(1);
    ASSERT_NE(season, nullptr);
    int reloads = 0;
    // The signal registers an object with a member function, so a small local type does the
    // counting.
    struct Counter {
        int* count;
        void On() { ++*count; }
    } counter{&reloads};
    const auto reload = _project.Get<data::ApplicationReloadSignal>();
    ASSERT_NE(reload, nullptr);
    // A signal of the test's own replaces the project's, so the confirmed restart is counted here
    // and does not reach the listeners of the composed game.
    road->ApplicationReloadSignal = std::make_shared<data::ApplicationReloadSignal>();
    road->ApplicationReloadSignal->Register(&counter, &Counter::On);
    // Captured by value as a shared pointer, because the road keeps the clock after this test's
    // body has ended.
    auto clock = std::make_shared<float>(0.0f);
    road->ServerTime = std::make_shared<data::ServerTime>([clock] { return *clock; });
    // The clock starts at 0 with two seconds left, so a clock of s means DateEnd - 2 + s, and the
    // loop below runs from one second before the end to two after it.
    road->ServerTime->SetServerTimestamp(season->DateEnd - 2);
    road->TickSeasonEnd();
    EXPECT_NE(At<engine::ui::Text>(&road->GetGameObject(), "ResetTimer")->GetText(), "--");
    EXPECT_TRUE(boxes->Titles.empty());
    for (int second = 1; second <= 4; ++second) {
        *clock = float(second);
        road->TickSeasonEnd();
    }
    EXPECT_EQ(At<engine::ui::Text>(&road->GetGameObject(), "ResetTimer")->GetText(), "--");
    // The ticks go on after the end has been seen, and the box must not come back with them. It
    // confirms itself, so one box also means one reload.
    EXPECT_EQ(boxes->Titles.size(), 1u) << "once, though the timer goes on";
    EXPECT_EQ(reloads, 1);
    // The counter is a local while the road still holds the signal, so it has to be removed before
    // the scope ends.
    road->ApplicationReloadSignal->UnRegister(&counter, &Counter::On);
}

// The home shard meter watches the season's end: once the server time passes it the meter says so (once),
// and its press offers the restart instead of the road.
TEST_F(ComposedSeasonRoad, TheHomeShardMeterOffersTheRestartOnceTheSeasonIsOver) {
    // The road is on top after this, and the home menu is fetched by its ID although it is not the
    // current screen.
    ASSERT_NE(Open(0), nullptr);
    const auto controller = Controller();
    ASSERT_TRUE(controller->GetMenuById(ScreenId::Home) != nullptr);
    engine::GameObject* home = &controller->GetMenuById(ScreenId::Home)->GetGameObject();
    auto* meter = At<ShardMeter>(home, "TopBar/ShardMeter");
    ASSERT_NE(meter, nullptr);
    int reloads = 0;
    struct Counter {
        int* count;
        void On() { ++*count; }
    } counter{&reloads};
    // Replaced for the same reason as on the road: the restart is counted and goes no further.
    meter->ApplicationReloadSignal = std::make_shared<data::ApplicationReloadSignal>();
    meter->ApplicationReloadSignal->Register(&counter, &Counter::On);
    meter->MessageBox = boxes;
    const auto season = _project.Get<data::IDataService>()->GetSeason(1);
    // The clock stands still at 0, so server time moves only when a timestamp is set.
    meter->ServerTime = std::make_shared<data::ServerTime>([] { return 0.0f; });
    meter->ServerTime->SetServerTimestamp(season->DateEnd);
    meter->WatchSeasonEnd();
    // DateEnd itself still belongs to the season; only DateEnd + 1 is over.
    EXPECT_FALSE(meter->SeasonEnded()) << "the season's last second still runs";
    meter->ServerTime->SetServerTimestamp(season->DateEnd + 1);
    meter->WatchSeasonEnd();
    ASSERT_TRUE(meter->SeasonEnded());
    EXPECT_EQ(At<engine::ui::Text>(home, "TopBar/ShardMeter/Season")->GetText(),
              _project.Get<zarvo::ILocalization>()->Translate(ShardMeter::NewSeasonTerm));
    // Cleared so that the count below covers the press alone.
    boxes->Titles.clear();
    meter->OnOpenPressed();
    EXPECT_EQ(boxes->Titles.size(), 1u);
    // The box confirms at once, so the single press runs the restart through to the signal.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(controller->CurrentScreen(), ScreenId::SeasonRoad) << "no second push of the road";
    // The meter keeps the signal after the local counter is gone, so the counter leaves it first.
    meter->ApplicationReloadSignal->UnRegister(&counter, &Counter::On);
}

}  // namespace
}  // namespace skyrend::ui
