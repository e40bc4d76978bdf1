// The social screen of the composed game in a window, its caches filled from a local HTTP server: the home
// screen's "Social_Button" opens it on the friends list (the player's own row, then the online friend, the
// offline one and the one without presence), the Clan tab shows the clan's members by valor with the clan's
// panel, and the search opens from the left panel. Each view is written as PNG and probed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/RecordJson.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"
#include "support/ComposedMenus.h"
#include "support/TestHttpServer.h"
#include "support/menus/MenusWindow.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/BackendRig.h"
#include "ui/social/FriendInvitePopup.h"
#include "ui/social/NameChangeMenu.h"
#include "ui/social/SocialMenu.h"
#include "ui/social/SocialRows.h"
#include "ui/social/SocialSearch.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;
using test::Shows;
using test::TextAt;

// The test's fixed clock, in Unix seconds. Comet's last login, 1789996400, is 3600 seconds
// earlier, which is where the "one hour ago" status comes from; change one number and the other
// must follow.
constexpr std::int64_t ServerNow = 1790000000;

// The player (5, level 9) is in clan 9 with two members; friends 20 (online), 30 (offline, seen an hour
// ago) and 40 (no presence).
constexpr const char* UserJson = R"({
  "profile": {"user_id": 5, "alias": "Pilot", "level_id": 9, "valor": 1800, "clan_id": 9, "date_last_login": 1789999000},
  "friends": [
    {"user_id": 40, "alias": "Drift", "level_id": 7, "valor": 900, "date_last_login": 1780000000},
    {"user_id": 30, "alias": "Comet <b>", "level_id": 12, "valor": 2400, "date_last_login": 1789996400},
    {"user_id": 20, "alias": "Aurora", "level_id": 20, "valor": 3100, "clan_id": 9, "date_last_login": 1700000000}],
  "friend_presence": [{"user_id": 20, "status": 1}, {"user_id": 30, "status": 0}],
  "clan": {"clan": {"clan_id": 9, "name": "Nova", "motto": "Up & <away>", "tag": "NOVA", "tag_symbol": 1,
                    "tag_color1": 3, "tag_color2": 0, "member_amount": 2, "owner_id": 20, "clan_valor": 5500},
           "members": [{"user_id": 5, "alias": "Pilot", "valor": 1800}, {"user_id": 20, "alias": "Aurora", "valor": 3100}]},
  "inbox": []})";

class FriendsScreenshotTest : public test::GameWindowTest {};

