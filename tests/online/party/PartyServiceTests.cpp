/*
 * Exercises the squad service through a scripted socket, a settable clock and scripted
 * collaborators, so that each frame and each server answer is placed by the test. A connection
 * goes through Create or Join, the socket's Open, and a first "state" event; the service counts as
 * connected once that state is handled in a Tick. What the server sends is taken in during Tick,
 * and what the service sends is read back from the socket by event name. Most tests start from the
 * fixture's Connected helper, and those about signals dispose of the service first and initialise
 * it again with the signals in place.
 */
#include <gtest/gtest.h>

#include <regex>

#include "data/caches/ApplicationSignals.h"
#include "data/caches/RemoteCache.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"
#include "online/matchmaking/MatcherTestSupport.h"
#include "online/party/PartyService.h"
#include "online/socketio/ScriptedSocket.h"
#include "support/RecordingLog.h"

namespace skyrend::online::test {
namespace {

// The values turn up again in the expectations: alias and level in chat lines and telemetry, the
// user id as the default host of a squad. Translate puts "text:" in front of the key, so a message
// that went through it can be recognised.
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
    std::optional<std::string> ProfilePartyID() const override { return std::nullopt; }
    bool LogsEvents() const override { return true; }
    std::string Translate(std::string_view key) const override { return "text:" + std::string(key); }
};

// Goes through the payload's own conversion to JSON, so the entry has the form the service reads.
// An entry that is not initialised stands for somebody who is counted in the squad but not yet
// listed as a member.
nlohmann::json Member(std::int32_t id, bool initialized = true) {
    PartyUserStatePayload p;
    p.UserID = id;
    p.IsInitialized = initialized;
    p.Status = PartyMemberStatus::MainMenu;
    return p;
}

nlohmann::json Member(std::int32_t id, std::string alias, std::int32_t level) {
    PartyUserStatePayload p;
    p.UserID = id;
    p.IsInitialized = true;
    p.Alias = std::move(alias);
    p.LevelID = level;
    return p;
}

// The host defaults to 42, the local user's id, so the local player hosts the squad unless a test
// says otherwise. The party id is p-1 whatever id the service connected with.
nlohmann::json State(std::vector<nlohmann::json> users, std::int32_t host = 42) {
    return {{"partyId", "p-1"},
            {"hostUid", host},
            {"inviteCode", "code"},
            {"playModeId", 3},
            {"playSelection", ""},
            {"users", users},
            {"invited", nlohmann::json::array()}};
}

// The server-error terms the tests show.
class ErrorTerms {
public:
    // Loads a small catalogue in which {[0]} is filled with the first parameter that comes with an
    // error. A key without a term here is shown to the user as the key itself, which one of the
    // tests relies on.
    ErrorTerms() {
        const auto status = _package.LoadLanguage(
            "@language en\n"
            "api/party.alreadyInvite = {[0]} is invited already.\n"
            "api/party.theyHaveAskToJoin = They asked you first.\n"
            "api/party.cancelAskToJoin = {[0]} could not be uninvited.\n"
            "api/responseerror = The server could not answer.\n",
            "test");
        EXPECT_TRUE(status.Ok());
    }

private:
    // The scope refers to the package, so the package has to be declared first: it is then built
    // before the scope and destroyed after it.
    localization::LocalizationPackage _package;
    Loc::PackageScope _scope{_package};
};

class PartyServiceTest : public ::testing::Test {
public:
    void OnDisconnected() { ++disconnects; }
    void OnConnectionChanged(bool connected) { announcements.push_back(connected); }

protected:
    void SetUp() override {
        auto owned = std::make_unique<ScriptedSocket>();
        // Kept because the tests script the socket after the service has taken ownership of it.
        socket = owned.get();
        service = std::make_unique<PartyService>(std::move(owned), environment, log);
        service->Initialize();
        service->Disconnected().Add(this, &PartyServiceTest::OnDisconnected);
        service->PartyConnectionStateChanged.Add(this, &PartyServiceTest::OnConnectionChanged);
    }
    // Moves the environment's clock and the service's own tick by the same amount, so that waits
    // measured either way agree. The default step is 16 ms, which gives the frame counts in the
    // tests their length: 100 frames are 1.6 s.
    void Frame(float dt = 0.016f) {
        environment->Real += dt;
        service->Tick(dt);
    }
    // Creates a party, opens the socket and delivers a first state with the given members.
    void Connected(std::vector<nlohmann::json> users = {Member(42), Member(7)}) {
        // The answer to Create is collected in responses, and the first state is what completes
        // the connection. A failing ASSERT in a helper leaves just the helper, so the calling test
        // would still run on.
        service->Create([this](const PartyResponse& r) { responses.push_back(r); });
        socket->Open();
        Frame();
        socket->Deliver("state", {State(std::move(users))});
        Frame();
        ASSERT_TRUE(service->IsConnected());
    }

