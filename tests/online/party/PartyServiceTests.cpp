#include <gtest/gtest.h>

#include <regex>

#include "online/party/PartyService.h"
#include "online/socketio/ScriptedSocket.h"
#include "support/RecordingLog.h"

namespace skyrend::online::test {
namespace {

class FakePartyEnvironment : public IPartyEnvironment {
public:
    std::string Jwt = "jwt-secret";
    std::int32_t User = 42;
    double Real = 0;
    std::string UserJWT() const override { return Jwt; }
    std::int32_t UserID() const override { return User; }
    std::string APIURL() const override { return "https://api.test"; }
    std::int32_t GameVersion() const override { return 57; }
    double RealTimeSinceStartup() const override { return Real; }
    PartyUserStatePayload LocalProfile() const override {
        PartyUserStatePayload p;
        p.UserID = User;
        p.Alias = "Pilot";
        p.LevelID = 9;
        return p;
    }
    bool LogsEvents() const override { return true; }
    std::string Translate(std::string_view key) const override { return "text:" + std::string(key); }
};

nlohmann::json Member(std::int32_t id, bool initialized = true) {
    PartyUserStatePayload p;
    p.UserID = id;
    p.IsInitialized = initialized;
    p.Status = PartyMemberStatus::MainMenu;
    return p;
}

nlohmann::json State(std::vector<nlohmann::json> users, std::int32_t host = 42) {
    return {{"partyId", "p-1"},
            {"hostUid", host},
            {"inviteCode", "code"},
            {"playModeId", 3},
            {"playSelection", ""},
            {"users", users},
            {"invited", nlohmann::json::array()}};
}

class PartyServiceTest : public ::testing::Test {
public:
    void OnDisconnected() { ++disconnects; }
    void OnConnectionChanged(bool connected) { announcements.push_back(connected); }

protected:
    void SetUp() override {
        auto owned = std::make_unique<ScriptedSocket>();
        socket = owned.get();
        service = std::make_unique<PartyService>(std::move(owned), environment, log);
        service->Initialize();
        service->Disconnected().Add(this, &PartyServiceTest::OnDisconnected);
        service->PartyConnectionStateChanged.Add(this, &PartyServiceTest::OnConnectionChanged);
    }
    void Frame(float dt = 0.016f) {
        environment->Real += dt;
        service->Tick(dt);
    }
    // Creates a party, opens the socket and delivers a first state with the given members.
    void Connected(std::vector<nlohmann::json> users = {Member(42), Member(7)}) {
        service->Create([this](const PartyResponse& r) { responses.push_back(r); });
        socket->Open();
        Frame();
        socket->Deliver("state", {State(std::move(users))});
        Frame();
        ASSERT_TRUE(service->IsConnected());
    }

