// The menu tutorial service: which tutorial may play on a screen (the profile conditions, the backend's
// list and the designer's order), the replay rule of a completed tutorial (with a guarded cycle), and
// completions recorded once in the player's user-settings record.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/StaticData.h"
#include "support/RecordingLog.h"
#include "ui/tutorial/MenuTutorial.h"

namespace skyrend::ui {
namespace {

// The tests put these ids in PlayOnScreen and pass them to GetTutorialToPlay. The shipped-list
// test uses them against the real content, so there they must agree with the ids in the JSON.
constexpr std::int32_t Home = 1;
constexpr std::int32_t Store = 3;

// Counts Save calls, so a test can tell a completion that changed the settings from one that found
// nothing new to record.
class CountingSettings final : public data::UserSettingsData {
public:
    int saves = 0;
    void Save() override { ++saves; }
};

// Completion never happens by itself here. PlayTutorial leaves `active` set until the test clears
// it, and the test then calls `completed` by hand. Both steps are needed to imitate a tutorial
// that has ended.
class FakeScripter final : public IMenuTutorialScripter {
public:
    bool IsActive() const override { return active; }
    void PlayTutorial(const MenuTutorial& tutorial) override {
        played.push_back(tutorial.Name);
        active = true;
    }
    void SetCompletedHandler(std::function<void(const MenuTutorial&)> handler) override {
        // The handler is replaced, not chained. `completed` may be called only once a handler has
        // been set, because calling an empty std::function throws.
        completed = std::move(handler);
    }
    bool active = false;
    std::vector<std::string> played;
    std::function<void(const MenuTutorial&)> completed;
};

// Keeps repeated names in the order they arrive, so a second announcement of the same tutorial
// shows up as a second entry.
struct CompletionTrace {
    std::vector<std::string> names;
    void On(const MenuTutorial& tutorial) { names.push_back(tutorial.Name); }
};

// `required` links a follower back to its leader: it names the tutorial that goes on replaying
// while the one built here can still play. Tutorial("Follower", Store, "Leader") therefore affects
// when Leader is offered. The default empty string leaves the tutorial without a link.
MenuTutorial Tutorial(std::string name, std::int32_t screen, std::string required = {}) {
    MenuTutorial tutorial;
    tutorial.Name = std::move(name);
    tutorial.Script = MenuTutorialScript::OpenStore;
    tutorial.Precondition.PlayOnScreen = screen;
    tutorial.RequiredToPlayUntilCompleted = std::move(required);
    return tutorial;
}

class MenuTutorialServiceTest : public testing::Test {
protected:
    MenuTutorialServiceTest() {
        auto staticData = std::make_shared<data::StaticData>();
        data::GameConfig config;
        // The config and the pack must carry the same bundle ID, 40, for the shard pack condition
        // to find its price. With the price at 100, a profile with 100 shards passes and one with
        // 99 fails.
        config.PlayShardsBundleID = 40;
        staticData->GameConfig = config;
        auto pack = std::make_shared<data::StoreBundleData>();
        pack->ID = 40;
        pack->PriceShards = 100;
        staticData->StoreBundles = std::vector<std::shared_ptr<data::StoreBundleData>>{pack};
        // The only milestone in the table. Its 50 valor is the threshold for the valor road cases,
        // and its ID 1 is what LastMilestoneID is set to when the reward counts as collected.
        auto first = std::make_shared<data::Milestone>();
        first->ID = 1;
        first->ValorRequired = 50;
        staticData->Milestones = std::vector<std::shared_ptr<data::Milestone>>{first};
        dataService->Configure(staticData);

        // The cache and the service write to the same log, so the error counts in the tests cover
        // both.
        cache->Logger = log;
        cache->UserSettings = settings;
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->UserID = 7;
        // The slot list is optional and must hold a value from the start, because the cases clear
        // it and push to it without checking.
        user->DynamicStoreSlots.emplace();
        cache->UserData = user;
        // A plain pointer into the profile that the cache's user data owns. It stays valid because
        // the tests assign new contents to the profile and never replace the object.
        profile = user->Profile.get();
    }

