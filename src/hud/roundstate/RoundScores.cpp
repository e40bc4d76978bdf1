/*
 * Copies the running match into a plain RoundScores snapshot, so a caller has to ask again to see
 * later changes. Without a client or a room it returns the defaults, with HasGame false.
 */
#include "hud/roundstate/RoundScores.h"

#include <algorithm>

#include "game/entities/PlayerEntity.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

RoundScores RoundScoresOf(const online::ISkyrendClientService* client) {
    RoundScores scores;
    if (client == nullptr) return scores;
    const online::MatchInfo match = client->Match();
    if (!match.InRoom) return scores;
    scores.HasGame = true;
    scores.TeamOneScore = match.Team1Score;
    scores.TeamTwoScore = match.Team2Score;
    scores.State = match.State;
    scores.TeamBased = match.IsTeamBased;
    scores.Wave = match.Wave;
    scores.EnemiesLeft = match.EnemiesLeft;
    scores.GoalLimit = match.GoalLimit;
    scores.MaxRounds = match.MaxRounds;
    scores.LocalPlayerTeam = match.LocalPlayerTeam;
    const game::PlayerEntity* local = client->LocalPlayer();
    // Starts at 0, so negative scores of the others read as 0.
    std::int32_t best = 0;
    bool otherPawn = false;
    for (const game::PlayerEntity* player : client->Players()) {
        if (player == local) {
            if (player->ControlledEntity() != nullptr) scores.LocalKillScore = player->KillScore();
            continue;
        }
        best = std::max(best, player->KillScore());
        // One pawn among the others is enough: a 3 without a pawn and a 1 with one give a best of
        // 3.
        otherPawn = otherPawn || player->ControlledEntity() != nullptr;
    }
    if (otherPawn) scores.BestOtherKillScore = best;
    return scores;
}

}  // namespace skyrend::hud
