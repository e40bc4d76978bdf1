// The reward screens. The end-of-round podium: which pilots and texts a finished match gives (team wins,
// ties, free-for-all halves, survival, the cap by the layout's slots); the record of a real loopback match
// taken at game over and kept after the client drops its match; and the composed screen in the "Menus"
// scene, which loads its pilots, lifts the held loading screen, plays its intro and moves on to the
// rewards screen on its timer, and without a match logs what was missing and still lifts the loading
// screen. The item rewards screen and the bounty box in the running menus.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/APISettings.h"
#include "data/staticdata/Badge.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Stage.h"
#include "data/staticdata/StaticData.h"
#include "data/staticdata/Weapon.h"
#include "data/staticdata/WeaponType.h"
#include "data/webservices/APIService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/InventoryUpdate.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/CallbackDispatcher.h"
#include "foundation/util/ILocalization.h"
#include "online/client/GameSignals.h"
#include "skyrend/composition/Composition.h"
#include "support/ComposedMenus.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "support/RecordingLog.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"
#include "support/online/LoopbackMatchFixture.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/home/Survival.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/rewards/BountyBox.h"
#include "ui/rewards/EndOfRoundShowcase.h"
#include "ui/rewards/FinishedMatch.h"
#include "ui/rewards/ItemRewardsScreen.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuPilotStage.h"
#include "ui/showcase/RecordingPilots.h"
#include "ui/store/StorePurchases.h"

