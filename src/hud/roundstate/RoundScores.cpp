#include "hud/roundstate/RoundScores.h"

#include <algorithm>

#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/GameModeSurvival.h"
#include "game/modes/IGameMode.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

RoundScores ClientRoundScores::Scores() const {
    RoundScores scores;
    const game::SkyrendGameCore* core = _client ? _client->GameInstance() : nullptr;
    if (core == nullptr) return scores;
    scores.HasGame = true;
    if (const game::IGameMode* mode = core->GameMode()) {
        scores.TeamOneScore = mode->Team1Score();
        scores.TeamTwoScore = mode->Team2Score();
        scores.State = mode->State();
        scores.TeamBased = mode->IsTeamBased();
        if (const auto* survival = dynamic_cast<const game::GameModeSurvival*>(mode)) {
            scores.Wave = survival->Wave;
            scores.EnemiesLeft = survival->EnemiesLeft;
        }
    }
    if (const game::SessionEntity* session = core->Session) {
        scores.GoalLimit = session->GoalLimit;
        scores.MaxRounds = session->MaxRounds;
    }
    const game::PlayerEntity* local = _client->LocalPlayer();
    if (local != nullptr) scores.LocalPlayerTeam = local->Team;
    std::int32_t best = 0;
    bool otherPawn = false;
    for (const game::PlayerEntity* player : core->Players()) {
        if (player == local) {
            if (player->ControlledEntity() != nullptr) scores.LocalKillScore = player->KillScore();
            continue;
        }
        best = std::max(best, player->KillScore());
        otherPawn = otherPawn || player->ControlledEntity() != nullptr;
    }
    if (otherPawn) scores.BestOtherKillScore = best;
    return scores;
}

}  // namespace skyrend::hud
