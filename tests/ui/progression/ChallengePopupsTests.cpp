// The challenge lists: how challenges sort into tabs and the badge's carousel, what can be collected and
// the one replacement price; the row's texts over the reward types and its progress animation; and the two
// pop-ups built from their shipped layouts over a player cache, talking to a local HTTP server with
// recorded replies: the challenges pop-up's tabs and seen marks, its replacement (refused, then answered),
// the progress notification and the refresh's swaps; the redeem pop-up's list, scroll bar and collects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/SceneSignals.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/CacheSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/GameConfig.h"
#include "data/webservices/ClientSignals.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "online/client/GameSignals.h"
#include "support/ComposedMenus.h"
#include "ui/armory/ArmoryTestSupport.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/ScreenIds.h"
#include "ui/progression/ChallengeDescriptionFormatter.h"
#include "ui/progression/ChallengeListEntry.h"
#include "ui/progression/ChallengePopups.h"

namespace skyrend::ui {
namespace {

using data::StoreBundleItemType;

// The fixed server time that expirations are written against. With the largest offset used here,
// 90000 seconds, it still fits the 32-bit ExpirationTime that Make casts to.
constexpr std::int64_t Now = 1'800'000'000;

// Defaults describe an uncollected challenge worth 50 gold. The description is a key made from the
// id, so a row's text tells which challenge it shows.
std::shared_ptr<data::Challenge> Make(int id, int days, int progress, int requirement, std::int64_t expires,
                                      bool collected = false,
                                      StoreBundleItemType reward = StoreBundleItemType::Gold, int amount = 50,
                                      int item = 0) {
    auto c = std::make_shared<data::Challenge>();
    c->ID = id;
    c->Description = "challenge." + std::to_string(id);
    c->Duration = days;
    c->Progress = progress;
    c->Requirement = requirement;
    c->ExpirationTime = static_cast<std::int32_t>(expires);
    c->IsCollected = collected;
    c->RewardTypeID = reward;
    c->RewardAmount = amount;
    c->RewardItemID = item;
    return c;
}

// Keeps the list's order, so comparing ids checks the sorting as well as the selection.
std::vector<int> Ids(const ChallengeList& list) {
    std::vector<int> ids;
    for (const auto& c : list) ids.push_back(c->ID);
    return ids;
}

// Builds the reply form of what Make builds, with the same description key, so a challenge from
// the server can be told apart by its id in the same way. The result is one JSON object as text,
// to be joined into a larger reply.
std::string ChallengeJson(int id, int days, int progress, int requirement, std::int64_t expires) {
    return nlohmann::json{{"id", id},
                          {"description", "challenge." + std::to_string(id)},
                          {"progress", progress},
                          {"requirement", requirement},
                          {"reward_type_id", 2},
                          {"reward_amount", 50},
                          {"expires", expires},
                          {"length_days", days},
                          {"is_collected", false}}
        .dump();
}

// Expiry is tested around the exact second: Now - 1 is dropped, Now is kept. Challenge 5 is
// unexpired but lasts 3 days, which matches none of the tab lengths 1, 7 and 30.
TEST(ChallengeLists, TabsKeepTheChallengeExpiringThisSecondAndDropOtherDurations) {
    const ChallengeList all{Make(1, 1, 0, 5, Now - 1),  Make(2, 1, 0, 5, Now),
                            Make(3, 7, 0, 5, Now + 10), Make(4, 30, 0, 5, Now + 10),
                            Make(5, 3, 0, 5, Now + 10), Make(6, 1, 0, 5, Now + 10)};
    const challenges::Tabs tabs = challenges::SortIntoTabs(all, Now);
    EXPECT_EQ(Ids(tabs.Daily), (std::vector<int>{2, 6}));
    EXPECT_EQ(Ids(tabs.Weekly), (std::vector<int>{3}));
    EXPECT_EQ(Ids(tabs.Seasonal), (std::vector<int>{4}));
    // None is a valid argument and gives an empty list.
    EXPECT_TRUE(tabs.Of(ChallengeTab::None).empty());
}

TEST(ChallengeLists, TheCarouselShowsDailiesFirstAndLeavesOutCollectedLongerOnes) {
    const ChallengeList all{Make(1, 7, 5, 5, Now + 10, true),  // a collected weekly: out
                            Make(2, 30, 1, 5, Now + 10),       // seasonal: last
                            Make(3, 7, 5, 5, Now + 10),        // completed, not collected: in
                            Make(4, 1, 5, 5, Now + 10, true),  // a collected daily: in
                            Make(5, 1, 0, 5, Now - 5)};        // expired: out
    // The input order is weekly, seasonal, weekly, daily, so 4, 3, 2 shows the sort by length and
    // not the order of arrival.
    EXPECT_EQ(Ids(challenges::Carousel(all, Now)), (std::vector<int>{4, 3, 2}));
    // The redeem list ignores expiry.
    const ChallengeList done{Make(1, 1, 5, 5, Now - 100), Make(2, 1, 9, 5, Now + 1, true),
                             Make(3, 7, 2, 5, Now)};
    // Challenge 1 qualifies at 5 of 5 although it expired 100 seconds ago. Challenge 2 is past its
    // requirement but already collected, and challenge 3 stands at 2 of 5.
    EXPECT_EQ(Ids(challenges::Collectable(done)), (std::vector<int>{1}));
    EXPECT_TRUE(challenges::AnyCollectable(done));

    // Mapping a length to a tab works by ranges, unlike SortIntoTabs, which takes exact lengths: 3
    // days counts as daily here, though such a challenge is left out of the sorted tabs. 7 is
    // weekly and 8 is already seasonal.
    const struct {
        int Days;
        ChallengeTab Tab;
    } tabs[] = {{1, ChallengeTab::Daily},
                {3, ChallengeTab::Daily},
                {7, ChallengeTab::Weekly},
                {8, ChallengeTab::Seasonal},
                {30, ChallengeTab::Seasonal}};
    for (const auto& c : tabs) EXPECT_EQ(challenges::TabOfDuration(c.Days), c.Tab) << c.Days;
}

// The collected flag alone picks the price. Progress has no say: 1 of 5 and 5 of 5 both cost 30
// until the reward is collected, then 80.
TEST(ChallengeLists, AReplacementHasOnePriceByWhetherItWasCollected) {
    data::GameConfig config;
    config.ChallengeSkipGoldCost = 30;
    config.ChallengeNewGoldCost = 80;
    EXPECT_EQ(challenges::ReplacePrice(*Make(1, 1, 1, 5, Now), &config), 30) << "in progress";
    EXPECT_EQ(challenges::ReplacePrice(*Make(1, 1, 5, 5, Now), &config), 30) << "completed, not collected";
    EXPECT_EQ(challenges::ReplacePrice(*Make(1, 1, 5, 5, Now, true), &config), 80) << "collected";
    // Without a config the price falls to 0 instead of failing.
    EXPECT_EQ(challenges::ReplacePrice(*Make(1, 1, 5, 5, Now), nullptr), 0);
}

// The tests below lean on these values: 30 is the price in the replace panel, and pack 4 with size
// 1 is what the redeem test expects to see as Medium. Pack 99 is left out on purpose of that
// test's unknown-pack case.
constexpr const char* ChallengeDocument = R"({
    "gameconfig": {"challenge_skip_cost_gold": 30, "challenge_new_cost_gold": 80},
    "packs": [{"id": 4, "size": 1}]})";

