#pragma once
// Infected: a team is out when none of its players is left (a player who died this round and is dead or a
// zombie no longer counts); the sides swap anchors every round, and the match ends after round
// (MaxRounds + 1) / 2 + 1. A session of fewer than two rounds plays a single round.

#include "game/modes/GameModeTeamBase.h"

namespace skyrend::game {

class GameModeInfected final : public GameModeTeamBase<GameModeInfected> {
public:
    static constexpr double FirstRoundStartingDuration = 10.0;
    static constexpr double LaterRoundStartingDuration = 5.0;
    static constexpr double TeamSpawnDuration = 5.0;

    double StartingDuration() const override {
        return Round() == 0 ? FirstRoundStartingDuration : LaterRoundStartingDuration;
    }
    bool IsGoalReached() const override;
    GameTeam GetWinningTeam() const override;
    bool IsFinalRound() const override;
    // Players of the team still in the round.
    std::int32_t RemainingCount(GameTeam team) const;

    bool FilterSpawnPoint(SkyrendGameCore& core, PlayerEntity& player, const PlayerSpawnAnchor& anchor,
                          double timeInProgress) override;
};

}  // namespace skyrend::game