    // Declared first, so the error texts are available before the service is made and until after
    // it is gone.
    ErrorTerms terms;
    std::shared_ptr<FakePartyEnvironment> environment = std::make_shared<FakePartyEnvironment>();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    ScriptedSocket* socket = nullptr;
    std::unique_ptr<PartyService> service;
    std::vector<PartyResponse> responses;
    std::vector<bool> announcements;
    int disconnects = 0;
};

// The fixed seed makes the ids repeatable. The second id is drawn from the same generator, which
// has moved on, so it must differ.
TEST(PartyID, IsALowerCaseGuid) {
    std::mt19937_64 random(7);
    const std::regex guid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    const std::string first = PartyService::NewPartyID(random);
    EXPECT_TRUE(std::regex_match(first, guid)) << first;
    EXPECT_NE(PartyService::NewPartyID(random), first);
}

// The invite code is lower-cased on its way out, from AbCd to abcd. The fourth query value is the
// member record as JSON text; its pings are null, which means they have not been measured yet.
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

    // An open socket is not enough for an answer: the caller hears nothing until the first state
    // has been handled.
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

// 700 frames of 16 ms are 11.2 s, enough to cross the ten-second limit, which falls at about frame
// 625; the loop stops as soon as the failure arrives. The failure is an answer to the caller, not
// an end of the attempt, so a late Open and state still lead to a connected squad.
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
    // Another 11.2 s go by, so a wait that had been left running would have given its second
    // answer by now.
    for (int frame = 0; frame < 700; ++frame) Frame();
    EXPECT_EQ(responses.size(), 1u) << "no second answer";
    EXPECT_FALSE(service->IsConnecting());
    EXPECT_TRUE(service->IsConnected());
}

// The grace time is two seconds. The first drop lasts 1.6 s and stays invisible: no disconnect, no
// announcement, and the member list is kept. The second lasts 130 frames, or 2.08 s, and is
// reported once.
TEST_F(PartyServiceTest, ADropHealedWithinTheGraceTimeRaisesNothing) {
    Connected();
    socket->Drop();
    for (int frame = 0; frame < 100; ++frame) Frame();  // 1.6 s
    EXPECT_TRUE(service->IsConnected());
    socket->Open();
    // Runs 3.2 s past the reconnect, so a grace timer that was not stopped by it would expire here
    // and be noticed.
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

// A drop that follows Leave is expected, so the two-second grace time does not apply: two frames,
// 32 ms, are enough for the disconnect to be raised.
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

// The limit of four is reported but not enforced. PartyCount takes all five entries of the state,
// while Users and GetUserState pass over the one that is not initialised.
TEST_F(PartyServiceTest, FiveMembersAreLoggedAndAllCounted) {
    Connected({Member(42), Member(1), Member(2), Member(3), Member(4, false)});
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error,
                         "5 users are in this party, which is over the max 4 allowed by the client."),
              1);
    EXPECT_EQ(service->PartyCount(), 5);
    EXPECT_EQ(service->Users().size(), 4u) << "an uninitialised entry is no member";
    EXPECT_FALSE(service->GetUserState(4));
}

