// The leaderboard of the composed game in a window, filled from a local HTTP server answering
// "/api/leaderboard/current-season" with a recorded season: the home screen's "Leaderboard" button opens it
// on the player board with the side bar of boards (players, clans, every visible game mode with the local
// player's place), the season's name and countdown; a game mode's board is ordered by score, the clan board
// says the player has no clan, and the survival tab shows the stage's squads with the player's best place.
// Each view is written as PNG and probed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"
#include "support/ComposedMenus.h"
#include "support/TestHttpServer.h"
#include "support/menus/MenusWindow.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/leaderboard/LeaderboardContext.h"
#include "ui/leaderboard/LeaderboardView.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/Spinner.h"
#include "ui/social/SocialRows.h"
#include "ui/social/SocialSearch.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;
using test::Shows;
using test::TextAt;

constexpr std::int64_t ServerNow = 1790000000;

// The local player (id 5) is third on the valor board, ranked on Team Deathmatch (mode 2) and in a duo
// and a quad on the first survival stage.
constexpr const char* Season = R"({"success": true, "data": {"valor": 0,
  "season": {"id": 1, "previous_winners": []},
  "users": [
    {"rank": 2, "user_id": 20, "alias": "Comet <b>", "valor": 2400, "level_id": 12, "badge_id": 1, "avatar_id": 1,
     "clan_id": 9, "league_id": 3, "tag": "NOVA", "tag_symbol": 1, "tag_color1": 1, "tag_color2": 2},
    {"rank": 1, "user_id": 10, "alias": "Aurora", "valor": 3100, "level_id": 20, "badge_id": 2, "avatar_id": 1,
     "clan_id": 9, "league_id": 4, "tag": "NOVA", "tag_symbol": 1, "tag_color1": 1, "tag_color2": 2},
    {"rank": 3, "user_id": 5, "alias": "Pilot", "valor": 1800, "level_id": 9, "badge_id": 1, "avatar_id": 1,
     "clan_id": 0, "league_id": 2, "tag": "", "tag_symbol": 0, "tag_color1": 0, "tag_color2": 0},
    {"rank": 4, "user_id": 40, "alias": "Drift", "valor": 1200, "level_id": 7, "badge_id": 1, "avatar_id": 1,
     "clan_id": 0, "league_id": 2, "tag": "", "tag_symbol": 0, "tag_color1": 0, "tag_color2": 0}],
  "clans": [{"rank": 1, "clan_id": 9, "valor": 5500, "name": "Nova", "tag": "NOVA", "tag_symbol": 1,
             "tag_color1": 1, "tag_color2": 2, "member_amount": 2}],
  "gamemodes": [{"gamemode_id": 2, "rankings": [
    {"games_played": 30, "wins": 10, "user": {"rank": 0, "user_id": 40, "alias": "Drift", "level_id": 7}},
    {"games_played": 8, "wins": 6, "user": {"rank": 0, "user_id": 5, "alias": "Pilot", "level_id": 9}}]}],
  "survival": [
    {"stage_id": 1, "player_count": 1, "rankings": [
      {"score": 9000, "waves": 14, "time": 754, "users": [{"user_id": 10, "alias": "Aurora"}]}]},
    {"stage_id": 1, "player_count": 2, "rankings": [
      {"score": 8000, "waves": 12, "time": 690, "users": [{"user_id": 20, "alias": "Comet"}, {"user_id": 5, "alias": "Pilot"}]}]},
    {"stage_id": 1, "player_count": 4, "rankings": [
      {"score": 9900, "waves": 15, "time": 800, "users": [{"user_id": 10, "alias": "Aurora"}, {"user_id": 20, "alias": "Comet"},
                                                          {"user_id": 40, "alias": "Drift"}, {"user_id": 5, "alias": "Pilot"}]},
      {"score": 7000, "waves": 11, "time": 640, "users": [{"user_id": 10, "alias": "Aurora"}, {"user_id": 5, "alias": "Pilot"},
                                                          {"user_id": 40, "alias": "Drift"}, {"user_id": 20, "alias": "Comet"}]}]}]}})";

class LeaderboardScreenshotTest : public test::GameWindowTest {};