namespace skyrend::ui {
namespace {

using game::GameTeam;
using zarvo::GameModeType;

// The English texts of the terms the podium uses; "{0}" is the first parameter.
class PodiumTerms final : public zarvo::ILocalization {
public:
    std::string Translate(std::string_view key, const std::vector<std::string>& parameters) const override {
        static const std::map<std::string, std::string, std::less<>> terms{
            {"general.tied", "Tied"},
            {"showcase.winner", "Winner"},
            {"survival.title", "Survival"},
            {"survival.wavessurvived", "Waves survived: {0}"},
            {"scoreboard.alphateam", "Alpha"},
            {"scoreboard.bravoteam", "Bravo"},
            {"scoreboard.kills", "Kills"},
            {"scoreboard.score", "Score"},
            {"showcase.mvp", "MVP"},
            {"ordinal_first", "st"},
            {"ordinal_second", "nd"},
            {"ordinal_third", "rd"},
            {"ordinal_other", "th"}};
        const auto found = terms.find(key);
        std::string text = found != terms.end() ? found->second : std::string(key);
        if (const auto at = text.find("{0}"); at != std::string::npos && !parameters.empty())
            text.replace(at, 3, parameters.front());
        return text;
    }
};

FinishedPlayer Player(std::string name, GameTeam team, std::int32_t kills, std::int32_t score,
                      bool local = false) {
    FinishedPlayer player;
    player.Name = std::move(name);
    player.Team = team;
    player.Kills = kills;
    player.Score = score;
    player.IsOwner = local;
    player.UserID = static_cast<std::int32_t>(player.Name.size()) * 100 + kills;
    return player;
}

FinishedMatch FreeForAll(int players) {
    FinishedMatch match;
    match.ModeType = GameModeType::FreeForAll;
    // Kills rise with the index while the score falls: the order must come from the kills.
    for (int i = 0; i < players; ++i)
        match.Players.push_back(
            Player("P" + std::to_string(i), GameTeam::None, i, 100 - i, i == players - 2));
    return match;
}

FinishedMatch TeamMatch(GameTeam winner, bool tied) {
    FinishedMatch match;
    match.ModeType = GameModeType::TeamDeathmatch;
    match.IsTeamBased = true;
    match.IsTied = tied;
    match.WinningTeam = winner;
    match.LocalTeam = GameTeam::Team1;
    match.Players = {Player("Ann", GameTeam::Team1, 3, 40, true), Player("Bob", GameTeam::Team2, 9, 90),
                     Player("Cid", GameTeam::Team2, 1, 120), Player("Dee", GameTeam::Team1, 5, 70),
                     Player("Eve", GameTeam::Team2, 4, 60)};
    return match;
}

std::vector<std::string> Names(const Podium& podium) {
    std::vector<std::string> names;
    for (const PodiumEntry& entry : podium.Entries) names.push_back(entry.Player.Name);
    return names;
}

TEST(PodiumTest, TheWinningSideItsOrderAndItsTexts) {
    const PodiumTerms terms;
    const struct {
        const char* name;
        FinishedMatch match;
        std::size_t slots;
        bool blue;
        std::string header, teamLabel, nonTeamLabel;
        std::size_t wanted;
        std::vector<std::string> names;
        std::vector<std::string> placements;
        std::vector<std::string> scoreLines;
    } cases[] = {
        {"the other team won: its players by score, the best one MVP",
         TeamMatch(GameTeam::Team2, false),
         4,
         false,
         "Winner",
         "Bravo",
         "Cid",
         3,
         {"Cid", "Bob", "Eve"},
         {"MVP", "2nd", "3rd"},
         {"Score: 120", "Score: 90", "Score: 60"}},
        {"a tie shows the local team",
         TeamMatch(GameTeam::Team2, true),
         4,
         true,
         "Tied",
         "Alpha",
         "Dee",
         2,
         {"Dee", "Ann"},
         {"MVP", "2nd"},
         {"Score: 70", "Score: 40"}},
        {"free for all: half the players, by kills",
         FreeForAll(8),
         4,
         true,
         "Winner",
         "Bravo",
         "P7",
         4,
         {"P7", "P6", "P5", "P4"},
         {"1st", "2nd", "3rd", "4th"},
         {"Kills: 7", "Kills: 6", "Kills: 5", "Kills: 4"}},
        {"more pilots than slots: capped by the slots",
         FreeForAll(8),
         2,
         true,
         "Winner",
         "Bravo",
         "P7",
         4,
         {"P7", "P6"},
         {"1st", "2nd"},
         {"Kills: 7", "Kills: 6"}},
        {"one player: half of one is none", FreeForAll(1), 4, true, "Winner", "Bravo", "P0", 0, {}, {}, {}},
        {"no players at all", FreeForAll(0), 4, true, "Winner", "Bravo", "", 0, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Podium podium = BuildPodium(c.match, c.slots, &terms);
        EXPECT_EQ(podium.Blue, c.blue);
        EXPECT_EQ(podium.Header, c.header);
        EXPECT_EQ(podium.TeamLabel, c.teamLabel);
        EXPECT_EQ(podium.NonTeamLabel, c.nonTeamLabel);
        EXPECT_EQ(podium.Wanted, c.wanted);
        EXPECT_EQ(Names(podium), c.names);
        for (std::size_t j = 0; j < podium.Entries.size() && j < c.placements.size(); ++j) {
            EXPECT_EQ(podium.Entries[j].PlacementText, c.placements[j]) << j;
            EXPECT_EQ(podium.Entries[j].ScoreLine, c.scoreLines[j]) << j;
        }
    }
}

TEST(PodiumTest, BannersColoursAndTheSurvivalLabel) {
    const PodiumTerms terms;
    // A team match: only the MVP banner shows, scores in the winners' colour (team 1 only when "Blue").
    const Podium lost = BuildPodium(TeamMatch(GameTeam::Team2, false), 4, &terms);
    ASSERT_EQ(lost.Entries.size(), 3u);
    EXPECT_TRUE(lost.TeamMode);
    EXPECT_TRUE(lost.Entries[0].ShowPlacement && lost.Entries[0].ShowScorebacking);
    EXPECT_FALSE(lost.Entries[0].HidePlacementParent);
    for (std::size_t j = 1; j < lost.Entries.size(); ++j)
        EXPECT_FALSE(lost.Entries[j].ShowPlacement || lost.Entries[j].ShowScorebacking) << j;
    for (const PodiumEntry& entry : lost.Entries) EXPECT_FALSE(entry.Team1Score || entry.LocalName);

    // A tie: no banner over the first pilot; the local player's name in yellow.
    const Podium tied = BuildPodium(TeamMatch(GameTeam::Team2, true), 4, &terms);
    ASSERT_EQ(tied.Entries.size(), 2u);
    EXPECT_TRUE(tied.Entries[0].HidePlacementParent);
    EXPECT_TRUE(tied.Entries[0].Team1Score);
    EXPECT_TRUE(tied.Entries[1].LocalName);

    // Free for all: placements and backings on every slot, team 1's colour for the local player alone.
    const Podium ffa = BuildPodium(FreeForAll(8), 4, &terms);
    for (const PodiumEntry& entry : ffa.Entries) {
        EXPECT_TRUE(entry.ShowPlacement && entry.ShowScorebacking) << entry.Player.Name;
        EXPECT_EQ(entry.Team1Score, entry.Player.Name == "P6") << entry.Player.Name;
        EXPECT_EQ(entry.LocalName, entry.Player.Name == "P6") << entry.Player.Name;
    }

    FinishedMatch survival = TeamMatch(GameTeam::Team1, false);
    survival.ModeType = GameModeType::Survival;
    survival.IsSurvival = true;
    survival.Wave = 12;
    survival.LocalTeam = GameTeam::Team2;
    const Podium waves = BuildPodium(survival, 4, &terms);
    EXPECT_EQ(waves.Header, "Survival");
    EXPECT_EQ(waves.TeamLabel, "Waves survived: 12");
    EXPECT_TRUE(waves.Blue);
}

// A real match on loopback: at game over the record holds every player of the match with the local one
// marked, it outlives the client's match core (the client disconnects just after game over), and joining
// the next room forgets it.
TEST(FinishedMatchRecorderTest,
     TakesTheMatchAtGameOverKeepsItAfterTheClientDropsItAndForgetsItOnTheNextJoin) {
    online::test::LoopbackMatch match({.Stepped = true});
    ASSERT_TRUE(match.ArenasLoaded);
    const auto record = std::make_shared<FinishedMatchRecord>();
    zarvo::IContainer& c = match.Container;
    const auto states = c.Get<online::GameStateChangedSignal>();
    const auto joins = c.Get<online::PostJoinRoomSignal>();
    FinishedMatchRecorder recorder(record, match.Service, states, joins);

    // A game over heard without a match keeps nothing.
    states->Fire(game::GameState::GameOver);
    EXPECT_FALSE(record->Match);

    ASSERT_TRUE(match.ConnectAndStart(30.0)) << ::testing::PrintToString(match.Content.log->Lines());
    const game::SkyrendGameCore* core = match.Service->GameInstance();
    const game::PlayerEntity* local = match.Service->LocalPlayer();
    ASSERT_TRUE(core != nullptr && local != nullptr);
    const std::size_t players = core->Players().size();
    const std::string localName = local->PlayerName;
    // Other states record nothing; the game over (announced by the client's view of the mode) does.
    states->Fire(game::GameState::Progress);
    EXPECT_FALSE(record->Match);
    states->Fire(game::GameState::GameOver);
    ASSERT_TRUE(record->Match);
    const FinishedMatch& finished = *record->Match;
    EXPECT_GT(players, 1u);
    EXPECT_EQ(finished.Players.size(), players);
    int locals = 0;
    for (const FinishedPlayer& player : finished.Players) {
        locals += player.IsOwner;
        if (player.IsOwner) {
            EXPECT_EQ(player.Name, localName);
            EXPECT_EQ(player.Team, finished.LocalTeam);
        }
    }
    EXPECT_EQ(locals, 1);
    EXPECT_TRUE(finished.IsTeamBased) << "the loopback match is a team match";
    EXPECT_EQ(finished.ModeType, GameModeType::TeamDeathmatch);

    match.Netcode->Disconnect();
    ASSERT_TRUE(match.FrameUntil([&] { return match.Service->GameInstance() == nullptr; }, 10.0));
    ASSERT_TRUE(record->Match);
    EXPECT_EQ(record->Match->Players.size(), players);
    joins->Fire();
    EXPECT_FALSE(record->Match);
}

using skyrend::test::ShownAt;
using skyrend::test::TextAt;

class ComposedShowcase : public skyrend::test::ComposedMenusTest {
protected:
    ~ComposedShowcase() override {
        zarvo::GlobalLogger::ClearIfCurrent(_log.get());
        zarvo::GlobalLogger::Set(_previousLog);
    }

    // The menus open on `start` (the podium, as the HUD loads them after a public match).
    EndOfRoundShowcaseMenu* OpenMenus(ScreenId start) {
        _project.Get<app::StartScreenContext>()->StartScreen = start;
        _project.Get<app::MenuAssetsLoadedSignal>()->Register(this, &ComposedShowcase::OnAssetsLoaded);
        _project.Get<app::RequestActiveMenuSignal>()->Register(this, &ComposedShowcase::OnRequest);
        zarvo::GlobalLogger::Set(_log.get());
        LoadMenusScene();
        const auto controller = Controller();
        return controller ? dynamic_cast<EndOfRoundShowcaseMenu*>(
                                controller->GetMenuById(ScreenId::EndOfRoundShowcase))
                          : nullptr;
    }

    // The menus open at home; the item rewards screen, on the clock `now`.
    RewardsMenu* OpenItemRewards(const double& now) {
        OpenMenus(ScreenId::Home);
        const auto controller = Controller();
        auto* screen =
            controller ? dynamic_cast<RewardsMenu*>(controller->GetMenuById(ScreenId::ItemRewards)) : nullptr;
        if (screen != nullptr) screen->Clock = [&now] { return now; };
        return screen;
    }

public:
    void OnAssetsLoaded() { ++assetsLoaded; }
    void OnRequest(const app::ScreenTransitionType& transition, const ScreenId& screen, const void* const&) {
        if (screen == ScreenId::EndRoundRewards) requests.emplace_back(transition, screen);
    }

protected:
    std::shared_ptr<skyrend::test::RecordingLog> _log = std::make_shared<skyrend::test::RecordingLog>();
    zarvo::IZarvoLog* _previousLog = zarvo::GlobalLogger::Get();
    int assetsLoaded = 0;
    std::vector<std::pair<app::ScreenTransitionType, ScreenId>> requests;
};

TEST_F(ComposedShowcase, AFreeForAllPodiumLoadsItsPilotsLiftsTheLoadingScreenPlaysItsIntroAndMovesOn) {
    FinishedMatch match = FreeForAll(8);
    for (std::size_t i = 0; i < match.Players.size(); ++i)
        match.Players[i].AvatarID = 10 + static_cast<int>(i);
    _project.Get<FinishedMatchRecord>()->Match = match;

    EndOfRoundShowcaseMenu* screen = OpenMenus(ScreenId::Home);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->Visible());
    engine::GameObject& root = screen->GetGameObject();
    // The pilots arrive when the test delivers them.
    test::Journal journal;
    const auto pilots = std::make_shared<test::Pilots>(&journal, std::make_shared<test::Weapons>(&journal));
    std::vector<MenuAvatarShowcase*> views;
    for (int j = 0; j < 4; ++j) {
        engine::GameObject* node = FindUiNode(root, "Podium/Slot" + std::to_string(j) + "/Stage");
        views.push_back(node->GetComponent<MenuAvatarShowcase>());
        ASSERT_NE(views.back(), nullptr);
        views.back()->Pilots = pilots;
        // Each pilot's own stage: its showcase, its floor and the drag area that turns it.
        const auto* stage = node->GetComponent<MenuPilotStage>();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->Showcase, views.back());
        EXPECT_EQ(stage->Floor, FindUiNode(*node, "Floor")->GetComponent<engine::ui::RectTransform>());
        EXPECT_FLOAT_EQ(stage->StandHeight, 0.7f);
        EXPECT_NE(node->GetComponent<engine::ui::InvisibleRaycastTarget>(), nullptr);
    }
    float dt = 0.0f;
    screen->DeltaTime = [&dt] { return dt; };
    assetsLoaded = 0;  // the home screen's own

