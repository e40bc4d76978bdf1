/*
 * Connects a real netcode client to a started SkyrendServer over loopback and checks that
 * admission works end to end. Each test hands the client a generated connect token carrying a user
 * id and a JWT, then plays the backend by answering the recorded API request, or checks that none
 * was sent. Client and server make progress on their own, so conditions are polled with WaitUntil;
 * PumpUntil also runs the client's queue and the dispatcher, where a backend answer becomes a
 * decision.
 */
#include <gtest/gtest.h>

#include "game/server/ServerTestSupport.h"
#include "netcode/client/GameClient.h"
#include "netcode/connection/TokenFactory.h"

namespace skyrend::game::server_test {
namespace {

using vireo::connection::test::WaitUntil;

class ServerLoopbackTest : public ::testing::Test {
protected:
    // The room is added before the server starts, because a client that arrives while no room
    // exists is denied.
    ServerLoopbackTest() {
        room = f.AddRoom();
        f.server->Start(false);
    }
    vireo::connection::ConnectTokenBytes Token(std::int32_t userID, std::string_view jwt) {
        const auto at = vireo::connection::Endpoint::Loopback(vireo::connection::AddressFamily::IPv4,
                                                              std::uint16_t(f.server->Server().Port()));
        vireo::connection::TokenFactory factory(vireo::connection::test::TestProtocolID,
                                                vireo::connection::test::TestKey());
        const std::vector<vireo::connection::Endpoint> servers{at};
        const auto userData = TokenData(userID, jwt);
        return factory.GenerateConnectToken(servers, 600, vireo::connection::NETCODE_TIMEOUT_SECONDS,
                                            std::uint64_t(userID), std::uint64_t(userID), userData);
    }
    // Pumps the client and the server's dispatcher, as their owner thread would.
    bool PumpUntil(vireo::GameClient& client, const std::function<bool()>& done) {
        return WaitUntil([&] {
            client.PumpMessageQueue();
            f.dispatcher.Update();
            return done();
        });
    }

    ServerFixture f;
    std::shared_ptr<AdmittingRoom> room;
};

TEST_F(ServerLoopbackTest, AClientVouchedForByTheBackendConnectsAndJoinsTheRoom) {
    vireo::GameClient client(false, f.log);
    client.Connect(Token(21, "a.b.c"));
    ASSERT_TRUE(WaitUntil([&] { return f.api->Requests().size() == 1; }));
    // The request is out but unanswered, so the client has to be held here, neither admitted nor
    // refused.
    EXPECT_EQ(client.Status(), vireo::ConnectionStatus::Connecting);
    FakeAPIService::Answer(f.api->Requests()[0], 200,
                           nlohmann::json::array({{{"user_id", 21}, {"alias", "ace"}}}));
    ASSERT_TRUE(PumpUntil(client, [&] { return client.Status() == vireo::ConnectionStatus::Connected; }));
    // The client can report Connected before the server lists it, and entering a room is a further
    // step, so each is awaited separately.
    ASSERT_TRUE(WaitUntil([&] { return f.server->Server().RemoteClients().size() == 1; }));
    const auto serverClient = f.server->Server().RemoteClients()[0];
    ASSERT_TRUE(WaitUntil([&] { return serverClient->Room() != nullptr; }));
    EXPECT_EQ(serverClient->Room(), room.get());
    const auto user = f.server->GetUserData(*serverClient);
    ASSERT_TRUE(user && user->Data);
    EXPECT_EQ(user->Data->Alias, "ace");

    client.Disconnect();
    ASSERT_TRUE(WaitUntil([&] { return !f.server->GetUserData(*serverClient); }));
}

TEST_F(ServerLoopbackTest, AnOnlineClientWithoutATokenIsTurnedAway) {
    vireo::GameClient client(false, f.log);
    client.Connect(Token(22, ""));
    // Waits for any status other than Connecting, since the test does not depend on how the
    // refusal is reported; the next check rules out Connected.
    ASSERT_TRUE(PumpUntil(client, [&] { return client.Status() != vireo::ConnectionStatus::Connecting; }));
    EXPECT_NE(client.Status(), vireo::ConnectionStatus::Connected);
    EXPECT_TRUE(f.api->Requests().empty());
    // The server's thread logs the refusal; the client may have given up first on a busy machine.
    EXPECT_TRUE(WaitUntil([&] {
        return f.log->Count(zarvo::LogLevel::Warning, "The user had no token, denying user 22") == 1;
    }));
}

}  // namespace
}  // namespace skyrend::game::server_test
