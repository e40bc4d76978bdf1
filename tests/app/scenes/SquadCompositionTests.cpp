// The squad, notification and presence services as the game composes them: one of each in the project,
// silent offline, and online against a local backend (the squad and notification channels of the
// socket.io peer tests/online/peer/squad.js, which passes every other request on to a local HTTP server
// answering with recorded JSON, and sends the notifications those answers name): squads, their chat, and
// the friend lists moved by notifications.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "WallClockSteps.h"

#include "app/scenes/SceneLoader.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/staticdata/IDataService.h"
#include "data/storage/IStorageService.h"
#include "data/webservices/ClientAPIService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/Container.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "netcode/service/IVireoService.h"
#include "online/client/ArenaCache.h"
#include "online/client/ISkyrendClientService.h"
#include "online/client/RoundEndStats.h"
#include "online/client/SkyrendClientService.h"
#include "online/notifications/PresenceService.h"
#include "online/notifications/RTNService.h"
#include "online/party/PartyChatSignals.h"
#include "online/party/PartyService.h"
#include "skyrend/composition/Composition.h"
#include "skyrend/composition/ProjectInstallers.h"
#include "skyrend/composition/SquadComposition.h"
#include "skyrend/composition/UserSettingsFile.h"
#include "support/ComposedMenus.h"
#include "support/EngineTestSupport.h"
#include "support/TestHttpServer.h"
#include "support/online/ComposedSteppedFrames.h"
#include "support/online/NodePeer.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/home/HomeAction.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/social/MenuTopBarChat.h"
#include "ui/social/PartyDisplay.h"
#include "ui/social/PartyInvite.h"
#include "ui/social/PartyInviteResponse.h"
#include "ui/social/SquadChat.h"

namespace skyrend::app::test {
namespace {

using data::test::CannedReply;
using data::test::ReceivedRequest;
using data::test::TestHttpServer;
using engine::test::ScopedEnv;
using engine::test::TempDir;

constexpr std::int32_t Pilot = UserSettingsFile::LocalPilotUserID;  // signs in on the composed project
constexpr std::int32_t Mate = 77;                                   // the second client

CannedReply Json(const nlohmann::json& body) {
    return CannedReply{200, body.dump()};
}

// The shipped content with the build settings of an online build whose backend is `apiURL`.
void WriteOnlineContent(const std::filesystem::path& root, const std::string& apiURL) {
    const std::filesystem::path shipped(SKYREND_CONTENT_DIR);
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        if (entry.path().filename() != "Settings")
            std::filesystem::create_directory_symlink(entry.path(), root / entry.path().filename());
    }
    std::filesystem::create_directories(root / "Settings");
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "Settings")) {
        if (entry.path().filename() != "BuildSettings.json")
            std::filesystem::create_symlink(entry.path(), root / "Settings" / entry.path().filename());
    }
    nlohmann::json build;
    std::ifstream(shipped / "Settings" / "BuildSettings.json") >> build;
    build["FeatureSettings"]["DemoMode"] = false;
    build["APISettings"]["APIURL"] = apiURL + "/";
    std::ofstream(root / "Settings" / "BuildSettings.json") << build.dump();
}

// The shipped static data and arenas in the data folder, as an online boot stores what it downloads.
void SeedDownloadedData(const std::filesystem::path& data) {
    const std::filesystem::path shipped(SKYREND_CONTENT_DIR);
    std::filesystem::create_directories(data / "AppData" / "Arena");
    nlohmann::json staticData;
    std::ifstream(shipped / "StaticData" / "StaticData.json") >> staticData;
    std::ofstream(data / "AppData" / "StaticData.json") << nlohmann::json{{"data", staticData}}.dump();
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "Arena")) {
        if (entry.path().extension() == ".dat")
            std::filesystem::copy_file(entry.path(), data / "AppData" / "Arena" / entry.path().filename());
    }
}

bool StepUntil(engine::Engine& engine, const std::function<bool()>& done, double seconds = 20) {
    return StepAtWallClockUntil(engine, done, seconds);
}

// The composed project, offline as shipped.
class SquadOfflineProject : public ::testing::Test {
protected:
    static bool Register() {
        RegisterComposition();
        return true;
    }

    TempDir data;
    ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::LogCapture console;
    engine::Engine engine;
    bool registered = Register();
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
};

TEST_F(SquadOfflineProject, TheProjectHoldsOneOfEachOnlineServiceAndTheSquadSignals) {
    const auto party = project.Get<online::PartyService>();
    const auto rtn = project.Get<online::RTNService>();
    const auto presence = project.Get<online::PresenceService>();
    ASSERT_TRUE(party && rtn && presence);
    EXPECT_EQ(project.Get<online::PartyService>(), party);
    EXPECT_EQ(project.Get<online::RTNService>(), rtn);
    EXPECT_EQ(project.Get<online::PresenceService>(), presence);
    // The client game service under both of its contracts is one object: the one the squad reads too.
    const auto client =
        std::dynamic_pointer_cast<online::SkyrendClientService>(project.Get<online::ISkyrendClientService>());
    ASSERT_TRUE(client);
    EXPECT_EQ(project.Get<vireo::IClientMatchState>().get(),
              static_cast<vireo::IClientMatchState*>(client.get()));
    EXPECT_TRUE(project.Get<online::IPartyBackend>());
    for (const bool bound : {project.Get<online::ToggleSquadChatVisibilitySignal>() != nullptr,
                             project.Get<online::DebugSquadChatSignal>() != nullptr,
                             project.Get<online::SquadChatMessageSend>() != nullptr,
                             project.Get<online::StartTypingSignal>() != nullptr,
                             project.Get<online::MenuScreenChangedSignal>() != nullptr}) {
        EXPECT_TRUE(bound);
    }
}