    _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push,
                                                       ScreenId::EndOfRoundShowcase, nullptr);
    Frame();
    EXPECT_TRUE(screen->Visible());
    EXPECT_EQ(screen->PlayersToLoad(), 4);
    EXPECT_EQ(journal.Calls,
              (std::vector<std::string>{"load pilot 17", "load pilot 16", "load pilot 15", "load pilot 14"}));
    for (int delivered = 0; delivered < 4; ++delivered) {
        EXPECT_EQ(assetsLoaded, 0) << "held until every pilot shows";
        pilots->Arrive();
        Frame();
        Frame();
    }
    EXPECT_EQ(screen->LoadedAvatarCount(), 4);
    EXPECT_EQ(assetsLoaded, 1);

    EXPECT_EQ(TextAt(root, "Header"), "Winner");
    EXPECT_EQ(TextAt(root, "NonTeamText"), "P7");
    EXPECT_FALSE(ShownAt(root, "TeamText"));
    const char* names[] = {"P7", "P6", "P5", "P4"};
    const char* placements[] = {"1st", "2nd", "3rd", "4th"};
    for (int j = 0; j < 4; ++j) {
        const std::string slot = "Podium/Slot" + std::to_string(j);
        EXPECT_TRUE(ShownAt(root, slot)) << slot;
        EXPECT_EQ(TextAt(root, slot + "/Name"), names[j]);
        EXPECT_EQ(TextAt(root, slot + "/Banner/Placement"), placements[j]);
        EXPECT_EQ(TextAt(root, slot + "/Score"), "Kills: " + std::to_string(7 - j));
        EXPECT_NE(views[j]->Avatar(), nullptr) << slot;
    }

