#pragma once
// The scoreboard's model and what it reads of the match. ScoreboardData is the one model the HUD's
// controller keeps in step with the match (its configuration, one record per player and per team);
// ScoreboardSnapshot is one frame's reading of the match (every player with all of its statistics, the
// round and the session's settings), filled in place each frame so that a steady match reads without
// allocating. FillScoreboard reads it from the client service's one interface.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

// One statistic per column; a snapshot row holds them in this order.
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
inline constexpr int ScoreboardColumnCount = 8;

struct ScoreboardColumnExtensions {
    // The column's title term; empty outside the table.
    static std::string_view Term(ScoreboardColumn column);
    // The translated title; outside the table "Un-localized column: " is logged and the text is empty.
    static std::string ToLocalizedString(ScoreboardColumn column);
};

// The scoreboard column sets, one per mode family.
enum class ScoreboardConfigFamily { TeamDeathmatch, FuelFrenzy, CaptureTheNuke, FreeForAll, Survival };

struct TeamColorData {
    engine::Color HeaderColor = engine::Color::White();
    engine::Color PlayerBackgroundColor = engine::Color::White();
    engine::Color PlayerTextColor = engine::Color::White();
};

// One per game-mode family: the shown columns in display order (a column's index here is its index in the
// records, the rows and the headers), the sort column, and the colour sets (0 is the local player's team).
struct ScoreboardConfig {
    ScoreboardColumn SortColumn = ScoreboardColumn::Score;
    std::vector<ScoreboardColumn> SupportedColumns;
    std::vector<TeamColorData> TeamColors;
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
    // A model record: one value per supported column. A snapshot row: every statistic, by ScoreboardColumn.
    std::vector<std::int32_t> Columns;
    // Snapshot rows only.
    std::int32_t KillScore = 0;  // kills less suicides: the free-for-all result's order
    std::int32_t UserID = 0;
    bool IsHuman = true;

    // The value in `column`; 0 for a row without it.
    std::int32_t Column(int column) const {
        return column >= 0 && static_cast<std::size_t>(column) < Columns.size() ? Columns[column] : 0;
    }
};

struct ScoreboardTeamData {
    std::string TeamName;  // translated
    game::GameTeam Team = game::GameTeam::None;
    std::int32_t Score = 0;  // the last score pushed to the view
};

// The model, shared by the HUD and whatever shows the final standings. Built once Players is set.
struct ScoreboardData {
    std::int32_t MaxPlayerCount = 0;
    std::shared_ptr<const ScoreboardConfig> Config;
    std::optional<std::vector<ScoreboardTeamData>> Teams;
    std::optional<std::vector<ScoreboardPlayerData>> Players;
    bool IsTeamBased = false;
};

// One frame of the match. Without a match core HasGame is false and the rest is empty.
struct ScoreboardSnapshot {
    bool HasGame = false;
    bool HasGameMode = false;
    bool IsPractice = false;
    bool IsTeamBased = false;
    bool IsPvE = false;
    bool IsTied = false;          // the mode's free-for-all tie
    bool LocalIsWinning = false;  // the mode counts the local player as winning
    game::GameState State = game::GameState::Idle;
    std::int32_t Team1Score = 0;
    std::int32_t Team2Score = 0;
    std::int32_t Wave = 0;
    // The session's settings (0 and false without a session).
    std::int32_t ModeID = 0;
    std::int32_t MaxPlayers = 0;
    bool IsCustom = false;
    bool AllowSpectatorsPastSkirmish = false;
    std::int32_t CustomGameHostUserID = 0;
    // The client: its player, whether it has a pawn, a rejoin in progress.
    bool HasLocalPlayer = false;
    bool LocalHasPawn = false;
    bool IsRejoining = false;
    std::vector<ScoreboardPlayerData> Players;  // in the match core's order
    // The survival score: the first human player's, 0 without one.
    std::int32_t SurvivalScore = 0;

    const ScoreboardPlayerData* LocalPlayer() const;
};

// Overwrites `snapshot` with the client game service's match (none: no game), reusing its storage: the
// match from its MatchInfo, the rows from its players.
void FillScoreboard(const online::ISkyrendClientService* client, ScoreboardSnapshot& snapshot);
ScoreboardSnapshot ReadScoreboard(const online::ISkyrendClientService* client);

// The scoreboard's orderings and look-ups.
struct ScoreboardOrder {
    // Largest value in `sortColumn` first; equal values by player id, so rows keep their places.
    static void SortRows(std::vector<const ScoreboardPlayerData*>& rows, int sortColumn);
    // Highest kill score first, equal scores by player id.
    static void SortByKillScore(std::vector<ScoreboardPlayerData>& rows);
    // The first row with IsLocalPlayer; none without one.
    static const ScoreboardPlayerData* LocalRow(std::span<const ScoreboardPlayerData> rows);
    // The first team data of `team`; none without one.
    static const ScoreboardTeamData* FindTeam(std::span<const ScoreboardTeamData> teams, game::GameTeam team);
};

}  // namespace skyrend::hud
