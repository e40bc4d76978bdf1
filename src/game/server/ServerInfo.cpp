/*
 * Converts the matchmaking record and its nested teams and criteria to and from JSON, and looks up
 * a criterion by name. The to_json and from_json overloads are found by nlohmann through
 * argument-dependent lookup, so reading a record also reads its vectors of teams and criteria.
 */
#include "game/server/ServerInfo.h"

namespace skyrend::game {

namespace {

// Leaves out untouched when the key is missing or null, so a partial record merges into what the
// object already holds.
template <class T>
void ReadIfPresent(const nlohmann::json& j, const char* key, T& out) {
    const auto it = j.find(key);
    if (it != j.end() && !it->is_null()) it->get_to(out);
}

}  // namespace

// The pointer aims into Criteria and dangles once that vector is changed.
const MatchmakingParameter* ServerInfo::FindCriterion(std::string_view name) const {
    for (const auto& criterion : Criteria) {
        if (criterion.Name == name) return &criterion;
    }
    return nullptr;
}

void to_json(nlohmann::json& j, const MatchmakingParameter& parameter) {
    j = nlohmann::json{{"name", parameter.Name}, {"value", parameter.Value}};
}

void from_json(const nlohmann::json& j, MatchmakingParameter& parameter) {
    ReadIfPresent(j, "name", parameter.Name);
    // Unlike the name, the value is always overwritten: a missing key gives JSON null, the same as
    // an explicit null.
    const auto it = j.find("value");
    parameter.Value = it == j.end() ? nlohmann::json() : *it;
}

void to_json(nlohmann::json& j, const MatchmakingTeam& team) {
    j = nlohmann::json{{"id", team.ID}, {"members", team.Members}};
}

void from_json(const nlohmann::json& j, MatchmakingTeam& team) {
    ReadIfPresent(j, "id", team.ID);
    ReadIfPresent(j, "members", team.Members);
}

void to_json(nlohmann::json& j, const ServerInfo& info) {
    j = nlohmann::json{{"uid", info.UID},           {"serverStatus", info.ServerStatus},
                       {"teamSize", info.TeamSize}, {"numTeams", info.NumTeams},
                       {"hostUid", info.HostUID},   {"criteria", info.Criteria},
                       {"teams", info.Teams},       {"shortCode", info.ShortCode}};
}

void from_json(const nlohmann::json& j, ServerInfo& info) {
    ReadIfPresent(j, "uid", info.UID);
    ReadIfPresent(j, "serverStatus", info.ServerStatus);
    ReadIfPresent(j, "teamSize", info.TeamSize);
    ReadIfPresent(j, "numTeams", info.NumTeams);
    ReadIfPresent(j, "hostUid", info.HostUID);
    ReadIfPresent(j, "criteria", info.Criteria);
    ReadIfPresent(j, "teams", info.Teams);
    ReadIfPresent(j, "shortCode", info.ShortCode);
}

}  // namespace skyrend::game