    auto* animator = root.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool("Blue"));
    EXPECT_FALSE(animator->GetBool("Intro"));
    _project.Get<online::ShowLoadingScreenSignal>()->Fire(false);
    EXPECT_TRUE(animator->GetBool("Intro")) << "the loading screen going plays the intro";

    // The showcase time (the game settings' 6 s) on the injected clock, then the rewards screen.
    dt = 1.0f;
    for (int i = 0; i < 12 && requests.empty(); ++i) {
        EXPECT_LT(screen->ElapsedTime(), 6.0f + 1.0f);
        Frame();
    }
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_GE(screen->ElapsedTime(), 6.0f);
    EXPECT_EQ(requests[0], std::make_pair(app::ScreenTransitionType::PopToRoot, ScreenId::EndRoundRewards));
    // The rewards screen takes over and the podium gives every pilot back.
    Frame();
    Frame();
    EXPECT_EQ(requests.size(), 1u) << "the timer stops once it has moved on";
    EXPECT_EQ(Controller()->CurrentScreen(), ScreenId::EndRoundRewards);
    for (MenuAvatarShowcase* view : views) EXPECT_EQ(view->Avatar(), nullptr);
    EXPECT_EQ(std::count_if(journal.Calls.begin(), journal.Calls.end(),
                            [](const std::string& call) { return call.rfind("release pilot", 0) == 0; }),
              4);
    for (const auto& entry : _log->Entries())
        EXPECT_FALSE(entry.Level == zarvo::LogLevel::Error &&
                     entry.Text.find("Showcase") != std::string::npos)
            << entry.Text;
}

