#pragma once
// What the scoreboard and the end-of-round banner read of the match: one row per player (team, flags,
// identity and one value per scoreboard column), the team scores, and the orderings and look-ups both
// use. ClientScoreboardSource reads them from the client service's match core; tests hand in their own.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/core/GameTeam.h"

namespace skyrend::online {
class SkyrendClientService;
}

namespace skyrend::hud {

// The columns in the order of ScoreboardPlayerData::Columns.
enum class ScoreboardColumn : int {
    Score = 0,
    Kills = 1,
    Deaths = 2,
    Assists = 3,
    Captures = 4,
    Grabs = 5,
    Drops = 6,
    DamageDealt = 7,
};

struct ScoreboardPlayerData {
    game::GameTeam Team = game::GameTeam::None;
    bool IsLocalPlayer = false;
    bool IsReady = false;
    bool IsHost = false;
    std::int32_t PlayerID = 0;
    std::string Name;  // as the player typed it: views escape and cap it
    std::int32_t BadgeID = 0;
    std::string ClanTag;  // as typed, like Name
    std::int32_t ClanTagSymbol = 0;
    std::int32_t ClanTagColor1 = 0;
    std::int32_t ClanTagColor2 = 0;
    std::vector<std::int32_t> Columns;
    // Kills less suicides: the free-for-all result's order.
    std::int32_t KillScore = 0;

    // The value in `column`; 0 for a row without it.
    std::int32_t Column(int column) const {
        return column >= 0 && static_cast<std::size_t>(column) < Columns.size() ? Columns[column] : 0;
    }
};

struct ScoreboardTeamData {
    std::string TeamName;
    game::GameTeam Team = game::GameTeam::None;
    std::int32_t Score = 0;
};

struct ScoreboardSnapshot {
    std::vector<ScoreboardPlayerData> Players;
    std::vector<ScoreboardTeamData> Teams;
    bool IsTeamBased = false;
    bool IsPvE = false;
    bool HasLocalPlayer = false;
    // The survival score: the first human player's, 0 without one.
    std::int32_t SurvivalScore = 0;
};

class IScoreboardSource {
public:
    virtual ~IScoreboardSource() = default;
    virtual ScoreboardSnapshot Read() const = 0;
};

// The scoreboard's orderings and look-ups.
struct ScoreboardOrder {
    // Largest value in `sortColumn` first; rows with equal values keep no particular order.
    static void SortRows(std::vector<ScoreboardPlayerData>& rows, int sortColumn);
    // Highest kill score first; equal scores keep no particular order.
    static void SortByKillScore(std::vector<ScoreboardPlayerData>& rows);
    // The first row with IsLocalPlayer; none without one.
    static const ScoreboardPlayerData* LocalRow(std::span<const ScoreboardPlayerData> rows);
    // The first team data of `team`; none without one.
    static const ScoreboardTeamData* FindTeam(std::span<const ScoreboardTeamData> teams, game::GameTeam team);
};

// The match as the client service holds it. Without a match core the snapshot is empty.
class ClientScoreboardSource final : public IScoreboardSource {
public:
    explicit ClientScoreboardSource(const online::SkyrendClientService& client) : _client(client) {}
    ScoreboardSnapshot Read() const override;

private:
    const online::SkyrendClientService& _client;
};

}  // namespace skyrend::hud