// The pop-ups built from their shipped layouts over the rig's cache, server time and backend client.
struct ChallengeRig : test::ArmoryScreenRig {
    // Seconds added to the server timestamp through the callback below. It moves only when a test
    // assigns it, so stepping the rig doesn't expire a challenge.
    float clock = 0.0f;
    std::shared_ptr<data::ServerTime> time = std::make_shared<data::ServerTime>([this] { return clock; });
    std::shared_ptr<data::ChallengeProgressChangedSignal> progress =
        std::make_shared<data::ChallengeProgressChangedSignal>();
    std::shared_ptr<online::ShowStoreCoinFountainSignal> fountain =
        std::make_shared<online::ShowStoreCoinFountainSignal>();
    std::shared_ptr<data::AccruedPlayerStats> accrued = std::make_shared<data::AccruedPlayerStats>();
    std::shared_ptr<ChallengeDescriptionFormatter> formatter =
        std::make_shared<ChallengeDescriptionFormatter>();
    // Holds the number of items for each coin fountain fired, so its size tells how often that
    // happened.
    std::vector<std::size_t> fountains;
    // The screens requested, in order; the redeem test reads it to see whether the item rewards
    // screen was asked for.
    std::vector<ScreenId> pushed;

    void OnFountain(const std::vector<data::PackItemData>& items) { fountains.push_back(items.size()); }
    void OnRequest(const ScreenTransitionType&, const ScreenId& s, const void* const&) {
        pushed.push_back(s);
    }

