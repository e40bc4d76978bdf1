// The profile of the composed game in a window. The home screen's "Profile" button opens the player's own
// profile (offline: the player cache's record, whole) with its graphs; a leaderboard row's profile button
// opens another player's, fetched from a local HTTP server answering "/api/user/{id}/data" with a recorded
// profile, and its add-friend button sends the request. Each view is written as PNG and probed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/ServerTime.h"
#include "data/caches/UserSettingsData.h"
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
#include "ui/profile/CollectionScreens.h"
#include "ui/profile/ProfileGraphs.h"
#include "ui/profile/ProfileView.h"
#include "ui/profile/ProfileViewModel.h"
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

// A fixed value given to ServerTime in the second test, before the menus fetch from the local
// server.
constexpr std::int64_t ServerNow = 1790000000;

// Fills the local player's record in place, creating the user data and profile where they are
// absent and leaving fields not named here as they were. The figures are picked for the texts
// checked later: 120 / 80 kills to deaths is 1.5, and 14 / 8 wins to losses is 1.75, shown as 1.8.
void GiveOwnRecord(data::PlayerCache& cache) {
    if (!cache.UserData) cache.UpdateUserData(std::make_shared<data::UserData>());
    if (!cache.UserData->Profile) cache.UserData->Profile = std::make_shared<data::ProfileData>();
    auto& p = *cache.UserData->Profile;
    p.UserID = 5;
    p.Alias = "Pilot";
    p.LevelID = 3;
    p.XP = 1500 + 600;  // level 3 starts at 1500 XP, level 4 at 3000
    p.TotalGames = 24;
    p.TotalWins = 14;
    p.TotalLosses = 8;
    p.TotalTies = 2;
    // Latest round first, so the leading W lands in the rightmost slot and the single L gives the
    // strip its one red bar.
    p.WinLossHistory = "WWLTW";
    p.TotalKills = 120;
    p.TotalDeaths = 80;
    p.TotalAssists = 33;
    p.AverageAccuracy = 12.5f;
    // Round 1 is the latest. The five values average 1.7, but the graph is centred on the career
    // ratio of 1.5, which puts round 3 exactly on the line.
    p.KillDeathRound1 = 2.5f;
    p.KillDeathRound2 = 0.5f;
    p.KillDeathRound3 = 1.5f;
    p.KillDeathRound4 = 3.0f;
    p.KillDeathRound5 = 1.0f;
    p.BestScore = 4200;
    p.TotalTime = 3 * 3600 + 25 * 60;
}

// Gives the two tests their own suite name; the window they step, click and capture comes from the
// base fixture.
class ProfileScreenshotTest : public test::GameWindowTest {};