// The first state has to get through even during a match, or the new connection could never
// complete. What comes after it, a ticket and a state with a third member, stays queued: the count
// remains 2 over five frames and becomes 3 on the first frame after the change to Menus.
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
    // Subscribing after the deliveries is early enough, because events are raised in Tick and no
    // frame has run since they were delivered.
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

// The server's result carries no user id, so a result can only be matched to the one invite that
// is under way. That is why the second invite is held back until the first is answered.
TEST_F(PartyServiceTest, InvitesWaitForTheirResultsOneAtATime) {
    Connected();
    std::vector<std::pair<int, PartyResponse>> results;
    service->Invite(100, [&](const PartyResponse& r) { results.emplace_back(100, r); });
    service->Invite(200, [&](const PartyResponse& r) { results.emplace_back(200, r); });
    Frame();
    ASSERT_EQ(socket->EmitsNamed("inviteUser").size(), 1u) << "the second waits for the first's result";
    EXPECT_EQ(socket->EmitsNamed("inviteUser")[0].Arguments[0], 100);
    // The error brings a key and its parameters, and the caller gets the finished sentence: "Wing"
    // takes the place of {[0]}.
    socket->Deliver("inviteUser",
                    {{{"result", false},
                      {"error", {{"message", "api/party.alreadyInvite"}, {"messageParams", {"Wing"}}}}}});
    Frame();
    // Two frames are allowed here, one to take in the result and one to send the invite that was
    // waiting.
    Frame();
    ASSERT_EQ(socket->EmitsNamed("inviteUser").size(), 2u);
    EXPECT_EQ(socket->EmitsNamed("inviteUser")[1].Arguments[0], 200);
    socket->Deliver("inviteUser", {{{"result", true}}});
    Frame();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].first, 100);
    EXPECT_FALSE(results[0].second.Success);
    EXPECT_EQ(results[0].second.ErrorMessage, "Wing is invited already.") << "the error's key and parameters";
    EXPECT_EQ(results[1].first, 200);
    EXPECT_TRUE(results[1].second.Success);
}

// The local user is the host in both states, so the size of the squad is what makes the
// difference. Alone, Kick and SendTicketID send nothing while the play selection goes out; with a
// second member, Kick is sent.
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
    // The user id is sent as text here, whereas inviteUser sends it as a number.
    EXPECT_EQ(socket->EmitsNamed("kick")[0].Arguments[0], "7");
    // A chat entry with just an emoji has a null message, not an empty one.
    EXPECT_EQ(socket->EmitsNamed("chat")[0].Arguments[0],
              nlohmann::json::parse(R"({"name":"Pilot","message":null,"emoji":5})"));
}

// Reads the member status from each "stateUser" that was sent; on the wire it is a number under
// the key "ready".
std::vector<PartyMemberStatus> SentStatuses(const ScriptedSocket& socket) {
    std::vector<PartyMemberStatus> out;
    for (const auto& emit : socket.EmitsNamed("stateUser")) {
        out.push_back(static_cast<PartyMemberStatus>(emit.Arguments[0]["ready"].get<int>()));
    }
    return out;
}

// Typing is a status laid over the current one: when it ends, the member goes back to Armory.
// Pings reset to none end the matchmaking status and lead back to MainMenu.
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
    // Clears the record, so that the second list holds just what the scene change and the pawn
    // cause. The repeated pawn event must not send InGame again.
    socket->Emits.clear();
    service->OnSceneChanged("Gameplay");  // no client game service: spectating
    service->OnLocalPawnCreated();
    service->OnLocalPawnCreated();
    EXPECT_EQ(SentStatuses(*socket),
              (std::vector<PartyMemberStatus>{PartyMemberStatus::Spectating, PartyMemberStatus::InGame}));
}