    // The services are bound here, before Open builds a layout, because Open itself hands a pop-up
    // just the cache, the client and the availability check.
    ChallengeRig() : ArmoryScreenRig(ChallengeDocument) {
        time->SetServerTimestamp(Now);
        // Challenges is an optional; this gives it an empty list, so a pop-up opened before
        // SetChallenges would still find one.
        cache->UserData->Challenges.emplace();
        // Enough for a 30 gold replacement; the replacement test lowers it to 20 to be refused.
        cache->UserData->Profile->Gold = 100;
        formatter->Localization = std::make_shared<test::KeyTerms>();
        container.Bind<data::ServerTime>().AsSingle(time);
        container.Bind<data::ChallengeProgressChangedSignal>().AsSingle(progress);
        container.Bind<online::ShowStoreCoinFountainSignal>().AsSingle(fountain);
        container.Bind<data::AccruedPlayerStats>().AsSingle(accrued);
        container.Bind<ChallengeDescriptionFormatter>().AsSingle(formatter);
        // The cast binds the recorder under the interface, so messages shown by the pop-ups end up
        // in toasts->Shown.
        container.Bind<vireo::IBlockingMessage>().AsSingle(std::shared_ptr<vireo::IBlockingMessage>(toasts));
        fountain->Register(this, &ChallengeRig::OnFountain);
        requests->Register(this, &ChallengeRig::OnRequest);
    }
    // Both signals hold a raw pointer to this rig. The requests signal comes from the base, whose
    // members outlive this part, so the handlers must be removed here.
    ~ChallengeRig() {
        fountain->UnRegister(this, &ChallengeRig::OnFountain);
        requests->UnRegister(this, &ChallengeRig::OnRequest);
    }
    // Swaps the whole list in the cache without firing a signal; a pop-up that is already open
    // learns of it when a test fires one.
    void SetChallenges(ChallengeList list) { cache->UserData->Challenges = std::move(list); }
    // Builds the layout that T names and runs the opening calls in order: dependencies first, then
    // Initialize, then OnMenuOpened. Gives null when the layout can't be built or lacks the
    // component, so callers assert on it. The callers also end each pop-up with Dispose.
    template <class T>
    T* Open() {
        engine::GameObject* root = Build(T::Layout);
        auto* popup = root != nullptr ? root->GetComponent<T>() : nullptr;
        if (popup == nullptr) return nullptr;
        popup->PlayerCache = cache;
        popup->ClientAPIService = client;
        popup->ServiceAvailable = [] { return true; };
        popup->Initialize();
        popup->OnMenuOpened();
        return popup;
    }
    // Bodies come back in the order the server received them, which lets a test check the first
    // and second request by index.
    std::vector<std::string> Bodies(const std::string& path) const {
        std::vector<std::string> bodies;
        for (const auto& request : server.Requests())
            if (request.Path == Versioned(path)) bodies.push_back(request.Body);
        return bodies;
    }
};

// Two dailies (the second's set was seen), one weekly, one seasonal.
ChallengeList OpenSet() {
    // Challenge 1 is at 2 of 10, challenge 2 is complete at 12 of 10, and challenge 5 is a daily
    // that expired a second ago. Every call makes new objects, so changing the progress in one set
    // leaves an earlier set as it was.
    return {Make(1, 1, 2, 10, Now + 500), Make(2, 1, 12, 10, Now + 500), Make(3, 7, 1, 5, Now + 9000),
            Make(4, 30, 0, 5, Now + 90000), Make(5, 1, 0, 5, Now - 1)};
}

