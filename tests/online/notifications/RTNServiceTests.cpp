/*
 * Runs the notification service against a scripted socket that records what is emitted and
 * delivers what the test hands it. A message passes through two stages: on Tick it is acknowledged
 * with its hash and user id, and then it waits in a queue until the player is outside a match and
 * the profile is there. After that it is fired on the shared signal, where the fixture collects
 * it. The fixture starts each test with an open connection, so connect counts begin at one.
 */
#include <gtest/gtest.h>

#include "online/notifications/RTNService.h"
#include "online/socketio/ScriptedSocket.h"
#include "support/RecordingLog.h"

namespace skyrend::online::test {
namespace {

// Profile can be switched during a test, to hold back and then release the delivery of queued
// messages.
class FakeRTNEnvironment : public IRTNEnvironment {
public:
    bool Profile = true;
    std::string UserJWT() const override { return "jwt-secret"; }
    bool HasUserProfile() const override { return Profile; }
    std::string APIURL() const override { return "https://api.test"; }
    std::int32_t GameVersion() const override { return 57; }
};

// Builds the envelope around a notification. The hash and the user id are what the acknowledgement
// has to send back; the data is what listeners get in typed form.
nlohmann::json Message(nlohmann::json data, const std::string& hash) {
    return {{"data", std::move(data)}, {"hash", hash}, {"userId", "42"}};
}

// The device id is a parameter so that a test can plant a recognisable text and search the log for
// it.
nlohmann::json Presence(const std::string& deviceId) {
    return {{"id", "n-1"}, {"presence", {{"status", 1}, {"user_id", 7}, {"device_id", deviceId}}}};
}

class RTNServiceTest : public ::testing::Test {
public:
    void OnReceived(const std::string& name, const RTNRecord& record) { received.emplace_back(name, record); }

protected:
    void SetUp() override {
        auto owned = std::make_unique<ScriptedSocket>();
        // The raw pointer is taken before the socket is moved into the service. The service owns
        // the socket from then on, so the pointer is good for as long as the service lives.
        socket = owned.get();
        service = std::make_unique<RTNService>(std::move(owned), environment, log, signal);
        // The listener is added before the service starts, so no notification can be fired
        // unheard.
        signal->AddListener({this, &RTNServiceTest::OnReceived});
        service->Initialize();
        service->OnLocalUserDataReceived();
        // Open plays the server's side of the connection, and the Tick after it lets the service
        // take that in.
        socket->Open();
        service->Tick();
    }

    std::shared_ptr<FakeRTNEnvironment> environment = std::make_shared<FakeRTNEnvironment>();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<RTNEventReceivedSignal> signal = std::make_shared<RTNEventReceivedSignal>();
    ScriptedSocket* socket = nullptr;
    std::unique_ptr<RTNService> service;
    std::vector<std::pair<std::string, RTNRecord>> received;
};

// The version 57 from the environment becomes v57 in the address, while the token travels in the
// query. Calling SetupRTN on a live connection must not connect a second time.
TEST_F(RTNServiceTest, ConnectsWithTheTokenAndListensToEveryNotificationName) {
    EXPECT_EQ(socket->Url, "https://api.test/v57/notifications/connect/socket.io/");
    EXPECT_EQ(socket->Query, (QueryParameters{{"jwt_token", "jwt-secret"}}));
    EXPECT_EQ(RTNService::EventNames().size(), 26u);
    EXPECT_TRUE(service->IsConnected());
    service->SetupRTN();
    EXPECT_EQ(socket->Connects, 1) << "connected already: nothing";
}

// The acknowledgement does not wait for the match to end: both messages are confirmed on the first
// Tick, yet both stay queued. The first Tick after the change to Menus announces them, in the
// order they came.
TEST_F(RTNServiceTest, AcknowledgesAtOnceAndAnnouncesOnlyOutsideAMatchInArrivalOrder) {
    service->OnSceneChanged("Gameplay");
    socket->Deliver("friend-online", {Message(Presence("dev-1"), "h1")});
    socket->Deliver("game-invite-expired", {Message({{"id", "g"}, {"server_id", "srv-1"}}, "h2")});
    service->Tick();
    ASSERT_EQ(socket->EmitsNamed("msg-received").size(), 2u);
    EXPECT_EQ(socket->EmitsNamed("msg-received")[0].Arguments[0],
              nlohmann::json::parse(R"({"hash":"h1","userId":"42"})"));
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(service->QueuedCount(), 2u);

    service->OnSceneChanged("Menus");
    service->Tick();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].first, "friend-online");
    // The event's name decides which record type the data is read into, so each of the two arrives
    // as a different alternative of the variant.
    ASSERT_TRUE(std::holds_alternative<data::UserPresenceUpdate>(received[0].second));
    EXPECT_EQ(received[1].first, "game-invite-expired");
    EXPECT_TRUE(std::holds_alternative<data::GameInviteExpiredData>(received[1].second));
}

// The missing profile holds the message back without dropping it: the same message is delivered on
// the first Tick after the profile appears.
TEST_F(RTNServiceTest, DeliveryWaitsForThePlayersData) {
    environment->Profile = false;
    socket->Deliver("friend-online", {Message(Presence("dev-1"), "h1")});
    service->Tick();
    EXPECT_TRUE(received.empty());
    environment->Profile = true;
    service->Tick();
    EXPECT_EQ(received.size(), 1u);
}

// Three cases in one Tick. The challenges message has a proper envelope but data of the wrong
// shape, so it is acknowledged and announced as monostate. The presence message fits. The bare
// string has no envelope, hence no hash to confirm, and is neither acknowledged nor announced.
TEST_F(RTNServiceTest, UnfitDataReachesListenersAsNoneAndCredentialsNeverReachTheLog) {
    socket->Deliver("challenges", {Message({{"challenges", "not a list"}}, "h1")});
    socket->Deliver("self-online", {Message(Presence("device-secret-1"), "h2")});
    socket->Deliver("member-online", {"not a message"});
    service->Tick();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(received[0].second));
    EXPECT_EQ(log->Count(zarvo::LogLevel::Warning), 1);
    EXPECT_EQ(socket->EmitsNamed("msg-received").size(), 2u) << "what is not a message is not acknowledged";
    for (const auto& entry : log->Entries()) {
        EXPECT_EQ(entry.Text.find("device-secret-1"), std::string::npos) << entry.Text;
        EXPECT_EQ(entry.Text.find("jwt-secret"), std::string::npos) << entry.Text;
    }
}

// SetUp accounts for the first connect and the resume for the second; a third would mean that the
// resume had connected twice.
TEST_F(RTNServiceTest, PausingEndsTheConnectionAndResumingReconnectsOnce) {
    service->OnApplicationPaused(true);
    EXPECT_FALSE(service->IsConnected());
    service->OnApplicationPaused(false);
    EXPECT_EQ(socket->Connects, 2);
}

}  // namespace
}  // namespace skyrend::online::test
