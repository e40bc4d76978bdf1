// Online play as the project composes it: one of each service behind every contract, the end-of-round
// records the client game service fills, and the menus' Play against a backend on loopback that answers the
// matcher with recorded JSON and hands out a dedicated server the test runs.

#include <gtest/gtest.h>

#include <algorithm>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/boot/BootServices.h"
#include "app/boot/MessageBox.h"
#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/RecordJson.h"
#include "data/webservices/AccountPayloads.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/StoreSignals.h"
#include "data/webservices/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/util/ILocalization.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "netcode/service/VireoService.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/MatchmakingClientView.h"
#include "online/client/RoundEndStats.h"
#include "online/client/SkyrendClientService.h"
#include "online/matchmaking/MatcherService.h"
#include "online/matchmaking/MatcherSignals.h"
#include "skyrend/composition/Composition.h"
#include "skyrend/composition/MatchmakingInstaller.h"
#include "support/BitStreamTestUtil.h"
#include "support/EngineTestSupport.h"
#include "support/ServerProcess.h"
#include "support/TestHttpServer.h"
#include "ui/home/HomeAction.h"

namespace skyrend::app::test {
namespace {

namespace fs = std::filesystem;
using data::test::CannedReply;
using data::test::ReceivedRequest;
using data::test::TestHttpServer;
using engine::test::ScopedEnv;
using engine::test::TempDir;

// A TCP listener on a free loopback port: what a region's ping reaches.
class LoopbackListener {
public:
    // Port 0 is left in the zeroed address, so the kernel picks a free port at bind and
    // getsockname reads it back. A failure at any step returns early with _port still 0. Nothing
    // here calls accept: the kernel completes the handshake for connections waiting in the backlog
    // of 16, and that is enough for a ping that only times a connect.
    LoopbackListener() {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(_socket, 16) != 0 ||
            ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        // The address comes back in network byte order, so the port is swapped to host order
        // before it goes into the settings as a plain number.
        _port = ntohs(address.sin_port);
    }
    ~LoopbackListener() {
        // The descriptor is closed even when bind or listen failed, because _socket is set before
        // those calls. Only a failed socket() leaves it negative.
        if (_socket >= 0) ::close(_socket);
    }
    // The object owns its descriptor, so a copy would close the same number twice, possibly after
    // it had been handed out again.
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    int Port() const { return _port; }

private:
    int _socket = -1;
    int _port = 0;
};

// This form of the key is given to the dedicated server process on start; the base64 one goes into
// the client project's netcode settings as GameServerPrivateKey.
constexpr const char* KeyHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr const char* KeyBase64 = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
// One id runs through the signed-in profile, the room's hostUid, the recorded ticket and the
// checks on the request body, so changing it here keeps them in step.
constexpr std::int32_t PilotID = 42;

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream file(path);
    // An unopened file reads as empty input, which parse rejects with an exception, so a missing
    // settings file stops the test during fixture construction instead of yielding an empty
    // document.
    return nlohmann::json::parse(file);
}

// The shipped content seen through a folder of links, with the files a test replaces written in its place.
class ContentOverlay {
public:
    // Each key is a path relative to the content root, in the form Folder/File. Links are made
    // first because Link also creates the real folders that the replacement files are then written
    // into.
    explicit ContentOverlay(const std::vector<std::pair<std::string, nlohmann::json>>& replaced) {
        const fs::path source = SKYREND_CONTENT_DIR;
        Link(source, _dir.Path(), replaced);
        for (const auto& [file, document] : replaced) std::ofstream(_dir.Path() / file) << document.dump(2);
    }
    const fs::path& Path() const { return _dir.Path(); }

private:
    static void Link(const fs::path& from, const fs::path& to,
                     const std::vector<std::pair<std::string, nlohmann::json>>& replaced) {
        for (const auto& entry : fs::directory_iterator(from)) {
            // The path is taken from the content root, not from the folder being walked, so that
            // entries met in the recursion compare directly with the replaced paths.
            const fs::path relative = fs::relative(entry.path(), SKYREND_CONTENT_DIR);
            bool holdsReplaced = false, isReplaced = false;
            for (const auto& [file, document] : replaced) {
                isReplaced |= fs::path(file) == relative;
                // Only the first component of a replaced path is compared. For
                // Settings/BuildSettings.json the entry Settings matches and becomes a real
                // folder; inside it, BuildSettings.json equals the whole path and is skipped,
                // while its siblings are linked.
                holdsReplaced |= fs::path(file).begin()->string() == relative.string();
            }
            // A replaced file must not be linked: the later write would follow the link and
            // overwrite the shipped file.
            if (isReplaced) continue;
            if (holdsReplaced && entry.is_directory()) {
                // This has to be a real folder. If it were a link, files written below it would
                // land in the shipped content.
                fs::create_directories(to / entry.path().filename());
                Link(entry.path(), to / entry.path().filename(), replaced);
            } else {
                // Plain files take this branch too; on POSIX a directory symlink and a file
                // symlink are the same thing.
                fs::create_directory_symlink(entry.path(), to / entry.path().filename());
            }
        }
    }