// Walks one path through the composed menus: home, own profile, badges, back, medals. The record
// has to be in the cache before the profile button is clicked, since the screen shows what it
// finds there on opening.
TEST_F(ProfileScreenshotTest, TheHomeProfileButtonShowsTheOwnRecordWithItsGraphs) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache);
    GiveOwnRecord(*cache);

    GameObject* button = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/ProfileButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *button, [] { return Shows(ScreenId::Profile); }));
    auto* screen = dynamic_cast<ui::ProfileView*>(test::Screen(ScreenId::Profile));
    ASSERT_NE(screen, nullptr);
    // Being the visible screen is not enough: the texts and graphs are read after the view reports
    // that its profile is loaded.
    ASSERT_TRUE(StepUntil(
        window, [&] { return screen->Loaded(); }, 10));
    // The condition is never true, so this simply runs the window for the whole interval to let
    // the screen settle before it is read and captured. The false result is expected and therefore
    // ignored.
    StepUntil(
        window, [] { return false; }, 0.5);
    GameObject& root = screen->GetGameObject();

    EXPECT_EQ(TextAt(root, "Header/Player/Name"), "Pilot");
    EXPECT_EQ(TextAt(root, "Header/Player/ID"), "# 5");
    // The stored accuracy of 12.5 is a half and goes to the even 12.
    EXPECT_EQ(TextAt(root, "FullContent/KillDeath/AccuracyLine/Accuracy"), "12%");
    EXPECT_EQ(TextAt(root, "FullContent/KillDeath/Ratio"), "1.5");
    EXPECT_EQ(TextAt(root, "FullContent/WinLoss/Ratio"), "1.8");
    EXPECT_FALSE(TextAt(root, "FullContent/Career/TimePlayedLine/TimePlayed").empty());
    EXPECT_EQ(screen->ClanLayout(), ui::ProfileClanLayout::Locked) << "level 3 without a clan";
    EXPECT_FALSE(screen->_addFriendButton->GetGameObject().ActiveSelf()) << "no friend request to oneself";

    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "profile-own.png");
    // The kill/death lines: the node of round 4 (3.0) is the highest and drawn in the positive green.
    const auto* positive = screen->_killDeathGraph->PositiveLine;
    ASSERT_NE(positive, nullptr);
    // Around the average 1.5: round 5 (1.0) below, round 4 (3.0) the top, round 3 on the line, round 2 (0.5)
    // the bottom, round 1 (2.5) above; the segments into nodes at or above the line are positive.
    EXPECT_EQ(positive->Points.size(), 6u);
    // From left to right the values are 1.0, 3.0, 1.5, 0.5 and 2.5. A segment takes the sign of
    // its right node, so the one into 0.5 is negative and the other three positive, at two points
    // each.
    EXPECT_EQ(screen->_killDeathGraph->NegativeLine->Points.size(), 2u);
    // Both numbers count from the start of the level: 2100 - 1500 = 600 gained out of 3000 - 1500
    // = 1500 needed.
    EXPECT_EQ(TextAt(root, "Header/XP"), "600 / 1500");
    const test::Box graph = test::BoxOf(*ui::FindUiNode(root, "FullContent/KillDeath/Graph"));
    // The share is taken over the whole graph box, of which thin lines cover very little, hence
    // the tiny thresholds. The hue windows, 145 give or take 25 and 5 give or take 15, are far
    // enough apart to tell green from red.
    EXPECT_GT(test::ShareInHue(shot, graph, 145.0f, 25.0f), 0.0005f) << "the positive line is drawn";
    EXPECT_GT(test::ShareInHue(shot, graph, 5.0f, 15.0f), 0.0003f) << "the negative line is drawn";
    // The win/loss strip: the latest round (a win) at the right end, ties where there is no history.
    const test::Box bars = test::BoxOf(*ui::FindUiNode(root, "FullContent/WinLoss/Bars"));
    const test::Box last = test::BoxOf(*ui::FindUiNode(root, "FullContent/WinLoss/Bars/Slot9/Win"));
    // A bar fills most of its own box, so half of it must be green, while the single loss is
    // measured against the full strip and needs just 2 percent.
    EXPECT_GT(test::ShareInHue(shot, last, 145.0f, 25.0f), 0.5f) << "the latest win";
    EXPECT_GT(test::ShareInHue(shot, bars, 5.0f, 15.0f), 0.02f) << "the loss";

    // The own profile's edit-badge button opens the badges, its medals button the medals.
    ASSERT_TRUE(screen->_editBadgeButton->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(test::ClickUntil(window, screen->_editBadgeButton->GetGameObject(),
                                 [] { return Shows(ScreenId::Badges); }));
    auto* badges = dynamic_cast<ui::BadgesView*>(test::Screen(ScreenId::Badges));
    ASSERT_NE(badges, nullptr);
    StepUntil(
        window, [] { return false; }, 0.5);
    ASSERT_FALSE(badges->_badgeCategoryViews.empty());
    EXPECT_FALSE(badges->_badgeCategoryViews[0]->Entries().empty()) << "the visible badges are shown";
    Save(Capture(window), "profile-badges.png");
    // Goes back through the menu signal instead of a button: a Pop to Back returns to the screen
    // that opened the badges.
    screen->RequestActiveMenuSignal->Fire(ScreenTransitionType::Pop, ScreenId::Back, nullptr);
    ASSERT_TRUE(StepUntil(
        window, [] { return Shows(ScreenId::Profile); }, 5));
    // The profile has to report itself loaded after the return as well, before its medals button
    // is clicked.
    ASSERT_TRUE(StepUntil(
        window, [&] { return screen->Loaded(); }, 5));
    ASSERT_TRUE(test::ClickUntil(window, screen->_medalsButton->GetGameObject(),
                                 [] { return Shows(ScreenId::Medals); }));
    auto* medals = dynamic_cast<ui::MedalsView*>(test::Screen(ScreenId::Medals));
    ASSERT_NE(medals, nullptr);
    StepUntil(
        window, [] { return false; }, 0.5);
    ASSERT_FALSE(medals->_medalCategoryViews.empty());
    EXPECT_FALSE(medals->_medalCategoryViews[0]->Entries().empty());
    // find returning 0 means the text begins with "0 / ": no medal is completed in this record.
    // The total after the slash is left open so that the test does not depend on the number of
    // medals.
    EXPECT_EQ(medals->_medalCompletionText->GetText().find("0 / "), 0u)
        << medals->_medalCompletionText->GetText();
    const std::vector<std::uint8_t> collection = Capture(window);
    Save(collection, "profile-medals.png");
    // A low floor that separates a drawn medal entry from a black area.
    EXPECT_GT(test::MeanBrightness(
                  collection, test::BoxOf(medals->_medalCategoryViews[0]->Entries()[0]->GetGameObject())),
              0.05f);
}