TEST_F(SquadOfflineProject, OfflineTheChannelsStayClosedThroughTheMenusAndLogNoError) {
    const auto party = project.Get<online::PartyService>();
    const auto rtn = project.Get<online::RTNService>();
    const std::size_t composed = console.Entries().size();
    // As the offline boot signs in: the offline account, whose profile names a squad.
    auto pilot = UserSettingsFile::LocalPilot();
    pilot->Profile->PartyID = "squad-1";
    project.Build<data::PlayerCache>()->UserData = pilot;
    project.Build<data::PlayerCache>()->SetUserJWT("offline-token");
    party->OnLocalUserDataReceived();
    rtn->SetupRTN();
    project.Get<vireo::ISceneLoader>()->LoadMenuScene(vireo::ScreenId::Home, false);
    for (int frame = 0; frame < 5; ++frame) engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(party->IsConnecting());
    EXPECT_FALSE(party->IsConnected());
    EXPECT_FALSE(rtn->IsConnecting());
    EXPECT_FALSE(rtn->IsConnected());
    EXPECT_EQ(party->CurrentStatus(), online::PartyMemberStatus::MainMenu);
    const auto entries = console.Entries();
    for (std::size_t at = composed; at < entries.size(); ++at) {
        const auto& entry = entries[at];
        // The fixture skips the boot, so the menus' pilot finds no published pilot content to load.
        if (entry.message.starts_with("Unable to read the pilot content") ||
            entry.message.starts_with("No rig found for InGame Avatar"))
            continue;
        EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
        EXPECT_NE(entry.type, engine::LogType::Exception) << entry.message;
    }
}

// The loadout, stage and season fields of the member payload, from the player's data.
TEST(SquadProfile, TheMemberPayloadTakesTheMenuLoadoutsPrimaryTheLastStageAndTheSeasonsPass) {
    data::UserData user;
    user.Profile = std::make_shared<data::ProfileData>();
    user.Profile->UserID = 5;
    user.Profile->Alias = "Kite";
    const auto loadout = [](std::int32_t primary) {
        auto made = std::make_shared<data::LoadoutData>();
        made->PrimaryID = primary;
        return made;
    };
    user.Loadouts.emplace({loadout(11), loadout(12), loadout(13)});
    const auto stage = [](std::int32_t id) {
        auto made = std::make_shared<data::PlayerStageData>();
        made->ID = id;
        return made;
    };
    user.Stages.emplace({stage(4), stage(9)});
    const auto season = [](std::int32_t id, bool pass) {
        auto made = std::make_shared<data::PlayerSeasonData>();
        made->ID = id;
        made->PassPurchased = pass;
        return made;
    };
    user.Seasons.emplace({season(2, false), season(3, true)});

    struct Case {
        std::int32_t index, season, primary;
        bool pass;
    };
    for (const Case c :
         {Case{1, 3, 12, true}, Case{2, 2, 13, false}, Case{3, 7, 11, false}, Case{-1, 3, 11, true}}) {
        const online::PartyUserStatePayload payload = LocalSquadProfile(&user, c.index, c.season);
        EXPECT_EQ(payload.PrimaryWeaponID, c.primary) << c.index;
        EXPECT_EQ(payload.IsPassHolder, c.pass) << c.season;
        EXPECT_EQ(payload.HighestStageUnlocked, 9);
        EXPECT_EQ(payload.UserID, 5);
        EXPECT_EQ(payload.Alias, "Kite");
    }
    const data::UserData none;
    const online::PartyUserStatePayload bare = LocalSquadProfile(&none, 0, 3);
    EXPECT_EQ(bare.PrimaryWeaponID, 0);
    EXPECT_EQ(bare.HighestStageUnlocked, 0);
    EXPECT_FALSE(bare.IsPassHolder);
}

// The composed project online against the local backend, with a second client composed by the project's
// own installers in a container of its own.
class SquadOnlineProject : public ::testing::Test {
protected:
    SquadOnlineProject() {
        rest.Route("POST", "/v1/api/account/access", [](const ReceivedRequest& request) {
            const auto body = nlohmann::json::parse(request.Body);
            const std::int32_t user = body["data"]["device_id"] == "device-mate" ? Mate : Pilot;
            return Json({{"success", true},
                         {"data",
                          {{"auth", {{"user_id", user}, {"user_token", "user-token"}}},
                           {"jwt", "jwt-" + std::to_string(user)},
                           {"current_time", 1700000000},
                           {"client_request_time", body["data"]["client_request_time"]}}}});
        });
        rest.Route("POST", "/v1/api/user/initialize", [this](const ReceivedRequest& request) {
            const auto body = nlohmann::json::parse(request.Body);
            return Json(
                {{"success", true}, {"data", body["auth"]["user_id"] == Mate ? mateData : pilotData}});
        });
        for (const std::int32_t user : {Pilot, Mate})
            rest.Route("POST", "/v1/api/presence/" + std::to_string(user) + "/update",
                       Json({{"success", true}}));
        rest.Route("POST", "/peer/ack", Json({}));
    }
    ~SquadOnlineProject() override {
        if (mate) mate->Dispose();
    }

    bool Prepare() {
        WriteOnlineContent(content.Path(), peer.BaseUrl());
        SeedDownloadedData(data.Path());
        RegisterComposition({}, frames.Clocks());
        return true;
    }

    // The season whose pass the payload reports, from the composed static data.
    std::int32_t SeasonID() {
        const auto config = project->Build<data::IDataService>()->GameConfig();
        return config ? config->SeasonID : 0;
    }
    void SignIn(data::ClientAPIService& api, const char* device) {
        bool done = false;
        api.Authenticate(device, "", "", [&done](const data::AccountAccessResponse&) { done = true; });
        ASSERT_TRUE(StepUntil(engine, [&] { return done; })) << device << " signs in";
        done = false;
        api.Initialize([&done](const data::GetUserDataResponse&) { done = true; });
        ASSERT_TRUE(StepUntil(engine, [&] { return done; })) << device << " has its data";
    }
    // The second client: the project's account, storage, settings and notification installers.
    void ComposeMate() {
        mate = std::make_unique<zarvo::Container>();
        auto& object = engine::GameObject::Create("MateInstallers");
        for (const char* name : {"ApplicationStateInstaller", "LoggerInstaller", "StorageInstaller",
                                 "SettingsInstaller", "CoroutineInstaller", "NotificationsInstaller"})
            ProjectInstallerTable().at(name)(object).InstallBindings(*mate);
        mate->CreateNoNLazyObjects();
    }
    std::vector<nlohmann::json> Bodies(const std::string& path) const {
        std::vector<nlohmann::json> found;
        for (const ReceivedRequest& request : rest.Requests())
            if (request.Path == path) found.push_back(nlohmann::json::parse(request.Body));
        return found;
    }
    std::vector<int> PresenceStatuses() const {
        std::vector<int> statuses;
        for (const auto& body : Bodies("/v1/api/presence/1/update")) statuses.push_back(body.at("status"));
        return statuses;
    }

