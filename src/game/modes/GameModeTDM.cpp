/*
 * Adds scoring and advantage tracking to the team base's death hook, and an anchor-team test to
 * its spawn filter.
 */
#include "game/modes/GameModeTDM.h"

#include "game/arena/PlayerSpawnAnchor.h"

namespace skyrend::game {

void GameModeTDM::OnPlayerDied(const PlayerDeathInfo& death) {
    GameModeTeamBase::OnPlayerDied(death);
    // Skirmish deaths still reach the base hook, but change neither score nor advantage.
    if (State() == GameState::Skirmish) return;
    TeamModeRules::ScoreDeath(*this, death);
    TeamModeRules::UpdateAdvantage(*this, _advantageTeam, _disadvantageTeam);
}

bool GameModeTDM::FilterSpawnPoint(SkyrendGameCore& core, PlayerEntity& player,
                                   const PlayerSpawnAnchor& anchor, double timeInProgress) {
    if (!GameModeTeamBase::FilterSpawnPoint(core, player, anchor, timeInProgress)) return false;
    // At exactly 5.0 the team test is already off.
    return timeInProgress >= TeamSpawnDuration || anchor.Team == player.Team;
}

}  // namespace skyrend::game
