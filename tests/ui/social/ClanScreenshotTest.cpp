// The clan screen of the composed game in a window, its roster filled from a local HTTP server: the social
// screen's clan panel opens the own clan's roster, which a stale cache refetches (four members by valor,
// the clan's info with its player-typed texts escaped, the founder's edit button), and the edit button
// leads on to the clan edit screen, its tag editor and its rename (confirmed in the pop-up, sent to the
// server). Each view is written as PNG and probed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
#include "support/ComposedMenus.h"
#include "support/TestHttpServer.h"
#include "support/menus/MenusWindow.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/social/ClanEdit.h"
#include "ui/social/ClanMenu.h"
#include "ui/social/ClanNameChange.h"
#include "ui/social/ClanRoster.h"
#include "ui/social/ClanTagEdit.h"
#include "ui/social/SocialMenu.h"
#include "ui/social/SocialRows.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;
using test::Shows;
using test::TextAt;

// Base of the test's server clock, in seconds. The user data is stored at this time and the clock
// later moves to 600 past it, so the gap between the two decides the outcome, not the value
// itself.
constexpr std::int64_t ServerNow = 1790000000;

// The player (5, level 9) founded clan 9; the cached clan lists only the player.
constexpr const char* UserJson = R"({
  "profile": {"user_id": 5, "alias": "Pilot", "level_id": 9, "valor": 1800, "paragon": 400, "clan_id": 9},
  "clan": {"clan": {"clan_id": 9, "code": "NV9", "name": "Nova <i>", "motto": "Up & <away>", "tag": "NOVA",
                    "tag_symbol": 1, "tag_color1": 3, "tag_color2": 0, "member_amount": 1, "owner_id": 5,
                    "min_valor": 300, "type": 1, "clan_valor": 5500},
           "members": [{"user_id": 5, "alias": "Pilot", "valor": 1800}]},
  "inbox": []})";

// The server's answer differs from the cached clan on purpose: four members instead of one, and a
// clan valor of 9100 instead of 5500. A check for those values passes only after the refetch. The
// members arrive unsorted, the player's 1800 ahead of 3100, so the order on screen has to come
// from the roster.
constexpr const char* ClanJson =
    R"({"clan": {"clan_id": 9, "code": "NV9", "name": "Nova <i>", "motto": "Up & <away>",
    "tag": "NOVA", "tag_symbol": 1, "tag_color1": 3, "tag_color2": 0, "member_amount": 4, "owner_id": 5,
    "min_valor": 300, "type": 1, "clan_valor": 9100},
  "members": [{"user_id": 5, "alias": "Pilot", "level_id": 9, "valor": 1800},
              {"user_id": 20, "alias": "Aurora", "level_id": 20, "valor": 3100, "clan_id": 9},
              {"user_id": 21, "alias": "Bolt", "level_id": 14, "valor": 2500, "clan_id": 9},
              {"user_id": 22, "alias": "Cinder", "level_id": 3, "valor": 1700, "clan_id": 9}]})";

// Adds nothing to its base, which supplies the window the steps below click in and capture. It
// only gives the suite its name.
class ClanScreenshotTest : public test::GameWindowTest {};