    nlohmann::json pilotData;
    nlohmann::json mateData;
    TestHttpServer rest;
    online::test::NodePeer peer{"squad.js", {std::to_string(Port(rest.BaseUrl())), "1"}, false};
    TempDir content;
    TempDir data;
    ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", content.Path().string()};
    ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::Engine engine;
    // The in-process match's clocks: a test that plays one steps it with these frames (each 1/60 s of the
    // engine's and the match's time, at most one per 1/60 s of the wall clock; the waits count engine
    // seconds).
    online::test::ComposedSteppedFrames frames;
    bool prepared = peer.Running() && Prepare();
    zarvo::IContainer* project = prepared ? &zarvo::ProjectContext::ProjectContainer() : nullptr;
    std::unique_ptr<zarvo::Container> mate;

private:
    static int Port(const std::string& url) { return std::stoi(url.substr(url.rfind(':') + 1)); }
};

// The pilot's profile names its squad, so signing in brings it up; the mate, invited over the notification
// channel, joins with the invite's party and code, and each sees the other's member card; the mate leaves.
TEST_F(SquadOnlineProject, TwoClientsInviteAcceptAndLeaveAndSeeEachOthersMemberCards) {
    ASSERT_TRUE(prepared) << peer.Failure();
    const std::int32_t season = SeasonID();
    pilotData = {
        {"profile", {{"user_id", Pilot}, {"alias", "Pilot"}, {"level_id", 4}, {"party_id", "squad-1"}}},
        {"loadouts", nlohmann::json::array()},
        {"stages", {{{"id", 2}}, {{"id", 6}}}},
        {"seasons", {{{"id", season}, {"pass_purchased", true}}}}};
    mateData = {{"profile", {{"user_id", Mate}, {"alias", "Wren"}, {"level_id", 9}}},
                {"loadouts", {{{"id", 1}, {"primary_id", 3}}, {{"id", 2}, {"primary_id", 8}}}},
                {"stages", {{{"id", 5}}}},
                {"seasons", {{{"id", season}, {"pass_purchased", false}}}}};
    const auto pilot = project->Get<online::PartyService>();
    ASSERT_TRUE(pilot);
    SignIn(*project->Build<data::ClientAPIService>(), "device-pilot");
    ASSERT_TRUE(StepUntil(engine, [&] { return pilot->IsConnected(); })) << "the profile's squad";
    EXPECT_EQ(pilot->PartyID(), "squad-1");
    EXPECT_EQ(pilot->HostID(), Pilot);

    ComposeMate();
    const auto squadmate = mate->Get<online::PartyService>();
    const auto mateNotes = mate->Get<online::RTNService>();
    ASSERT_TRUE(squadmate && mateNotes);
    mate->Get<LastMenuLoadout>()->Index = 1;
    std::vector<std::string> announced;
    struct Heard {
        std::vector<std::string>* names;
        void On(const std::string& name, const online::RTNRecord&) { names->push_back(name); }
    } heard{&announced};
    const auto received = mate->Get<online::RTNEventReceivedSignal>();
    received->Register(&heard, &Heard::On);
    SignIn(*mate->Build<data::ClientAPIService>(), "device-mate");
    ASSERT_TRUE(StepUntil(engine, [&] { return mateNotes->IsConnected(); })) << "the mate's notifications";
    EXPECT_FALSE(squadmate->IsConnected()) << "no squad in the mate's profile";

    std::optional<online::PartyResponse> invited;
    pilot->Invite(Mate, [&](const online::PartyResponse& response) { invited = response; });
    ASSERT_TRUE(StepUntil(engine, [&] { return invited && squadmate->IncomingPartyInvite(); }));
    EXPECT_TRUE(invited->Success) << invited->ErrorMessage;
    EXPECT_EQ(announced, std::vector<std::string>{"party-invite"});
    // Acknowledged on arrival, with the message's own user id.
    ASSERT_TRUE(StepUntil(engine, [&] { return !Bodies("/peer/ack").empty(); }));
    EXPECT_EQ(Bodies("/peer/ack").at(0).at("userId"), std::to_string(Mate));
    EXPECT_EQ(squadmate->IncomingPartyInvite()->PartyID, "squad-1");

    squadmate->Join(squadmate->IncomingPartyInvite()->PartyID, squadmate->IncomingPartyInvite()->InviteCode);
    ASSERT_TRUE(
        StepUntil(engine, [&] { return pilot->Users().size() == 2 && squadmate->Users().size() == 2; }));
    const auto mateCard = pilot->GetUserState(Mate);
    ASSERT_TRUE(mateCard);
    EXPECT_EQ(mateCard->Alias, "Wren");
    EXPECT_EQ(mateCard->LevelID, 9);
    EXPECT_EQ(mateCard->PrimaryWeaponID, 8) << "the loadout the mate's menus showed last";
    EXPECT_EQ(mateCard->HighestStageUnlocked, 5);
    EXPECT_FALSE(mateCard->IsPassHolder);
    const auto pilotCard = squadmate->GetUserState(Pilot);
    ASSERT_TRUE(pilotCard);
    EXPECT_EQ(pilotCard->Alias, "Pilot");
    EXPECT_EQ(pilotCard->PrimaryWeaponID, 0) << "no loadouts";
    EXPECT_EQ(pilotCard->HighestStageUnlocked, 6);
    EXPECT_TRUE(pilotCard->IsPassHolder);
    EXPECT_TRUE(pilot->IsLocalPlayerHost());
    EXPECT_FALSE(squadmate->IsLocalPlayerHost());

    squadmate->Leave();
    ASSERT_TRUE(StepUntil(engine, [&] { return pilot->Users().size() == 1 && !squadmate->IsConnected(); }));
    EXPECT_TRUE(pilot->IsConnected());
    EXPECT_FALSE(pilot->GetUserState(Mate));
    received->UnRegister(&heard, &Heard::On);
}