TEST(ChallengeListEntryTest, TheRewardMarkOrPackPictureAndTheProgressText) {
    ChallengeRig rig;
    engine::GameObject* root = rig.Build("ChallengeRewardEntry");
    ASSERT_NE(root, nullptr);
    auto* row = root->GetComponent<ChallengeListEntry>();
    ASSERT_NE(row, nullptr);
    // Pack comes last because the check after the loop depends on the pack group still being
    // shown.
    const struct {
        StoreBundleItemType Type;
        std::string Amount;  // "<pack>": the pack group shows instead
    } cases[] = {
        {StoreBundleItemType::Gold, "<size=32><sprite name=\"EmojiGold\"></size>50"},
        {StoreBundleItemType::Paragon, "<size=32><sprite name=\"EmojiParagon\"></size>50"},
        {StoreBundleItemType::Shards, "<size=32><sprite name=\"EmojiShards\"></size>50"},
        {StoreBundleItemType::Pack, "<pack>"},
    };
    for (const auto& c : cases) {
        // Item 4 is passed for every type, but it matters for Pack alone, where it names the pack
        // in ChallengeDocument.
        const auto challenge = Make(7, 1, 3, 10, Now, false, c.Type, 50, 4);
        row->Populate(challenge.get(), rig.formatter.get(), false);
        if (c.Amount == "<pack>") {
            EXPECT_TRUE(skyrend::test::ShownAt(*root, "Reward/Pack"));
            EXPECT_FALSE(skyrend::test::ShownAt(*root, "Reward/Currency"));
        } else {
            EXPECT_TRUE(skyrend::test::ShownAt(*root, "Reward/Currency"));
            EXPECT_EQ(skyrend::test::TextAt(*root, "Reward/Currency/Amount"), c.Amount);
        }
    }
    EXPECT_EQ(skyrend::test::TextAt(*root, "ProgressBar/Label"), "3 / 10");
    // KeyTerms prints the key with its parameters in brackets, which shows that the row passed the
    // highlighted requirement as the parameter.
    EXPECT_EQ(skyrend::test::TextAt(*root, "Description"), "challenge.7[<color=#FFFFFFFF>10</color>]");
    // An unknown reward type leaves the groups as they were.
    row->Populate(Make(8, 1, 3, 10, Now, false, StoreBundleItemType::Badge).get(), rig.formatter.get(),
                  false);
    // The previous fill was a Pack, so the pack group remains visible after the Badge fill.
    EXPECT_TRUE(skyrend::test::ShownAt(*root, "Reward/Pack"));

    // Above the requirement reads complete after a fill and after a progress animation.
    row->Populate(Make(9, 1, 12, 10, Now).get(), rig.formatter.get(), false);
    EXPECT_EQ(skyrend::test::TextAt(*root, "ProgressBar/Label"), "challenges.complete");
    // Sets a starting point below the requirement for the animation. The challenge passed is a
    // temporary, freed when the statement ends, so the later read through Challenge() depends on
    // the row not pointing at it.
    row->Populate(Make(9, 1, 2, 10, Now).get(), rig.formatter.get(), false);
    // The target of 15 lies above the requirement of 10. The label holds "2 / 10" while the bar
    // moves and then reads complete instead of "15 / 10".
    row->StartProgressTween(15);
    EXPECT_TRUE(row->Tweening());
    EXPECT_EQ(skyrend::test::TextAt(*root, "ProgressBar/Label"), "2 / 10") << "the text waits for the bar";
    ASSERT_TRUE(rig.StepUntil([&] { return !row->Tweening(); }));
    EXPECT_EQ(skyrend::test::TextAt(*root, "ProgressBar/Label"), "challenges.complete");
    // The animation also writes the new progress into the row's challenge, so a later comparison
    // starts from 15 and not from 2.
    EXPECT_EQ(row->Challenge()->Progress, 15);
}