TEST_F(ComposedShowcase, WithoutAMatchItLogsWhatWasMissingStillLiftsTheLoadingScreenAndMovesOnAtOnce) {
    EndOfRoundShowcaseMenu* screen = OpenMenus(ScreenId::EndOfRoundShowcase);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(_log->Count(zarvo::LogLevel::Error,
                          "SkyrendClientService null? False GameInstance null? True GameMode null? True "
                          "LocalPlayer null? True Players null? True"),
              1)
        << ::testing::PrintToString(_log->Texts());
    EXPECT_EQ(assetsLoaded, 2) << "the podium's, then the rewards screen's it moved on to";
    for (int j = 0; j < 4; ++j)
        EXPECT_FALSE(ShownAt(screen->GetGameObject(), "Podium/Slot" + std::to_string(j)));
    // Ten seconds count as shown already: past the 6 s showcase time it leaves on its next frame.
    Frame();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].second, ScreenId::EndRoundRewards);
    Frame();
    EXPECT_EQ(Controller()->CurrentScreen(), ScreenId::EndRoundRewards);
}

// The item rewards screen in the running menus: a reward path pushes it with its context; it shows each
// reward (a placeholder where the picture never arrives), moves on by the advance button on its clock and
// pops back home with the hand-back context.
TEST_F(ComposedShowcase, TheItemRewardsScreenPlaysAContextThroughAndHandsBackAMajorUnlock) {
    double now = 0.0;
    RewardsMenu* screen = OpenItemRewards(now);
    ASSERT_NE(screen, nullptr);
    const auto controller = Controller();
    RewardsMenuContext context;
    context.Rewards = {{.Type = data::StoreBundleItemType::Badge,
                        .Rarity = zarvo::ItemRarity::Legendary,
                        .ID = 1,
                        .Amount = 1,
                        .RolledType = data::StoreBundleItemType::Invalid,
                        .RolledID = 0},
                       {.Type = data::StoreBundleItemType::Gold,
                        .Rarity = zarvo::ItemRarity::Common,
                        .ID = 0,
                        .Amount = 250,
                        .RolledType = data::StoreBundleItemType::Invalid,
                        .RolledID = 0}};
    _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push, ScreenId::ItemRewards,
                                                       &context);
    Frame();
    ASSERT_EQ(controller->CurrentScreen(), ScreenId::ItemRewards);
    engine::GameObject& root = screen->GetGameObject();
    // Common first: the gold.
    EXPECT_EQ(TextAt(root, "Reveal/Category"), "Gold");
    EXPECT_EQ(TextAt(root, "Reveal/Count"), "+250");
    auto* advance = FindUiNode(root, "Advance")->GetComponent<engine::ui::Button>();
    ASSERT_NE(advance, nullptr);
    // Whether the picture arrives or a placeholder stands in, the reward becomes ready and lands.
    for (int i = 0; i < 4; ++i) {
        now += 3.0;
        Frame();
    }
    ASSERT_TRUE(screen->Flow()->Ready());
    advance->onClick.Invoke();
    Frame();
    EXPECT_EQ(screen->Flow()->RewardIndex(), 1u);
    EXPECT_EQ(TextAt(root, "Reveal/Category"), "Badge");
    for (int i = 0; i < 6; ++i) {
        now += 3.0;
        Frame();
    }
    advance->onClick.Invoke();
    Frame();
    EXPECT_EQ(controller->CurrentScreen(), ScreenId::Home);
    EXPECT_TRUE(screen->HandBack().IsMajorItemUnlock) << "a legendary reward was shown";
}

// A rewarded-video service with a video ready, counting the videos asked for.
class ReadyVideo final : public IAdService {
public:
    bool CanShowRewardedVideo() const override { return true; }
    bool IsRewardedVideoPlacementCapped() const override { return false; }
    void ShowRewardedVideo() override { ++shown; }
    int shown = 0;
};