// Presence starts with a forced report and then reports what changes with the scenes: the match coming up
// in the gameplay scene and the menus after it.
TEST_F(SquadOnlineProject, PresenceIsSentWhenTheMatchSceneComesUpAndWhenTheMenusReturn) {
    ASSERT_TRUE(prepared) << peer.Failure();
    pilotData = {{"profile", {{"user_id", Pilot}, {"alias", "Pilot"}, {"level_id", 1}, {"avatar_id", 1}}},
                 {"loadouts", nlohmann::json::array()}};
    SignIn(*project->Build<data::ClientAPIService>(), "device-pilot");
    const auto presence = project->Get<online::PresenceService>();
    ASSERT_TRUE(presence);
    presence->Init();  // as an online boot ends
    ASSERT_TRUE(StepUntil(engine, [&] { return PresenceStatuses().size() == 1; }));
    EXPECT_EQ(PresenceStatuses(), std::vector<int>{1}) << "in the menus";

    project->Get<vireo::ISceneLoader>()->LoadMenuScene(vireo::ScreenId::Home, false);
    ASSERT_TRUE(StepUntil(engine, [&] { return engine::FindObjectOfType<ui::HomeActionView>() != nullptr; }));
    // The stored static data, as the boot reads it first.
    bool stored = false;
    project->Build<data::ClientAPIService>()->GetStaticData(
        [&stored](const data::Response& response) { stored = stored || response.Success(); });
    ASSERT_TRUE(StepUntil(engine, [&] { return stored; }));
    const auto arenas = project->Get<online::ArenaCache>();
    arenas->LoadArenas(*project->Build<data::IDataService>(), *project->Build<data::IStorageService>());
    ASSERT_TRUE(arenas->Cache()->contains(3)) << "the stored arenas";
    // Signed in, Play would matchmake; the match here is the in-process server's, as offline.
    project->Get<vireo::IVireoService>()->ConnectToLoopback();
    const auto party = project->Get<online::PartyService>();
    const auto loader = project->Get<SceneLoader>();
    ASSERT_TRUE(frames.Until(
        engine,
        [&] {
            // The squad hears the gameplay scene too (spectating until the local pawn is made).
            const online::PartyMemberStatus status = party->CurrentStatus();
            return PresenceStatuses().size() >= 2 && !loader->IsLoading() &&
                   (status == online::PartyMemberStatus::Spectating ||
                    status == online::PartyMemberStatus::InGame);
        },
        60))
        << "the match's round began in the gameplay scene; squad status " << int(party->CurrentStatus())
        << ", presence reports " << PresenceStatuses().size();
    EXPECT_EQ(PresenceStatuses().at(1), 3) << "in a game";

    project->Get<vireo::IVireoService>()->Disconnect();
    project->Get<vireo::ISceneLoader>()->LoadMenuScene(vireo::ScreenId::Home, false);
    ASSERT_TRUE(frames.Until(
        engine, [&] { return PresenceStatuses().size() >= 3; }, 30))
        << "back in the menus";
    EXPECT_EQ(PresenceStatuses().back(), 1);
}

