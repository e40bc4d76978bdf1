#pragma once
// The rematch ticket the ticket tests expect: a server of two teams of three, three Yes voters of Team1 whose
// completed opt-in builds the ticket, and the document that ticket is.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/webservices/MatchmakingRecords.h"
#include "game/server/MatchRulesTestSupport.h"
#include "game/server/RematchOptIn.h"

namespace skyrend::game::test {

inline data::ServerInfo RematchServer() {
    data::ServerInfo info;
    info.UID = "srv";
    info.TeamSize = 3;
    info.NumTeams = 2;
    info.Criteria = {
        {"GameServerVersion", "1.2.3"}, {"Playlist", 3}, {"PlayFilter", nlohmann::json::array({2})}};
    return info;
}

// Users 100, 101 and 102 on clients 0 to 2, of Level 10, 21 and 3, vote Yes for Team1 and the team completes:
// the first (Valor 300) pings eu 100 and us 80, then `morePings`; the second, in party "SQ", eu 100; the
// third eu 101.
inline void VoteForGoldenTicket(RulesMatch& match,
                                const std::vector<std::pair<std::string, std::int32_t>>& morePings = {}) {
    struct Voter {
        const char* Name;
        std::int32_t Level, Valor;
        const char* Party;
        std::vector<std::pair<std::string, std::int32_t>> Pings;
    };
    std::vector<Voter> voters{{"ann", 10, 300, "", {{"eu", 100}, {"us", 80}}},
                              {"bob", 21, 0, "SQ", {{"eu", 100}}},
                              {"cid", 3, 0, "", {{"eu", 101}}}};
    voters[0].Pings.insert(voters[0].Pings.end(), morePings.begin(), morePings.end());
    for (std::size_t client = 0; client < voters.size(); ++client) {
        const Voter& v = voters[client];
        PlayerEntity& p = match.World.AddHuman(v.Name, GameTeam::Team1, client);
        p.LevelID = v.Level;
        p.Valor = v.Valor;
        p.PartyCode = v.Party;
        match.World.Room.ClientIDs[p.OwnerClient] = static_cast<std::uint32_t>(p.UserID);
        const std::optional<std::string> party =
            p.PartyCode.empty() ? std::nullopt : std::optional(p.PartyCode);
        match.Rules->OptIn().SetOptInForPlayer(
            *match.World.Core, &p, OptInVoteData{OptInVote::Yes, v.Pings, GameTeam::Team1, party}, false);
    }
    match.Rules->OptIn().CompleteTeamOptIn(*match.World.Core, GameTeam::Team1);
}

// Pings of 100, 100 and 101 average to 33 + 33 + 33 = 99; a region only the first voter reported is divided
// by all three.
constexpr const char* GoldenTicket = R"({
    "teamSize": 3, "numTeams": 2,
    "users": [{"userId": 100, "partyCode": ""}, {"userId": 101, "partyCode": "SQ"},
              {"userId": 102, "partyCode": ""}],
    "hostUid": 100,
    "criteria": [{"name": "GameServerVersion", "value": "1.2.3"}, {"name": "Playlist", "value": 3},
                 {"name": "PlayFilter", "value": [2]}, {"name": "Mutator", "value": 0}],
    "statistics": [{"name": "GameServerVersion", "value": "1.2.3"}, {"name": "Playlist", "value": 3},
                   {"name": "PlayFilter", "value": [2]}, {"name": "Level", "value": 11},
                   {"name": "Valor", "value": 100},
                   {"name": "ping:eu", "value": 99}, {"name": "ping:us", "value": 26}],
    "maxSearchTime": 0, "fastForwardTime": 0
})";

}  // namespace skyrend::game::test
