#pragma once
// Team deathmatch: kills by enemies score for the killer's team, environment deaths cost the victim's team a
// point, a lead of five gives the leading team the advantage (which re-tunes the bots), and for the first
// five seconds of play pawns spawn only at their own team's anchors.

#include "game/modes/GameModeTeamBase.h"

namespace skyrend::game {

class GameModeTDM final : public GameModeTeamBase<GameModeTDM> {
public:
    static constexpr std::int32_t TeamAdvantageScoreThreshold = TeamModeRules::TeamAdvantageScoreThreshold;
    static constexpr double TeamSpawnDuration = 5.0;

    void OnPlayerDied(const PlayerDeathInfo& death) override;

    bool FilterSpawnPoint(SkyrendGameCore& core, PlayerEntity& player, const PlayerSpawnAnchor& anchor,
                          double timeInProgress) override;
};

}  // namespace skyrend::game