// Squad chat through the squad channel: the server stamps each message with the sender's user id, so the
// menus' chat names the mate by the squad's member list even when its request carries another name; an emoji
// reaches the others as an emoji; a member joining later gets what was said as the channel's history.
TEST_F(SquadOnlineProject, ChatAndEmojisGoThroughTheSquadChannelNamedByTheServersSender) {
    ASSERT_TRUE(prepared) << peer.Failure();
    pilotData = {
        {"profile", {{"user_id", Pilot}, {"alias", "Pilot"}, {"level_id", 4}, {"party_id", "squad-1"}}},
        {"loadouts", nlohmann::json::array()}};
    mateData = {{"profile", {{"user_id", Mate}, {"alias", "Wren"}, {"level_id", 9}}},
                {"loadouts", nlohmann::json::array()}};
    const auto pilot = project->Get<online::PartyService>();
    ASSERT_TRUE(pilot);
    SignIn(*project->Build<data::ClientAPIService>(), "device-pilot");
    ASSERT_TRUE(StepUntil(engine, [&] { return pilot->IsConnected() && pilot->InviteCode(); }));
    project->Get<vireo::ISceneLoader>()->LoadMenuScene(vireo::ScreenId::Home, false);
    std::shared_ptr<ui::SquadChatController> chat;
    ASSERT_TRUE(StepUntil(engine, [&] {
        for (zarvo::SceneContext* context : engine::FindObjectsOfType<zarvo::SceneContext>())
            if (context->GetContainer() != nullptr && !chat)
                chat = context->GetContainer()->Get<ui::SquadChatController>();
        return chat != nullptr;
    })) << "the menus' squad chat";

    ComposeMate();
    const auto squadmate = mate->Get<online::PartyService>();
    ASSERT_TRUE(squadmate);
    SignIn(*mate->Build<data::ClientAPIService>(), "device-mate");
    struct Heard {
        std::vector<online::PartyChatPayload> chat;
        std::optional<online::ChatHistoryPayload> history;
        void OnChat(const online::PartyChatPayload& payload) { chat.push_back(payload); }
        void OnHistory(const online::ChatHistoryPayload& payload) { history = payload; }
    } heard;
    squadmate->SquadChatMessageReceived.Add(&heard, &Heard::OnChat);
    squadmate->HistoryMessageReceived.Add(&heard, &Heard::OnHistory);
    squadmate->Join("squad-1", *pilot->InviteCode());
    ASSERT_TRUE(
        StepUntil(engine, [&] { return pilot->Users().size() == 2 && squadmate->Users().size() == 2; }));

    // The mate's request names the pilot; the server says who sent it.
    mate->Get<data::PlayerCache>()->UserData->Profile->Alias = "Pilot";
    squadmate->Chat("<b>hello</b> there");
    ASSERT_TRUE(StepUntil(engine, [&] { return chat->Entries().size() == 1; })) << "one row";
    const ui::SquadChatEntry& row = *chat->Entries().front();
    ASSERT_TRUE(row._aliasText && row._messageText);
    EXPECT_EQ(row._aliasText->GetText(), "Wren") << "named by the member list, not the request";
    EXPECT_EQ(row._messageText->GetText().find("<b>"), std::string::npos) << "the text cannot carry markup";
    EXPECT_NE(row._messageText->GetText().find("hello"), std::string::npos) << row._messageText->GetText();

    pilot->SendEmoji(2);
    ASSERT_TRUE(StepUntil(engine, [&] {
        return std::any_of(heard.chat.begin(), heard.chat.end(), [](const online::PartyChatPayload& p) {
            return p.EventType == online::ChatEventType::Emoji;
        });
    }));
    const online::PartyChatPayload& emoji = heard.chat.back();
    EXPECT_EQ(emoji.UserID, Pilot);
    EXPECT_EQ(emoji.EmojiID, 2);
    ASSERT_TRUE(StepUntil(engine, [&] { return chat->Entries().size() == 2; })) << "the emoji's own row";

    // Joining again, the mate is handed the squad's chat so far, oldest first.
    heard.history.reset();
    squadmate->Leave();
    ASSERT_TRUE(StepUntil(engine, [&] { return pilot->Users().size() == 1 && !squadmate->IsConnected(); }));
    squadmate->Join("squad-1", *pilot->InviteCode());
    ASSERT_TRUE(StepUntil(engine, [&] { return heard.history.has_value(); })) << "the history on connecting";
    const std::vector<online::PartyChatPayload>& said = heard.history->ChatHistory;
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].UserID, Mate);
    EXPECT_EQ(said[0].EventType, online::ChatEventType::Message);
    EXPECT_EQ(said[1].EventType, online::ChatEventType::Emoji);
    squadmate->SquadChatMessageReceived.Remove(&heard, &Heard::OnChat);
    squadmate->HistoryMessageReceived.Remove(&heard, &Heard::OnHistory);
}

// What a friend call makes the backend send: the notifications of each call, to each user they are for.
CannedReply Notifying(const nlohmann::json& notes) {
    CannedReply reply = Json({{"success", true}, {"data", {{"friend_id", 0}}}});
    reply.Headers["x-peer-notify"] = notes.dump();
    return reply;
}

nlohmann::json Note(std::int32_t to, const char* type, const nlohmann::json& about) {
    return {
        {"user", to}, {"name", type}, {"data", {{"type", type}, {"created", 1700000000}, {"user", about}}}};
}

// The friend lists move with the notifications over the notification channel: the mate's request reaches
// the pilot's inbox, the pilot's accept makes each the other's friend, and a removal unmakes it on both.
TEST_F(SquadOnlineProject, FriendNotificationsOverTheNotificationChannelMoveBothFriendLists) {
    ASSERT_TRUE(prepared) << peer.Failure();
    pilotData = {{"profile", {{"user_id", Pilot}, {"alias", "Pilot"}, {"level_id", 4}}},
                 {"loadouts", nlohmann::json::array()}};
    mateData = {{"profile", {{"user_id", Mate}, {"alias", "Wren"}, {"level_id", 9}}},
                {"loadouts", nlohmann::json::array()}};
    const nlohmann::json pilotCard = {{"user_id", Pilot}, {"alias", "Pilot"}};
    const nlohmann::json mateCard = {{"user_id", Mate}, {"alias", "Wren"}};
    rest.Route("POST", "/v1/api/friend/" + std::to_string(Pilot) + "/add",
               Notifying(nlohmann::json::array({Note(Pilot, "friend-request-received", mateCard)})));
    rest.Route("POST", "/v1/api/friend/" + std::to_string(Mate) + "/request/accept",
               Notifying(nlohmann::json::array({Note(Pilot, "friend-request-accepted", mateCard),
                                                Note(Mate, "friend-request-accepted", pilotCard)})));
    const auto removed = [](std::int32_t to, std::int32_t who) {
        return nlohmann::json{{"user", to},
                              {"name", "friend-removed"},
                              {"data", {{"type", "friend-removed"}, {"user_id", who}}}};
    };
    rest.Route("POST", "/v1/api/friend/" + std::to_string(Mate) + "/remove",
               Notifying(nlohmann::json::array({removed(Pilot, Mate), removed(Mate, Pilot)})));

    const auto pilotNotes = project->Get<online::RTNService>();
    const auto pilotFriends = project->Get<data::RemoteCache>();
    ASSERT_TRUE(pilotNotes && pilotFriends);
    SignIn(*project->Build<data::ClientAPIService>(), "device-pilot");
    ComposeMate();
    const auto mateNotes = mate->Get<online::RTNService>();
    const auto mateFriends = mate->Get<data::RemoteCache>();
    ASSERT_TRUE(mateNotes && mateFriends);
    SignIn(*mate->Build<data::ClientAPIService>(), "device-mate");
    ASSERT_TRUE(StepUntil(engine, [&] { return pilotNotes->IsConnected() && mateNotes->IsConnected(); }));

    bool asked = false;
    mateFriends->SendFriendRequest(Pilot, [&asked](const data::RequestFriendResponse&) { asked = true; });
    const auto requested = [&] {
        for (const auto& message : pilotFriends->GetInbox())
            if (message->Type == "friend-request-received" && message->Profile &&
                message->Profile->UserID == Mate)
                return true;
        return false;
    };
    ASSERT_TRUE(StepUntil(engine, [&] { return asked && requested(); }))
        << "the request in the pilot's inbox";
    EXPECT_FALSE(pilotFriends->IsFriend(Mate));

    bool accepted = false;
    project->Build<data::ClientAPIService>()->AcceptFriend(
        Mate, [&accepted](const data::RequestFriendResponse&) { accepted = true; });
    ASSERT_TRUE(StepUntil(engine, [&] {
        return accepted && pilotFriends->IsFriend(Mate) && mateFriends->IsFriend(Pilot);
    })) << "friends on both sides";

    bool unfriended = false;
    pilotFriends->RemoveFriend(Mate,
                               [&unfriended](const data::RequestFriendResponse&) { unfriended = true; });
    ASSERT_TRUE(StepUntil(engine, [&] {
        return unfriended && !pilotFriends->IsFriend(Mate) && !mateFriends->IsFriend(Pilot);
    })) << "no longer friends on either side";
}