TEST_F(LeaderboardScreenshotTest, TheHomeButtonOpensTheBoardsFilledFromTheServer) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    const auto serverTime = project.Get<data::ServerTime>();
    const auto context = project.Get<ui::LeaderboardContext>();
    ASSERT_TRUE(cache && serverTime && context);
    if (!cache->UserData) cache->UpdateUserData(std::make_shared<data::UserData>());
    if (!cache->UserData->Profile) cache->UserData->Profile = std::make_shared<data::ProfileData>();
    cache->UserData->Profile->UserID = 5;
    serverTime->SetServerTimestamp(ServerNow);

    // The game runs offline here, so the context is given a backend client of its own to the local server.
    data::test::TestHttpServer server;
    ui::test::ComposedBackend backend(project, server, project.Get<zarvo::IZarvoLog>());
    server.Route("POST", backend.Versioned("/api/leaderboard/current-season"), ui::test::Json(200, Season));
    context->ClientAPIService = backend.client;
    const auto offline = context->ServiceAvailable;
    context->ServiceAvailable = nullptr;
    const auto pump = [&backend] { backend.Pump(); };

    GameObject* button = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/LeaderboardButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *button, [] { return Shows(ScreenId::Leaderboard); }));
    auto* screen = dynamic_cast<ui::LeaderboardView*>(test::Screen(ScreenId::Leaderboard));
    ASSERT_NE(screen, nullptr);
    // Offline the run has no remote cache; the screen and its list are given one over the local server's
    // client, where the players' clans are kept for their rows.
    const auto remote = backend.RemoteCacheOver(project);
    screen->RemoteCache = remote;
    ASSERT_NE(screen->_resultList, nullptr);
    screen->_resultList->RemoteCache = remote;
    ASSERT_TRUE(StepUntil(
        window, [&] { return screen->Data() != nullptr; }, 20, pump))
        << server.Requests().size() << " requests";
    StepUntil(
        window, [] { return false; }, 0.5, pump);
    GameObject& root = screen->GetGameObject();
    ASSERT_NE(screen->_resultList, nullptr);
    ASSERT_NE(screen->_sideBar, nullptr);

    // The player board in rank order, the season named with its countdown.
    const auto rows = screen->_resultList->PlayerRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(TextAt(rows[0]->GetGameObject(), "Name"), "Aurora");
    EXPECT_EQ(TextAt(rows[0]->GetGameObject(), "Tag/Text"), "NOVA");
    EXPECT_EQ(TextAt(rows[1]->GetGameObject(), "Name"), engine::EscapeMarkup("Comet <b>")) << "escaped";
    EXPECT_EQ(TextAt(rows[2]->GetGameObject(), "Ranking/Place"), "3");
    EXPECT_EQ(TextAt(root, "Header/Season/Type"), Loc::TranslateOrKey("leaderboards.currentseason"));
    EXPECT_FALSE(TextAt(root, "Header/Season/Countdown/Time").empty());
    // Players, clans and the nine visible modes; Team Deathmatch's tab gives the player's place.
    const auto sideRows = screen->_sideBar->Rows();
    ASSERT_EQ(sideRows.size(), 11u);
    EXPECT_TRUE(sideRows[0]->Selected());
    ui::SocialSideBarListEntry* deathmatch = sideRows[3];
    EXPECT_EQ(deathmatch->ID(), 4);
    EXPECT_EQ(TextAt(deathmatch->GetGameObject(), "TopRank/Text"), "#1")
        << "6 wins in 8 games beats 10 in 30";
    EXPECT_FALSE(sideRows[2]->TopRank->GetGameObject().ActiveSelf()) << "unranked: no badge";

    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "leaderboard-players.png");
    // The first place's mark is drawn gold.
    const test::Box first = test::BoxOf(*ui::FindUiNode(rows[0]->GetGameObject(), "Ranking/Podium"));
    ASSERT_GT(first.Area(), 0);
    EXPECT_GT(test::ShareInHue(shot, first, 45.0f, 15.0f), 0.3f) << "gold";
    EXPECT_GT(test::MeanBrightness(shot, test::BoxOf(*ui::FindUiNode(root, "Content/SideBarPanel"))), 0.05f);

    // Team Deathmatch: by score, the player first.
    ASSERT_TRUE(test::ClickUntil(
        window, deathmatch->GetGameObject(), [&] { return screen->_sideBar->SelectedID() == 4; }, 5, 1.0));
    ASSERT_EQ(screen->_resultList->GameModeRows().size(), 2u);
    GameObject& top = screen->_resultList->GameModeRows()[0]->GetGameObject();
    EXPECT_EQ(TextAt(top, "Name"), "Pilot");
    EXPECT_EQ(TextAt(top, "Wins"), "75%");
    EXPECT_EQ(TextAt(top, "Ratio"), "+4");
    EXPECT_EQ(TextAt(screen->_resultList->GameModeRows()[1]->GetGameObject(), "Ratio"), "-10");
    Save(Capture(window), "leaderboard-gamemode.png");

    // The clan board, without a clan of one's own.
    ASSERT_TRUE(test::ClickUntil(
        window, sideRows[1]->GetGameObject(), [&] { return screen->_sideBar->SelectedID() == 2; }, 5, 1.0));
    EXPECT_TRUE(screen->_notInClanEntry->ActiveInHierarchy());
    ASSERT_FALSE(screen->_resultList->ClanRows().empty());
    EXPECT_EQ(TextAt(screen->_resultList->ClanRows()[0]->GetGameObject(), "Name"), "Nova");

    // Survival: the first stage's solo board; its tab shows the best place over every squad size.
    ASSERT_TRUE(test::ClickUntil(
        window, screen->_survivalTab->GetGameObject(), [&] { return screen->MainTab() == 1; }, 5, 1.0));
    StepUntil(
        window, [] { return false; }, 0.3, pump);
    const auto stages = screen->_sideBar->Rows();
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(TextAt(stages[0]->GetGameObject(), "TopRank/Text"), "#1") << "first on the quad board";
    EXPECT_TRUE(screen->_subTabRow->ActiveInHierarchy());
    ASSERT_EQ(screen->_resultList->SurvivalRows().size(), 1u);
    EXPECT_FALSE(screen->_resultList->SurvivalRows()[0]->ShowsLocalPlayer());
    // The quad board: two squads of four, the player's shown.
    ASSERT_TRUE(test::ClickUntil(
        window, screen->_subTabs[3]->GetGameObject(),
        [&] { return screen->SubTab() == ui::SocialMenuTab::SurvivalQuad; }, 5, 1.0));
    ASSERT_EQ(screen->_resultList->SurvivalRows().size(), 2u);
    ui::SocialSurvivalListEntry* squad = screen->_resultList->SurvivalRows()[0];
    EXPECT_TRUE(squad->ShowsLocalPlayer());
    EXPECT_EQ(TextAt(squad->GetGameObject(), "Time"), "13:20");
    EXPECT_TRUE(ui::FindUiNode(squad->GetGameObject(), "Slot3")->ActiveSelf());
    StepUntil(
        window, [] { return false; }, 0.2, pump);
    EXPECT_GE(test::BoxOf(*ui::FindUiNode(squad->GetGameObject(), "Slot3")).bottom,
              test::BoxOf(screen->_resultList->SurvivalRows()[1]->GetGameObject()).top)
        << "the row is tall enough for its four players, above the next row";
    StepUntil(
        window, [] { return false; }, 0.3, pump);
    const std::vector<std::uint8_t> survival = Capture(window);
    Save(survival, "leaderboard-survival.png");
    EXPECT_GT(test::CountNear(survival, test::BoxOf(*ui::FindUiNode(squad->GetGameObject(), "Score")),
                              engine::Color{1.0f, 0.83f, 0.3f, 1.0f}, 0.2f),
              20)
        << "the score is drawn";

    EXPECT_EQ(server.Requests().size(), 1u) << "one season request while the cache is fresh";
    context->ClientAPIService = project.Get<data::ClientAPIService>();
    context->ServiceAvailable = offline;
}

// Offline the leaderboard's call fails at once: the toast says the service is not available and the screen
// stays on its loading view rather than waiting for an answer that never comes.
TEST_F(LeaderboardScreenshotTest, OfflineTheBoardsSayTheServiceIsNotAvailable) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    project.Get<data::ServerTime>()->SetServerTimestamp(ServerNow);
    GameObject* button = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/LeaderboardButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *button, [] { return Shows(ScreenId::Leaderboard); }));
    const auto layer = project.Get<ui::OverlayLayer>();
    ASSERT_TRUE(layer && layer->Message);
    ASSERT_TRUE(StepUntil(
        window, [&] { return layer->Message->GetGameObject().ActiveInHierarchy(); }, 5));
    auto* label = ui::FindUiNode(layer->Message->GetGameObject(), "Text")->GetComponent<engine::ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), Loc::TranslateOrKey(ui::Spinner::ServiceNotAvailableTerm));
    auto* screen = dynamic_cast<ui::LeaderboardView*>(test::Screen(ScreenId::Leaderboard));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->_loadingGroup->ActiveInHierarchy());
    Save(Capture(window), "leaderboard-offline.png");
}

}  // namespace
}  // namespace skyrend::app