    // A service over `tutorials`, all of them enabled by the backend unless `enabled` names them.
    std::unique_ptr<MenuTutorialService> Make(std::vector<MenuTutorial> tutorials,
                                              std::optional<std::vector<std::string>> enabled = {}) {
        // An absent list and an empty one differ: absent enables every tutorial passed in, while
        // an empty list is handed on as it is and names none. The names have to be collected here,
        // before `tutorials` is moved into the service.
        if (!enabled) {
            enabled.emplace();
            for (const MenuTutorial& t : tutorials) enabled->push_back(t.Name);
        }
        cache->UserData->TutorialList = enabled;
        auto service = std::make_unique<MenuTutorialService>(std::move(tutorials));
        service->PlayerCache = cache;
        service->DataService = dataService;
        service->Logger = log;
        // Each service made in a test shares the fixture's cache, scripter and signal. Completions
        // therefore carry over from one Make call to the next unless the test resets them.
        service->Scripter = scripter;
        service->CompletedSignal = completedSignal;
        service->Initialize();
        return service;
    }

    // Writes straight into the settings record, past the service, so nothing is saved or announced
    // and `saves` stays at zero.
    void Complete(const std::string& name) {
        cache->GetOrCreateUserSettings()->CompletedTutorials.push_back(name);
    }

    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    // The data service gets a recording log of its own, so whatever it logs is not counted by the
    // assertions on `log`.
    std::shared_ptr<data::DataService> dataService =
        std::make_shared<data::DataService>(std::make_shared<test::RecordingLog>());
    std::shared_ptr<data::PlayerCache> cache = std::make_shared<data::PlayerCache>();
    std::shared_ptr<CountingSettings> settings = std::make_shared<CountingSettings>();
    std::shared_ptr<FakeScripter> scripter = std::make_shared<FakeScripter>();
    std::shared_ptr<MenuTutorialCompletedSignal> completedSignal =
        std::make_shared<MenuTutorialCompletedSignal>();
    data::ProfileData* profile = nullptr;
};

TEST_F(MenuTutorialServiceTest, EachConditionGatesItsTutorialAgainstTheProfile) {
    // `condition` edits the tutorial's preconditions and `player` edits the profile or the store
    // slots. A case that changes only one of them tests it against the defaults of the other.
    struct Case {
        const char* name;
        std::function<void(MenuTutorialPreCondition&)> condition;
        std::function<void(data::ProfileData&, data::UserData&)> player;
        bool plays;
    };
    const auto none = [](data::ProfileData&, data::UserData&) {};
    // Limits are inclusive, and some are tried on both sides: with MaxGamesPlayed at 3, a profile
    // with 3 games plays and one with 4 does not. A fresh profile has no games, which is why
    // MinGamesPlayed = 1 is enough to refuse it.
    const std::vector<Case> cases{
        {"no conditions, any profile", [](MenuTutorialPreCondition&) {}, none, true},
        {"default upper bounds hold a veteran", [](MenuTutorialPreCondition&) {},
         [](data::ProfileData& p, data::UserData&) {
             // The largest signed 32-bit value. The case passes only if the default upper bounds
             // let even this value through.
             p.TotalGames = 2147483647;
             p.LevelID = 2147483647;
         },
         true},
        {"too few games", [](MenuTutorialPreCondition& c) { c.MinGamesPlayed = 1; }, none, false},
        {"games at the maximum", [](MenuTutorialPreCondition& c) { c.MaxGamesPlayed = 3; },
         [](data::ProfileData& p, data::UserData&) { p.TotalGames = 3; }, true},
        {"games above the maximum", [](MenuTutorialPreCondition& c) { c.MaxGamesPlayed = 3; },
         [](data::ProfileData& p, data::UserData&) { p.TotalGames = 4; }, false},
        {"level below the minimum", [](MenuTutorialPreCondition& c) { c.MinLevel = 2; }, none, false},
        {"level above the maximum", [](MenuTutorialPreCondition& c) { c.MaxLevel = 0; },
         [](data::ProfileData& p, data::UserData&) { p.LevelID = 1; }, false},
        {"paragon short", [](MenuTutorialPreCondition& c) { c.ParagonRequired = 5; },
         [](data::ProfileData& p, data::UserData&) { p.Paragon = 4; }, false},
        {"valor is carried, not tested", [](MenuTutorialPreCondition& c) { c.ValorRequired = 999; }, none,
         true},
        {"alias needed but the profile has one", [](MenuTutorialPreCondition& c) { c.NeedsAlias = true; },
         none, false},
        {"alias needed and missing", [](MenuTutorialPreCondition& c) { c.NeedsAlias = true; },
         [](data::ProfileData& p, data::UserData&) { p.NeedNewAlias = true; }, true},
        {"shard pack affordable", [](MenuTutorialPreCondition& c) { c.HasShardPack = true; },
         [](data::ProfileData& p, data::UserData&) { p.Shards = 100; }, true},
        {"shard pack too dear", [](MenuTutorialPreCondition& c) { c.HasShardPack = true; },
         [](data::ProfileData& p, data::UserData&) { p.Shards = 99; }, false},
        {"daily item already taken", [](MenuTutorialPreCondition& c) { c.HasDailyItemAvailable = true; },
         [](data::ProfileData&, data::UserData& u) {
             // The daily item counts as taken when a slot has both this bundle ID and the
             // purchased flag.
             auto slot = std::make_shared<data::DynamicStoreSlotData>();
             slot->BundleID = MenuTutorialService::FreeItemBundleID;
             slot->IsPurchased = true;
             u.DynamicStoreSlots->push_back(slot);
         },
         false},
        {"another bundle bought, daily item free",
         [](MenuTutorialPreCondition& c) { c.HasDailyItemAvailable = true; },
         [](data::ProfileData&, data::UserData& u) {
             auto slot = std::make_shared<data::DynamicStoreSlotData>();
             // Any ID other than FreeItemBundleID serves here. The list then has a purchased slot
             // but none for the daily item, and the item still counts as available.
             slot->BundleID = 13;
             slot->IsPurchased = true;
             u.DynamicStoreSlots->push_back(slot);
         },
         true},
        {"first valor road item reached",
         [](MenuTutorialPreCondition& c) { c.HasFirstValorRoadItemAvailable = true; },
         [](data::ProfileData& p, data::UserData&) { p.ValorHighest = 50; }, true},
        {"first valor road item already collected",
         [](MenuTutorialPreCondition& c) { c.HasFirstValorRoadItemAvailable = true; },
         [](data::ProfileData& p, data::UserData&) {
             // 80 is well past the milestone's 50, so the valor test alone would pass. Only
             // LastMilestoneID, equal to the milestone's ID, makes this case fail.
             p.ValorHighest = 80;
             p.LastMilestoneID = 1;
         },
         false},
        {"play shards left", [](MenuTutorialPreCondition& c) { c.IsOutOfPlayShards = true; },
         [](data::ProfileData& p, data::UserData&) { p.PlayShards = 1; }, false},
        {"out of play shards", [](MenuTutorialPreCondition& c) { c.IsOutOfPlayShards = true; }, none, true},
        {"in a clan", [](MenuTutorialPreCondition& c) { c.CannotBeInClan = true; },
         [](data::ProfileData& p, data::UserData&) { p.ClanID = 3; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *profile = data::ProfileData{};
        // The assignment above wipes the user ID along with everything else, and it has to be put
        // back before the player's settings are looked up.
        profile->UserID = 7;
        // The slots belong to the user data, not the profile, so resetting the profile leaves them
        // alone. Without this, a daily item taken in one case would still be taken in the next.
        cache->UserData->DynamicStoreSlots->clear();
        c.player(*profile, *cache->UserData);
        MenuTutorial tutorial = Tutorial("T", Home);
        c.condition(tutorial.Precondition);
        const auto service = Make({tutorial});
        EXPECT_EQ(service->GetTutorialToPlay(Home) != nullptr, c.plays);
        EXPECT_EQ(service->GetTutorialToPlay(Store), nullptr) << "the screen test comes first";
    }
    // The valor road cases run with a milestone in the table, so they must not log the error that
    // the next test provokes.
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error), 0);
}

TEST_F(MenuTutorialServiceTest, AnEmptyMilestoneTableFailsTheValorRoadTestWithAnError) {
    // Replaces the fixture's static data with a blank set, which removes the one milestone.
    dataService->Configure(std::make_shared<data::StaticData>());
    MenuTutorial tutorial = Tutorial("Valor", Home);
    tutorial.Precondition.HasFirstValorRoadItemAvailable = true;
    const auto service = Make({tutorial});
    EXPECT_EQ(service->GetTutorialToPlay(Home), nullptr);
    // Exactly one error for one GetTutorialToPlay call: making the service must not log it as
    // well.
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "No milestones were found, cannot validate pre-conditions"),
              1);
}

