#pragma once
// The rules team modes share, apart from any mode entity: team counts, the team choice for a joining
// player, the custom-game team preference, the team goal, the teammate term of the spawn weight and the
// kill scoring of team deathmatch and duel. Server room thread.

#include <cstdint>

#include "game/core/GameTeam.h"

namespace skyrend::game {

class GameModeLogic;
class PlayerEntity;
class PlayerSpawnAnchor;
class SkyrendGameCore;
struct PlayerDeathInfo;

struct TeamCounts {
    std::int32_t Team1 = 0, Team2 = 0;
    std::int32_t Team1Bots = 0, Team2Bots = 0;
};

struct TeamModeRules {
    // Team lead that gives a team the advantage in team deathmatch.
    static constexpr std::int32_t TeamAdvantageScoreThreshold = 5;

    // Players of Team1 and Team2 (and which of them are bots), skipping `ignore`.
    static TeamCounts GetTeamCounts(const SkyrendGameCore& core, const PlayerEntity* ignore);
    // Smaller team, then more bots, then a clan mate's team, then the lower valor sum (random on a tie).
    static GameTeam GetTeamForPlayer(SkyrendGameCore& core, const PlayerEntity& player);
    // Custom matches: a player keeps a chosen Team1 or Team2 while it has room for him, and any other chosen
    // team; a player without a team keeps none.
    static bool KeepsChosenTeam(const SkyrendGameCore& core, const PlayerEntity& player);
    // Whether Team1 or Team2 holds fewer than its share (half the player limit) without `player` and the
    // other player of his user (a human or a stand-in bot: his own seat, taken over as one replaces the
    // other). Another team has no share: false.
    static bool HasRoomFor(const SkyrendGameCore& core, const PlayerEntity& player, GameTeam team);
    static bool IsGoalReached(const SkyrendGameCore& core, std::int32_t team1Score, std::int32_t team2Score);
    // Sum over living teammates of a term that prefers anchors a few units from a teammate.
    static float TeammateSpawnTerm(const SkyrendGameCore& core, const PlayerEntity& player,
                                   const PlayerSpawnAnchor& anchor);
    // An environment death costs the victim's team a point; a kill by an enemy gives the killer's team one.
    static void ScoreDeath(GameModeLogic& mode, const PlayerDeathInfo& death);
    // Gives the advantage to a team leading by the threshold, clears it below; raises the event on a change.
    static void UpdateAdvantage(GameModeLogic& mode, GameTeam& advantaged, GameTeam& disadvantaged);
    static void LogTeams(const SkyrendGameCore& core);
};

}  // namespace skyrend::game
