/*
 * Decides a free-for-all match from individual kill scores read live from the core's player list,
 * so the mode keeps no score of its own. Without a core the queries answer false.
 */
#include "game/modes/GameModeFFA.h"

#include <algorithm>

#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"

namespace skyrend::game {

void GameModeFFA::OnPlayerAdded(PlayerEntity& player) {
    GameModeBase::OnPlayerAdded(player);
    // Set after the base call, so that None is the value that stays.
    player.Team = GameTeam::None;
}

bool GameModeFFA::IsGoalReached() const {
    const SkyrendGameCore* core = ModeCore();
    if (core == nullptr || core->Session == nullptr) return false;
    const std::int32_t limit = core->Session->GoalLimit;
    return std::ranges::any_of(core->Players(),
                               [limit](const PlayerEntity* p) { return p->KillScore() >= limit; });
}

bool GameModeFFA::IsTied() const {
    const SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return false;
    const PlayerEntity* leader = nullptr;
    int equals = 0;
    for (const PlayerEntity* player : core->Players()) {
        if (leader == nullptr || player->KillScore() > leader->KillScore()) {
            leader = player;
            // A higher score discards the ties counted below it: 5, 5, 7 counts one equal, then
            // drops back to zero and is not tied.
            equals = 0;
        } else if (player->KillScore() == leader->KillScore()) {
            ++equals;
        }
    }
    return equals > 0;
}

bool GameModeFFA::IsPlayerWinning(const PlayerEntity& player) const {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return false;
    const auto& sorted = core->GetSortedPlayers(
        [](const PlayerEntity& a, const PlayerEntity& b) { return a.KillScore() > b.KillScore(); },
        GameTeam::None);
    const auto found = std::ranges::find(sorted, &player);
    // The half is rounded down: of five players the first two are winning, and a lone player is
    // not.
    return found != sorted.end() && found - sorted.begin() < static_cast<std::ptrdiff_t>(sorted.size() / 2);
}

}  // namespace skyrend::game