// Changed is the part that matters here. It is raised with the old scene's name first and the new
// one second, so the pair Menus, Gameplay means entering a match.
class ScriptedSceneLoader : public vireo::ISceneLoader {
public:
    vireo::MulticastEvent<std::string, std::string>& SceneChanged() override { return Changed; }
    bool IsLoading() const override { return false; }
    void LoadMenuScene(vireo::ScreenId, bool) override {}
    vireo::MulticastEvent<std::string, std::string> Changed;
};

// The same rules heard through the signals and the scene loader given before Initialize, until Dispose.
TEST_F(PartyServiceTest, TheStatusEventsAreHeardFromTheirSignalsAndTheSceneLoader) {
    // SetUp has already initialised the service without any signals. Signals are subscribed to in
    // Initialize, so the service is disposed of, given its collaborators and then initialised
    // again.
    service->Dispose();
    const auto menus = std::make_shared<MenuScreenChangedSignal>();
    const auto pawns = std::make_shared<LocalPawnCreatedSignal>();
    const auto avatars = std::make_shared<AvatarChangeConfirmedSignal>();
    const auto scenes = std::make_shared<ScriptedSceneLoader>();
    service->MenuChanged = menus;
    service->LocalPawnCreated = pawns;
    service->AvatarChangeConfirmed = avatars;
    service->SceneLoader = scenes;
    service->Initialize();
    Connected();
    menus->Fire(MenuScreen::Armory);
    avatars->Fire(3);
    scenes->Changed.Raise(std::string("Menus"), std::string("Gameplay"));
    // The event alone changes the status, so no pawn object is needed.
    pawns->Fire(nullptr);
    EXPECT_EQ(SentStatuses(*socket),
              (std::vector<PartyMemberStatus>{PartyMemberStatus::Armory, PartyMemberStatus::AvatarEquipped,
                                              PartyMemberStatus::Spectating, PartyMemberStatus::InGame}));
    service->Dispose();
    // The signals are shared and can outlive the service, so a listener left behind would be
    // called on a service that no longer exists.
    EXPECT_EQ(menus->ListenerCount(), 0u);
    EXPECT_EQ(pawns->ListenerCount(), 0u);
    EXPECT_FALSE(scenes->Changed.HasListeners());
}

// Keeps each reply callback until the test calls Answer, which leaves a request outstanding for as
// long as the test wants. The three kinds of request share one queue and are answered in the order
// they were made.
class ScriptedPartyBackend : public IPartyBackend {
public:
    std::vector<Reply> Replies;
    void AskToJoin(std::int32_t, Reply onReply) override { Replies.push_back(std::move(onReply)); }
    void CancelAskToJoin(Reply onReply) override { Replies.push_back(std::move(onReply)); }
    void RejectAskToJoin(std::int32_t, bool, Reply onReply) override {
        Replies.push_back(std::move(onReply));
    }

    // Answers the oldest request: 204 for none, else a 400 with the error key and its parameters.
    void Answer(std::optional<std::string> error = std::nullopt,
                std::optional<std::vector<std::string>> parameters = std::nullopt) {
        data::APIResponse<data::NoData> reply;
        reply.StatusCode = error ? 400 : 204;
        reply.ErrorMessage = error.value_or("");
        reply.ErrorMessageParams = std::move(parameters);
        // The callback is moved out and its slot erased before it runs, because it could make a
        // new request, and adding to the vector while running an element of it might move that
        // element.
        const Reply next = std::move(Replies.front());
        Replies.erase(Replies.begin());
        next(reply);
    }
};

// The profile carries the sender's id, which is what tells an answer to the player's own request
// from an invite that came unasked.
data::PartyInviteData InviteFrom(std::int32_t user) {
    data::PartyInviteData invite;
    invite.PartyID = "p-9";
    invite.InviteCode = "JOIN";
    invite.Profile = std::make_shared<data::ProfileData>();
    invite.Profile->UserID = user;
    return invite;
}

