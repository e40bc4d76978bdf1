/*
 * Judges a round by who is left standing: the goal test and the round winner both rest on
 * RemainingCount, which is recomputed from the live player list on each call. The round number
 * decides when the match ends and which side's anchors a team uses.
 */
#include "game/modes/GameModeInfected.h"

#include "game/arena/PlayerSpawnAnchor.h"
#include "game/entities/PawnEntity.h"

namespace skyrend::game {

namespace {
bool IsOutOfRound(const PlayerEntity& player) {
    // A player who has not died this round still counts, even without a living pawn, for example
    // before the first spawn.
    if (!player.HasDiedThisRound) return false;
    const auto* pawn = dynamic_cast<const PawnEntity*>(player.ControlledEntity());
    return pawn == nullptr || !pawn->IsAlive() || pawn->IsZombie;
}
}  // namespace

std::int32_t GameModeInfected::RemainingCount(GameTeam team) const {
    const SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return 0;
    std::int32_t count = 0;
    for (const PlayerEntity* player : core->Players()) {
        const GameTeam side = GameTeamExtensions::Compare(player->Team, GameTeam::Team1)   ? GameTeam::Team1
                              : GameTeamExtensions::Compare(player->Team, GameTeam::Team2) ? GameTeam::Team2
                                                                                           : GameTeam::None;
        if (side == team && !IsOutOfRound(*player)) ++count;
    }
    return count;
}

bool GameModeInfected::IsGoalReached() const {
    return RemainingCount(GameTeam::Team1) == 0 || RemainingCount(GameTeam::Team2) == 0;
}

GameTeam GameModeInfected::GetWinningTeam() const {
    const std::int32_t team1 = RemainingCount(GameTeam::Team1), team2 = RemainingCount(GameTeam::Team2);
    // Equal counts give no winner, so when time runs out the team with more players left takes the
    // round.
    if (team1 == team2) return GameTeam::None;
    return team1 > team2 ? GameTeam::Team1 : GameTeam::Team2;
}

bool GameModeInfected::IsFinalRound() const {
    const SkyrendGameCore* core = ModeCore();
    const std::int32_t maxRounds = core != nullptr && core->Session != nullptr ? core->Session->MaxRounds : 0;
    // Below two rounds EndRound never advances the round count, so the first round must be the last.
    if (maxRounds < 2) return true;
    // EndRound raises the count before this is asked. With MaxRounds 3 the bound is 2, so the
    // match ends once Round() is 3, after three rounds.
    return Round() > (maxRounds + 1) / 2;
}

bool GameModeInfected::FilterSpawnPoint(SkyrendGameCore& core, PlayerEntity& player,
                                        const PlayerSpawnAnchor& anchor, double timeInProgress) {
    if (!GameModeTeamBase::FilterSpawnPoint(core, player, anchor, timeInProgress)) return false;
    if (timeInProgress >= TeamSpawnDuration) return true;
    GameTeam side = player.Team;
    // Round 0 uses a team's own anchors, round 1 the opposite ones, and so on. After the opening
    // seconds either side's anchors are allowed.
    if (Round() % 2 == 1) side = player.Team == GameTeam::Team1 ? GameTeam::Team2 : GameTeam::Team1;
    return anchor.Team == side;
}

}  // namespace skyrend::game