TEST_F(FriendsScreenshotTest, TheHomeButtonOpensTheFriendsListAndTheClanTab) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    const auto serverTime = project.Get<data::ServerTime>();
    ASSERT_TRUE(cache && serverTime);
    // Without a set server time the "last online" text would depend on when the test runs. It is
    // set before the screen builds its rows.
    serverTime->SetServerTimestamp(ServerNow);
    cache->UpdateUserData(data::ParseRecord<data::UserData>(UserJson));

    // The game runs offline here, so the screen is given a remote cache over a client of its own to the
    // local server.
    data::test::TestHttpServer server;
    ui::test::ComposedBackend backend(project, server, project.Get<zarvo::IZarvoLog>());
    // This cache is made after the user data has already gone into the PlayerCache, so the next
    // line tells it directly that the data is there.
    const auto remote = backend.RemoteCacheOver(project);
    remote->OnLocalUserDataReceived();
    // The reply repeats the clan of UserJson, so the Clan tab shows the same values whether it
    // draws from the cached data or from the server's answer.
    server.Route(
        "POST", backend.Versioned("/api/clan/9/data"),
        ui::test::Json(200, R"({"clan": {"clan_id": 9, "name": "Nova", "motto": "Up & <away>", "tag": "NOVA",
                     "tag_symbol": 1, "tag_color1": 3, "tag_color2": 0, "member_amount": 2, "owner_id": 20, "clan_valor": 5500},
                     "members": [{"user_id": 5, "alias": "Pilot", "valor": 1800},
                                 {"user_id": 20, "alias": "Aurora", "valor": 3100}]})"));
    // StepUntil is handed this where a reply has to be processed while the window steps. The
    // ClickUntil calls get no pump, so the waits for a reply's effect follow them separately.
    const auto pump = [&backend] { backend.Pump(); };

    auto* screen = dynamic_cast<ui::SocialMenu*>(test::Screen(ScreenId::Social));
    ASSERT_NE(screen, nullptr);
    ui::SocialMenuModel& model = screen->Model();
    // The menu belongs to the composed game and not to this test, so its own cache and client are
    // kept here and put back at the end.
    const auto offlineCache = model.RemoteCache;
    const auto offlineClient = model.APIService;
    // The model is disposed while it still holds the old cache and client, and initialized again
    // once both new ones are in place, so it never runs with one of each.
    model.Dispose();
    model.RemoteCache = remote;
    model.APIService = backend.client;
    model.Initialize();

    GameObject* button = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/Social_Button");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *button, [] { return Shows(ScreenId::Social); }));
    // The condition is never true, so this steps for the whole 0.5 and its result is ignored. It
    // gives replies and layout time to settle before the rows are read.
    StepUntil(
        window, [] { return false; }, 0.5, pump);
    GameObject& root = screen->GetGameObject();

    // The friends list: the player's own row, then online, offline and unknown.
    ASSERT_EQ(model.SubTab(), ui::SocialMenuTab::FriendsList);
    const auto& rows = screen->PlayerRows();
    // Four rows are the player and three friends. This is an ASSERT because the lines below index
    // the rows directly.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(TextAt(rows[0]->GetGameObject(), "Name"), "Pilot");
    EXPECT_EQ(TextAt(rows[1]->GetGameObject(), "Name"), "Aurora");
    // The alias contains markup characters. The label has to hold the escaped form, or "<b>" would
    // be read as a bold tag instead of being shown as part of the name.
    EXPECT_EQ(TextAt(rows[2]->GetGameObject(), "Name"), engine::EscapeMarkup("Comet <b>")) << "escaped";
    EXPECT_EQ(TextAt(rows[3]->GetGameObject(), "Name"), "Drift");
    EXPECT_EQ(rows[1]->StatusText(), Loc::TranslateOrKey("playerstatus.online"));
    // 1790000000 - 1789996400 = 3600 seconds, one hour. Just the digit is looked for, so the
    // wording of the translation can change without breaking the test.
    EXPECT_NE(rows[2]->StatusText().find('1'), std::string::npos) << "last online an hour ago";
    EXPECT_FALSE(ui::FindUiNode(rows[0]->GetGameObject(), "Status")->ActiveSelf())
        << "no status on the own row";
    // The header counts 3 friends although the list has 4 rows, because the player's own row is
    // not a friend. If the catalogue has no such text, the key itself is expected.
    EXPECT_EQ(TextAt(root, "ListPanel/Content/Header"),
              Loc::Translate("social.friendscount", {std::string_view("3")}).value_or("social.friendscount"));
    // Aurora's friend record carries nothing but clan_id 9; the tag text has to be looked up from
    // the clan with that id.
    EXPECT_EQ(TextAt(rows[1]->GetGameObject(), "Tag/Text"), "NOVA") << "the friend's clan tag";

    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "friends-list.png");
    const test::Box list = test::BoxOf(*ui::FindUiNode(root, "ListPanel/Content"));
    ASSERT_GT(list.Area(), 0);
    // A low threshold that tells a drawn row from a black one. It says nothing about how the row
    // looks; the saved PNG is there for that.
    EXPECT_GT(test::MeanBrightness(shot, test::BoxOf(rows[1]->GetGameObject())), 0.05f);

    // The Clan tab: members by valor, the clan's panel, its name escaped.
    auto* clanTab = ui::FindUiNode(root, "MainTabs/Clan");
    ASSERT_NE(clanTab, nullptr);
    // The wait is on the model's tab and not on the rows, which may still be those of the friends
    // list at this point. The pumped steps that follow let the members arrive.
    ASSERT_TRUE(test::ClickUntil(
        window, *clanTab, [&] { return model.SubTab() == ui::SocialMenuTab::ClanMembersList; }, 5, 1.0));
    StepUntil(
        window, [] { return false; }, 0.5, pump);
    // The rows are fetched from the screen again, since the tab change replaced the friends by the
    // two members.
    ASSERT_EQ(screen->PlayerRows().size(), 2u);
    // 3100 against 1800. The data lists Pilot first, so this order is the result of sorting.
    EXPECT_EQ(TextAt(screen->PlayerRows()[0]->GetGameObject(), "Name"), "Aurora") << "highest valor first";
    // The clan's owner_id is 20, Aurora's id, and that makes her the leader. The same field hides
    // the Edit button below, since the player is 5.
    EXPECT_EQ(TextAt(screen->PlayerRows()[0]->GetGameObject(), "Role/Text"),
              Loc::TranslateOrKey("clan.leader"));
    // Places count from 1, so the row at index 1 shows "2".
    EXPECT_EQ(TextAt(screen->PlayerRows()[1]->GetGameObject(), "Ranking/Place"), "2");
    EXPECT_EQ(TextAt(root, "LeftPanel/InClan/Motto"), engine::EscapeMarkup("Up & <away>"));
    EXPECT_TRUE(ui::FindUiNode(root, "LeftPanel/InClan")->ActiveInHierarchy());
    EXPECT_FALSE(ui::FindUiNode(root, "LeftPanel/InClan/Edit")->ActiveSelf()) << "not the owner";
    EXPECT_FALSE(ui::FindUiNode(root, "ListPanel/SubTabs/Tab2")->ActiveSelf())
        << "no requests tab for members";
    const std::vector<std::uint8_t> clan = Capture(window);
    Save(clan, "friends-clan.png");
    EXPECT_GT(test::MeanBrightness(clan, test::BoxOf(*ui::FindUiNode(root, "LeftPanel/InClan/Tag"))), 0.05f);

    // The search opens for clans from the Clan tab.
    ASSERT_TRUE(test::ClickUntil(window, *ui::FindUiNode(root, "LeftPanel/TopButtons/Search"),
                                 [] { return Shows(ScreenId::SocialSearch); }));
    auto* search = dynamic_cast<ui::SocialSearchMenu*>(test::Screen(ScreenId::SocialSearch));
    ASSERT_NE(search, nullptr);
    ASSERT_NE(search->Panel(), nullptr);
    // The search takes its kind from the tab it was opened from; here it must look for clans and
    // not for players.
    EXPECT_EQ(search->Panel()->Query().Kind(), ui::SocialMenuContext::Clan);
    // A clan search against the local server: the hits by valor, the player's own clan pinned with its place.
    server.Route(
        "POST", backend.Versioned("/api/clan/search"),
        ui::test::Json(200, R"({"clans": [{"clan_id": 4, "name": "Novice <i>", "tag": "NEW", "tag_symbol": 2,
                     "tag_color1": 5, "tag_color2": 1, "member_amount": 7, "clan_valor": 900},
                    {"clan_id": 9, "name": "Nova", "tag": "NOVA", "tag_symbol": 1, "tag_color1": 3, "tag_color2": 0,
                     "member_amount": 2, "clan_valor": 5500}]})"));
    // The search panel has a cache and client of its own, which the swap in the social model did
    // not reach. It must be moved to the local server before the search is pressed.
    search->Panel()->UseBackend(remote, backend.client);
    GameObject& panel = search->Panel()->GetGameObject();
    ui::FindUiNode(panel, "Bar/Input")->GetComponent<engine::ui::InputField>()->SetText("Nov");
    // The count covers every request this server has received, not searches alone, so it leaves
    // room for an earlier one such as the clan data. That the search was answered is shown by the
    // wait for two result rows.
    ASSERT_TRUE(test::ClickUntil(window, *ui::FindUiNode(panel, "Bar/Search"),
                                 [&] { return server.Requests().size() >= 2; }));
    ASSERT_TRUE(StepUntil(
        window, [&] { return search->Panel()->Results->ClanRows().size() == 2; }, 10, pump));
    // The rows exist by now; the extra steps give them time to be laid out and drawn before the
    // texts and the picture are taken.
    StepUntil(
        window, [] { return false; }, 0.3, pump);
    const auto hits = search->Panel()->Results->ClanRows();
    EXPECT_EQ(TextAt(hits[0]->GetGameObject(), "Name"), "Nova") << "highest valor first";
    EXPECT_EQ(TextAt(hits[1]->GetGameObject(), "Name"), engine::EscapeMarkup("Novice <i>")) << "escaped";
    // The 7 is the reply's member_amount. The 20 is not in the reply: it is the member limit the
    // game itself adds.
    EXPECT_EQ(TextAt(hits[1]->GetGameObject(), "Members/Count"), "7/20");
    ASSERT_NE(search->Panel()->Results->PinnedClan(), nullptr);
    EXPECT_TRUE(search->Panel()->Results->PinnedClan()->GetGameObject().ActiveSelf());
    // Nova is the player's clan 9 and leads with 5500 against 900, so the pinned row shows place
    // 1.
    EXPECT_EQ(TextAt(search->Panel()->Results->PinnedClan()->GetGameObject(), "Ranking/Place"), "1");
    const std::vector<std::uint8_t> found = Capture(window);
    Save(found, "friends-search.png");
    EXPECT_GT(test::MeanBrightness(found, test::BoxOf(hits[0]->GetGameObject())), 0.05f);

    // Disposed before the swap here as well, so the model lets go of the local server's client
    // while that still exists. The server and backend are locals and go away when the test
    // returns.
    model.Dispose();
    model.RemoteCache = offlineCache;
    model.APIService = offlineClient;
}