// One request may be outstanding at a time, so 78 is turned away with an error while 77 is
// pending. An invite from 77 is then the answer to that request, and the service connects to squad
// p-9 at once. An invite from 5, who was not asked, is merely kept for the player to decide on.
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
    // This request is accepted, unlike the earlier one for 78, because nothing is pending any
    // more. The rejection's reason reaches the listener word for word, and the request is cleared.
    service->AskToJoin(78);
    data::AskToJoinCancelledData rejection;
    rejection.Profile = InviteFrom(78).Profile;
    rejection.Reason = "busy";
    service->OnRTNEvent("reject-ask-to-join", rejection);
    EXPECT_EQ(told, (std::vector<std::string>{"busy"}));
    EXPECT_EQ(service->OutgoingAskToJoin(), 0);
    service->PartyEventNotifiedUser.Remove(&teller, &Teller::On);
}

// Every change of the outgoing request is announced; the backend's reason reaches the caller; a request
// that cannot be made answers at once and leaves nothing outstanding.
TEST_F(PartyServiceTest, AskToJoinAnnouncesItsChangesAndPassesOnTheBackendsReason) {
    // The changes read 77, 0, 78, 0: asking announces the user, the refusal of 77 takes it back,
    // the accepted request for 78 stays, the failed cancel changes nothing, and the successful one
    // clears it. Rejecting someone else's request does not touch the player's own.
    auto backend = std::make_shared<ScriptedPartyBackend>();
    service->Backend = backend;
    std::vector<std::int32_t> changes;
    struct Watcher {
        std::vector<std::int32_t>* Changes;
        void On(std::int32_t user) { Changes->push_back(user); }
    } watcher{&changes};
    service->OutgoingAskToJoinChanged.Add(&watcher, &Watcher::On);
    std::vector<PartyResponse> replies;
    const auto record = [&](const PartyResponse& r) { replies.push_back(r); };

    service->AskToJoin(77, record);
    backend->Answer("api/party.theyHaveAskToJoin");
    service->AskToJoin(78, record);
    backend->Answer();
    service->CancelAskToJoin(78, record);
    backend->Answer("api/party.cancelAskToJoin", std::vector<std::string>{"Wing"});
    EXPECT_EQ(service->OutgoingAskToJoin(), 78) << "a failed cancel keeps the request";
    service->CancelAskToJoin(78, record);
    backend->Answer();
    service->RejectAskToJoin(5, true, record);
    // The catalogue has no term for this key, so the caller gets the key itself as the message.
    backend->Answer("api/party.noAskToJoin");
    EXPECT_EQ(changes, (std::vector<std::int32_t>{77, 0, 78, 0}));
    ASSERT_EQ(replies.size(), 5u);
    const std::vector<std::pair<bool, std::string>> expected{{false, "They asked you first."},
                                                             {true, ""},
                                                             {false, "Wing could not be uninvited."},
                                                             {true, ""},
                                                             {false, "api/party.noAskToJoin"}};
    for (std::size_t i = 0; i < replies.size(); ++i) {
        EXPECT_EQ(replies[i].Success, expected[i].first) << i;
        EXPECT_EQ(replies[i].ErrorMessage, expected[i].second) << i;
    }

    // Without a backend each call answers before it returns, with the general error text. The list
    // of changes stays at four, so 79 was not even announced for a moment.
    service->Backend = nullptr;
    replies.clear();
    service->AskToJoin(79, record);
    service->CancelAskToJoin(79, record);
    service->RejectAskToJoin(79, false, record);
    ASSERT_EQ(replies.size(), 3u);
    for (const PartyResponse& reply : replies) {
        EXPECT_FALSE(reply.Success);
        EXPECT_EQ(reply.ErrorMessage, "The server could not answer.");
    }
    EXPECT_EQ(service->OutgoingAskToJoin(), 0) << "nothing left outstanding";
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(log->CountContaining("PartyService has no backend"), 3);
    service->OutgoingAskToJoinChanged.Remove(&watcher, &Watcher::On);
}