// The composed menus of the online project, their squad pop-ups and chat moved by what arrives over the
// squad and notification channels.
class SquadMenusOnline : public SquadOnlineProject {
protected:
    static constexpr const char* RejectInvite = "/v1/api/party/reject-invite";
    static constexpr const char* RejectAsk = "/v1/api/party/reject-ask-to-join";

    SquadMenusOnline() {
        pilotData = {{"profile", {{"user_id", Pilot}, {"alias", "Pilot"}, {"level_id", 4}}},
                     {"loadouts", nlohmann::json::array()}};
        mateData = {{"profile", {{"user_id", Mate}, {"alias", "Wren"}, {"level_id", 9}}},
                    {"loadouts", nlohmann::json::array()}};
        rest.Route("POST", RejectInvite, Json({{"success", true}, {"data", nlohmann::json::object()}}));
    }

    // The pilot signed in, on the home screen.
    void PilotHome(vireo::ScreenId screen = vireo::ScreenId::Home) {
        PilotSignedIn();
        if (HasFatalFailure()) return;
        OpenMenus(screen);
    }
    // The pilot signed in, its notification channel open: the backend drops a notification to a user
    // without one, so what the mate sends the pilot waits for it.
    void PilotSignedIn() {
        SignIn(*project->Build<data::ClientAPIService>(), "device-pilot");
        if (HasFatalFailure()) return;
        const auto notes = project->Get<online::RTNService>();
        ASSERT_TRUE(StepUntil(engine, [&] { return notes->IsConnected(); })) << "the pilot's notifications";
    }
    void OpenMenus(vireo::ScreenId screen) {
        project->Get<vireo::ISceneLoader>()->LoadMenuScene(screen, false);
        ASSERT_TRUE(
            StepUntil(engine, [&] { return Menus() != nullptr && Menus()->CurrentScreen() == screen; }))
            << "the menus on screen " << int(screen);
    }
    // The mate composed and signed in, its notifications connected.
    std::shared_ptr<online::PartyService> MateSignedIn() {
        ComposeMate();
        const auto party = mate->Get<online::PartyService>();
        const auto notes = mate->Get<online::RTNService>();
        SignIn(*mate->Build<data::ClientAPIService>(), "device-mate");
        EXPECT_TRUE(StepUntil(engine, [&] { return notes->IsConnected(); })) << "the mate's notifications";
        return party;
    }
    std::shared_ptr<ui::MenuController> Menus() const { return FromScene<ui::MenuController>(); }
    template <class T>
    static std::shared_ptr<T> FromScene() {
        return skyrend::test::FromScenes<T>();
    }
    template <class T>
    T* Popup() const {
        const auto overlays = project->Get<ui::OverlayLayer>();
        return dynamic_cast<T*>(overlays && overlays->Menus != nullptr ? overlays->Menus->OpenMenu()
                                                                       : nullptr);
    }
    int Requests(const std::string& path) const {
        int count = 0;
        for (const ReceivedRequest& request : rest.Requests()) count += request.Path == path ? 1 : 0;
        return count;
    }
};

// The mate, host of its own squad, invites the pilot over the squad channel; the notification reaches the
// pilot's home screen, whose event queue opens the response pop-up. A refusal reaches the server once; a
// later invite accepted joins the mate's squad, and neither the accept nor its close refuses anything.
TEST_F(SquadMenusOnline, AnInviteOpensTheResponsePopupItsRefusalIsSentOnceAndALaterAcceptJoins) {
    ASSERT_TRUE(prepared) << peer.Failure();
    mateData["profile"]["party_id"] = "squad-9";
    const auto pilot = project->Get<online::PartyService>();
    PilotHome();
    if (HasFatalFailure()) return;
    const auto squadmate = MateSignedIn();
    ASSERT_TRUE(StepUntil(engine, [&] { return squadmate->IsConnected(); })) << "the mate's squad";

    squadmate->Invite(Pilot);
    ASSERT_TRUE(StepUntil(engine, [&] { return Popup<ui::PartyInviteResponseMenu>() != nullptr; }))
        << "the invite's pop-up";
    ui::PartyInviteResponseMenu* popup = Popup<ui::PartyInviteResponseMenu>();
    EXPECT_FALSE(popup->IsJoinRequest());
    EXPECT_EQ(popup->DisplayedUserID(), Mate);
    ASSERT_NE(popup->_rejectButton, nullptr);
    popup->_rejectButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil(engine, [&] {
        return Requests(RejectInvite) == 1 && !Popup<ui::PartyInviteResponseMenu>();
    })) << "refused at the server";
    // The server drops the refused invite from the squad's state; until the mate has that state its service
    // refuses to invite the pilot again.
    ASSERT_TRUE(StepUntil(engine, [&] {
        const auto pending = squadmate->GetLocalPendingInvites();
        return std::find(pending.begin(), pending.end(), Pilot) == pending.end();
    })) << "the refusal reaches the mate's squad";

    squadmate->Invite(Pilot);
    ASSERT_TRUE(StepUntil(engine, [&] { return Popup<ui::PartyInviteResponseMenu>() != nullptr; }))
        << "the next invite's pop-up";
    Popup<ui::PartyInviteResponseMenu>()->_acceptButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil(engine, [&] {
        return pilot->Users().size() == 2 && squadmate->Users().size() == 2 &&
               !Popup<ui::PartyInviteResponseMenu>();
    })) << "in the mate's squad";
    EXPECT_EQ(pilot->PartyID(), "squad-9");
    EXPECT_EQ(Requests(RejectInvite), 1) << "the accept and its close refuse nothing";
}

