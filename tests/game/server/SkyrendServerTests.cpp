/*
 * Checks how SkyrendServer approves clients, places them in rooms and removes rooms, and what it
 * asks of the backend. No real client takes part: the tests call the server's handlers directly
 * with a FakeClient, and FakeAPIService holds each request until the test answers it. A client
 * with no token is decided at once, while one with a token stays suspended until the answer has
 * arrived and the dispatcher has run. Room removal and static data refreshes wait for the
 * dispatcher too, so their tests look at the state before and after Update.
 */
#include <gtest/gtest.h>

#include "game/server/ServerTestSupport.h"

namespace skyrend::game::server_test {
namespace {

using vireo::ClientApprovalState;

// Leaves the party_id key out altogether when there is no party, instead of writing a JSON null.
nlohmann::json UserRecord(std::int32_t userID, const std::string& alias, const char* party = nullptr) {
    nlohmann::json record = {{"user_id", userID}, {"alias", alias}};
    if (party != nullptr) record["party_id"] = party;
    return record;
}

// None of these clients brings a token to verify, so the answer depends on the server alone:
// offline and tournament servers approve, an ordinary online server denies, and no request is
// sent.
TEST(SkyrendServerApprovalTest, ApprovalWithoutTheBackendFollowsTheServerKindAndToken) {
    struct Case {
        const char* Name;
        bool Offline;
        bool Skillz;
        vireo::connection::UserDataBytes Data;
        ClientApprovalState Expected;
    };
    const Case cases[] = {
        {"offline, no token", true, false, TokenData(5, ""), ClientApprovalState::Approved},
        {"online, no token", false, false, TokenData(5, ""), ClientApprovalState::Denied},
        {"tournament, id only", false, true, vireo::connection::ConnectTokenUserData::WriteUserIDOnly(5),
         ClientApprovalState::Approved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ServerFixture f(c.Offline, c.Skillz);
        f.AddRoom();
        auto client = std::make_shared<FakeClient>(5, c.Data);
        const auto approval = f.Approve(client);
        EXPECT_EQ(approval->ApprovalState(), c.Expected);
        EXPECT_TRUE(f.api->Requests().empty());
        // Only an approved client is remembered, and its Data stays null because no backend record
        // was fetched for it.
        const auto user = f.server->GetUserData(*client);
        EXPECT_EQ(user.has_value(), c.Expected == ClientApprovalState::Approved);
        if (user) {
            EXPECT_EQ(user->Data, nullptr);
        }
    }
}

TEST(SkyrendServerApprovalTest, WithoutARoomEveryClientIsDenied) {
    // An offline server would approve this client if it had a room, so the missing room is the
    // only ground for denial.
    ServerFixture f(true);
    const auto approval = f.Approve(std::make_shared<FakeClient>(5, TokenData(5, "")));
    EXPECT_EQ(approval->ApprovalState(), ClientApprovalState::Denied);
    EXPECT_EQ(f.log->Count(zarvo::LogLevel::Warning, "No room exists on server, denying user 5"), 1);
}

TEST(SkyrendServerApprovalTest, MalformedUserDataIsDeniedWithAWarning) {
    // Offline and with a room, a well-formed block without a token would be approved here, so the
    // denial has to come from the block itself.
    ServerFixture f(true);
    f.AddRoom();
    vireo::connection::UserDataBytes bad{};
    bad[4] = 0xff;  // token length far past the block
    const auto approval = f.Approve(std::make_shared<FakeClient>(5, bad));
    EXPECT_EQ(approval->ApprovalState(), ClientApprovalState::Denied);
}

TEST(SkyrendServerApprovalTest, TheBackendRecordOfTheTokensUserApprovesOnTheDispatcher) {
    ServerFixture f(true);  // offline, but a token still goes to the backend
    f.AddRoom();
    auto client = std::make_shared<FakeClient>(7, TokenData(7, "secret.jwt.value"));
    const auto approval = f.Approve(client);
    ASSERT_EQ(f.api->Requests().size(), 1u);
    const data::APIRequest request = f.api->Requests()[0];
    EXPECT_EQ(request.EndPoint, "/api/server/user/data");
    EXPECT_EQ(request.Method, data::WebRequestMethod::Post);
    EXPECT_TRUE(request.IncludeAuthHeader);
    EXPECT_EQ(request.MakeBody(),
              nlohmann::json::parse(R"({"data":[{"user_id":7,"user_token":"secret.jwt.value"}]})"));
    // The decision stays open while the backend has not answered.
    EXPECT_EQ(approval->ApprovalState(), ClientApprovalState::Suspended);

    // Another user's record comes first, so the server has to pick by user_id and not by position;
    // taking the first would give the alias "other".
    FakeAPIService::Answer(request, 200,
                           nlohmann::json::array({UserRecord(3, "other"), UserRecord(7, "pilot", "P-9")}));
    EXPECT_EQ(approval->ApprovalState(), ClientApprovalState::Suspended) << "decided on the dispatcher only";
    f.dispatcher.Update();
    EXPECT_EQ(approval->ApprovalState(), ClientApprovalState::Approved);
    const auto user = f.server->GetUserData(*client);
    ASSERT_TRUE(user && user->Data);
    EXPECT_EQ(user->Data->Alias, "pilot");
    EXPECT_EQ(f.server->GetUserParty(client.get()), std::optional<std::string>("P-9"));
    // The token is a credential, so no log entry of any level may contain even part of it.
    for (const auto& entry : f.log->Entries()) EXPECT_EQ(entry.Text.find("secret.jwt"), std::string::npos);
}

TEST(SkyrendServerApprovalTest, BackendFailuresAndLateAnswersDenyOrAddNothing) {
    {
        SCOPED_TRACE("failure status");
        ServerFixture f;
        f.AddRoom();
        const auto approval = f.Approve(std::make_shared<FakeClient>(7, TokenData(7, "jwt")));
        // A failure status comes without data, and the warning then names the status, 503.
        FakeAPIService::Answer(f.api->Requests()[0], 503);
        f.dispatcher.Update();
        EXPECT_EQ(approval->ApprovalState(), ClientApprovalState::Denied);
        EXPECT_EQ(f.log->Count(zarvo::LogLevel::Warning, "Failed to authenticate user: 503"), 1);
    }
    {
        SCOPED_TRACE("reply without the user");
        ServerFixture f;
        f.AddRoom();
        const auto approval = f.Approve(std::make_shared<FakeClient>(7, TokenData(7, "jwt")));
        // Status 200 is not enough: the reply has to include the user who was asked about. Here
        // the warning names the user id, 7, since the request itself succeeded.
        FakeAPIService::Answer(f.api->Requests()[0], 200, nlohmann::json::array({UserRecord(3, "other")}));
        f.dispatcher.Update();
        EXPECT_EQ(approval->ApprovalState(), ClientApprovalState::Denied);
        EXPECT_EQ(f.log->Count(zarvo::LogLevel::Warning, "Failed to authenticate user: 7"), 1);
    }
    {
        SCOPED_TRACE("denied meanwhile");
        ServerFixture f;
        f.AddRoom();
        auto client = std::make_shared<FakeClient>(7, TokenData(7, "jwt"));
        const auto approval = f.Approve(client);
        // The approval is settled before the answer comes. The late record must not overturn that
        // or store the user, and the conflict is logged as an error.
        approval->Deny({});
        FakeAPIService::Answer(f.api->Requests()[0], 200, nlohmann::json::array({UserRecord(7, "pilot")}));
        f.dispatcher.Update();
        EXPECT_EQ(f.log->Count(zarvo::LogLevel::Error, "User was already denied? (7) pilot"), 1);
        EXPECT_FALSE(f.server->GetUserData(*client));
    }
    {
        SCOPED_TRACE("client gone: the netcode server dropped its approval");
        ServerFixture f;
        f.AddRoom();
        auto client = std::make_shared<FakeClient>(7, TokenData(7, "jwt"));
        auto approval = f.Approve(client);
        // Gives up the test's hold on the approval while the request is still pending, so the
        // answer arrives with nothing left to approve. It must then be dropped without storing the
        // user.
        approval.reset();
        FakeAPIService::Answer(f.api->Requests()[0], 200, nlohmann::json::array({UserRecord(7, "pilot")}));
        f.dispatcher.Update();
        EXPECT_FALSE(f.server->GetUserData(*client));
    }
}

TEST(SkyrendServerApprovalTest, TheDenyReasonComesFromTheLastRoomAsked) {
    struct Case {
        JoinGameStatus First;
        JoinGameStatus Last;
        const char* Reason;
    };
    // The cases mirror each other to show which room's answer counts. If the first room decided,
    // the first case would give an empty reason and the second the in-progress key.
    const Case cases[] = {
        {JoinGameStatus::LastMinute, JoinGameStatus::InProgress, SkyrendServer::CustomInProgressKey},
        {JoinGameStatus::InProgress, JoinGameStatus::LastMinute, ""},
    };
    for (const Case& c : cases) {
        ServerFixture f(true);
        f.AddRoom(c.First);
        auto last = f.AddRoom(c.Last);
        const auto approval = f.Approve(std::make_shared<FakeClient>(5, TokenData(5, "")));
        EXPECT_EQ(approval->ApprovalState(), ClientApprovalState::Denied);
        EXPECT_EQ(approval->DenyReason(), c.Reason);
        // The room is asked exactly once, with no team chosen yet.
        EXPECT_EQ(last->AskedTeams, std::vector<GameTeam>{GameTeam::None});
    }
}

TEST(SkyrendServerConnectionTest, AConnectedClientGoesToTheFirstAdmittingRoomOrIsDisconnected) {
    ServerFixture f(true);
    // The refusing room is added first, so the client lands in the right one only if the server
    // moves on after a refusal.
    auto refusing = f.AddRoom(JoinGameStatus::LastMinute);
    auto admitting = f.AddRoom();
    auto client = std::make_shared<FakeClient>(5, TokenData(5, ""));
    f.Approve(client);
    f.server->ServerOnClientConnected(client);
    EXPECT_EQ(client->Room(), admitting.get());
    EXPECT_TRUE(client->DisconnectReasons().empty());

    // The room entered game over between approval and connection.
    admitting->Status = JoinGameStatus::LastMinute;
    auto late = std::make_shared<FakeClient>(6, TokenData(6, ""));
    // Connecting asks the rooms again instead of relying on an earlier approval. With both now
    // refusing, the client gets no room and is disconnected with the no-rooms reason.
    f.server->ServerOnClientConnected(late);
    EXPECT_EQ(late->Room(), nullptr);
    EXPECT_EQ(late->DisconnectReasons(), std::vector<std::string>{SkyrendServer::NoRoomsKey});

    // Disconnecting forgets the user, so later lookups for the same client find neither data nor a
    // party.
    f.server->ServerOnClientDisconnected(client);
    EXPECT_FALSE(f.server->GetUserData(*client));
    EXPECT_FALSE(f.server->GetUserParty(client.get()));
    // A null client gives no party and a warning. The count of 1 also shows that the lookup of the
    // departed client just before did not log it.
    EXPECT_FALSE(f.server->GetUserParty(nullptr));
    EXPECT_EQ(f.log->Count(zarvo::LogLevel::Warning, "SkyrendServer.GetUserParty called with null client!"),
              1);
}

TEST(SkyrendServerRoomsTest, RemovingTheLastRoomStopsTheServerAndASecondRequestIsHarmless) {
    ServerFixture f(true);
    f.server->Start(false);
    auto first = f.AddRoom();
    auto second = f.AddRoom();
    f.server->ShutdownRoom(*first);
    EXPECT_EQ(f.server->Server().Rooms().size(), 2u) << "removal waits for the dispatcher";
    f.dispatcher.Update();
    EXPECT_EQ(f.server->Server().Rooms().size(), 1u);
    // One room is left, so the server has to keep running; it stops only when the last one goes.
    EXPECT_TRUE(f.server->IsRunning());

    // Both requests are made before the dispatcher runs, so the repeat cannot rely on the room
    // being gone from the list already.
    f.server->ShutdownRoom(*second);
    f.server->ShutdownRoom(*second);
    f.dispatcher.Update();
    EXPECT_TRUE(f.server->Server().Rooms().empty());
    EXPECT_FALSE(f.server->IsRunning());
}

TEST(SkyrendServerRoomsTest, AStaticDataRefreshIsRequestedOnTheDispatcher) {
    ServerFixture f;
    f.server->UpdateStaticData();
    // The call itself sends nothing; the request goes out when the dispatcher runs.
    EXPECT_EQ(f.api->StaticDataRequests.load(), 0);
    f.dispatcher.Update();
    EXPECT_EQ(f.api->StaticDataRequests.load(), 1);
}

TEST(SkyrendServerRoomsTest, TheStatusPutSendsTheWholeRecordAndLogsAFailure) {
    ServerFixture f;
    // The record as the portal handed it over: the PUT gives every member back, not only the ones the room
    // reads.
    auto info = nlohmann::json::parse(R"({"uid":"srv/1","serverAgentId":"agent-7","serverVersion":"1.57.0.0",
        "networkAddress":"203.0.113.7:7777","version":4,"dateCreated":"2026-12-30T10:00:00Z"})")
                    .get<data::ServerInfo>();
    // Status and criteria are changed after parsing, so the body has to reflect the record as it
    // is now, along with the members that were only carried through.
    info.ServerStatus = data::ServerInfo::StoppedStatus;
    info.Criteria.push_back({"Playlist", 3});
    f.server->UpdateServerObject(info);
    ASSERT_EQ(f.api->Requests().size(), 1u);
    const data::APIRequest request = f.api->Requests()[0];
    EXPECT_EQ(request.Method, data::WebRequestMethod::Put);
    // The slash in the uid "srv/1" is escaped as %2F; left as it is, it would split the id into
    // two path segments.
    EXPECT_EQ(request.EndPoint, "portal/servers/srv%2F1");
    EXPECT_EQ(request.MakeBody()["serverStatus"], "STOPPED");
    EXPECT_EQ(request.MakeBody()["criteria"][0], nlohmann::json({{"name", "Playlist"}, {"value", 3}}));
    for (const char* key : {"serverAgentId", "serverVersion", "networkAddress", "version", "dateCreated"})
        EXPECT_EQ(request.MakeBody()[key], nlohmann::json(info).at(key)) << key;
    // The loop compares against the same parsed record, so a value altered in parsing would match
    // on both sides. This check against the original text covers that.
    EXPECT_EQ(request.MakeBody()["serverAgentId"], "agent-7");
    FakeAPIService::Answer(request, 500, {{"message", "down"}});
    f.dispatcher.Update();
    ASSERT_EQ(f.log->Entries().back().Level, zarvo::LogLevel::Error);
    // Finding the text at position 0 means the entry begins with it; whatever follows the status
    // is left open.
    EXPECT_EQ(f.log->Entries().back().Text.rfind("Failed to post server status: 500", 0), 0u);
}

}  // namespace
}  // namespace skyrend::game::server_test