// The cache's user states seen here are 0 for absent, 1 for partial and 2 for a profile stored in
// full. User 7 is in the cache already, so the squad's older alias and level must not overwrite
// it; user 8 is new and is stored from the squad's record.
TEST_F(PartyServiceTest, StoresUnknownSquadMatesAsPartialProfilesAndReportsSentInvites) {
    auto cache = std::make_shared<data::RemoteCache>();
    auto known = std::make_shared<data::ProfileData>();
    known->UserID = 7;
    known->Alias = "Known";
    known->LevelID = 30;
    cache->SetUser(known, true);
    // Set before the connection is made, because the first state is what brings in the unknown
    // members.
    service->RemoteCache = cache;
    service->TelemetryService = std::make_shared<LoggingTelemetry>(log);
    Connected({Member(42), Member(7, "Stale", 1), Member(8, "Wing", 15), Member(9, false)});

    ASSERT_EQ(cache->GetUserState(8), 1) << "stored as a partial profile";
    EXPECT_EQ(cache->GetCachedUser(8)->Profile->Alias, "Wing");
    EXPECT_EQ(cache->GetCachedUser(8)->Profile->LevelID, 15);
    EXPECT_EQ(cache->GetUserState(7), 2) << "a cached profile is left alone";
    EXPECT_EQ(cache->GetCachedUser(7)->Profile->Alias, "Known");
    EXPECT_EQ(cache->GetUserState(9), 0) << "an uninitialised entry is no member";

    // The two invites are answered in turn, 8 with success and 7 with failure, so a single
    // telemetry line is expected. Its invited level, 15, is the one in the member record of user
    // 8, and its party size, 4, includes the entry of user 9 that is not initialised.
    service->Invite(8);
    service->Invite(7);
    Frame();
    socket->Deliver("inviteUser", {{{"result", true}}});
    Frame();
    Frame();
    socket->Deliver("inviteUser", {{{"result", false}}});
    Frame();
    EXPECT_EQ(
        TelemetryEvents(*log),
        (std::vector<std::string>{
            R"(Telemetry event PartyInviteSent {"sender_user_id":42,"sender_level":9,"invited_user_id":8,"invited_user_level":15,"party_size":4,"party_id":"p-1"})"}))
        << "only a successful invite is reported";
}

