#pragma once
// The running match as the round bars read it: team scores, round state, the local player's team, the
// best kill scores of a free-for-all match and the survival wave. HasGame is false outside a match.
// Read from the client game service's one interface: its MatchInfo and its players.

#include <cstdint>
#include <optional>

#include "game/core/GameState.h"
#include "game/core/GameTeam.h"

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

struct RoundScores {
    bool HasGame = false;
    std::int32_t TeamOneScore = 0;
    std::int32_t TeamTwoScore = 0;
    std::int32_t GoalLimit = 0;  // 0 without a session
    std::int32_t MaxRounds = 0;  // 0 without a session
    game::GameState State = game::GameState::Idle;
    bool TeamBased = true;                          // no mode counts as team based
    std::optional<game::GameTeam> LocalPlayerTeam;  // none without a local player
    // Free for all: the local player's kill score while it has a pawn, and the best kill score of the other
    // players (0 when none is higher) while any other player has one.
    std::optional<std::int32_t> LocalKillScore;
    std::optional<std::int32_t> BestOtherKillScore;
    // Survival: the 0-based wave and the enemies left; none in other modes.
    std::optional<std::int32_t> Wave;
    std::int32_t EnemiesLeft = 0;
};

// The client game service's match (none: no game); the kill scores from its players.
RoundScores RoundScoresOf(const online::ISkyrendClientService* client);

}  // namespace skyrend::hud