// One continuous session in which each view is reached by a click in the one before it, so the
// steps can't be reordered. Conditions that later lines dereference are asserted, which ends the
// test there instead of running on with a null pointer.
TEST_F(ClanScreenshotTest, TheClanPanelOpensTheRosterFilledFromTheServerAndItsEditors) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    const auto serverTime = project.Get<data::ServerTime>();
    ASSERT_TRUE(cache && serverTime);
    // The clock is set before the user data goes in, so the cached clan belongs to the earlier
    // time and the later jump makes it old.
    serverTime->SetServerTimestamp(ServerNow);
    cache->UpdateUserData(data::ParseRecord<data::UserData>(UserJson));

    // The game runs offline here, so the screens are given a remote cache over a client of their own to
    // the local server.
    data::test::TestHttpServer server;
    // Declared after the server it talks to, so it is destroyed first when the test ends.
    ui::test::ComposedBackend backend(project, server, project.Get<zarvo::IZarvoLog>());
    // The route has to stand before the clan screen opens and asks for it. The 9 in the path is
    // the clan_id of the cached user.
    server.Route("POST", backend.Versioned("/api/clan/9/data"), ui::test::Json(200, ClanJson));
    const auto remote = backend.RemoteCacheOver(project);
    // This remote cache was created after the user data was stored, so it is told of the data by
    // hand, while the clock still reads ServerNow.
    remote->OnLocalUserDataReceived();
    // Ten minutes later the cached clan is stale.
    serverTime->SetServerTimestamp(ServerNow + 600);
    // Passed to the timed waits so that the backend's client advances together with the window's
    // frames.
    const auto pump = [&backend] { backend.Pump(); };

    auto* social = dynamic_cast<ui::SocialMenu*>(test::Screen(ScreenId::Social));
    auto* clan = dynamic_cast<ui::ClanMenu*>(test::Screen(ScreenId::Clan));
    ASSERT_TRUE(social && clan && clan->Roster());
    ui::SocialMenuModel& model = social->Model();
    // Kept so that the end of the test can put them back before the local backend goes out of
    // scope.
    const auto offlineCache = model.RemoteCache;
    const auto offlineClient = model.APIService;
    // The model is disposed before its cache and client are swapped and initialized afterwards, so
    // whatever it sets up is built on the new pair.
    model.Dispose();
    model.RemoteCache = remote;
    model.APIService = backend.client;
    model.Initialize();
    ui::ClanRoster& roster = *clan->Roster();
    // The roster has the pair assigned directly. This must happen before the clan screen opens
    // below, because opening it leads to the fetch.
    roster.RemoteCache = remote;
    roster.ClientAPIService = backend.client;

    GameObject* button = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/Social_Button");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *button, [] { return Shows(ScreenId::Social); }));
    GameObject& socialRoot = social->GetGameObject();
    // Waits on the model's sub tab, since switching tabs leaves the same screen showing and Shows
    // could not tell the difference.
    ASSERT_TRUE(test::ClickUntil(
        window, *ui::FindUiNode(socialRoot, "MainTabs/Clan"),
        [&] { return model.SubTab() == ui::SocialMenuTab::ClanMembersList; }, 5, 1.0));
    GameObject* open = ui::FindUiNode(socialRoot, "LeftPanel/InClan/Roster");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *open, [] { return Shows(ScreenId::Clan); }));
    // Both halves matter: four members can only come from the reply, as the cache lists one, and
    // the flag shows that the request has ended.
    ASSERT_TRUE(StepUntil(
        window, [&] { return roster.Members().size() == 4 && !roster.RequestingLatest(); }, 10, pump))
        << "the stale clan fetched again";
    // The condition never holds, so this steps the window for its full time and the result is
    // ignored. The same idiom comes before the later captures.
    StepUntil(
        window, [] { return false; }, 0.5, pump);

    EXPECT_EQ(clan->Shown(), ui::ClanRules::Layout::Roster);
    const auto rows = roster.MemberRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(TextAt(rows[0]->GetGameObject(), "Name"), "Aurora") << "highest valor first";
    EXPECT_EQ(TextAt(rows[3]->GetGameObject(), "Name"), "Cinder");
    // Places count from one, so row index 1 (Bolt, 2500) reads 2.
    EXPECT_EQ(TextAt(rows[1]->GetGameObject(), "Ranking/Place"), "2");
    GameObject& panel = roster.GetGameObject();
    EXPECT_EQ(TextAt(panel, "Info/Name"), engine::EscapeMarkup("Nova <i>")) << "escaped";
    EXPECT_EQ(TextAt(panel, "Info/Motto"), engine::EscapeMarkup("Up & <away>"));
    EXPECT_EQ(TextAt(panel, "Info/Valor/Value"), "9100");
    EXPECT_NE(TextAt(panel, "Members/Count").find("4/20"), std::string::npos)
        << TextAt(panel, "Members/Count");
    // The player is a member and owner_id 5 is their own user_id, so leaving and editing are
    // offered and joining is not.
    EXPECT_TRUE(ui::FindUiNode(panel, "Actions/Leave")->ActiveSelf());
    EXPECT_TRUE(ui::FindUiNode(panel, "Actions/Edit")->ActiveSelf()) << "the founder edits";
    EXPECT_FALSE(ui::FindUiNode(panel, "Actions/Join")->ActiveSelf());
    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "clan-roster.png");
    // A coarse probe that something was drawn in the box: an area left black has a mean near 0 and
    // fails. It does not compare pictures.
    EXPECT_GT(test::MeanBrightness(shot, test::BoxOf(rows[0]->GetGameObject())), 0.05f);
    EXPECT_GT(test::MeanBrightness(shot, test::BoxOf(*ui::FindUiNode(panel, "Info/Tag"))), 0.05f);

    // The founder's edit button: the edit screen on a copy of the clan, then its tag editor.
    ASSERT_TRUE(test::ClickUntil(window, *ui::FindUiNode(panel, "Actions/Edit"),
                                 [] { return Shows(ScreenId::ClanEdit); }));
    auto* edit = dynamic_cast<ui::ClanEditMenu*>(test::Screen(ScreenId::ClanEdit));
    // Checked from left to right, so each pointer is known to be set before the next is read
    // through it.
    ASSERT_TRUE(edit && edit->Context() && edit->Context()->WorkingClan);
    EXPECT_FALSE(edit->CreateLayout());
    // The min_valor of the fetched clan, carried into the working copy and shown by the label
    // checked below.
    EXPECT_EQ(edit->Context()->WorkingClan->MinValor, 300);
    StepUntil(
        window, [] { return false; }, 0.5, pump);
    GameObject& editRoot = edit->GetGameObject();
    EXPECT_EQ(TextAt(editRoot, "Panel/MinValor/Label"), "300");
    EXPECT_EQ(TextAt(editRoot, "Panel/EditName/Name"), engine::EscapeMarkup("Nova <i>"));
    const std::vector<std::uint8_t> edited = Capture(window);
    Save(edited, "clan-edit.png");
    EXPECT_GT(test::MeanBrightness(edited, test::BoxOf(*ui::FindUiNode(editRoot, "Panel/Tag"))), 0.05f);

    ASSERT_TRUE(test::ClickUntil(window, *ui::FindUiNode(editRoot, "Panel/CustomizeTag"),
                                 [] { return Shows(ScreenId::ClanTagEdit); }));
    auto* tag = dynamic_cast<ui::ClanTagEditMenu*>(test::Screen(ScreenId::ClanTagEdit));
    ASSERT_NE(tag, nullptr);
    StepUntil(
        window, [] { return false; }, 0.5, pump);
    // The tag editor starts from the clan's own tag: tag_symbol 1 and tag_color1 3 in the reply.
    EXPECT_EQ(tag->Choice().Symbol, 1);
    EXPECT_EQ(tag->Choice().Primary, 3);
    const std::vector<std::uint8_t> tagged = Capture(window);
    Save(tagged, "clan-tag-edit.png");
    GameObject& tagRoot = tag->GetGameObject();
    EXPECT_GT(test::MeanBrightness(tagged, test::BoxOf(*ui::FindUiNode(tagRoot, "Panel/Preview"))), 0.05f);

    // Back on the edit screen, its rename: checked by the rename screen, confirmed in the pop-up, sent to the
    // local server; the edit screen then shows the new name.
    server.Route("POST", backend.Versioned("/api/clan/edit-name"),
                 ui::test::Json(200, R"({"inventory": []})"));
    ASSERT_TRUE(test::ClickUntil(window, *ui::FindUiNode(tagRoot, "BackButton"),
                                 [] { return Shows(ScreenId::ClanEdit); }));
    ASSERT_TRUE(test::ClickUntil(window, *ui::FindUiNode(editRoot, "Panel/ChangeName"),
                                 [] { return Shows(ScreenId::NameChange); }));
    GameObject& renameRoot = test::Screen(ScreenId::NameChange)->GetGameObject();
    auto* field = ui::At<engine::ui::InputField>(&renameRoot, "Panel/Name");
    ASSERT_NE(field, nullptr);
    // The field holds the raw name, unlike the labels, which show it escaped.
    EXPECT_EQ(field->text(), "Nova <i>") << "the own clan's name";
    field->SetText("Falcons");
    // The pop-up is not one of the screens test::Screen looks up by id; it is reached through the
    // overlay layer's own menus.
    const auto overlays = project.Get<ui::OverlayLayer>();
    ASSERT_TRUE(overlays && overlays->Menus);
    ASSERT_TRUE(test::ClickUntil(window, *ui::FindUiNode(renameRoot, "Panel/Confirm"),
                                 [&] { return overlays->Menus->OpenMenu() != nullptr; }));
    auto* popup = dynamic_cast<ui::ClanNameChangePopup*>(overlays->Menus->OpenMenu());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Confirmed().Name, "Falcons");
    EXPECT_EQ(popup->Confirmed().ClanID, 9);
    // The pop-up can be given the local client only once it is open, and needs it before Confirm
    // is clicked, or the rename would not go to the local server.
    popup->ClientAPIService = backend.client;
    StepUntil(
        window, [] { return false; }, 0.3, pump);
    const std::vector<std::uint8_t> confirm = Capture(window);
    Save(confirm, "clan-rename-popup.png");
    EXPECT_GT(
        test::MeanBrightness(confirm, test::BoxOf(*ui::FindUiNode(popup->GetGameObject(), "Panel/Name"))),
        0.05f);
    // Searches the recorded requests for part of the path, because Versioned builds the full one.
    const auto renamed = [&server] {
        for (const auto& request : server.Requests())
            if (request.Path.find("/api/clan/edit-name") != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(test::ClickUntil(window, *ui::FindUiNode(popup->GetGameObject(), "Panel/Confirm"), renamed));
    // The click above ends once the server has the request. The reply still has to be handled, so
    // this wait pumps the backend.
    ASSERT_TRUE(StepUntil(
        window, [] { return Shows(ScreenId::ClanEdit); }, 10, pump));
    StepUntil(
        window, [] { return false; }, 0.3, pump);
    // The reply holds only an empty inventory, so the new name in the cache comes from the
    // confirmed rename and not from the server's answer.
    EXPECT_EQ(cache->UserData->ClanData->Clan->Name, "Falcons");
    EXPECT_EQ(TextAt(editRoot, "Panel/EditName/Name"), "Falcons");

    // Takes the local cache and client out of the game's screens before the backend and server are
    // destroyed.
    model.Dispose();
    model.RemoteCache = offlineCache;
    model.APIService = offlineClient;
    roster.RemoteCache = nullptr;
    roster.ClientAPIService = nullptr;
}

}  // namespace
}  // namespace skyrend::app