TEST_F(PartyServiceTest, TheBoundChatSignalsSendChatAndHandOutTheHistoryOnce) {
    // The chat signals are subscribed to in Initialize, so they are put in place between a Dispose
    // and a second Initialize.
    service->Dispose();
    service->ChatSignals.MessageSend = std::make_shared<SquadChatMessageSend>();
    service->ChatSignals.EmojiSend = std::make_shared<MenuEmojiMessageSendEvent>();
    service->ChatSignals.RequestHistory = std::make_shared<RequestChatHistorySignal>();
    service->ChatSignals.HistoryReceived = std::make_shared<HistoryMessageReceivedEvent>();
    service->ChatSignals.MessageReceived = std::make_shared<SquadChatMessageReceived>();
    service->ChatSignals.ConnectionStateChange = std::make_shared<PartyConnectionStateChangeSignal>();
    service->Initialize();
    struct Screen {
        std::vector<std::size_t> Histories;
        std::vector<std::string> Messages;
        std::vector<bool> Connection;
        void OnHistory(const ChatHistoryPayload& h) { Histories.push_back(h.ChatHistory.size()); }
        void OnMessage(const PartyChatPayload& c) { Messages.push_back(c.Message); }
        void OnConnection(bool connected) { Connection.push_back(connected); }
    } screen;
    // The screen is a local object while the signals belong to the fixture's service, so all three
    // listeners are removed again at the end of the test.
    service->ChatSignals.HistoryReceived->AddListener({&screen, &Screen::OnHistory});
    service->ChatSignals.MessageReceived->AddListener({&screen, &Screen::OnMessage});
    service->ChatSignals.ConnectionStateChange->AddListener({&screen, &Screen::OnConnection});

    Connected();
    EXPECT_EQ(screen.Connection, (std::vector<bool>{true}));
    ASSERT_EQ(socket->EmitsNamed("chatHistory").size(), 1u) << "one request per connection";
    // The same line serves twice in the history and once as a live message, so a history is
    // recognised by its size of 2 and a message by its text.
    const nlohmann::json line = {{"id", "m1"}, {"user", 7},       {"name", "Wing"}, {"event", 1},
                                 {"time", 5},  {"message", "hi"}, {"emoji", 0}};
    socket->Deliver("chatHistory", {{{"history", {line, line}}}});
    socket->Deliver("chat", {line});
    Frame();
    EXPECT_EQ(screen.Histories, (std::vector<std::size_t>{2}));
    EXPECT_EQ(screen.Messages, (std::vector<std::string>{"hi"}));

    // The chat screen opens: the history received is handed out once, then asked for again.
    service->ChatSignals.RequestHistory->Fire();
    // The first request is served from the history the service already holds: the screen gets it
    // again, and nothing new is sent to the server.
    EXPECT_EQ(screen.Histories, (std::vector<std::size_t>{2, 2}));
    EXPECT_EQ(socket->EmitsNamed("chatHistory").size(), 1u);
    service->ChatSignals.RequestHistory->Fire();
    // The held history is used up, so the second request goes to the server. No answer is
    // delivered, which is why the screen's count stays at two.
    EXPECT_EQ(screen.Histories.size(), 2u);
    EXPECT_EQ(socket->EmitsNamed("chatHistory").size(), 2u);

    service->ChatSignals.MessageSend->Fire("gg");
    service->ChatSignals.EmojiSend->Fire(3);
    const auto chats = socket->EmitsNamed("chat");
    ASSERT_EQ(chats.size(), 2u);
    // A text goes out with emoji 0, an emoji with a null message; the name is the alias from the
    // local profile.
    EXPECT_EQ(chats[0].Arguments[0], nlohmann::json::parse(R"({"name":"Pilot","message":"gg","emoji":0})"));
    EXPECT_EQ(chats[1].Arguments[0], nlohmann::json::parse(R"({"name":"Pilot","message":null,"emoji":3})"));

    // Once disposed the service no longer answers the screens.
    service->Dispose();
    service->ChatSignals.MessageSend->Fire("late");
    EXPECT_EQ(socket->EmitsNamed("chat").size(), 2u);
    service->ChatSignals.HistoryReceived->RemoveListener({&screen, &Screen::OnHistory});
    service->ChatSignals.MessageReceived->RemoveListener({&screen, &Screen::OnMessage});
    service->ChatSignals.ConnectionStateChange->RemoveListener({&screen, &Screen::OnConnection});
}

// Counts as connected exactly when a server is set, and always has a local player with a team.
// Setting Server is therefore all it takes to put the player into a match.
class RunningMatch : public IMatchmakingClient {
public:
    std::optional<std::string> Server;
    bool Connected() const override { return Server.has_value(); }
    bool HasLocalPlayer() const override { return true; }
    bool LocalPlayerHasTeam() const override { return true; }
    std::optional<std::int32_t> GameModeState() const override { return std::nullopt; }
    void SendPingsForMatching(const RegionPings&) override {}
    std::optional<std::string> ServerID() const override { return Server; }
    std::optional<std::uint16_t> LocalPlayerID() const override { return std::nullopt; }
};

