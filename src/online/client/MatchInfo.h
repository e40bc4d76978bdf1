#pragma once
// The running match as one value: the game mode's round state, kind and scores, the session's kind, mode,
// map, mutator and limits, the local player's team and the room's server id. The client game service computes
// it (ISkyrendClientService::Match); every "is this practice", "is this survival" is answered here.

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/util/GameEnums.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "game/core/MutatorType.h"
#include "game/modes/ModePauseState.h"

namespace skyrend::game {
class SkyrendGameCore;
class PlayerEntity;
}  // namespace skyrend::game

namespace skyrend::online {

struct MatchInfo {
    bool InRoom = false;  // a client match core runs
    bool HasGameMode = false;
    game::GameState State = game::GameState::Idle;  // the game mode's round state
    game::ModePauseState PauseState = game::ModePauseState::Running;
    bool IsPractice = false;  // the running mode is the practice mode
    bool IsSurvival = false;  // the running mode is the survival mode
    bool IsPvE = false;       // a player-versus-environment mode
    // The session's kind: none before its entity arrives; custom (a hosted room) or matched.
    bool HasSession = false;
    bool IsCustomSession = false;
    bool IsRanked = false;
    bool NeverLeaveSkirmish = false;  // the session keeps its players in the match
    std::int32_t Round = 0;
    bool SilentOvertime = false;
    bool SuddenDeathPlaysOvertimeSound = false;
    bool HasTeamCountdown = false;
    std::int32_t CountdownDuration = 0;
    game::GameTeam WinningTeam = game::GameTeam::None;
    std::optional<std::int32_t> TimeLimitSeconds;  // none without a session
    // The session's game mode, map and mutator (0 without a session; a mutator of 0 is none).
    std::int32_t ModeID = 0, MapID = 0, MutatorType = 0;
    zarvo::GameModeType ModeType = zarvo::GameModeType::Invalid;  // of the session's mode record
    std::int32_t GoalLimit = 0;                                   // 0 without a session
    std::int32_t MaxRounds = 0, MaxPlayers = 0;                   // 0 without a session
    std::int32_t CustomGameHostUserID = 0;                        // 0 without a session or host
    bool AllowSpectatorsPastSkirmish = false;
    // The mode's team scores, and whether its teams score apart (no mode counts as team based).
    std::int32_t Team1Score = 0, Team2Score = 0;
    bool IsTeamBased = true;
    bool IsTied = false;                // the mode's free-for-all tie
    bool LocalPlayerIsWinning = false;  // the mode counts the local player as winning
    // Survival: the 0-based wave and the enemies left; none in other modes.
    std::optional<std::int32_t> Wave;
    std::int32_t EnemiesLeft = 0;
    std::optional<game::GameTeam> LocalPlayerTeam;  // none without a local player (a spectator)
    // The mode supports perks, the local player has one equipped and its charge reaches the mode's tier.
    bool LocalPlayerCanUsePerk = false;
    // The room's server id; it stays valid until the client joins or leaves a room.
    std::string_view ServerID;

    // ---- the battle-ball respawn and the session's map record ----
    // Seconds until the battle-ball mode brings the next ball; none when another mode runs.
    std::optional<double> BombRespawnTimeLeft;
    // The asset name of the session's map record; none without a session or record. It stays valid while
    // the core's game data holds the record.
    std::optional<std::string_view> MapAsset;

    game::MutatorType Mutator() const { return static_cast<game::MutatorType>(MutatorType); }

    // The one reading of a client core (none outside a room) and its local player (none for a spectator).
    static MatchInfo Of(const game::SkyrendGameCore* core, const game::PlayerEntity* localPlayer,
                        std::string_view serverID);
};

}  // namespace skyrend::online