TEST_F(ComposedShowcase, AShardPacksSummaryOffersAFreeVideoPackBesideABlueContinueAndOtherPacksDoNot) {
    const auto ads = std::make_shared<ReadyVideo>();
    // In place of the desktop's service, which never has a video.
    _project.Release<IAdService>();
    _project.Bind<IAdService>().AsSingle(std::shared_ptr<IAdService>(ads));
    double now = 0.0;
    RewardsMenu* screen = OpenItemRewards(now);
    ASSERT_NE(screen, nullptr);
    const auto controller = Controller();
    engine::GameObject& root = screen->GetGameObject();
    auto bundle = std::make_shared<data::StoreBundleData>();
    data::StoreBundleItemData pack;
    pack.ItemTypeID = static_cast<std::int32_t>(data::StoreBundleItemType::Pack);
    pack.Amount = 1;
    bundle->Items.push_back(pack);
    const auto packOf = [&](bool shardPack) {
        RewardsMenuContext context;
        context.IsShardPack = shardPack;
        context.Size = PackDisplaySize::Small;
        context.Bundle = bundle;
        context.PackGroupings = std::vector<std::int32_t>{2};
        for (std::int32_t gold : {100, 200})
            context.Rewards.push_back({.Type = data::StoreBundleItemType::Gold,
                                       .Rarity = zarvo::ItemRarity::Common,
                                       .ID = 0,
                                       .Amount = gold,
                                       .RolledType = data::StoreBundleItemType::Invalid,
                                       .RolledID = 0});
        return context;
    };
    auto* advance = FindUiNode(root, "Advance")->GetComponent<engine::ui::Button>();
    ASSERT_NE(advance, nullptr);
    // Through the pack's opening and both rewards to the summary.
    const auto toSummary = [&](const RewardsMenuContext& context) {
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push,
                                                           ScreenId::ItemRewards, &context);
        for (int i = 0; i < 20 && !screen->Flow()->InSummary(); ++i) {
            now += 3.0;
            Frame();
            advance->onClick.Invoke();
            Frame();
        }
        return screen->Flow()->InSummary();
    };

    const RewardsMenuContext plain = packOf(false);
    ASSERT_TRUE(toSummary(plain));
    EXPECT_TRUE(ShownAt(root, "ContinueButton"));
    EXPECT_FALSE(ShownAt(root, "OfferButton"));
    EXPECT_FALSE(ShownAt(root, "ContinueBlueButton"));
    FindUiNode(root, "ContinueButton")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frame();
    EXPECT_EQ(controller->CurrentScreen(), ScreenId::Home);

    const RewardsMenuContext shards = packOf(true);
    ASSERT_TRUE(toSummary(shards));
    EXPECT_FALSE(ShownAt(root, "ContinueButton"));
    EXPECT_TRUE(ShownAt(root, "ContinueBlueButton"));
    ASSERT_TRUE(ShownAt(root, "OfferButton"));
    EXPECT_TRUE(ShownAt(root, "OfferButton/Video"));
    EXPECT_FALSE(ShownAt(root, "OfferButton/Buster"));
    EXPECT_EQ(TextAt(root, "OfferButton/Caption"), "Free Pack");
    // The offer continues first (the visit ends), then asks for the video.
    FindUiNode(root, "OfferButton")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frame();
    EXPECT_EQ(controller->CurrentScreen(), ScreenId::Home);
    EXPECT_EQ(ads->shown, 1);
    // A video that could not be played says so.
    const auto overlays = _project.Get<OverlayLayer>();
    ASSERT_TRUE(overlays && overlays->Message);
    ads->RewardedAdFailed.Fire();
    Frame();
    EXPECT_TRUE(overlays->Message->GetGameObject().ActiveInHierarchy());
}