TEST_F(MenuTutorialServiceTest, TheBackendChoosesTheSetTheDesignerListTheOrder) {
    const auto service = Make({Tutorial("First", Home), Tutorial("Second", Home), Tutorial("Third", Home)},
                              std::vector<std::string>{"Third", "Second", "Unknown"});
    // First is dropped because the backend does not name it, and Unknown is ignored because no
    // tutorial has that name. Second then comes before Third, although the backend lists them the
    // other way round.
    ASSERT_EQ(service->Tutorials().size(), 2u);
    const MenuTutorial* chosen = service->GetTutorialToPlay(Home);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Name, "Second");

    // While one runs, none is offered; the completed one gives way to the next.
    service->PlayTutorial(*chosen);
    EXPECT_TRUE(service->IsActive());
    EXPECT_EQ(service->GetTutorialToPlay(Home), nullptr);
    // The flag has to be cleared as well as the completion reported, since nothing is offered
    // while the scripter is active.
    scripter->active = false;
    scripter->completed(*chosen);
    EXPECT_EQ(service->GetTutorialToPlay(Home)->Name, "Third");

    // First was missing from the backend's list and is still pending, so once everything is
    // enabled it takes its place at the head of the designer's order.
    service->DebugEnableAllTutorials();
    EXPECT_EQ(service->GetTutorialToPlay(Home)->Name, "First");
}