    TempDir _dir;
};

// Runs the composed project against loopback doubles. Member order is the setup order: the backend
// and region listener come up first because their addresses are written into the overlay, then the
// environment variables point at the overlay and a scratch data folder, and only then are the
// engine and the project container created.
class OnlineProject : public ::testing::Test {
protected:
    static nlohmann::json Build(const TestHttpServer& backend) {
        nlohmann::json build = ReadJson(fs::path(SKYREND_CONTENT_DIR) / "Settings" / "BuildSettings.json");
        // The shipped build settings are kept apart from two values: demo mode is switched off,
        // and the API address becomes the test backend's with a trailing slash.
        build["FeatureSettings"]["DemoMode"] = false;
        build["APISettings"]["APIURL"] = backend.BaseUrl() + "/";
        return build;
    }
    static nlohmann::json Netcode() {
        nlohmann::json netcode = ReadJson(fs::path(SKYREND_CONTENT_DIR) / "Netcode" / "VireoSettings.json");
        netcode["GameServerPrivateKey"] = KeyBase64;
        return netcode;
    }
    static bool Register() {
        // Wrapped in a function returning bool so that registration can run as a member
        // initializer, between the engine and the container reference.
        RegisterComposition();
        return true;
    }
    static std::string Versioned(const std::string& path) { return "/v1" + path; }