// A survival stage reward collected from the backend (a local HTTP server with recorded replies): the
// granted items play on the item rewards screen at the reward's pack size, and the survival entries read
// the updated player cache; a refused collection shows its toast and opens nothing.
class SurvivalCollection : public ComposedShowcase {
protected:
    // The menus home with a player who reached wave 7 of the first stage, the survival screen's collection
    // through a backend client of its own to the local server (the game runs offline here), which answers
    // the collection with `reply`.
    SurvivalMenu* OpenSurvival(data::test::CannedReply reply) {
        const auto cache = _project.Get<data::PlayerCache>();
        if (!cache) return nullptr;
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Stages.emplace();
        auto stage = std::make_shared<data::PlayerStageData>();
        stage->ID = 1;
        stage->HighestWave = 7;
        user->Stages->push_back(stage);
        cache->UpdateUserData(user);
        OpenMenus(ScreenId::Home);
        const auto controller = Controller();
        auto* survival =
            controller ? dynamic_cast<SurvivalMenu*>(controller->GetMenuById(ScreenId::Survival)) : nullptr;
        if (survival == nullptr) return nullptr;
        backend = std::make_unique<test::ComposedBackend>(_project, server, _log);
        server.Route("POST", backend->Versioned("/api/user/stagereward/collect"), std::move(reply));
        survival->CollectStageReward =
            SurvivalMenu::CollectThrough(backend->client, _project.Get<OverlayLayer>());
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push,
                                                           ScreenId::Survival, nullptr);
        return survival;
    }
    // Frames (with the backend's callbacks) until `done`, for at most ten seconds.
    bool FrameUntil(const std::function<bool()>& done) {
        return skyrend::test::WaitUntil(
            [&] {
                Frame();
                backend->Pump();
                return done();
            },
            std::chrono::seconds(10), std::chrono::milliseconds(1));
    }
    data::test::TestHttpServer server;
    std::unique_ptr<test::ComposedBackend> backend;
};

TEST_F(SurvivalCollection, TheGrantedItemsPlayOnTheRewardsScreenAndTheEntriesReadTheUpdatedCache) {
    // The recorded answer: the first milestone, granted as 75 gold.
    SurvivalMenu* survival = OpenSurvival(data::test::CannedReply{200, R"({"success": true,
                     "inventory": [{"path": "profile.last_stage_reward_id", "amount": 1},
                                   {"path": "profile.gold", "amount": 75}],
                     "data": [{"type": 2, "rarity": 0, "id": 0, "amount": 75, "rolled_type": 0, "rolled_id": 0}]})"});
    ASSERT_NE(survival, nullptr);
    const auto controller = Controller();
    using R = SurvivalRewardState;
    ASSERT_FALSE(survival->Rows().empty());
    ASSERT_EQ(survival->Rows()[0].Rewards, (std::vector<R>{R::Collectable, R::Locked}));
    survival->PressReward(0, 0);
    ASSERT_TRUE(FrameUntil([&] { return controller->CurrentScreen() == ScreenId::ItemRewards; }))
        << server.Requests().size() << " requests";
    auto* screen = dynamic_cast<RewardsMenu*>(controller->GetMenuById(ScreenId::ItemRewards));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Flow(), nullptr);
    ASSERT_EQ(screen->Flow()->GroupRewards().size(), 1u);
    EXPECT_EQ(screen->Flow()->GroupRewards()[0].Amount, 75);
    EXPECT_EQ(TextAt(screen->GetGameObject(), "Reveal/Category"), "Gold");
    EXPECT_EQ(TextAt(screen->GetGameObject(), "Reveal/Count"), "+75");
    EXPECT_EQ(survival->Rows()[0].Rewards, (std::vector<R>{R::Collected, R::Locked}));
}

TEST_F(SurvivalCollection, ARefusedCollectionShowsItsToastAndOpensNothing) {
    SurvivalMenu* survival = OpenSurvival(
        data::test::CannedReply{400, R"({"status": 400, "message": "api/stagereward.notavailable"})"});
    ASSERT_NE(survival, nullptr);
    const auto controller = Controller();
    const auto overlays = _project.Get<OverlayLayer>();
    ASSERT_TRUE(overlays && overlays->Message);
    BlockingMessage* message = overlays->Message;
    survival->PressReward(0, 0);
    ASSERT_TRUE(FrameUntil([&] { return message->GetGameObject().ActiveInHierarchy(); }))
        << server.Requests().size() << " requests";
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(controller->CurrentScreen(), ScreenId::Survival);
    EXPECT_EQ(survival->Rows()[0].Rewards, (std::vector<SurvivalRewardState>{SurvivalRewardState::Collectable,
                                                                             SurvivalRewardState::Locked}));
}

TEST(StageRewardPackSizeTest, OnlyAPackHasASizeItsOwnPlusOneAndAnUnknownPackIsLoggedAndNone) {
    const auto log = std::make_shared<skyrend::test::RecordingLog>();
    data::DataService data(log);
    data.Configure(
        data::ParseRecord<data::StaticData>(R"({"packs": [{"id": 4, "size": 2}, {"id": 5, "size": 0}]})"));
    const struct {
        data::StoreBundleItemType Type;
        std::int32_t ItemID;
        PackDisplaySize Size;
    } cases[] = {
        {data::StoreBundleItemType::Pack, 4, PackDisplaySize::Large},
        {data::StoreBundleItemType::Pack, 5, PackDisplaySize::Small},
        {data::StoreBundleItemType::Gold, 4, PackDisplaySize::None},
        {data::StoreBundleItemType::Pack, 9, PackDisplaySize::None},
    };
    for (const auto& c : cases) {
        data::StageReward reward;
        reward.ItemType = c.Type;
        reward.ItemID = c.ItemID;
        EXPECT_EQ(StageRewardPackSize(reward, &data, log.get()), c.Size) << c.ItemID;
    }
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Could not find pack id: 9"), 1);
}