// The mate asks to join the pilot's squad (the backend's answer sends the ask to the pilot's notification
// channel); the pilot's pop-up shows the ask. Refused (the X), the refusal reaches the server once and the
// mate hears it; asked again and accepted, the pilot's invite goes over the squad channel and the mate, whose
// ask it answers, joins.
TEST_F(SquadMenusOnline, AnAskToJoinOpensTheResponsePopupItsRefusalIsSentOnceAndAnAcceptBringsTheAskerIn) {
    ASSERT_TRUE(prepared) << peer.Failure();
    pilotData["profile"]["party_id"] = "squad-1";
    const nlohmann::json pilotCard = {{"user_id", Pilot}, {"alias", "Pilot"}};
    const nlohmann::json mateCard = {{"user_id", Mate}, {"alias", "Wren"}};
    rest.Route("POST", "/v1/api/party/ask-to-join",
               Notifying(nlohmann::json::array({Note(Pilot, "ask-to-join", mateCard)})));
    rest.Route("POST", RejectAsk,
               Notifying(nlohmann::json::array({Note(Mate, "reject-ask-to-join", pilotCard)})));
    const auto pilot = project->Get<online::PartyService>();
    PilotHome();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil(engine, [&] { return pilot->IsConnected(); })) << "the pilot's squad";
    const auto squadmate = MateSignedIn();

    squadmate->AskToJoin(Pilot);
    ASSERT_TRUE(StepUntil(engine, [&] { return Popup<ui::PartyInviteResponseMenu>() != nullptr; }))
        << "the ask's pop-up";
    ui::PartyInviteResponseMenu* popup = Popup<ui::PartyInviteResponseMenu>();
    EXPECT_TRUE(popup->IsJoinRequest());
    EXPECT_EQ(popup->DisplayedUserID(), Mate);
    ASSERT_NE(popup->_xButton, nullptr);
    popup->_xButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil(engine, [&] {
        return Requests(RejectAsk) == 1 && !Popup<ui::PartyInviteResponseMenu>() &&
               squadmate->OutgoingAskToJoin() == 0;
    })) << "refused at the server, and the mate told";

    squadmate->AskToJoin(Pilot);
    ASSERT_TRUE(StepUntil(engine, [&] { return Popup<ui::PartyInviteResponseMenu>() != nullptr; }))
        << "the next ask's pop-up";
    Popup<ui::PartyInviteResponseMenu>()->_acceptButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil(engine, [&] {
        return pilot->Users().size() == 2 && squadmate->Users().size() == 2 &&
               !Popup<ui::PartyInviteResponseMenu>();
    })) << "the mate in the pilot's squad";
    EXPECT_EQ(squadmate->PartyID(), "squad-1");
    EXPECT_EQ(Requests(RejectAsk), 1) << "the accept and its close refuse nothing";
}

// The invite pop-up lists the pilot's online friends: the mate, made a friend over the notification channel,
// has no row while offline; its presence, which the backend sends on as the mate reports it, brings its row
// (an invite while the mate is alone, an ask to join once its squad has two).
TEST_F(SquadMenusOnline, TheInvitePopupsRowsFollowAFriendsPresenceSentOverTheChannel) {
    ASSERT_TRUE(prepared) << peer.Failure();
    const nlohmann::json mateCard = {{"user_id", Mate}, {"alias", "Wren"}};
    rest.Route("POST", "/v1/api/friend/" + std::to_string(Pilot) + "/add",
               Notifying(nlohmann::json::array({Note(Pilot, "friend-request-accepted", mateCard)})));
    const auto presence = [](int partyCount) {
        return nlohmann::json{
            {"user", Pilot},
            {"name", "friend-online"},
            {"data",
             {{"type", "friend-online"},
              {"presence", {{"user_id", Mate}, {"status", 1}, {"party_count", partyCount}}}}}};
    };
    PilotHome();
    if (HasFatalFailure()) return;
    const auto mateFriends = MateSignedIn() ? mate->Get<data::RemoteCache>() : nullptr;
    ASSERT_TRUE(mateFriends);
    const auto pilotFriends = project->Get<data::RemoteCache>();
    bool asked = false;
    mateFriends->SendFriendRequest(Pilot, [&asked](const data::RequestFriendResponse&) { asked = true; });
    ASSERT_TRUE(StepUntil(engine, [&] { return asked && pilotFriends->IsFriend(Mate); })) << "friends";

    const auto open = [&]() -> ui::PartyInviteMenu* {
        ui::MenuView* home = Menus()->GetMenuById(vireo::ScreenId::Home);
        auto* display =
            home != nullptr ? ui::At<ui::PartyDisplayView>(&home->GetGameObject(), "Squad") : nullptr;
        if (display == nullptr || !display->OpenInvite) return nullptr;
        display->OpenInvite();
        StepUntil(
            engine, [&] { return Popup<ui::PartyInviteMenu>() != nullptr; }, 5);
        return Popup<ui::PartyInviteMenu>();
    };
    ui::PartyInviteMenu* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Entries().empty()) << "the friend is offline";

    struct Case {
        int partyCount;
        ui::PartyButtonLayout layout;
    };
    for (const Case c :
         {Case{0, ui::PartyButtonLayout::CanInvite}, Case{2, ui::PartyButtonLayout::AskToJoin}}) {
        rest.Route("POST", "/v1/api/presence/" + std::to_string(Mate) + "/update",
                   Notifying(nlohmann::json::array({presence(c.partyCount)})));
        mate->Get<online::PresenceService>()->Init();
        ASSERT_TRUE(StepUntil(
            engine,
            [&] { return popup->Entries().size() == 1 && popup->Entries()[0]->Layout() == c.layout; }))
            << "the row of a friend in a squad of " << c.partyCount;
        EXPECT_EQ(popup->Entries()[0]->Profile->UserID, Mate);
    }
}

