#pragma once
// The matchmaking record of one game server, as the backend hands it to the server and as the server PUTs
// it back with its status. JSON keys are camelCase; a criterion's value is any JSON value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace skyrend::game {

struct MatchmakingParameter {
    std::string Name;
    nlohmann::json Value;
};

struct MatchmakingTeam {
    std::int32_t ID = 0;
    std::vector<std::int32_t> Members;  // user ids
};

struct ServerInfo {
    static constexpr const char* StoppedStatus = "STOPPED";

    std::string UID;
    std::string ServerStatus;
    std::int32_t TeamSize = 0;
    std::int32_t NumTeams = 0;
    std::int32_t HostUID = 0;
    std::vector<MatchmakingParameter> Criteria;
    std::vector<MatchmakingTeam> Teams;
    std::string ShortCode;

    // The first criterion of that exact name, or none.
    const MatchmakingParameter* FindCriterion(std::string_view name) const;
};

void to_json(nlohmann::json& j, const MatchmakingParameter& parameter);
void from_json(const nlohmann::json& j, MatchmakingParameter& parameter);
void to_json(nlohmann::json& j, const MatchmakingTeam& team);
void from_json(const nlohmann::json& j, MatchmakingTeam& team);
void to_json(nlohmann::json& j, const ServerInfo& info);
// Missing or null keys keep their defaults; a wrong type throws nlohmann::json::exception.
void from_json(const nlohmann::json& j, ServerInfo& info);

}  // namespace skyrend::game