TEST_F(MenuTutorialServiceTest, ACompletedTutorialReplaysOnlyWhileAFollowerThatRequiresItCanPlay) {
    struct Case {
        const char* name;
        std::vector<std::string> completed;
        std::int32_t followerMinGames;  // the follower's condition; the profile has played none
        bool leaderPlays;
    };
    // The first three cases start with Leader completed, so only the follower can bring it back.
    // In the last, Leader is still pending and plays on its own account, even though its follower
    // needs one game and the profile has none.
    for (const Case& c :
         {Case{"follower eligible and pending", {"Leader"}, 0, true},
          Case{"follower completed as well", {"Leader", "Follower"}, 0, false},
          Case{"follower not eligible", {"Leader"}, 1, false}, Case{"nothing completed", {}, 1, true}}) {
        SCOPED_TRACE(c.name);
        // Assigning the whole list, rather than adding to it, stops completions from one case
        // reaching the next through the shared cache.
        cache->GetOrCreateUserSettings()->CompletedTutorials = c.completed;
        // The follower belongs to Store while the test asks about Home. Leader still replays, so
        // the follower's screen does not count in the replay rule; its profile conditions and its
        // own completion do.
        MenuTutorial follower = Tutorial("Follower", Store, "Leader");
        follower.Precondition.MinGamesPlayed = c.followerMinGames;
        const auto service = Make({Tutorial("Leader", Home), follower});
        const MenuTutorial* chosen = service->GetTutorialToPlay(Home);
        EXPECT_EQ(chosen != nullptr && chosen->Name == "Leader", c.leaderPlays);
    }
}

TEST_F(MenuTutorialServiceTest, ACycleOfReplayLinksEndsAndNeverReplays) {
    Complete("A");
    Complete("B");
    // Both are completed, so whether A replays depends on B, which requires it, and whether B can
    // play depends on A again. Following the links without a guard would never end.
    const auto service = Make({Tutorial("A", Home, "B"), Tutorial("B", Home, "A")});
    EXPECT_EQ(service->GetTutorialToPlay(Home), nullptr);

    // A self link as well.
    const auto self = Make({Tutorial("A", Home, "A")});
    // A is still completed here, because the record lives in the shared cache and not in the first
    // service.
    EXPECT_EQ(self->GetTutorialToPlay(Home), nullptr);
}

TEST_F(MenuTutorialServiceTest, IgnoringConditionsKeepsTheScreenAndCompletionRules) {
    MenuTutorial strict = Tutorial("Strict", Home);
    strict.Precondition.MinGamesPlayed = 50;
    Complete("Done");
    // Done stands first in the list, so it would be the one offered if ignoring the conditions
    // also ignored completions.
    const auto service = Make({Tutorial("Done", Home), strict});
    EXPECT_EQ(service->GetTutorialToPlay(Home), nullptr);
    service->DebugIgnorePreConditions();
    EXPECT_EQ(service->GetTutorialToPlay(Store), nullptr);
    ASSERT_NE(service->GetTutorialToPlay(Home), nullptr);
    EXPECT_EQ(service->GetTutorialToPlay(Home)->Name, "Strict");
}

