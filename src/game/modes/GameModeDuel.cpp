/*
 * Duel keeps three item types out of the spawn rules before the shared team setup runs, and passes
 * each death to the base first and then to TeamModeRules for scoring.
 */
#include "game/modes/GameModeDuel.h"

#include <algorithm>

namespace skyrend::game {

void GameModeDuel::Initialize() {
    for (SpawnItemType excluded :
         {SpawnItemType::Invisibility, SpawnItemType::DoubleDamage, SpawnItemType::PerkCharge}) {
        // A pooled mode is initialised again: keep one entry per type.
        if (std::ranges::find(_spawnRules.ExcludeItemSpawnAnchors, excluded) ==
            _spawnRules.ExcludeItemSpawnAnchors.end()) {
            _spawnRules.ExcludeItemSpawnAnchors.push_back(excluded);
        }
    }
    GameModeTeamBase::Initialize();
}

void GameModeDuel::OnPlayerDied(const PlayerDeathInfo& death) {
    GameModeTeamBase::OnPlayerDied(death);
    TeamModeRules::ScoreDeath(*this, death);
}

}  // namespace skyrend::game
