#pragma once
// Free for all: nobody has a team; the goal is a kill score (kills minus suicides) reaching the session's
// goal limit, and the match is tied while the best kill score is shared.

#include "game/modes/GameModeBase.h"

namespace skyrend::game {

class GameModeFFA final : public GameModeBase<GameModeFFA> {
public:
    void OnPlayerAdded(PlayerEntity& player) override;
    bool IsGoalReached() const override;
    bool IsTied() const override;
    // In the better half by kill score.
    bool IsPlayerWinning(const PlayerEntity& player) const override;
};

}  // namespace skyrend::game