// A message the mate sends over the squad channel raises the top bar's count; the bar's chat button opens
// the squad chat with the message's row, named by the member list.
TEST_F(SquadMenusOnline, TheTopBarsChatButtonOpensTheSquadChatWithAMessageFromTheChannel) {
    ASSERT_TRUE(prepared) << peer.Failure();
    pilotData["profile"]["party_id"] = "squad-1";
    const auto pilot = project->Get<online::PartyService>();
    PilotHome();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil(engine, [&] { return pilot->IsConnected() && pilot->InviteCode(); }));
    const auto squadmate = MateSignedIn();
    squadmate->Join("squad-1", *pilot->InviteCode());
    ASSERT_TRUE(StepUntil(engine, [&] { return pilot->Users().size() == 2; }));
    auto* bar = engine::FindObjectOfType<ui::MenuTopBarChat>();
    const auto chat = FromScene<ui::SquadChatController>();
    ASSERT_TRUE(bar != nullptr && bar->_chatButton != nullptr && chat);
    ASSERT_TRUE(StepUntil(engine, [&] { return bar->ChatButtonShown(); })) << "in a squad: the chat button";
    EXPECT_FALSE(chat->Visible());

    squadmate->Chat("over here");
    ASSERT_TRUE(StepUntil(engine, [&] { return bar->PendingMessageCount() == 1; })) << "one unread";
    bar->_chatButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil(engine, [&] { return chat->Visible(); })) << "the squad chat opens";
    ASSERT_EQ(chat->Entries().size(), 1u);
    const ui::SquadChatEntry& row = *chat->Entries().front();
    ASSERT_TRUE(row._aliasText && row._messageText);
    EXPECT_EQ(row._aliasText->GetText(), "Wren");
    EXPECT_NE(row._messageText->GetText().find("over here"), std::string::npos);
    EXPECT_EQ(bar->PendingMessageCount(), 0) << "read";
}

// At the end of a round: the mate's invite, sent while the pilot was still in the match, waits in the squad
// service; the rewards screen's squad news, once its reveal is over, opens the response pop-up for it, and
// the accept leaves the screen for home, as exit does, in the mate's squad.
TEST_F(SquadMenusOnline, AtTheEndOfARoundAPendingInviteOpensTheResponsePopupWhoseAcceptLeavesForHome) {
    ASSERT_TRUE(prepared) << peer.Failure();
    mateData["profile"]["party_id"] = "squad-9";
    const auto pilot = project->Get<online::PartyService>();
    PilotSignedIn();
    if (HasFatalFailure()) return;
    const auto squadmate = MateSignedIn();
    ASSERT_TRUE(StepUntil(engine, [&] { return squadmate->IsConnected(); })) << "the mate's squad";
    squadmate->Invite(Pilot);
    ASSERT_TRUE(StepUntil(engine, [&] { return pilot->IncomingPartyInvite().has_value(); })) << "pending";

    // The round's results, as the match's server sends them.
    const auto stats = project->Get<online::RoundEndStats>();
    *stats = {};
    stats->RoundResult = online::RoundResult::Won;
    stats->ValorDelta = 10;
    stats->PreviousLevelID = 4;
    OpenMenus(vireo::ScreenId::EndRoundRewards);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil(engine, [&] { return Popup<ui::PartyInviteResponseMenu>() != nullptr; }))
        << "the pending invite's pop-up after the reveal";
    EXPECT_EQ(Menus()->CurrentScreen(), vireo::ScreenId::EndRoundRewards);
    EXPECT_EQ(Popup<ui::PartyInviteResponseMenu>()->DisplayedUserID(), Mate);
    Popup<ui::PartyInviteResponseMenu>()->_acceptButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil(engine,
                          [&] {
                              return Menus()->CurrentScreen() == vireo::ScreenId::Home &&
                                     pilot->PartyID() == "squad-9" && squadmate->Users().size() == 2;
                          }))
        << "home in the mate's squad: screen " << int(Menus()->CurrentScreen());
}

// At the end of a round: an emoji the squad mate sends over the squad channel is a row of the squad chat,
// named by the member list.
TEST_F(SquadMenusOnline, AtTheEndOfARoundASquadMatesEmojiIsARowOfTheSquadChat) {
    ASSERT_TRUE(prepared) << peer.Failure();
    pilotData["profile"]["party_id"] = "squad-1";
    const auto pilot = project->Get<online::PartyService>();
    PilotHome(vireo::ScreenId::EndRoundRewards);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil(engine, [&] { return pilot->IsConnected() && pilot->InviteCode(); }));
    const auto squadmate = MateSignedIn();
    squadmate->Join("squad-1", *pilot->InviteCode());
    // Both ends in the squad: an emoji the mate sends before its own connection is up goes nowhere.
    ASSERT_TRUE(StepUntil(engine, [&] {
        return pilot->Users().size() == 2 && squadmate->IsConnected() && squadmate->Users().size() == 2;
    }));
    const auto chat = FromScene<ui::SquadChatController>();
    ASSERT_TRUE(chat);

    squadmate->SendEmoji(3);
    ASSERT_TRUE(StepUntil(engine, [&] { return chat->Entries().size() == 1; })) << "the emoji's row";
    const ui::SquadChatEntry& row = *chat->Entries().front();
    ASSERT_NE(row._aliasText, nullptr);
    EXPECT_EQ(row._aliasText->GetText(), "Wren");
    EXPECT_EQ(Menus()->CurrentScreen(), vireo::ScreenId::EndRoundRewards);
}

}  // namespace
}  // namespace skyrend::app::test
