// The matcher and portal calls through the real backend client against an HTTP server on loopback: the
// records go out and come back through their JSON forms, with the JWT header, and failures keep their
// status codes (the matchmaking service tells 404 and 409 apart).
#include <gtest/gtest.h>

#include "data/webservices/ClientRig.h"
#include "online/matchmaking/ClientAPIMatcherBackend.h"

namespace skyrend::online::test {
namespace {

using data::clienttest::Answer;
using data::clienttest::ClientRig;
using data::clienttest::Json;

// Answers both the creation and the poll. One user has a null squad code and the other a set one,
// so both forms of the optional member are read.
constexpr const char* TicketJson = R"({"uid":"t-1","status":"SEARCHING","teamSize":4,"numTeams":2,
    "hostUid":42,"users":[{"userId":42,"partyCode":null},{"userId":43,"partyCode":"abcd"}],
    "serverUid":"srv-1","slotsUsed":2,"criteria":[{"name":"Playlist","value":3}],"statistics":[]})";
constexpr const char* ServerJson = R"({"uid":"srv-1","serverStatus":"AWAITING_CONNECTIONS",
    "networkAddress":"203.0.113.7:7777","shortCode":"ABC7","teamSize":4,"numTeams":2,"criteria":[],"teams":[]})";

// Sends six calls without waiting in between, steps the rig until six answers have arrived, and
// then checks both directions: the decoded replies and the bodies and headers the server received.
TEST(ClientAPIMatcherBackend, CarriesTheRecordsAndStatusCodesOverHttp) {
    ClientRig rig;
    // The token given here must return in the request headers as "jwt tok". GetMatcherUserTicket
    // takes no id, so the 42 in its route has to come from the signed-in user.
    rig.LogIn(42, "tok");
    rig.HoldUserData(R"({"profile": {"user_id": 42}})");
    rig.server.Route("POST", ClientRig::Versioned("/matcher/tickets"), Json(200, TicketJson));
    rig.server.Route("GET", ClientRig::Versioned("/matcher/tickets/t-1"), Json(200, TicketJson));
    // This reply and the 409 below have empty bodies, so the status code must reach the caller
    // without any JSON to parse.
    rig.server.Route("GET", ClientRig::Versioned("/matcher/tickets/user/42"), Json(404, ""));
    rig.server.Route("DELETE", ClientRig::Versioned("/matcher/tickets/t-1/user"), Json(409, ""));
    rig.server.Route("POST", ClientRig::Versioned("/portal/servers"), Json(200, ServerJson));
    rig.server.Route("GET", ClientRig::Versioned("/portal/servers/ABC7"), Json(200, ServerJson));
    ClientAPIMatcherBackend backend(rig.client);

    data::CreateTicketRequest ticketRequest;
    ticketRequest.TeamSize = 4;
    ticketRequest.HostUID = 42;
    ticketRequest.Users = {data::TicketUser{42, std::nullopt}};
    ticketRequest.Criteria = {data::MatchmakingParameter{data::Criterion::Playlist, 3}};
    data::CreateServerRequest serverRequest;
    serverRequest.GameServerVersion = "1.12.0.0";
    serverRequest.Region = "NA";
    serverRequest.Criteria = {data::MatchmakingParameter{data::Criterion::Map, 4}};

    // Replies arrive after the calls have returned, so these objects must live until the wait
    // below is over. Each counts its calls and keeps the reply.
    Answer<data::APIResponse<data::Ticket>> created, polled, restored;
    Answer<data::APIResponse<data::NoData>> left;
    Answer<data::APIResponse<data::ServerInfo>> requested, server;
    backend.CreateMatcherTicket(ticketRequest, created.Handler());
    backend.GetMatcherTicket("t-1", polled.Handler());
    backend.GetMatcherUserTicket(restored.Handler());
    backend.DeleteSelfFromMatcherTicket("t-1", left.Handler());
    backend.RequestCustomServer(serverRequest, requested.Handler());
    backend.GetServer("ABC7", server.Handler());
    // Waiting for the sum makes the order of the replies irrelevant. The ASSERT ends the test if
    // they do not come, before any reply is dereferenced.
    ASSERT_TRUE(rig.StepUntil([&] {
        return created.calls + polled.calls + restored.calls + left.calls + requested.calls + server.calls ==
               6;
    }));

    for (const auto* ticket : {&created, &polled}) {
        ASSERT_TRUE(ticket->reply->Success());
        ASSERT_TRUE(ticket->reply->Data);
        const data::Ticket& data = *ticket->reply->Data;
        EXPECT_EQ(data.UID, "t-1");
        EXPECT_EQ(data.ServerUid, "srv-1");
        EXPECT_EQ(data.SlotsUsed, 2);
        // Users is optional: its presence is asserted before it is dereferenced, and its size
        // before index 1 is read.
        ASSERT_TRUE(data.Users);
        ASSERT_EQ(data.Users->size(), 2u);
        EXPECT_EQ((*data.Users)[1].PartyCode, "abcd");
    }
    // An HTTP error is still delivered as a reply; it is unsuccessful but keeps its code.
    EXPECT_FALSE(restored.reply->Success());
    EXPECT_EQ(restored.reply->StatusCode, 404);
    EXPECT_FALSE(left.reply->Success());
    EXPECT_EQ(left.reply->StatusCode, 409);
    // The loop variable is an Answer, and its reply member is the decoded response, hence
    // reply->reply.
    for (const auto* reply : {&requested, &server}) {
        ASSERT_TRUE(reply->reply->Success());
        ASSERT_TRUE(reply->reply->Data);
        EXPECT_EQ(reply->reply->Data->NetworkAddress, "203.0.113.7:7777");
        EXPECT_EQ(reply->reply->Data->ShortCode, "ABC7");
    }

    // Exactly one request is expected although the poll and the delete use paths beneath this one,
    // so the lookup must match the whole path.
    const auto posted = rig.RequestsTo(ClientRig::Versioned("/matcher/tickets"));
    ASSERT_EQ(posted.size(), 1u);
    // The backend client's writer leaves out members that are none (a user without a squad code).
    EXPECT_EQ(nlohmann::json::parse(posted[0].Body), nlohmann::json::parse(R"({"teamSize":4,"numTeams":2,
        "users":[{"userId":42}],"hostUid":42,"criteria":[{"name":"Playlist","value":3}],"statistics":[],
        "maxSearchTime":0,"fastForwardTime":0})"));
    EXPECT_EQ(posted[0].Header("authorization"), "jwt tok");
    const auto servers = rig.RequestsTo(ClientRig::Versioned("/portal/servers"));
    ASSERT_EQ(servers.size(), 1u);
    // Parsed JSON is compared, so spacing and member order do not matter. The expected value comes
    // from the record's own conversion: this checks that the record is sent unchanged, while the
    // literal member names are spelled out only for the ticket above.
    EXPECT_EQ(nlohmann::json::parse(servers[0].Body), nlohmann::json(serverRequest));
    EXPECT_EQ(servers[0].Header("authorization"), "jwt tok");
}

}  // namespace
}  // namespace skyrend::online::test