TEST_F(MenuTutorialServiceTest, ACompletionIsRecordedOnceSavedAndAnnounced) {
    CompletionTrace trace;
    completedSignal->Register(&trace, &CompletionTrace::On);
    const auto service = Make({Tutorial("Store", Home)});
    // A copy, so its address differs from the service's own entry. HasCompletedTutorial still
    // recognises it below, which shows that identity does not rest on the pointer.
    const MenuTutorial tutorial = service->Tutorials().front();
    scripter->completed(tutorial);
    EXPECT_EQ(settings->IndividualUserSettings.size(), 1u);
    EXPECT_EQ(cache->GetOrCreateUserSettings()->CompletedTutorials, std::vector<std::string>{"Store"});
    EXPECT_EQ(settings->saves, 1);
    EXPECT_TRUE(service->HasCompletedTutorial(&tutorial));

    // A second completion is announced again but not recorded twice; marking it again is the error.
    scripter->completed(tutorial);
    EXPECT_EQ(settings->saves, 1);
    EXPECT_EQ(trace.names, (std::vector<std::string>{"Store", "Store"}));
    // Calling this directly on a recorded tutorial logs an error, while the scripter's handler
    // accepts a repeat quietly. The count of 1 below covers both: the repeated completion above
    // must have logged nothing.
    service->MarkTutorialCompleted(&tutorial);
    EXPECT_EQ(settings->saves, 1);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Settings already contains tutorial Store"), 1);
    service->MarkTutorialCompleted(nullptr);
    EXPECT_FALSE(service->HasCompletedTutorial(nullptr));
    // One error from each of the two null calls, MarkTutorialCompleted and HasCompletedTutorial.
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Tutorial is null!"), 2);
    // The signal is a fixture member and outlives `trace`, which is local to this test, so the
    // listener has to be removed before the test returns.
    completedSignal->UnRegister(&trace, &CompletionTrace::On);

    // Another account on the device starts with none.
    cache->UserData->Profile->UserID = 8;
    EXPECT_FALSE(service->HasCompletedTutorial(&tutorial));
}