// Takes the path that needs a backend: the leaderboard row, the profile fetch and the friend
// request are all answered by a local server. The services come from the project container and
// outlive the test, so what is swapped in here is put back at the end.
TEST_F(ProfileScreenshotTest, ALeaderboardRowOpensAnotherPlayersProfileFromTheServer) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    const auto serverTime = project.Get<data::ServerTime>();
    const auto leaderboard = project.Get<ui::LeaderboardContext>();
    const auto model = project.Get<ui::ProfileViewModel>();
    ASSERT_TRUE(cache && serverTime && leaderboard && model);
    GiveOwnRecord(*cache);
    serverTime->SetServerTimestamp(ServerNow);

    data::test::TestHttpServer server;
    ui::test::ComposedBackend backend(project, server, project.Get<zarvo::IZarvoLog>());
    // Replies have to be routed before the first click, because opening the leaderboard already
    // sends its request. The single user, id 10, is the player whose profile and friend addresses
    // are routed next.
    server.Route("POST", backend.Versioned("/api/leaderboard/current-season"),
                 ui::test::Json(200, R"({"success": true,
      "data": {"season": {"id": 1}, "users": [
        {"rank": 1, "user_id": 10, "alias": "Aurora", "valor": 3100, "level_id": 20, "badge_id": 2, "clan_id": 0}],
      "clans": [], "survival": [], "gamemodes": []}})"));
    // The numbers serve the checks below: accuracy 13.5 goes to the even 14, 30 wins to 10 losses
    // give 3.0, and 300 kills to 100 deaths equal the five rounds of 3.
    server.Route("POST", backend.Versioned("/api/user/10/data"), ui::test::Json(200, R"({"user_id": 10,
      "alias": "Aurora", "level_id": 20, "xp": 100000, "valor": 3100, "valor_highest": 3300, "total_games": 40,
      "total_wins": 30, "total_losses": 10, "winloss_history": "LWWWWWWWWWWWW", "total_kills": 300, "total_deaths": 100,
      "avg_accuracy": 13.5, "kd_round1": 3, "kd_round2": 3, "kd_round3": 3, "kd_round4": 3, "kd_round5": 3,
      "best_score": 9000, "total_time": 90000})"));
    server.Route("POST", backend.Versioned("/api/friend/10/add"),
                 ui::test::Json(200, R"({"success": true, "data": {"user_id": 10}})"));
    // Offline the run has no remote cache; the menus are given one over the local server's client.
    auto remote = backend.RemoteCacheOver(project);
    // The model gets its cache and client before Initialize, so that it starts out on the local
    // server's data.
    model->RemoteCache = remote;
    model->ClientAPIService = backend.client;
    model->Initialize();
    leaderboard->ClientAPIService = backend.client;
    // Kept for the restore at the end; while the availability check is cleared, the leaderboard
    // loads its rows although the composed run is offline.
    const auto offline = leaderboard->ServiceAvailable;
    leaderboard->ServiceAvailable = nullptr;
    auto* screen = dynamic_cast<ui::ProfileView*>(test::Screen(ScreenId::Profile));
    ASSERT_NE(screen, nullptr);
    screen->RemoteCache = remote;
    // Handed to the waits so that the backend advances together with the window; without it a
    // request would be sent but its answer not processed.
    const auto pump = [&backend] { backend.Pump(); };

    GameObject* boards = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/LeaderboardButton");
    ASSERT_TRUE(test::ClickUntil(window, *boards, [] { return Shows(ScreenId::Leaderboard); }));
    auto* view = dynamic_cast<ui::LeaderboardView*>(test::Screen(ScreenId::Leaderboard));
    // Exactly one row is awaited, the one user in the routed reply, so the index 0 used below is
    // valid.
    ASSERT_TRUE(StepUntil(
        window, [&] { return view->_resultList->PlayerRows().size() == 1; }, 20, pump));
    GameObject* profileButton = ui::FindUiNode(view->_resultList->PlayerRows()[0]->GetGameObject(), "More");
    ASSERT_NE(profileButton, nullptr);
    ASSERT_TRUE(test::ClickUntil(
        window, *profileButton, [] { return Shows(ScreenId::Profile); }, 5, 1.0));
    ASSERT_TRUE(StepUntil(
        window, [&] { return screen->Loaded(); }, 20, pump));
    StepUntil(
        window, [] { return false; }, 0.5, pump);
    GameObject& root = screen->GetGameObject();
    EXPECT_EQ(TextAt(root, "Header/Player/Name"), "Aurora");
    EXPECT_EQ(TextAt(root, "FullContent/KillDeath/AccuracyLine/Accuracy"), "14%");
    EXPECT_EQ(TextAt(root, "FullContent/WinLoss/Ratio"), "3.0");
    // Level 20 is past the lock and the reply names no clan, so the clanless layout is shown.
    EXPECT_EQ(screen->ClanLayout(), ui::ProfileClanLayout::OutOfClan);
    // With 100000 XP in total, 5000 gained means that level 20 starts at 95000, and the 10000
    // needed put level 21 at 105000.
    EXPECT_EQ(TextAt(root, "Header/XP"), "5000 / 10000");
    ASSERT_TRUE(screen->_addFriendButton->GetGameObject().ActiveInHierarchy());
    // Five equal rounds at the average: five nodes at 0, four positive segments.
    EXPECT_EQ(screen->_killDeathGraph->PositiveLine->Points.size(), 8u);
    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "profile-other.png");
    const test::Box name = test::BoxOf(*ui::FindUiNode(root, "Header/Player/Name"));
    // Counts pixels within 0.2 of white in the name's box; more than 30 shows that glyphs were
    // drawn, not a stray highlight.
    EXPECT_GT(test::CountNear(shot, name, engine::Color{1, 1, 1, 1}, 0.2f), 30)
        << "another player's name in white";

    // Add friend: the request goes to the server and the toast says it was sent.
    const auto layer = project.Get<ui::OverlayLayer>();
    ASSERT_TRUE(layer && layer->Message);
    // No pump is passed to this click helper, so the condition does the pumping itself before
    // looking for the toast.
    ASSERT_TRUE(test::ClickUntil(
        window, screen->_addFriendButton->GetGameObject(),
        [&] {
            pump();
            return layer->Message->GetGameObject().ActiveInHierarchy();
        },
        5, 2.0));
    auto* label = ui::FindUiNode(layer->Message->GetGameObject(), "Text")->GetComponent<engine::ui::Text>();
    // Compared through the same lookup the game's texts go through, so the check holds in
    // whichever language is active.
    EXPECT_EQ(label->GetText(), Loc::TranslateOrKey("friend.add.success"));
    bool added = false;
    // The toast alone would not prove that anything was sent; the server's request log does.
    for (const auto& request : server.Requests())
        added |= request.Path.find("/api/friend/10/add") != std::string::npos;
    EXPECT_TRUE(added);
    Save(Capture(window), "profile-friend-request.png");

    // The server and backend end with this scope while the model, screen and leaderboard live on.
    // The model is disposed while it still has the cache it was initialized with, and then the
    // project's own client and the saved availability check return.
    model->Dispose();
    model->RemoteCache = nullptr;
    model->ClientAPIService = project.Get<data::ClientAPIService>();
    screen->RemoteCache = nullptr;
    leaderboard->ClientAPIService = project.Get<data::ClientAPIService>();
    leaderboard->ServiceAvailable = offline;
}

}  // namespace
}  // namespace skyrend::app