    // Signed in as the boot leaves it: the pilot's data, the server's clock, the matcher told.
    void SignIn() {
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->UserID = PilotID;
        user->Profile->LevelID = 7;
        // Valor 300 and Shards 10 are the starting balances against which the round-stats test
        // works out its accrued differences.
        user->Profile->Valor = 300;
        user->Profile->Shards = 10;
        project.Build<data::PlayerCache>()->UserData = user;
        // The server clock is set from this machine's clock, in whole seconds since the epoch.
        project.Build<data::ServerTime>()->SetServerTimestamp(
            std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count());
        // Read from the shipped folder directly; the overlay replaces no static data, so the
        // project would see the same content through its link.
        std::ifstream shipped(fs::path(SKYREND_CONTENT_DIR) / "StaticData" / "StaticData.json");
        const std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
        project.Build<data::IDataService>()->Configure(data::ParseRecord<data::StaticData>(text));
        // Comes last, once the profile, the clock and the static data are in place for the matcher
        // to use.
        project.Build<online::MatcherService>()->OnUserDataReceived();
    }
    // The menus shown and the pilot signed in: the home screen's action bar with Play.
    ui::HomeActionView* OpenMenus() {
        engine::SceneManager::LoadScene(scenes::Menus);
        // Two frames run between the scene load and the sign-in, so the menu's objects exist and
        // have been updated before the bar is looked up.
        engine.Step(1.0f / 60.0f);
        engine.Step(1.0f / 60.0f);
        SignIn();
        auto* bar = engine::FindObjectOfType<ui::HomeActionView>();
        // A bar without its Model counts as no bar, so callers need a single null check before
        // pressing Play.
        return bar != nullptr && bar->Model ? bar : nullptr;
    }
    bool StepUntil(const std::function<bool()>& done, int frames = 600) {
        // The condition is tested after each frame, so one frame runs even if it already holds.
        // The sleep gives real sockets and the server process time to move: 600 frames cover 10
        // simulated seconds and at least 3 seconds of waiting.
        for (int frame = 0; frame < frames; ++frame) {
            engine.Step(1.0f / 60.0f);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    TestHttpServer backend;
    LoopbackListener region;
    // Uses backend and region in its initializer, so it must stay declared after both.
    ContentOverlay content{{{"Settings/BuildSettings.json", Build(backend)},
                            {"Settings/RegionPingSettings.json", {{"Port", region.Port()}}},
                            {"Netcode/VireoSettings.json", Netcode()}}};
    TempDir data;
    ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", content.Path().string()};
    ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::Engine engine;
    bool registered = Register();  // before the project container is first asked for
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
};

// Resolves the services through their different contracts and compares addresses. Were one
// contract bound to a second instance, state set through one would be missing when read through
// the other.
TEST_F(OnlineProject, EachOnlineServiceIsOneObjectBehindEveryContractThatNamesIt) {
    const auto client =
        std::dynamic_pointer_cast<online::SkyrendClientService>(project.Get<online::ISkyrendClientService>());
    ASSERT_TRUE(client);
    // The concrete pointer is cast to the interface first, since with several bases each interface
    // can sit at its own address inside the one object.
    EXPECT_EQ(project.Get<vireo::IClientMatchState>().get(),
              static_cast<vireo::IClientMatchState*>(client.get()));
    const auto view =
        std::dynamic_pointer_cast<online::MatchmakingClientView>(project.Get<online::IMatchmakingClient>());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Service(), client.get()) << "a view on the one client game service, not a second one";

    const auto matcher = project.Get<online::MatcherService>();
    ASSERT_TRUE(matcher);
    EXPECT_TRUE(std::dynamic_pointer_cast<ComposedMatcherService>(matcher));
    // Two different interfaces cannot be compared directly, so this one is cast down to the
    // concrete matcher before its address is checked.
    EXPECT_EQ(dynamic_cast<online::MatcherService*>(project.Get<vireo::IMatcherService>().get()),
              matcher.get());
    const auto netcode = std::dynamic_pointer_cast<vireo::VireoService>(project.Get<vireo::IVireoService>());
    ASSERT_TRUE(netcode);
    EXPECT_EQ(dynamic_cast<online::MatcherService*>(netcode->MatcherService.get()), matcher.get());
    EXPECT_EQ(matcher->VireoService, project.Get<vireo::IVireoService>());
    EXPECT_EQ(matcher->ClientService, view);
    // The signals have to be the container's own objects: a listener registers on the one it gets
    // from the container and would hear nothing fired on another.
    EXPECT_EQ(matcher->StateChangedSignal, project.Get<online::MatcherStateChangedSignal>());
    EXPECT_EQ(matcher->TicketPolledSignal, project.Get<online::MatcherTicketPolledSignal>());
    EXPECT_EQ(matcher->ExitButtonPressedSignal, project.Get<online::MatchmakingExitButtonPressedSignal>());
    EXPECT_TRUE(matcher->Backend && matcher->Environment && matcher->TelemetryService);
    EXPECT_TRUE(std::dynamic_pointer_cast<MatcherBootAdapter>(project.Get<IBootMatcher>()))
        << "the boot restores through the matchmaking service, not the idle stand-in";

    // The end-of-round records: one each, shared by the client game service and the player cache.
    const auto accrued = project.Get<data::AccruedPlayerStats>();
    // Checked for null first, as two missing records would compare equal below.
    ASSERT_TRUE(accrued);
    EXPECT_EQ(client->AccruedStats, accrued);
    EXPECT_EQ(project.Build<data::PlayerCache>()->AccruedPlayerStats, accrued);
    EXPECT_EQ(client->RoundStats, project.Get<online::RoundEndStats>());
    // The equality above would also hold for two null pointers; this rules that out.
    ASSERT_TRUE(client->RoundStats);

    // The login identity is the one the login request carries.
    const auto identity = project.Get<data::ClientAuthenticationPayload>();
    ASSERT_TRUE(identity);
    EXPECT_EQ(project.Build<data::AccountAccessPayload>()->Data, identity);
    EXPECT_TRUE(project.Get<data::PurchasedWithGameCurrencySignal>());
    EXPECT_TRUE(project.Get<MenuAssetsLoadedSignal>());
}

// No loopback match sends it (the in-process server submits no scores, and the round-stats message answers
// a submission), so the message is handed to the composed service as the netcode service would.
TEST_F(OnlineProject, TheRoundStatsMessageFillsTheSharedRecordAndAccruesShardsAndValor) {
    // Signing in sets the balances, 10 shards and 300 valor, that the message's totals are
    // compared with.
    SignIn();
    const auto client =
        std::dynamic_pointer_cast<online::SkyrendClientService>(project.Get<online::ISkyrendClientService>());
    // The writes follow the order in which the message is read, so moving, adding or dropping one
    // shifts every later field.
    const auto bytes = vireo::test::WrittenBytes([](vireo::IDataWriter& w) {
        w.WriteBool(true);  // won
        w.WriteBool(false);
        w.WriteInt32(0);                                         // last wave
        // Ten consecutive values make a shifted field visible: the first is 1, which is what Kills
        // must read below.
        for (std::int32_t i = 1; i <= 10; ++i) w.WriteInt32(i);  // kills .. event bonus
        w.WriteBool(false);
        w.WriteBool(false);
        w.WriteInt32(0);
        w.WriteSingle(0.0f);
        w.WriteSingle(0.0f);
        w.WriteByte(0);
        // The 2 goes with the two entries that follow, each a name, two bits and an integer;
        // adding an entry means raising it.
        w.WriteByte(2);
        w.WriteString("profile.shards");
        w.WriteBits(0, 2);
        w.WriteInt32(25);
        w.WriteString("profile.valor");
        w.WriteBits(0, 2);
        w.WriteInt32(280);
    });
    auto reader = vireo::test::ReaderOver(bytes);
    client->HandleMessage(game::MessageId(game::SkyrendNetworkMessages::MsgRoundStats), *reader);

    const auto stats = project.Get<online::RoundEndStats>();
    EXPECT_EQ(stats->RoundResult, online::RoundResult::Won);
    EXPECT_EQ(stats->Kills, 1);
    // The earlier balance comes from the signed-in profile, not from the message.
    EXPECT_EQ(stats->PreviousShards, 10);
    const auto accrued = project.Get<data::AccruedPlayerStats>();
    // The message carries new totals, and what accrues is the difference from the profile: 25 - 10
    // = 15 shards.
    EXPECT_EQ(accrued->AccruedShards, 15);
    // Accrual can be negative: 280 - 300 = -20 valor.
    EXPECT_EQ(accrued->AccruedValor, -20);
}

// A team-deathmatch custom room on a shipped arena: no backend and no matchmaking teams needed.
nlohmann::json DedicatedServer() {
    // The uid srv-1 and code ABCD reappear in the server record that the backend returns, and the
    // protocol id is taken from the service's own constant, so client and server agree on it.
    return {{"OfflineMode", true},
            {"ProtocolID", vireo::VireoService::MatchmadeProtocolID},
            {"Rooms", nlohmann::json::array({{{"uid", "srv-1"},
                                              {"shortCode", "ABCD"},
                                              {"hostUid", PilotID},
                                              {"criteria",
                                               {{{"name", "Playlist"}, {"value", 0}},
                                                {{"name", "GameMode"}, {"value", 2}},
                                                {{"name", "Map"}, {"value", 3}}}}}})}};
}

// Follows one Play press all the way: the backend gives out a ticket, then a server uid, then that
// server's address, and the client connects to a real server process. It checks the order of
// states, the ticket request and the remembered server.
TEST_F(OnlineProject, PlayMatchmakesAndConnectsToTheServerTheMatcherHandsOut) {
    skyrend::test::ServerProcess server(DedicatedServer(), KeyHex);
    // The server has to be listening before the replies are built, because its port goes into the
    // recorded server record.
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.Output();

    const nlohmann::json ticket = {
        {"uid", "t-1"},   {"status", "SEARCHING"}, {"teamSize", 4},
        {"numTeams", 2},  {"hostUid", PilotID},    {"slotsUsed", 1},
        {"criteria", {}}, {"statistics", {}},      {"users", {{{"userId", PilotID}}}}};
    // Creating the ticket returns it without a server; fetching it returns the same ticket with
    // serverUid added. That difference moves the search from Matching to GettingServer.
    nlohmann::json matched = ticket;
    matched["serverUid"] = "srv-1";
    const nlohmann::json serverRecord = {{"uid", "srv-1"},
                                         {"serverStatus", "AWAITING_CONNECTIONS"},
                                         {"networkAddress", "127.0.0.1:" + std::to_string(port)},
                                         {"shortCode", "ABCD"},
                                         {"teamSize", 4},
                                         {"numTeams", 2},
                                         {"criteria", {}},
                                         {"teams", {}}};
    // The replies are routed before the menus open, so they are ready whenever the client asks.
    backend.Route("POST", Versioned("/matcher/tickets"), CannedReply{200, ticket.dump()});
    backend.Route("GET", Versioned("/matcher/tickets/t-1"), CannedReply{200, matched.dump()});
    backend.Route("GET", Versioned("/portal/servers/srv-1"), CannedReply{200, serverRecord.dump()});

    ui::HomeActionView* play = OpenMenus();
    ASSERT_NE(play, nullptr);

    std::vector<online::MatcherState> states;
    struct StateLog {
        std::vector<online::MatcherState>* states;
        void On(online::MatcherState state) { states->push_back(state); }
    } stateLog{&states};
    const auto stateChanged = project.Get<online::MatcherStateChangedSignal>();
    // Registered before Play is pressed, so that InitialPinging, the first state, is in the log.
    stateChanged->Register(&stateLog, &StateLog::On);
    bool connected = false;
    struct Flag {
        bool* set;
        void On() { *set = true; }
    } onConnected{&connected};
    const auto connectedSignal = project.Get<vireo::ConnectedToServerSignal>();
    connectedSignal->Register(&onConnected, &Flag::On);

    play->Model->OnPlayPressed();
    // No frame has been stepped since the press, so the matcher must leave Idle within the call
    // itself.
    EXPECT_NE(project.Get<online::MatcherService>()->CurrentState(), online::MatcherState::Idle)
        << "online, Play matchmakes";
    const bool done = StepUntil([&] { return connected; });
    // Both listeners are locals, so they are removed before the ASSERT below, which can return
    // from the test and would leave the signals pointing at a dead stack frame.
    stateChanged->UnRegister(&stateLog, &StateLog::On);
    connectedSignal->UnRegister(&onConnected, &Flag::On);
    ASSERT_TRUE(done) << server.Output();

    using S = online::MatcherState;
    // The whole list is compared, so a repeated, skipped or swapped state fails. The closing Idle
    // shows that the matcher is done once the connection stands.
    EXPECT_EQ(states, (std::vector<S>{S::InitialPinging, S::CreatingTicket, S::Matching, S::GettingServer,
                                      S::Connecting, S::Idle}));
    // The ticket's request (the home screen also asks for the news on arrival).
    const auto requests = backend.Requests();
    // Searched by method and path, not by position, since other requests may arrive earlier.
    const auto ticketRequest = std::find_if(requests.begin(), requests.end(), [&](const ReceivedRequest& r) {
        return r.Method == "POST" && r.Path == Versioned("/matcher/tickets");
    });
    ASSERT_NE(ticketRequest, requests.end());
    const auto body = nlohmann::json::parse(ticketRequest->Body);
    EXPECT_EQ(body.at("hostUid"), PilotID);
    EXPECT_EQ(body.at("users").at(0).at("userId"), PilotID);
    // Every region of the shipped data is a loopback host: each one's round trip is in the ticket, and
    // each answered (a loaded sanitized run can take a few frames; a time-out would read 5 s or more).
    int pings = 0;
    for (const auto& statistic : body.at("statistics")) {
        // rfind with start position 0 can match only at the beginning, which makes it a prefix
        // test; statistics with other names are passed over.
        if (statistic.at("name").get<std::string>().rfind("ping:", 0) != 0) continue;
        ++pings;
        EXPECT_GE(statistic.at("value").get<int>(), 0);
        EXPECT_LT(statistic.at("value").get<int>(), 1000) << statistic.dump();
    }
    EXPECT_EQ(pings, static_cast<int>(project.Build<data::IDataService>()->Regions()->size()));
    // Guards the loop: with no regions and no pings the equality above would hold with nothing
    // measured.
    EXPECT_GE(pings, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(online::MatcherService::LastServerIDPref), "srv-1");

    // The client leaves first and the server is told to stop afterwards, so the exit code of 0 is
    // that of an orderly shutdown.
    project.Get<vireo::IVireoService>()->Disconnect();
    server.Signal(SIGTERM);
    EXPECT_EQ(server.WaitForExit(), 0) << server.Output();
}

// The backend refuses every ticket with a 400, so the matcher retries up to its limit, reports one
// reason and goes back to Idle. The test then reads the Play label and counts the requests sent.
TEST_F(OnlineProject, ASearchTheMatcherRefusesEndsWithItsReasonAndPlayIsPressableAgain) {
    backend.Route("POST", Versioned("/matcher/tickets"), CannedReply{400, R"({"message":"api.badrequest"})"});
    ui::HomeActionView* play = OpenMenus();
    ASSERT_NE(play, nullptr);
    std::vector<std::optional<std::string>> failures;
    struct FailureLog {
        std::vector<std::optional<std::string>>* seen;
        void On(std::optional<std::string> text) { seen->push_back(std::move(text)); }
    } failureLog{&failures};
    const auto failed = project.Get<online::RequestingGameFailedSignal>();
    failed->Register(&failureLog, &FailureLog::On);

    play->Model->OnPlayPressed();
    const auto matcher = project.Get<online::MatcherService>();
    // Both conditions are needed, because the failure signal and the return to Idle need not
    // become visible in the same frame.
    ASSERT_TRUE(StepUntil([&] {
        return !failures.empty() && matcher->CurrentState() == online::MatcherState::Idle;
    })) << "three refusals in a row end the search";
    failed->UnRegister(&failureLog, &FailureLog::On);
    ASSERT_TRUE(failures.front().has_value());
    // The text is the translation of the client's own key, not the message in the backend's reply.
    EXPECT_EQ(*failures.front(),
              project.Get<zarvo::ILocalization>()->Translate("matchmaking.fail.createticket"))
        << "the toast's text";
    auto* label = play->_buttonView != nullptr ? play->_buttonView->_playButtonText : nullptr;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Play") << "pressable again";
    int posts = 0;
    for (const ReceivedRequest& request : backend.Requests())
        posts += request.Method == "POST" && request.Path == Versioned("/matcher/tickets");
    EXPECT_EQ(posts, online::MatcherService::MaxConsecutiveAPICallFailCount);
}

}  // namespace
}  // namespace skyrend::app::test