// The bounty box: its context read from a backend reply's inventory updates (the first update that names
// a reward; stock weapons are none), and the screen showing a badge's card and a blueprint's progress,
// whose collect pops back (on to the blueprint complete screen once a set completes; home without one).
TEST_F(ComposedShowcase, TheBountyBoxReadsItsRewardFromInventoryUpdatesAndShowsItsCard) {
    OpenMenus(ScreenId::Home);
    const auto gameData = _project.Get<data::IDataService>();
    const auto bounty = _project.Get<IBountyOpenContext>();
    ASSERT_TRUE(gameData && bounty);
    std::shared_ptr<const data::Badge> badge;
    for (const auto& row : *gameData->Badges())
        if (row && row->RarityID == 3) badge = row;
    std::shared_ptr<const data::Weapon> stock;
    for (const auto& row : *gameData->Weapons())
        if (row && row->RarityID == 0 && !stock) stock = row;
    ASSERT_TRUE(badge && stock);
    using Update = data::InventoryUpdate;
    const std::vector<Update> updates{{"weapons(" + std::to_string(stock->ID) + ").amount", 1},
                                      {"badges(" + std::to_string(badge->ID) + ").is_owned", true}};
    EXPECT_TRUE(bounty->SetBountyFromInventoryUpdate(updates, zarvo::ItemRarity::Rare));
    EXPECT_EQ(bounty->RewardType(), BountyRewardType::Badge) << "the stock weapon is passed over";
    EXPECT_EQ(bounty->RewardID(), badge->ID);
    EXPECT_EQ(bounty->ItemRarity(), zarvo::ItemRarity::Epic);
    EXPECT_EQ(bounty->BoxRarity(), zarvo::ItemRarity::Rare);
    EXPECT_FALSE(bounty->SetBountyFromInventoryUpdate(std::vector<Update>{{"profile.gold", 5}},
                                                      zarvo::ItemRarity::Common));

    const auto controller = Controller();
    auto* screen = dynamic_cast<BountyBoxOpenView*>(controller->GetMenuById(ScreenId::BountyBoxOpen));
    ASSERT_NE(screen, nullptr);
    const auto request = _project.Get<app::RequestActiveMenuSignal>();
    bounty->SetBountyFromInventoryUpdate(updates, zarvo::ItemRarity::Rare);
    request->Fire(app::ScreenTransitionType::Push, ScreenId::BountyBoxOpen, nullptr);
    Frame();
    ASSERT_EQ(controller->CurrentScreen(), ScreenId::BountyBoxOpen);
    engine::GameObject& root = screen->GetGameObject();
    EXPECT_EQ(TextAt(root, "Card/Rarity"), "Epic Badge");
    auto* animator = root.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetInteger("ItemRarity"), 2);
    EXPECT_EQ(animator->GetInteger("Rarity"), 1);
    EXPECT_TRUE(animator->GetBool("DisplayItemRarityText"));
    FindUiNode(root, "CollectButton")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frame();
    EXPECT_EQ(controller->CurrentScreen(), ScreenId::Home);

    // A weapon blueprint short of its set: progress on the card, and collect pops back.
    std::shared_ptr<const data::WeaponType> type;
    for (const auto& row : *gameData->WeaponTypes())
        if (row && row->BlueprintsNeeded > 0 && !type) type = row;
    ASSERT_TRUE(type);
    bounty->SetRewardType(BountyRewardType::WeaponBlueprint);
    bounty->SetRewardID(type->ID);
    request->Fire(app::ScreenTransitionType::Push, ScreenId::BountyBoxOpen, nullptr);
    Frame();
    EXPECT_FALSE(animator->GetBool("DisplayItemRarityText"));
    EXPECT_EQ(TextAt(root, "Card/Variant"), type->IsPrimary ? "PRIMARY BLUEPRINT" : "SECONDARY BLUEPRINT");
    EXPECT_EQ(TextAt(root, "Card/Collected"), std::to_string(bounty->BlueprintsCollected()) + " OF " +
                                                  std::to_string(type->BlueprintsNeeded) + " BLUEPRINTS");
    EXPECT_FALSE(screen->CompletesSet());
    FindUiNode(root, "CollectButton")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frame();
    EXPECT_EQ(controller->CurrentScreen(), ScreenId::Home);
}

}  // namespace
}  // namespace skyrend::ui