    std::shared_ptr<FakePartyEnvironment> environment = std::make_shared<FakePartyEnvironment>();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    ScriptedSocket* socket = nullptr;
    std::unique_ptr<PartyService> service;
    std::vector<PartyResponse> responses;
    std::vector<bool> announcements;
    int disconnects = 0;
};

TEST(PartyID, IsALowerCaseGuid) {
    std::mt19937_64 random(7);
    const std::regex guid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    const std::string first = PartyService::NewPartyID(random);
    EXPECT_TRUE(std::regex_match(first, guid)) << first;
    EXPECT_NE(PartyService::NewPartyID(random), first);
}

TEST_F(PartyServiceTest, ConnectsWithTheQueryAndAnswersOnceTheFirstStateArrives) {
    service->Join("p-1", "AbCd", [this](const PartyResponse& r) { responses.push_back(r); });
    EXPECT_EQ(socket->Url, "https://api.test/v57/party/connect/socket.io/");
    ASSERT_EQ(socket->Query.size(), 4u);
    EXPECT_EQ(socket->Query[0], (std::pair<std::string, std::string>{"jwt_token", "jwt-secret"}));
    EXPECT_EQ(socket->Query[2], (std::pair<std::string, std::string>{"invite_code", "abcd"}));
    const auto userState = nlohmann::json::parse(socket->Query[3].second);
    EXPECT_TRUE(userState["serverPings"].is_null());
    EXPECT_TRUE(userState["initialized"].get<bool>());
    for (const auto& entry : log->Entries())
        EXPECT_EQ(entry.Text.find("jwt-secret"), std::string::npos) << entry.Text;
    EXPECT_TRUE(service->IsConnecting());

    socket->Open();
    Frame();
    EXPECT_TRUE(responses.empty());
    socket->Deliver("state", {State({Member(42), Member(7)})});
    Frame();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_TRUE(responses[0].Success);
    EXPECT_EQ(service->CachedPartyID(), "p-1");
    EXPECT_EQ(announcements, (std::vector<bool>{true}));
    EXPECT_EQ(socket->EmitsNamed("chatHistory").size(), 1u);
}

TEST_F(PartyServiceTest, TheBoundedWaitsAnswerOnceAfterTenSecondsAndTheConnectionStillCompletes) {
    service->Create([this](const PartyResponse& r) { responses.push_back(r); });
    for (int frame = 0; frame < 700 && responses.empty(); ++frame) Frame();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_FALSE(responses[0].Success);
    EXPECT_EQ(responses[0].ErrorMessage, "text:party.error.create");
    EXPECT_GT(environment->Real, 10.0);
    EXPECT_TRUE(service->IsConnecting()) << "the setup keeps waiting";
    socket->Open();
    Frame();
    socket->Deliver("state", {State({Member(42)})});
    Frame();
    for (int frame = 0; frame < 700; ++frame) Frame();
    EXPECT_EQ(responses.size(), 1u) << "no second answer";
    EXPECT_FALSE(service->IsConnecting());
    EXPECT_TRUE(service->IsConnected());
}

TEST_F(PartyServiceTest, ADropHealedWithinTheGraceTimeRaisesNothing) {
    Connected();
    socket->Drop();
    for (int frame = 0; frame < 100; ++frame) Frame();  // 1.6 s
    EXPECT_TRUE(service->IsConnected());
    socket->Open();
    for (int frame = 0; frame < 200; ++frame) Frame();
    EXPECT_EQ(disconnects, 0);
    EXPECT_EQ(announcements, (std::vector<bool>{true}));
    EXPECT_EQ(service->PartyCount(), 2);

    socket->Drop();
    for (int frame = 0; frame < 130; ++frame) Frame();  // past 2 s
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(service->IsConnected());
    EXPECT_EQ(announcements, (std::vector<bool>{true, false}));
}

TEST_F(PartyServiceTest, LeavingCleansUpOnTheNextFrame) {
    Connected();
    service->Leave();
    EXPECT_EQ(socket->EmitsNamed("leave").size(), 1u);
    socket->Drop();
    Frame();  // the disconnect arrives
    Frame();
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(service->IsConnected());
}

TEST_F(PartyServiceTest, FiveMembersAreLoggedAndAllCounted) {
    Connected({Member(42), Member(1), Member(2), Member(3), Member(4, false)});
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error,
                         "5 users are in this party, which is over the max 4 allowed by the client."),
              1);
    EXPECT_EQ(service->PartyCount(), 5);
    EXPECT_EQ(service->Users().size(), 4u) << "an uninitialised entry is no member";
    EXPECT_FALSE(service->GetUserState(4));
}

TEST_F(PartyServiceTest, EventsWaitDuringAMatchExceptTheFirstStateOfANewConnection) {
    service->OnSceneChanged("Gameplay");
    service->Create();
    socket->Open();
    Frame();
    socket->Deliver("state", {State({Member(42), Member(7)})});
    socket->Deliver("ticketId", {"t-1"});
    socket->Deliver("state", {State({Member(42), Member(7), Member(8)})});
    std::vector<PartyEventType> seen;
    struct Recorder {
        std::vector<PartyEventType>* Seen;
        void On(PartyEventType type, std::optional<std::string>) { Seen->push_back(type); }
    } recorder{&seen};
    service->EventReceived().Add(&recorder, &Recorder::On);
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(seen, (std::vector<PartyEventType>{PartyEventType::State}));
    EXPECT_EQ(service->PartyCount(), 2);
    service->OnSceneChanged("Menus");
    Frame();
    EXPECT_EQ(seen, (std::vector<PartyEventType>{PartyEventType::State, PartyEventType::TicketId,
                                                 PartyEventType::State}));
    EXPECT_EQ(service->PartyCount(), 3);
    service->EventReceived().Remove(&recorder, &Recorder::On);
}

TEST_F(PartyServiceTest, InvitesWaitForTheirResultsOneAtATime) {
    Connected();
    std::vector<std::pair<int, PartyResponse>> results;
    service->Invite(100, [&](const PartyResponse& r) { results.emplace_back(100, r); });
    service->Invite(200, [&](const PartyResponse& r) { results.emplace_back(200, r); });
    Frame();
    ASSERT_EQ(socket->EmitsNamed("inviteUser").size(), 1u) << "the second waits for the first's result";
    EXPECT_EQ(socket->EmitsNamed("inviteUser")[0].Arguments[0], 100);
    socket->Deliver("inviteUser", {{{"result", false}, {"error", {{"message", "api.user.busy"}}}}});
    Frame();
    Frame();
    ASSERT_EQ(socket->EmitsNamed("inviteUser").size(), 2u);
    EXPECT_EQ(socket->EmitsNamed("inviteUser")[1].Arguments[0], 200);
    socket->Deliver("inviteUser", {{{"result", true}}});
    Frame();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].first, 100);
    EXPECT_FALSE(results[0].second.Success);
    EXPECT_EQ(results[0].second.ErrorMessage, "text:api.user.busy");
    EXPECT_EQ(results[1].first, 200);
    EXPECT_TRUE(results[1].second.Success);
}