// The server is looked up at each send, so the same call reports null before the match and srv-7
// once the server is known. Two sends in total also show that connecting by itself sends no member
// state.
TEST_F(PartyServiceTest, TheMemberStateNamesTheServerTheLocalPlayerPlaysOn) {
    auto match = std::make_shared<RunningMatch>();
    service->ClientService = match;
    Connected();
    service->SendUserState();
    match->Server = "srv-7";
    service->SendUserState();
    const auto sent = socket->EmitsNamed("stateUser");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].Arguments[0]["serverID"].is_null());
    EXPECT_EQ(sent[1].Arguments[0]["serverID"], "srv-7");
}

// The server to spectate comes from a member whose status is InGame, here user 8; the one in the
// menus is passed over. Invites are told apart by their inviter: 100 was invited by 42, the local
// user, and 101 by 7, so just the first counts as the player's own.
TEST_F(PartyServiceTest, ReadsTheSpectateableServerAndTheInvitesFromTheLastState) {
    Connected();
    EXPECT_FALSE(service->SpectateableServerID()) << "nobody plays";
    nlohmann::json lobby = Member(7);
    nlohmann::json playing = Member(8);
    playing["ready"] = static_cast<int>(PartyMemberStatus::InGame);
    playing["serverID"] = "srv-3";
    nlohmann::json state = State({Member(42), lobby, playing, Member(9, false)});
    state["invited"] = {{{"invited", 100}, {"inviter", 42}}, {{"invited", 101}, {"inviter", 7}}};
    socket->Deliver("state", {state});
    Frame();
    EXPECT_EQ(service->SpectateableServerID(), "srv-3");
    EXPECT_TRUE(service->IsInParty(9)) << "an uninitialised entry is in the squad";
    EXPECT_FALSE(service->IsInParty(100));
    EXPECT_TRUE(service->HasPendingInvite(101));
    EXPECT_FALSE(service->HasPendingInviteByLocalUser(101));
    EXPECT_TRUE(service->HasPendingInviteByLocalUser(100));
    EXPECT_EQ(service->GetLocalPendingInvites(), (std::vector<std::int32_t>{100}));
    EXPECT_EQ(service->GetRawInvites().size(), 2u);
    EXPECT_EQ(service->PlayModeID(), 3);

    // Alone in the squad there is nobody to spectate.
    socket->Deliver("state", {State({playing})});
    Frame();
    // The remaining entry still says InGame and names srv-3, so it is the squad's size of one that
    // rules it out.
    EXPECT_FALSE(service->SpectateableServerID());
}

// Pausing closes the socket but keeps the party id, and the resume uses that id to join the same
// squad again. This makes two connects in all, the second with p-1 in its query.
TEST_F(PartyServiceTest, FollowsThePauseAndTheNameChangesItWasGiven) {
    service->Dispose();
    auto paused = std::make_shared<data::ApplicationPausedSignal>();
    auto renamed = std::make_shared<data::NameChangedSignal>();
    service->Application.Paused = paused;
    service->NameChanged = renamed;
    service->Initialize();
    Connected();
    ASSERT_EQ(service->CachedPartyID(), "p-1");

    paused->Fire(true);
    EXPECT_TRUE(service->IsPaused());
    EXPECT_FALSE(socket->IsConnected);
    paused->Fire(false);
    EXPECT_FALSE(service->IsPaused());
    EXPECT_EQ(socket->Connects, 2) << "back to the cached squad";
    EXPECT_EQ(socket->Query[1], (std::pair<std::string, std::string>{"party_id", "p-1"}));
    socket->Open();
    Frame();
    // Cleared after the reconnect, so that the one "stateUser" counted below is the one the new
    // name causes.
    socket->Emits.clear();
    renamed->Fire("New name");
    EXPECT_EQ(socket->EmitsNamed("stateUser").size(), 1u);

    service->Dispose();
    paused->Fire(true);
    EXPECT_FALSE(service->IsPaused()) << "a disposed service follows nothing";
}

}  // namespace
}  // namespace skyrend::online::test
