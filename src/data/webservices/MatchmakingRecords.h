#pragma once
// The records exchanged with the backend's matchmaker ("/matcher/tickets") and game-server portal
// ("/portal/servers"), and the criterion names that travel inside them. Plain data; JSON through
// to_json/from_json. Reading: missing or null keys keep their defaults, a wrong type throws
// nlohmann::json::exception. Writing: every member is written, a none as null. The client's matchmaking and
// the game servers share them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace skyrend::data {

namespace Criterion {
inline constexpr const char* GameServerVersion = "GameServerVersion";
inline constexpr const char* Playlist = "Playlist";
inline constexpr const char* PlayFilter = "PlayFilter";
inline constexpr const char* Mutator = "Mutator";
inline constexpr const char* Level = "Level";
inline constexpr const char* Valor = "Valor";
inline constexpr const char* PingPrefix = "ping:";
inline constexpr const char* GameMode = "GameMode";
inline constexpr const char* Map = "Map";
inline constexpr const char* PlayerCount = "PlayerCount";
inline constexpr const char* AreSpectatorsAllowed = "AreSpectatorsAllowed";
inline constexpr const char* IsPrivate = "IsPrivate";
inline constexpr const char* Duration = "Duration";
inline constexpr const char* Powerups = "Powerups";
inline constexpr const char* GoalLimit = "GoalLimit";
inline constexpr const char* FuelCap = "FuelCap";
inline constexpr const char* FillBots = "FillBots";
inline constexpr const char* PauseOnDisconnect = "PauseOnDisconnect";
}  // namespace Criterion

// A set-membership value, written as {"in": [...]}.
struct MatchmakingValueList {
    std::vector<std::int32_t> ValueList;
};

struct MatchmakingParameter {
    std::string Name;
    // A 32-bit integer, a string, a floating-point number or a value list, by criterion.
    nlohmann::json Value;
};

struct MatchmakingTeam {
    std::int32_t ID = 0;
    std::vector<std::int32_t> Members;
};

struct TicketUser {
    std::int32_t UserID = 0;
    std::optional<std::string> PartyCode;
};

struct CreateTicketRequest {
    std::int32_t TeamSize = 0;
    std::int32_t NumTeams = 2;
    std::vector<TicketUser> Users;
    std::int32_t HostUID = 0;
    std::vector<MatchmakingParameter> Criteria;
    std::vector<MatchmakingParameter> Statistics;
    std::int32_t MaxSearchTime = 0;
    std::int32_t FastForwardTime = 0;
};

struct Ticket {
    static constexpr const char* FailedStatus = "FAILED";

    std::string UID;
    std::optional<std::string> DateCreated;
    std::optional<std::string> DateModified;
    std::int32_t Version = 0;
    std::string Status;
    std::int32_t TeamSize = 0;
    std::int32_t NumTeams = 0;
    std::int32_t HostUID = 0;
    std::vector<MatchmakingParameter> Criteria;
    std::vector<MatchmakingParameter> Statistics;
    // None when the reply carried no user list.
    std::optional<std::vector<TicketUser>> Users;
    std::optional<std::string> ServerUid;
    std::int32_t SlotsUsed = 0;
};

struct CreateServerRequest {
    std::string GameServerVersion;
    std::int32_t HostUID = 0;
    std::int32_t TeamSize = 0;
    std::int32_t NumTeams = 2;
    std::string Region;
    std::vector<MatchmakingTeam> Teams;
    std::vector<MatchmakingParameter> Criteria;
};

struct ServerInfo {
    static constexpr const char* AwaitingConnectionsStatus = "AWAITING_CONNECTIONS";
    static constexpr const char* StoppedStatus = "STOPPED";

    std::string UID;
    std::optional<std::string> DateCreated;
    std::optional<std::string> DateModified;
    std::string ServerStatus;
    std::string ServerAgentID;
    std::string ServerVersion;
    std::optional<std::string> NetworkAddress;
    std::int32_t Version = 0;
    std::int32_t TeamSize = 0;
    std::int32_t NumTeams = 0;
    std::int32_t HostUID = 0;
    std::vector<MatchmakingParameter> Criteria;
    std::vector<MatchmakingTeam> Teams;
    std::string ShortCode;

    // The first criterion of that exact name, or none.
    const MatchmakingParameter* FindCriterion(std::string_view name) const;
};

// "1.{0}.0.0" with the build's game version.
std::string GameServerVersionText(std::int32_t gameVersion);

void to_json(nlohmann::json& j, const MatchmakingValueList& list);
void to_json(nlohmann::json& j, const MatchmakingParameter& parameter);
void from_json(const nlohmann::json& j, MatchmakingParameter& parameter);
void to_json(nlohmann::json& j, const MatchmakingTeam& team);
void from_json(const nlohmann::json& j, MatchmakingTeam& team);
void to_json(nlohmann::json& j, const TicketUser& user);
void from_json(const nlohmann::json& j, TicketUser& user);
void to_json(nlohmann::json& j, const CreateTicketRequest& request);
void to_json(nlohmann::json& j, const Ticket& ticket);
void from_json(const nlohmann::json& j, Ticket& ticket);
void to_json(nlohmann::json& j, const CreateServerRequest& request);
void to_json(nlohmann::json& j, const ServerInfo& info);
void from_json(const nlohmann::json& j, ServerInfo& info);

}  // namespace skyrend::data