TEST_F(PartyServiceTest, HostOnlyOperationsNeedASquadOfTwoAndPlaySelectionASquadOfOne) {
    Connected({Member(42)});
    service->Kick(7);
    service->SendTicketID("t");
    service->SendPlaySelection(3, "1,4");
    EXPECT_TRUE(socket->EmitsNamed("kick").empty());
    EXPECT_TRUE(socket->EmitsNamed("ticketId").empty());
    ASSERT_EQ(socket->EmitsNamed("selectPlayMode").size(), 1u);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "PartyService.Kick attempted as non-host player. Ignoring."),
              1);

    socket->Deliver("state", {State({Member(42), Member(7)})});
    Frame();
    service->Kick(7);
    service->SendEmoji(5);
    ASSERT_EQ(socket->EmitsNamed("kick").size(), 1u);
    EXPECT_EQ(socket->EmitsNamed("kick")[0].Arguments[0], "7");
    EXPECT_EQ(socket->EmitsNamed("chat")[0].Arguments[0],
              nlohmann::json::parse(R"({"name":"Pilot","message":null,"emoji":5})"));
}

std::vector<PartyMemberStatus> SentStatuses(const ScriptedSocket& socket) {
    std::vector<PartyMemberStatus> out;
    for (const auto& emit : socket.EmitsNamed("stateUser")) {
        out.push_back(static_cast<PartyMemberStatus>(emit.Arguments[0]["ready"].get<int>()));
    }
    return out;
}

TEST_F(PartyServiceTest, MemberStatusFollowsMenusTypingTheMatchAndPings) {
    Connected();
    service->OnMenuChanged(MenuScreen::Armory);
    service->OnStartTyping(true);
    service->OnStartTyping(false);
    service->OnMenuChanged(MenuScreen::MatchmakingSearching);
    service->SetGameServerPings(std::nullopt);
    EXPECT_EQ(SentStatuses(*socket),
              (std::vector<PartyMemberStatus>{PartyMemberStatus::Armory, PartyMemberStatus::ChatTypingStarted,
                                              PartyMemberStatus::Armory, PartyMemberStatus::Matchmaking,
                                              PartyMemberStatus::MainMenu}));
    socket->Emits.clear();
    service->OnSceneChanged("Gameplay");  // no client game service: spectating
    service->OnLocalPawnCreated();
    service->OnLocalPawnCreated();
    EXPECT_EQ(SentStatuses(*socket),
              (std::vector<PartyMemberStatus>{PartyMemberStatus::Spectating, PartyMemberStatus::InGame}));
}

class ScriptedPartyBackend : public IPartyBackend {
public:
    std::vector<std::function<void(bool)>> Replies;
    void AskToJoin(std::int32_t, std::function<void(bool)> onReply) override {
        Replies.push_back(std::move(onReply));
    }
    void CancelAskToJoin(std::function<void(bool)> onReply) override {
        Replies.push_back(std::move(onReply));
    }
    void RejectAskToJoin(std::int32_t, bool, std::function<void(bool)> onReply) override {
        Replies.push_back(std::move(onReply));
    }
};

data::PartyInviteData InviteFrom(std::int32_t user) {
    data::PartyInviteData invite;
    invite.PartyID = "p-9";
    invite.InviteCode = "JOIN";
    invite.Profile = std::make_shared<data::ProfileData>();
    invite.Profile->UserID = user;
    return invite;
}

TEST_F(PartyServiceTest, AnAcceptedAskToJoinMovesIntoThatSquadAndARejectionTellsTheUser) {
    auto backend = std::make_shared<ScriptedPartyBackend>();
    service->Backend = backend;
    Connected();
    service->AskToJoin(77);
    service->AskToJoin(78);
    EXPECT_EQ(service->OutgoingAskToJoin(), 77);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error,
                         "You cannot make multiple ask to join requests, current = 77, requested = 78"),
              1);
    service->OnRTNEvent("party-invite", InviteFrom(77));
    Frame();
    EXPECT_EQ(socket->Connects, 2);
    EXPECT_EQ(socket->Query[1], (std::pair<std::string, std::string>{"party_id", "p-9"}));

    service->OnRTNEvent("party-invite", InviteFrom(5));
    ASSERT_TRUE(service->IncomingPartyInvite());
    EXPECT_EQ(service->IncomingPartyInvite()->Profile->UserID, 5);

    std::vector<std::string> told;
    struct Teller {
        std::vector<std::string>* Told;
        void On(std::string text) { Told->push_back(std::move(text)); }
    } teller{&told};
    service->PartyEventNotifiedUser.Add(&teller, &Teller::On);
    EXPECT_EQ(service->OutgoingAskToJoin(), 0) << "a new squad connection clears the request";
    service->AskToJoin(78);
    data::AskToJoinCancelledData rejection;
    rejection.Profile = InviteFrom(78).Profile;
    rejection.Reason = "busy";
    service->OnRTNEvent("reject-ask-to-join", rejection);
    EXPECT_EQ(told, (std::vector<std::string>{"busy"}));
    EXPECT_EQ(service->OutgoingAskToJoin(), 0);
    service->PartyEventNotifiedUser.Remove(&teller, &Teller::On);
}

}  // namespace
}  // namespace skyrend::online::test