TEST(ChallengesPopupTest, OpensTheDailyTabThenAnotherAndSavesEachSeenMarkOnlyWhenItChanges) {
    ChallengeRig rig;
    rig.SetChallenges(OpenSet());
    rig.cache->UserData->Preferences = std::make_shared<data::RemoteUserPreferences>();
    // Equal to the expiration of the seasonal challenge in OpenSet, so that tab counts as seen.
    // The daily and weekly marks stay unset and therefore differ from their sets.
    rig.cache->UserData->Preferences->LastViewedSeasonalChallengesExpiration = Now + 90000;
    rig.server.Route("POST", test::BackendRig::Versioned("/api/user/save-preferences"),
                     test::Json(200, R"({"success": true})"));
    auto* popup = rig.Open<ChallengesPopup>();
    ASSERT_NE(popup, nullptr);
    engine::GameObject& root = popup->GetGameObject();
    EXPECT_EQ(popup->CurrentTab(), ChallengeTab::Daily);
    EXPECT_EQ(Ids(popup->Selected()), (std::vector<int>{1, 2})) << "the expired daily is not listed";
    // Opening the pop-up marks the daily set as seen at once. A set is known by its expiration,
    // here Now + 500 from the listed dailies and not Now - 1 from the expired one.
    EXPECT_EQ(rig.cache->UserData->Preferences->LastViewedDailyChallengesExpiration, Now + 500);
    // The tab marks: daily seen now, weekly new, seasonal seen before.
    EXPECT_FALSE(skyrend::test::ShownAt(root, "Panel/Tabs/Tab0/Alert"));
    EXPECT_TRUE(skyrend::test::ShownAt(root, "Panel/Tabs/Tab1/Alert"));
    EXPECT_FALSE(skyrend::test::ShownAt(root, "Panel/Tabs/Tab2/Alert"));
    // The rows are checked after the intro has finished, since their state isn't settled while it
    // runs.
    ASSERT_TRUE(rig.StepUntil([&] { return !popup->IntroRunning(); }));
    EXPECT_FALSE(skyrend::test::ShownAt(root, "Panel/Rows/Row2")) << "no third daily";
    auto* first = At<ChallengeListEntry>(&root, "Panel/Rows/Row0");
    ASSERT_NE(first, nullptr);
    // The stored daily mark already equals this set's expiration, yet the row still shows as new:
    // its alert follows the mark as it was before this opening.
    EXPECT_TRUE(first->AlertShown()) << "a set never seen before is new";
    EXPECT_TRUE(At<ChallengeListEntry>(&root, "Panel/Rows/Row1")->SkipShown())
        << "completed dailies skip too";
    EXPECT_EQ(skyrend::test::TextAt(root, "Panel/Title"), "challenges/category.daily");
    EXPECT_FALSE(skyrend::test::TextAt(root, "Panel/ResetTimer").empty());

    // Tab indexes run 0 daily, 1 weekly, 2 seasonal. The weekly mark is unset, so this causes the
    // second save; the first came from opening the pop-up.
    popup->OpenTab(1);
    EXPECT_EQ(Ids(popup->Selected()), (std::vector<int>{3}));
    ASSERT_TRUE(rig.StepUntil([&] { return !popup->IntroRunning(); }));
    // The same row object is reused between tabs. Row 0 showed daily 1 before and shows weekly 3
    // now, so the skip button must be hidden again by the new fill.
    EXPECT_FALSE(first->SkipShown()) << "a weekly row has no skip";
    popup->OpenTab(1);  // the current tab again: nothing
    popup->OpenTab(0);  // its mark is already the set's: no save
    // The seasonal mark was set to this expiration at the start, so no third save follows.
    popup->OpenTab(2);
    // Waits for the two expected saves, then steps further so that an unwanted third one would
    // have time to arrive and break the count.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Bodies("/api/user/save-preferences").size() >= 2; }));
    rig.Step(10);
    const auto saves = rig.Bodies("/api/user/save-preferences");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_NE(saves[0].find("\"dailyChallengesViewed\":" + std::to_string(Now + 500)), std::string::npos)
        << saves[0];
    EXPECT_NE(saves[1].find("\"weeklyChallengesViewed\":" + std::to_string(Now + 9000)), std::string::npos)
        << saves[1];
    popup->Dispose();
}