// The shipped list, all of it enabled: which tutorial plays where as a player goes through the first run,
// with the store tutorial replaying while the daily item's tutorial that requires it can still play.
TEST_F(MenuTutorialServiceTest, TheShippedListLeadsAPlayerThroughTheFirstRunInItsOrder) {
    // If the file cannot be opened or is malformed, the JSON parser throws on the next line and
    // the test fails before any case runs.
    std::ifstream in(std::filesystem::path(SKYREND_CONTENT_DIR) / "Data" / "MenuTutorials.json");
    const std::vector<MenuTutorial> shipped = ParseMenuTutorialList(nlohmann::json::parse(in));
    constexpr std::int32_t EndRoundRewards = 11, MatchmakingSearching = 31, ValorRoad = 37, Social = 34;
    // Taking the item makes CollectDailyItemTutorial unplayable. That also ends the replay of
    // OpenStoreTutorial, which continues only while that follower can play.
    const auto takeDailyItem = [](data::UserData& u) {
        auto slot = std::make_shared<data::DynamicStoreSlotData>();
        slot->BundleID = MenuTutorialService::FreeItemBundleID;
        slot->IsPurchased = true;
        u.DynamicStoreSlots->push_back(slot);
    };
    struct Case {
        const char* name;
        std::int32_t games;
        std::vector<std::string> completed;
        std::int32_t screen;
        const char* plays;  // nullptr: none
        // Cases that need no further change to the player leave this out. It is then an empty
        // function, which the loop must test before calling.
        std::function<void(data::ProfileData&, data::UserData&)> player = {};
    };
    // Cases do not build on one another: each lists just the completions it needs. For the replay,
    // OpenStoreTutorial is completed but CollectDailyItemTutorial is not, so Home offers the store
    // again. With the daily item taken, the same completions give PressPlayTutorial instead.
    const std::vector<Case> cases{
        {"the first search", 0, {}, MatchmakingSearching, "AutoMatchmakeFirstGameTutorial"},
        {"not on the home screen before it", 0, {}, Home, nullptr},
        {"the first rewards screen",
         1,
         {"AutoMatchmakeFirstGameTutorial"},
         EndRoundRewards,
         "HideFirstPlayAgainTutorial"},
        {"home after it", 1, {"HideFirstPlayAgainTutorial"}, Home, "CollectShardsTutorial"},
        {"then the daily item's notice", 1, {"CollectShardsTutorial"}, Home, "DailyItemPopupTutorial"},
        {"then the store", 1, {"CollectShardsTutorial", "DailyItemPopupTutorial"}, Home, "OpenStoreTutorial"},
        {"in the store, the daily item", 1, {"OpenStoreTutorial"}, Store, "CollectDailyItemTutorial"},
        {"the store replays until the daily item is collected",
         1,
         {"CollectShardsTutorial", "DailyItemPopupTutorial", "OpenStoreTutorial"},
         Home,
         "OpenStoreTutorial"},
        {"a taken daily item ends the replay",
         1,
         {"CollectShardsTutorial", "DailyItemPopupTutorial", "OpenStoreTutorial"},
         Home,
         "PressPlayTutorial",
         [&](data::ProfileData&, data::UserData& u) { takeDailyItem(u); }},
        {"a name asked for before play",
         1,
         {"CollectShardsTutorial", "DailyItemPopupTutorial", "OpenStoreTutorial", "CollectDailyItemTutorial"},
         Home,
         "EnterNameTutorial",
         [](data::ProfileData& p, data::UserData&) { p.NeedNewAlias = true; }},
        {"the pack with paragon to spend",
         2,
         {"CollectDailyItemTutorial"},
         Store,
         "BuyParagonPackTutorial",
         [](data::ProfileData& p, data::UserData&) { p.Paragon = 100; }},
        {"no pack without the paragon",
         2,
         {"CollectDailyItemTutorial"},
         Store,
         nullptr,
         [](data::ProfileData& p, data::UserData&) { p.Paragon = 99; }},
        {"out of play shards",
         5,
         {"OpenStoreTutorial", "PressPlayTutorial"},
         Home,
         "OutOfPlayShardsTutorial",
         [&](data::ProfileData& p, data::UserData& u) {
             // Overrides the 3 play shards that the loop gives every player. The daily item is
             // taken too, since otherwise the completed store tutorial would still be eligible to
             // replay on Home.
             p.PlayShards = 0;
             takeDailyItem(u);
         }},
        {"home points at the valor road once its first reward is reached",
         5,
         {"OpenStoreTutorial", "PressPlayTutorial"},
         Home,
         "OpenValorRoadTutorial",
         [&](data::ProfileData& p, data::UserData& u) {
             // Exactly the fixture milestone's requirement, so reaching the threshold is enough;
             // it need not be exceeded.
             p.ValorHighest = 50;
             takeDailyItem(u);
         }},
        {"the valor road's first reward",
         5,
         {},
         ValorRoad,
         "CollectValorRoadRewardTutorial",
         [](data::ProfileData& p, data::UserData&) { p.ValorHighest = 50; }},
        {"home points at the social button from the third game",
         3,
         {"OpenStoreTutorial", "PressPlayTutorial"},
         Home,
         "OpenClanTutorial",
         [&](data::ProfileData&, data::UserData& u) { takeDailyItem(u); }},
        {"but not in a clan",
         3,
         {"OpenStoreTutorial", "PressPlayTutorial"},
         Home,
         nullptr,
         [&](data::ProfileData& p, data::UserData& u) {
             // The only difference from the case before, which offers OpenClanTutorial. No other
             // tutorial takes its place.
             p.ClanID = 4;
             takeDailyItem(u);
         }},
        {"a recommended clan", 3, {}, Social, "OpenRecommendedClanTutorial"},
        {"then creating one", 3, {"OpenRecommendedClanTutorial"}, Social, "CreateClanTutorial"},
        {"no clan tutorials in a clan",
         3,
         {},
         Social,
         nullptr,
         [](data::ProfileData& p, data::UserData&) { p.ClanID = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *profile = data::ProfileData{};
        profile->UserID = 7;
        profile->TotalGames = c.games;
        // A fresh profile has no play shards and would count as having run out, making
        // OutOfPlayShardsTutorial eligible in cases that are about something else.
        profile->PlayShards = 3;
        cache->UserData->DynamicStoreSlots->clear();
        // Runs after the defaults are set, so a case can override any of them.
        if (c.player) c.player(*profile, *cache->UserData);
        cache->GetOrCreateUserSettings()->CompletedTutorials = c.completed;
        // Make takes its list by value, so `shipped` stays whole for the next case.
        const auto service = Make(shipped);
        const MenuTutorial* chosen = service->GetTutorialToPlay(c.screen);
        // The left side is a std::string, so the names are compared by content and not by pointer.
        // A null `plays` is turned into "none" first, because a string cannot be compared with a
        // null pointer.
        EXPECT_EQ(chosen != nullptr ? chosen->Name : "none", c.plays != nullptr ? c.plays : "none");
    }
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error), 0);
}

}  // namespace
}  // namespace skyrend::ui