// The home queue's invite-friends pop-up: on a desktop its send button opens the social screen, and once
// closed the profile no longer asks for it.
TEST_F(FriendsScreenshotTest, TheInviteFriendsPopupOpensTheSocialScreenAndIsNotAskedForAgain) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache);
    cache->UpdateUserData(data::ParseRecord<data::UserData>(UserJson));
    // UserJson has no such field, so the flag is set on the loaded profile, after the update that
    // fills it.
    cache->UserData->Profile->NeedInviteFriends = true;
    // The pop-up is opened directly, without going through the home queue, so the test does not
    // depend on what else the queue might show first.
    auto* popup = ui::OpenInviteFriendsPopup(project.Get<ui::OverlayLayer>());
    ASSERT_NE(popup, nullptr);
    StepUntil(
        window, [] { return false; }, 0.3);
    Save(Capture(window), "friends-invite-popup.png");
    GameObject* send = ui::FindUiNode(popup->GetGameObject(), "Panel/Send");
    ASSERT_NE(send, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *send, [] { return Shows(ScreenId::Social); }));
    // The flag is already cleared once the social screen shows, which is what keeps the pop-up
    // from being asked for a second time.
    EXPECT_FALSE(cache->UserData->Profile->NeedInviteFriends);
}

// The rename screen from the profile's own actions: the free rename goes to the local server, and its answer
// renames the player and goes back.
TEST_F(FriendsScreenshotTest, TheProfileOpensTheRenameScreenAndAFreeRenameGoesBack) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache);
    cache->UpdateUserData(data::ParseRecord<data::UserData>(UserJson));
    // Set after the load, since UserJson does not carry it. It makes the screen offer the free
    // rename in place of a price.
    cache->UserData->Profile->HasFreeNameChange = true;
    data::test::TestHttpServer server;
    ui::test::ComposedBackend backend(project, server, project.Get<zarvo::IZarvoLog>());
    server.Route("POST", backend.Versioned("/api/user/edit/alias"),
                 ui::test::Json(200, R"({"alias": "Nova Pilot", "bad_word": false})"));
    const auto pump = [&backend] { backend.Pump(); };
    // The screen object can be fetched before it is shown, so its client is replaced ahead of the
    // Confirm press that sends the rename.
    auto* rename = dynamic_cast<ui::NameChangeMenu*>(test::Screen(ScreenId::NameChange));
    ASSERT_NE(rename, nullptr);
    const auto offline = rename->ClientAPIService;
    rename->ClientAPIService = backend.client;

    GameObject* profile = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/ProfileButton");
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *profile, [] { return Shows(ScreenId::Profile); }));
    GameObject* change = test::MenuNode("MenusRoot/SafeArea/Menus/ProfileScreen/Header/EditBadge/ChangeName");
    ASSERT_NE(change, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *change, [] { return Shows(ScreenId::NameChange); }));
    // The same screen serves more than one kind of rename; opened from the profile it must be the
    // player's.
    EXPECT_EQ(rename->Kind(), ui::SocialMenuContext::Player);
    GameObject& root = rename->GetGameObject();
    EXPECT_NE(TextAt(root, "Panel/Confirm/Price").find(Loc::TranslateOrKey("profile.freename")),
              std::string::npos);
    ui::FindUiNode(root, "Panel/Name")->GetComponent<engine::ui::InputField>()->SetText("Nova Pilot");
    StepUntil(
        window, [] { return false; }, 0.2);
    Save(Capture(window), "friends-rename.png");
    // This waits just for the request to reach the server. The answer is processed in the pumped
    // wait after it, which ends when the screen has gone back to the profile.
    ASSERT_TRUE(test::ClickUntil(window, *ui::FindUiNode(root, "Panel/Confirm"),
                                 [&] { return !server.Requests().empty(); }));
    ASSERT_TRUE(StepUntil(
        window, [] { return Shows(ScreenId::Profile); }, 10, pump));
    // The new alias and the used-up free rename are read from the shared player cache, so other
    // screens reading that cache see them too.
    EXPECT_EQ(cache->UserData->Profile->Alias, "Nova Pilot");
    EXPECT_FALSE(cache->UserData->Profile->HasFreeNameChange);
    // One confirmation must send one rename; a repeated request would show here as 2.
    EXPECT_EQ(server.Requests().size(), 1u);
    rename->ClientAPIService = offline;
}

}  // namespace
}  // namespace skyrend::app
