/*
 * Converts the matchmaking records to and from JSON, with one function per direction that
 * nlohmann::json finds by argument type. Outer records lean on the inner ones: a ticket's users
 * and criteria go through their own functions, both when written and when read. The request
 * records and the value list have only a writer. The key strings are the wire format and differ
 * from the member names, so where a record has both directions, a key must be changed in both. Two
 * small helpers look up a criterion and build a version text.
 */
#include "data/webservices/MatchmakingRecords.h"

#include "data/webservices/JsonFields.h"

namespace skyrend::data {

const MatchmakingParameter* ServerInfo::FindCriterion(std::string_view name) const {
    // The loop must bind by reference, because the returned pointer aims into Criteria. It lasts
    // until that vector is changed or the ServerInfo goes away.
    for (const auto& criterion : Criteria)
        if (criterion.Name == name) return &criterion;
    return nullptr;
}

std::string GameServerVersionText(std::int32_t gameVersion) {
    return "1." + std::to_string(gameVersion) + ".0.0";
}

void to_json(nlohmann::json& j, const MatchmakingValueList& list) {
    // The double braces make an object from one key and value; with single braces nlohmann::json
    // would build the array ["in", [...]]. The values 3 and 7 give {"in":[3,7]}, and an empty list
    // gives {"in":[]}.
    j = {{"in", list.ValueList}};
}

void to_json(nlohmann::json& j, const MatchmakingParameter& parameter) {
    j = {{"name", parameter.Name}, {"value", parameter.Value}};
}

void from_json(const nlohmann::json& j, MatchmakingParameter& parameter) {
    ReadKey(j, "name", parameter.Name);
    // Value has no fixed type, so it is taken over unconverted, and a missing key sets it to null
    // instead of leaving an earlier value. A value list therefore comes back as a JSON object with
    // the key "in", not as a MatchmakingValueList.
    const auto value = j.find("value");
    parameter.Value = value == j.end() ? nlohmann::json(nullptr) : *value;
}

void to_json(nlohmann::json& j, const MatchmakingTeam& team) {
    j = {{"id", team.ID}, {"members", team.Members}};
}

void from_json(const nlohmann::json& j, MatchmakingTeam& team) {
    ReadKey(j, "id", team.ID);
    ReadKey(j, "members", team.Members);
}

void to_json(nlohmann::json& j, const TicketUser& user) {
    // User 5 without a party gives {"userId":5,"partyCode":null}.
    j = {{"userId", user.UserID}, {"partyCode", Nullable(user.PartyCode)}};
}

void from_json(const nlohmann::json& j, TicketUser& user) {
    ReadKey(j, "userId", user.UserID);
    ReadKey(j, "partyCode", user.PartyCode);
}

void to_json(nlohmann::json& j, const CreateTicketRequest& request) {
    // The vectors become arrays through the element writers above; an empty one is written as [].
    j = {{"teamSize", request.TeamSize},
         {"numTeams", request.NumTeams},
         {"users", request.Users},
         {"hostUid", request.HostUID},
         {"criteria", request.Criteria},
         {"statistics", request.Statistics},
         {"maxSearchTime", request.MaxSearchTime},
         {"fastForwardTime", request.FastForwardTime}};
}

void to_json(nlohmann::json& j, const Ticket& ticket) {
    // A missing user list is written as null and an empty one as [], so the two stay distinct.
    j = {{"uid", ticket.UID},
         {"dateCreated", Nullable(ticket.DateCreated)},
         {"dateModified", Nullable(ticket.DateModified)},
         {"version", ticket.Version},
         {"status", ticket.Status},
         {"teamSize", ticket.TeamSize},
         {"numTeams", ticket.NumTeams},
         {"hostUid", ticket.HostUID},
         {"criteria", ticket.Criteria},
         {"statistics", ticket.Statistics},
         {"users", Nullable(ticket.Users)},
         {"serverUid", Nullable(ticket.ServerUid)},
         {"slotsUsed", ticket.SlotsUsed}};
}

void from_json(const nlohmann::json& j, Ticket& ticket) {
    // Members are filled in this order, so when a wrong type throws at "teamSize", the members
    // from UID to Status have already been read. A caller that catches the exception must treat
    // the ticket as incomplete.
    ReadKey(j, "uid", ticket.UID);
    ReadKey(j, "dateCreated", ticket.DateCreated);
    ReadKey(j, "dateModified", ticket.DateModified);
    ReadKey(j, "version", ticket.Version);
    ReadKey(j, "status", ticket.Status);
    ReadKey(j, "teamSize", ticket.TeamSize);
    ReadKey(j, "numTeams", ticket.NumTeams);
    ReadKey(j, "hostUid", ticket.HostUID);
    ReadKey(j, "criteria", ticket.Criteria);
    ReadKey(j, "statistics", ticket.Statistics);
    ReadKey(j, "users", ticket.Users);
    ReadKey(j, "serverUid", ticket.ServerUid);
    ReadKey(j, "slotsUsed", ticket.SlotsUsed);
}

void to_json(nlohmann::json& j, const CreateServerRequest& request) {
    // GameServerVersion travels under the shorter key "serverVersion", the key from which
    // ServerInfo fills its ServerVersion.
    j = {{"serverVersion", request.GameServerVersion},
         {"hostUid", request.HostUID},
         {"teamSize", request.TeamSize},
         {"numTeams", request.NumTeams},
         {"region", request.Region},
         {"teams", request.Teams},
         {"criteria", request.Criteria}};
}

void to_json(nlohmann::json& j, const ServerInfo& info) {
    // "serverVersion" is a text and "version" a separate number; the two must not be swapped.
    j = {{"uid", info.UID},
         {"dateCreated", Nullable(info.DateCreated)},
         {"dateModified", Nullable(info.DateModified)},
         {"serverStatus", info.ServerStatus},
         {"serverAgentId", info.ServerAgentID},
         {"serverVersion", info.ServerVersion},
         {"networkAddress", Nullable(info.NetworkAddress)},
         {"version", info.Version},
         {"teamSize", info.TeamSize},
         {"numTeams", info.NumTeams},
         {"hostUid", info.HostUID},
         {"criteria", info.Criteria},
         {"teams", info.Teams},
         {"shortCode", info.ShortCode}};
}

void from_json(const nlohmann::json& j, ServerInfo& info) {
    // As with a ticket, an exception leaves the record partly filled. FindCriterion searches the
    // criteria read here, so on a new record whose JSON lacks that key every lookup gives null.
    ReadKey(j, "uid", info.UID);
    ReadKey(j, "dateCreated", info.DateCreated);
    ReadKey(j, "dateModified", info.DateModified);
    ReadKey(j, "serverStatus", info.ServerStatus);
    ReadKey(j, "serverAgentId", info.ServerAgentID);
    ReadKey(j, "serverVersion", info.ServerVersion);
    ReadKey(j, "networkAddress", info.NetworkAddress);
    ReadKey(j, "version", info.Version);
    ReadKey(j, "teamSize", info.TeamSize);
    ReadKey(j, "numTeams", info.NumTeams);
    ReadKey(j, "hostUid", info.HostUID);
    ReadKey(j, "criteria", info.Criteria);
    ReadKey(j, "teams", info.Teams);
    ReadKey(j, "shortCode", info.ShortCode);
}

}  // namespace skyrend::data
