#include <gtest/gtest.h>

#include "data/webservices/MatchmakingRecords.h"

namespace skyrend::data {
namespace {

TEST(MatchmakingRecords, ServerRecordsReadWithTheirCriteriaAndDefaults) {
    const auto server = nlohmann::json::parse(R"({
        "uid":"srv-1","serverStatus":"AWAITING_CONNECTIONS","networkAddress":"203.0.113.7:7777",
        "teamSize":4,"numTeams":2,"hostUid":42,"shortCode":"ABCD",
        "criteria":[{"name":"GameMode","value":3},{"name":"PlayFilter","value":{"in":[1,2]}}],
        "teams":[{"id":0,"members":[42,43]}],"dateCreated":null})")
                            .get<ServerInfo>();
    EXPECT_EQ(server.UID, "srv-1");
    EXPECT_EQ(server.NetworkAddress, "203.0.113.7:7777");
    EXPECT_FALSE(server.DateCreated);
    ASSERT_EQ(server.Criteria.size(), 2u);
    EXPECT_EQ(server.Criteria[1].Value, nlohmann::json::parse(R"({"in":[1,2]})"));
    ASSERT_EQ(server.Teams.size(), 1u);
    EXPECT_EQ(server.Teams[0].Members, (std::vector<std::int32_t>{42, 43}));
    EXPECT_THROW((void)nlohmann::json::parse(R"({"teamSize":"four"})").get<ServerInfo>(),
                 nlohmann::json::exception);
}

TEST(MatchmakingRecords, ATicketWithoutUsersReadsAsNoneAndWritesNulls) {
    const auto ticket =
        nlohmann::json::parse(R"({"uid":"t-1","status":"FAILED","slotsUsed":3})").get<Ticket>();
    EXPECT_FALSE(ticket.Users);
    EXPECT_FALSE(ticket.ServerUid);
    const nlohmann::json written = ticket;
    EXPECT_TRUE(written.at("users").is_null());
    EXPECT_TRUE(written.at("serverUid").is_null());
    EXPECT_EQ(GameServerVersionText(57), "1.57.0.0");
}

TEST(MatchmakingRecords, ACustomServerRequestWritesItsKeys) {
    CreateServerRequest request;
    request.GameServerVersion = GameServerVersionText(57);
    request.HostUID = 42;
    request.TeamSize = 3;
    request.Region = "EU";
    request.Criteria = {{"Playlist", 0}, {"GameMode", 2}};
    EXPECT_EQ(nlohmann::json(request), nlohmann::json::parse(R"({
        "serverVersion":"1.57.0.0","hostUid":42,"teamSize":3,"numTeams":2,"region":"EU","teams":[],
        "criteria":[{"name":"Playlist","value":0},{"name":"GameMode","value":2}]})"));
}

}  // namespace
}  // namespace skyrend::data