TEST(ChallengesPopupTest, AReplacementShowsAndChecksOnePriceAndAFailureKeepsThePanel) {
    ChallengeRig rig;
    rig.SetChallenges(OpenSet());
    int calls = 0;
    // The first request is refused and later ones succeed. The counter also shows that presses
    // which must not send anything leave it unchanged.
    rig.server.Route("POST", test::BackendRig::Versioned("/api/user/challenge/skip"),
                     [&](const data::test::ReceivedRequest&) {
                         if (++calls == 1)
                             return test::Json(500, R"({"status": 500, "message": "api/challenge.invalid"})");
                         // The reply carries the full new list: 9 has taken the place of 1, and 2
                         // is still there.
                         return test::Json(200, "{\"challenges\": [" + ChallengeJson(9, 1, 0, 4, Now + 500) +
                                                    "," + ChallengeJson(2, 1, 12, 10, Now + 500) +
                                                    "], \"inventory\": []}");
                     });
    auto* popup = rig.Open<ChallengesPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(rig.StepUntil([&] { return !popup->IntroRunning(); }));
    engine::GameObject& root = popup->GetGameObject();

    // Calls the handler directly, since a weekly row has no skip button to press.
    popup->OnChallengeSkipPressed(*Make(3, 7, 1, 5, Now + 9000));
    EXPECT_FALSE(popup->ReplacePanelShown()) << "only dailies are replaced";
    // The price shown is the one checked: 100 gold buys a 30 gold replacement, 20 gold does not.
    popup->OnChallengeSkipPressed(*popup->Selected()[0]);
    ASSERT_TRUE(popup->ReplacePanelShown());
    // While the panel is open, a touch outside must not close the pop-up; this is allowed again
    // once the replacement succeeds.
    EXPECT_FALSE(popup->AllowsExitByExternalTouch());
    EXPECT_EQ(skyrend::test::TextAt(root, "Panel/Replace/Box/Confirm/Label"),
              "<sprite name=\"EmojiGold\">30");
    // The clock is at 0 and the daily expires at Now + 500, so 500 seconds read as 8 minutes and
    // 20 seconds.
    EXPECT_EQ(skyrend::test::TextAt(root, "Panel/Replace/Box/Timer"),
              std::string("challenges.dailyresetin[<color=#ffffff> ") +
                  "8time.minutesinitial 20time.secondsinitial" + "</color>]");
    // Gold drops after the panel opened, so the check has to happen on confirming. 20 is less than
    // 30: a message appears, the panel stays and no request is sent.
    rig.cache->UserData->Profile->Gold = 20;
    popup->OnReplaceConfirmPressed();
    ASSERT_EQ(rig.toasts->Shown, std::vector<std::string>{"challenges.insufficientgold"});
    EXPECT_TRUE(popup->ReplacePanelShown());
    EXPECT_EQ(calls, 0);

    rig.cache->UserData->Profile->Gold = 100;
    popup->OnReplaceConfirmPressed();
    popup->OnReplaceConfirmPressed();  // pending: nothing more is sent
    popup->OnReplaceCancelPressed();   // pending: the panel stays
    ASSERT_TRUE(rig.StepUntil([&] { return !popup->SkipPending(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(popup->ReplacePanelShown()) << "a refused replacement leaves the panel open";
    // The row keeps challenge 1 because the refusal changed nothing. The second message is the one
    // for the failed request; the first was for the missing gold.
    EXPECT_EQ(At<ChallengeListEntry>(&root, "Panel/Rows/Row0")->Challenge()->ID, 1);
    EXPECT_EQ(rig.toasts->Shown.size(), 2u);

    popup->OnReplaceConfirmPressed();
    // Waiting for the count as well as the pending flag makes sure the second request reached the
    // server before the result is read.
    ASSERT_TRUE(rig.StepUntil([&] { return calls == 2 && !popup->SkipPending(); }));
    EXPECT_FALSE(popup->ReplacePanelShown());
    EXPECT_TRUE(popup->AllowsExitByExternalTouch());
    auto* row = At<ChallengeListEntry>(&root, "Panel/Rows/Row0");
    EXPECT_EQ(row->Challenge()->ID, 9) << "the replaced row shows the new challenge";
    EXPECT_TRUE(row->AlertShown());
    const auto bodies = rig.Bodies("/api/user/challenge/skip");
    ASSERT_EQ(bodies.size(), 2u);
    // The request names the challenge being replaced, not the new one, which the server picks.
    EXPECT_EQ(nlohmann::json::parse(bodies[0]).value("challenge_id", 0), 1);

    // Closed while a replacement runs: the spinner stops with it.
    std::vector<bool> spins;
    // Set after the earlier replacements, so the recorded values belong to the last one alone:
    // true when it starts, false from Dispose.
    popup->Spinner = [&](bool spinning, SpinnerTarget*) { spins.push_back(spinning); };
    popup->OnChallengeSkipPressed(*popup->Selected()[1]);
    popup->OnReplaceConfirmPressed();
    ASSERT_TRUE(popup->SkipPending());
    popup->Dispose();
    EXPECT_EQ(spins, (std::vector<bool>{true, false}));
    // The request is already under way when the pop-up is disposed. The test waits until the
    // server has it and steps on, so that the late reply comes in while the rig still exists.
    ASSERT_TRUE(rig.StepUntil([&] { return calls == 3; }));
    rig.Step(5);
}

TEST(ChallengesPopupTest, ProgressAnimatesTheRowsWhoseProgressChangedAndARefreshSwapsExpiredRows) {
    ChallengeRig rig;
    rig.SetChallenges(OpenSet());
    auto* popup = rig.Open<ChallengesPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(rig.StepUntil([&] { return !popup->IntroRunning(); }));
    engine::GameObject& root = popup->GetGameObject();
    auto* first = At<ChallengeListEntry>(&root, "Panel/Rows/Row0");
    auto* second = At<ChallengeListEntry>(&root, "Panel/Rows/Row1");
    ASSERT_TRUE(first && second);

    // The notification replaced the list: the first daily and the weekly moved on.
    ChallengeList next = OpenSet();
    // Row 0 still shows 2 of 10 for this challenge, and the difference from 7 starts its
    // animation. The second daily is unchanged and must stay still.
    next[0]->Progress = 7;
    next[2]->Progress = 4;
    rig.SetChallenges(next);
    // The signal carries no data, so the pop-up has to read the cache. The new list must be in
    // place before this call.
    rig.progress->Fire();
    EXPECT_TRUE(first->Tweening());
    EXPECT_FALSE(second->Tweening());
    ASSERT_TRUE(rig.StepUntil([&] { return !first->Tweening(); }));
    EXPECT_EQ(skyrend::test::TextAt(root, "Panel/Rows/Row0/ProgressBar/Label"), "7 / 10");

    // The refresh answers after the dailies' reset: both rows swap to the new dailies.
    rig.server.Route("POST", test::BackendRig::Versioned("/api/user/challenge/refresh"),
                     test::Json(200, "[" + ChallengeJson(11, 1, 0, 3, Now + 90000) + "," +
                                         ChallengeJson(12, 1, 0, 3, Now + 90000) + "]"));
    // Moves server time to Now + 501, one second past the expiration of both dailies on show, so
    // their rows are due for a swap.
    rig.clock = 501.0f;
    bool answered = false;
    // The refresh is asked of the client and not of the pop-up, so the open rows have to follow a
    // change they didn't request.
    rig.client->RefreshChallenges([&](const auto&) { answered = true; });
    ASSERT_TRUE(rig.StepUntil([&] { return answered; }));
    EXPECT_EQ(first->Challenge()->ID, 11);
    EXPECT_EQ(second->Challenge()->ID, 12);
    popup->Dispose();
}

TEST(RedeemChallengesPopupTest, ListsCompletedChallengesExpiredOnesTooAndScrollsOnlyWhenTheyOverflow) {
    ChallengeRig rig;
    ChallengeList all{Make(1, 1, 5, 5, Now - 1000), Make(2, 7, 5, 5, Now, true), Make(3, 30, 2, 5, Now)};
    rig.SetChallenges(all);
    auto* popup = rig.Open<RedeemChallengesPopup>();
    ASSERT_NE(popup, nullptr);
    // Challenge 1 is listed despite having expired 1000 seconds ago. Challenge 2 is already
    // collected and challenge 3 is at 2 of 5.
    EXPECT_EQ(Ids(popup->Completed()), (std::vector<int>{1}));
    EXPECT_FALSE(popup->Scrollable());
    EXPECT_FALSE(skyrend::test::ShownAt(popup->GetGameObject(), "Panel/ScrollBar"));
    popup->Dispose();

    // Ten more completed challenges join the first, making 11 listed, which is enough to overflow
    // the view. SetChallenges took a copy of the list, so it can be extended here and handed over
    // again.
    for (int id = 10; id < 20; ++id) all.push_back(Make(id, 1, 5, 5, Now));
    rig.SetChallenges(all);
    popup = rig.Open<RedeemChallengesPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Scrollable());
    EXPECT_TRUE(skyrend::test::ShownAt(popup->GetGameObject(), "Panel/ScrollBar"));
    popup->Dispose();
}

TEST(RedeemChallengesPopupTest, AClaimCollectsOneAndHandsOverItsRewardAndAFailureStays) {
    // Both Pack rows open the rewards screen, but 99 has no record, so its size is None. Shards
    // and Gold fire the coin fountain instead, and Shards also adds its amount of 40 to the
    // accrued stats.
    const struct {
        StoreBundleItemType Type;
        int Item;
        bool Rewards;  // the item rewards screen opens
        PackDisplaySize Size;
        int Shards;  // accrued
    } cases[] = {
        {StoreBundleItemType::Pack, 4, true, PackDisplaySize::Medium, 0},
        {StoreBundleItemType::Pack, 99, true, PackDisplaySize::None, 0},
        {StoreBundleItemType::Shards, 0, false, PackDisplaySize::None, 40},
        {StoreBundleItemType::Gold, 0, false, PackDisplaySize::None, 0},
    };
    for (const auto& c : cases) {
        // A new rig for each case starts the toasts, screens, fountains and accrued stats from
        // nothing.
        ChallengeRig rig;
        rig.SetChallenges({Make(6, 1, 5, 5, Now, false, c.Type, 40, c.Item)});
        int calls = 0;
        // The first reply is a gateway error with an HTML body, so the failure path has to cope
        // with a body that isn't JSON. The second reply is the same for every case, so the
        // differing outcomes come from the challenge's reward type and not from the items
        // returned.
        rig.server.Route("POST", test::BackendRig::Versioned("/api/user/challenge/collect"),
                         [&](const data::test::ReceivedRequest&) {
                             if (++calls == 1)
                                 return data::test::CannedReply{502, "<html>bad gateway</html>", "text/html"};
                             return test::Json(200, R"({"challenges": [], "inventory": [],
                                 "pack_items": [{"type": 2, "rarity": 0, "id": 0, "amount": 40}]})");
                         });
        auto* popup = rig.Open<RedeemChallengesPopup>();
        ASSERT_NE(popup, nullptr);
        ChallengeListEntry* row = popup->Row(0);
        ASSERT_NE(row, nullptr);
        // The first attempt goes through the real button, which checks that the row's click leads
        // to the pop-up's collect.
        auto* claim = At<engine::ui::Button>(&row->GetGameObject(), "Claim");
        ASSERT_NE(claim, nullptr);
        claim->onClick.Invoke();
        claim->onClick.Invoke();  // pending: nothing more is sent
        ASSERT_TRUE(rig.StepUntil([&] { return calls == 1 && !popup->CollectPending(); }));
        EXPECT_EQ(rig.toasts->Shown.size(), 1u) << "a failed collect toasts";
        // Nothing is handed over until the server confirms: no screen, no fountain and no accrued
        // shards after the failure.
        EXPECT_TRUE(rig.pushed.empty());
        EXPECT_TRUE(rig.fountains.empty());
        EXPECT_EQ(rig.accrued->AccruedShards, 0);

        // The retry raises the row's event with the challenge itself. That Completed() still has a
        // first entry shows the failed claim left it in the list.
        popup->Row(0)->CollectButtonPressed.Invoke(*popup->Completed()[0]);
        ASSERT_TRUE(rig.StepUntil([&] { return calls == 2 && !popup->CollectPending(); }));
        EXPECT_TRUE(popup->Completed().empty()) << "rebuilt from the reply's list";
        // The two ways of showing a reward exclude each other: a case opens the screen or fires
        // the fountain, once.
        EXPECT_EQ(rig.pushed.size(), c.Rewards ? 1u : 0u);
        EXPECT_EQ(rig.fountains.size(), c.Rewards ? 0u : 1u);
        if (c.Rewards) {
            EXPECT_TRUE(popup->RewardsContext().IsChallengeReward);
            EXPECT_EQ(popup->RewardsContext().Size, c.Size);
            EXPECT_EQ(popup->RewardsContext().Rewards.size(), 1u);
        }
        // The other rows expect 0 although their reply lists the same item with amount 40, so the
        // accrual must be tied to a Shards reward.
        EXPECT_EQ(rig.accrued->AccruedShards, c.Shards);
        const auto bodies = rig.Bodies("/api/user/challenge/collect");
        // Two bodies for three presses confirm that the second click was dropped while the first
        // was pending; the retry again names challenge 6.
        ASSERT_EQ(bodies.size(), 2u);
        EXPECT_EQ(nlohmann::json::parse(bodies[1]).value("challenge_id", 0), 6);
        popup->Dispose();
    }
}

}  // namespace
}  // namespace skyrend::ui
