/*
 * Exercises the in-process loopback server at three levels: the byte layout of a connect token's
 * user data, the service's own start, token, pause and stop, and the netcode service driving it
 * through a whole connect. The fixtures hold the service's collaborators by shared pointer, so a
 * test can change the player cache or the party after construction and the next token reflects it.
 * A token needs a running server, so tests start one before asking. Waits pump the client side and
 * the dispatcher on the test's own thread, and the outcome is read from log counts and the
 * recorded shutdowns.
 */
#include <gtest/gtest.h>

#include <sodium.h>

#include "data/caches/ApplicationSignals.h"
#include "engine/Engine.h"
#include "netcode/client/GameClient.h"
#include "netcode/connection/NetcodePublicConnectToken.h"
#include "netcode/service/VireoService.h"
#include "online/client/LoopbackService.h"
#include "support/WaitUntil.h"
#include "support/online/LoopbackTestSupport.h"

namespace skyrend::online::test {
namespace {

using skyrend::test::WaitUntil;
using zarvo::LogLevel;

TEST(LoopbackUserDataTest, LaysOutTheUserIdAndBothTextsAndLeavesTheRestZero) {
    RecordingLog log;
    const auto empty = SkyrendLoopbackService::GenerateUserDataForConnectToken(12345, "", "", log);
    ASSERT_TRUE(empty);
    vireo::connection::UserDataBytes expected{};
    // 12345 is 0x3039, and the id is stored low byte first: 0x39, then 0x30. Both text lengths are
    // zero, so nothing else in the block is set.
    expected[0] = 0x39;
    expected[1] = 0x30;
    EXPECT_EQ(*empty, expected);

    const std::string jwt(200, 'j');
    const auto full = SkyrendLoopbackService::GenerateUserDataForConnectToken(7, jwt, "SQUAD6", log);
    ASSERT_TRUE(full);
    // The layout is a 4-byte id, a 4-byte length, the JWT, another 4-byte length, then the invite
    // code, with no terminators. With 200 JWT bytes the second length starts at 8 + 200 = 208, the
    // code at 212, and its six characters end at 218, where the zero padding begins.
    const std::vector<std::uint8_t> bytes(full->begin(), full->end());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<std::uint8_t>{7, 0, 0, 0, 200, 0, 0, 0}));
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 208), jwt);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 208, bytes.begin() + 212),
              (std::vector<std::uint8_t>{6, 0, 0, 0}));
    EXPECT_EQ(std::string(bytes.begin() + 212, bytes.begin() + 218), "SQUAD6");
    EXPECT_TRUE(std::all_of(bytes.begin() + 218, bytes.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(LoopbackUserDataTest, TextsThatDoNotFitAreRefusedNeverCut) {
    struct Case {
        std::size_t jwt;
        std::size_t code;
        bool fits;
    };
    // The id and the two lengths take 12 bytes, which leaves 244 for both texts together. 244 + 0
    // and 200 + 44 fill that exactly; one byte more in either text is refused, with one error
    // logged and no data returned.
    for (const Case& c : {Case{244, 0, true}, Case{200, 44, true}, Case{245, 0, false}, Case{200, 45, false},
                          Case{0, 245, false}, Case{4000, 4000, false}}) {
        RecordingLog log;
        const auto data = SkyrendLoopbackService::GenerateUserDataForConnectToken(
            1, std::string(c.jwt, 'j'), std::string(c.code, 'c'), log);
        EXPECT_EQ(data.has_value(), c.fits) << c.jwt << " + " << c.code;
        EXPECT_EQ(log.Count(LogLevel::Error), c.fits ? 0 : 1) << c.jwt << " + " << c.code;
    }
}

class LoopbackServiceTest : public ::testing::Test {
protected:
    LoopbackServiceTest() {
        settings->SetProtocolID(0x5eed0001);
        // The signed-in user that tokens are made for; the test with nobody signed in resets this
        // same cache entry later.
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->UserID = 12345;
        playerCache->UserData = user;
        arenas = std::make_shared<ArenaCache>(content.log);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // load is reported here and the test still runs on.
        EXPECT_TRUE(arenas->LoadArenas(*content.data, *content.storage));
        build->LoopbackGameMode = data::LoopbackGameMode::TeamDeathmatch;
        build->LoopbackMap = data::LoopbackMap(3);  // a map with an arena file
        service = std::make_shared<SkyrendLoopbackService>(content.log, settings, playerCache, content.data,
                                                           arenas, dispatcher, build, shutdown);
        shutdown->Register(this, &LoopbackServiceTest::OnShutdown);
        // A fresh random key for each test, handed to every start that the test makes.
        randombytes_buf(key.data(), key.size());
    }
    // Members are destroyed in reverse order, which would take the shutdown list before the
    // service. Letting go of the service here keeps the list and the signal alive for any shutdown
    // announced while it goes.
    ~LoopbackServiceTest() override { service.reset(); }

    void OnShutdown(bool userTriggered) { shutdowns.push_back(userTriggered); }

    void StartLoopback() {
        const vireo::RoomParameters parameters{
            {"Playlist", 0}, {"GameMode", 2}, {"Map", 3}, {"PlayerCount", 8}, {"AreSpectatorsAllowed", 1},
            {"IsPrivate", 0}};
        service->Start(3, parameters, true, false, key);
    }
    // Each round pumps the client's messages and then the dispatcher before asking the condition,
    // so the condition sees what that round delivered.
    bool PumpUntil(vireo::GameClient& client, const std::function<bool()>& done) {
        return WaitUntil([&] {
            client.PumpMessageQueue();
            dispatcher->Update();
            return done();
        });
    }

    // Declared first because the constructor and the derived fixture's client both take the log
    // from it, and so it is destroyed last.
    LoopbackContent content;
    std::shared_ptr<vireo::VireoSettings> settings = std::make_shared<vireo::VireoSettings>();
    std::shared_ptr<data::PlayerCache> playerCache = std::make_shared<data::PlayerCache>();
    std::shared_ptr<zarvo::CallbackDispatcher> dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    std::shared_ptr<vireo::LoopbackServerShutdownSignal> shutdown =
        std::make_shared<vireo::LoopbackServerShutdownSignal>();
    std::shared_ptr<data::BuildSettings> build = std::make_shared<data::BuildSettings>();
    std::shared_ptr<ArenaCache> arenas;
    std::shared_ptr<SkyrendLoopbackService> service;
    vireo::connection::NetcodeKey key{};
    std::vector<bool> shutdowns;
};

TEST_F(LoopbackServiceTest, AClientConnectsWithItsTokenAndStopAnnouncesTheShutdown) {
    StartLoopback();
    ASSERT_TRUE(service->IsRunning());
    EXPECT_FALSE(content.log->Contains("could not"));
    EXPECT_EQ(service->ListenAddress(), "127.0.0.1");
    EXPECT_FALSE(service->ListenAddressV6());  // only IPv4 is bound
    EXPECT_GT(service->ListenPort(), 0);

    // The argument true asks for an offline token, which leaves out the JWT.
    const auto token = service->GetConnectToken(true);
    ASSERT_TRUE(token);
    const auto parsed = vireo::connection::NetcodePublicConnectToken::Read(*token);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->ConnectServers.size(), 1u);
    EXPECT_EQ(parsed->ConnectServers[0].Endpoint.ToString(),
              "127.0.0.1:" + std::to_string(service->ListenPort()));

    vireo::GameClient client(false, content.log);
    client.Connect(*token);
    ASSERT_TRUE(PumpUntil(client, [&] { return client.Status() == vireo::ConnectionStatus::Connected; }));
    // The server's list of clients is waited for separately, since the client reporting itself
    // connected does not prove the server's side has caught up.
    ASSERT_TRUE(WaitUntil([&] { return service->Server()->Server().RemoteClients().size() == 1; }));

    // The announcement is made within Stop itself: the list is checked at once, with no dispatcher
    // update between.
    service->Stop();
    EXPECT_EQ(shutdowns, std::vector<bool>{true});
    EXPECT_FALSE(service->IsRunning());
    EXPECT_EQ(service->ListenPort(), -1);
    EXPECT_EQ(content.log->Count(LogLevel::Log, "Shut down loopback server"), 1);
    // The run's key went with the server: no token can be made any more.
    EXPECT_FALSE(service->GetConnectToken(true));
    EXPECT_EQ(content.log->Count(
                  LogLevel::Error,
                  "Tried to generate a connect token for the loopback server, but there isn't one running"),
              1);
    client.Disconnect();
}

TEST_F(LoopbackServiceTest, ASecondStartLeavesTheRunningServerAndStopWithoutOneIsRefused) {
    StartLoopback();
    const std::int32_t port = service->ListenPort();
    StartLoopback();
    EXPECT_EQ(
        content.log->Count(LogLevel::Error,
                           "Tried to start an instance of loopback server while one is already running"),
        1);
    // An unchanged port shows that the refused second start did not replace the listening server.
    EXPECT_EQ(service->ListenPort(), port);
    service->Stop();
    // The second stop finds no server, so it logs an error and announces nothing; the shutdown
    // list keeps its single entry.
    service->Stop();
    EXPECT_EQ(
        content.log->Count(LogLevel::Error, "Tried to stop the loopback server, but there isn't one running"),
        1);
    EXPECT_EQ(shutdowns, std::vector<bool>{true});
}

TEST_F(LoopbackServiceTest, PausingPausesTheRoomAndAReloadStopsTheServer) {
    auto reload = std::make_shared<data::ApplicationReloadSignal>();
    auto paused = std::make_shared<data::ApplicationPausedSignal>();
    service->SetApplicationSignals(reload, paused);
    StartLoopback();
    const auto rooms = service->Server()->Server().Rooms();
    ASSERT_EQ(rooms.size(), 1u);
    // The signal acts on the room directly, so its state can be read straight after firing.
    // Pausing leaves the server running, unlike a reload.
    paused->Fire(true);
    EXPECT_TRUE(rooms[0]->IsPaused());
    paused->Fire(false);
    EXPECT_FALSE(rooms[0]->IsPaused());
    EXPECT_TRUE(service->IsRunning());

    reload->Fire();
    EXPECT_FALSE(service->IsRunning());
    EXPECT_EQ(shutdowns, std::vector<bool>{true});
    // Once disposed the service hears neither signal.
    service->EarlyDispose();
    // Starting still works after the early dispose, which gives the reload a running server to
    // leave alone. This server is still up when the test ends.
    StartLoopback();
    reload->Fire();
    EXPECT_TRUE(service->IsRunning());
}

TEST_F(LoopbackServiceTest, AJwtThatDoesNotFitMakesNoToken) {
    // 300 characters exceed the 244 bytes available for the texts, even without an invite code.
    playerCache->SetUserJWT(std::string(300, 'j'));
    StartLoopback();
    EXPECT_FALSE(service->GetConnectToken(false));
    EXPECT_TRUE(content.log->Contains("do not fit in the connect token"));
    // Offline the JWT is not sent, so the same player gets a token.
    EXPECT_TRUE(service->GetConnectToken(true));
}

TEST_F(LoopbackServiceTest, NobodySignedInMakesNoTokenInsteadOfThrowing) {
    playerCache->UserData.reset();
    // The start needs no signed-in user; the missing one is noticed when the token is made, and
    // gives an error and an empty result.
    StartLoopback();
    EXPECT_FALSE(service->GetConnectToken(true));
    EXPECT_EQ(content.log->Count(LogLevel::Error, "User not authenticated, cannot generate connect token"),
              1);
}

TEST_F(LoopbackServiceTest, OnlyMapsWithAStoredArenaCanBeHosted) {
    EXPECT_TRUE(service->CanHostMap(3));
    // Every map in the loaded data must have an arena, so adding a map without its arena file
    // fails here with the map's ID.
    for (const auto& map : *content.data->Maps()) EXPECT_TRUE(service->CanHostMap(map->ID)) << map->ID;
    EXPECT_FALSE(service->CanHostMap(99)) << "a map without an arena file";
    EXPECT_FALSE(service->CanHostMap(-1));
}

// A party whose invite code the test sets directly; left unset, there is no code to send.
class FixedParty final : public vireo::IPartyService {
public:
    std::optional<std::string> InviteCode() const override { return Code; }
    std::optional<std::string> Code;
};

// The netcode service's own loopback flow against this service: start, token, connect, join request.
class LoopbackFlowTest : public LoopbackServiceTest {
protected:
    LoopbackFlowTest() {
        signals->ConnectedToServer = std::make_shared<vireo::ConnectedToServerSignal>();
        signals->ConnectionFailed = std::make_shared<vireo::ConnectionFailedSignal>();
        signals->RequestJoin = std::make_shared<vireo::RequestJoinSignal>();
        // The handlers are registered before the netcode service is built, so no signal it raises
        // is missed.
        signals->ConnectedToServer->Register(this, &LoopbackFlowTest::OnConnected);
        signals->ConnectionFailed->Register(this, &LoopbackFlowTest::OnFailed);
        signals->RequestJoin->Register(this, &LoopbackFlowTest::OnJoin);
        netcode = std::make_shared<vireo::VireoService>(client, content.log, settings, signals, nullptr,
                                                        nullptr, service, build, nullptr, nullptr);
        netcode->PlayerCache = playerCache;
        netcode->PartyService = party;
        // The same signal object the loopback service announces on, which is how the netcode
        // service learns that the server has stopped.
        netcode->ServerShutdownSignal = shutdown;
        netcode->Initialize();
        // The loopback service needs the party too, because it writes the invite code into the
        // token's user data.
        service->PartyService = party;
    }
    // Disposed while the signals, the client and the base fixture's loopback service still exist.
    ~LoopbackFlowTest() override { netcode->Dispose(); }

    void OnConnected() { ++connected; }
    void OnFailed(vireo::ConnectionStatus, std::string reason) { failures.push_back(std::move(reason)); }
    void OnJoin(std::uint8_t team) { joins.push_back(team); }
    // Here the netcode service's own tick drives the connection, in place of pumping the client
    // directly.
    bool TickUntil(const std::function<bool()>& done) {
        return WaitUntil([&] {
            netcode->Tick();
            dispatcher->Update();
            return done();
        });
    }

    // Declared ahead of the client and the netcode service, so it is built before them and
    // outlives them.
    engine::Engine engine;
    std::shared_ptr<FixedParty> party = std::make_shared<FixedParty>();
    std::shared_ptr<vireo::GameClient> client = std::make_shared<vireo::GameClient>(false, content.log);
    std::shared_ptr<vireo::VireoServiceSignals> signals = std::make_shared<vireo::VireoServiceSignals>();
    std::shared_ptr<vireo::VireoService> netcode;
    int connected = 0;
    std::vector<std::string> failures;
    std::vector<std::uint8_t> joins;
};

TEST_F(LoopbackFlowTest, TheNetcodeServiceStartsConnectsAndAsksToJoinWithTeamNone) {
    party->Code = "SQUAD6";
    netcode->ConnectToLoopback();
    ASSERT_TRUE(service->IsRunning());
    ASSERT_TRUE(TickUntil([&] { return connected == 1; })) << ::testing::PrintToString(content.log->Lines());
    // By the time the connect is reported, exactly one join request has been raised, leaving the
    // choice of team open.
    EXPECT_EQ(joins, std::vector<std::uint8_t>{vireo::JoinTeamNone});
    EXPECT_TRUE(failures.empty());

    service->Stop();
    EXPECT_EQ(shutdowns, std::vector<bool>{true});
    EXPECT_EQ(content.log->CountContaining("Detected server shutdown. User triggered: True"), 1);
}

TEST_F(LoopbackFlowTest, AnInviteCodeThatDoesNotFitFailsTheConnect) {
    // One byte over the 244 that fit, even with no JWT beside it.
    party->Code = std::string(245, 'c');
    netcode->ConnectToLoopback();
    // The failure is reported inside the connect call, before any tick, and the client never
    // leaves the disconnected state.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(connected, 0);
    EXPECT_TRUE(content.log->Contains("do not fit in the connect token"));
    EXPECT_EQ(client->Status(), vireo::ConnectionStatus::Disconnected);
}

}  // namespace
}  // namespace skyrend::online::test
