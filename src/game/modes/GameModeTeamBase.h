#pragma once
// Base of the team modes: players are split into Team1 and Team2, a custom match honours a player's chosen
// team while it has room, the goal is reached when either team score reaches the session's goal limit (a
// limit of 0 means none), equal scores are a tie, and spawn anchors a few units from a living teammate are
// preferred. Modes refine the spawn filter and weight through the two hooks below.

#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/GameModeBase.h"
#include "game/modes/TeamModeRules.h"

namespace skyrend::game {

template <class T, class U = GameModeNetState>
class GameModeTeamBase : public GameModeBase<T, U> {
public:
    bool IsTeamBased() const override { return true; }

    void OnPlayerAdded(PlayerEntity& player) override {
        GameModeBase<T, U>::OnPlayerAdded(player);
        SkyrendGameCore* core = this->ModeCore();
        if (core == nullptr) return;
        if (core->Session == nullptr) {
            core->Logger().LogWarning(
                "HandleCustomGameTeamPreference called when game has no playlist! Auto assigning team");
            player.Team = GetTeamForPlayer(player);
        } else if (core->Session->IsCustom) {
            if (!TeamModeRules::KeepsChosenTeam(*core, player)) player.Team = GetTeamForPlayer(player);
        }
    }

    bool IsGoalReached() const override {
        const SkyrendGameCore* core = this->ModeCore();
        return core != nullptr && TeamModeRules::IsGoalReached(*core, this->Team1Score(), this->Team2Score());
    }
    bool IsTied() const override { return this->Team1Score() == this->Team2Score(); }

    const PlayerSpawnAnchor* GetSpawnPoint(PlayerEntity& player) override {
        SkyrendGameCore* core = this->ModeCore();
        if (core == nullptr) return nullptr;
        return this->_spawnRules.GetSpawnPoint(
            *core, player,
            [this, core](PlayerEntity& p, const PlayerSpawnAnchor& anchor, double timeInProgress) {
                return FilterSpawnPoint(*core, p, anchor, timeInProgress);
            },
            [this, core](PlayerEntity& p, const PlayerSpawnAnchor& anchor) {
                return GetSpawnWeight(*core, p, anchor);
            });
    }

    virtual GameTeam GetTeamForPlayer(PlayerEntity& player) {
        SkyrendGameCore* core = this->ModeCore();
        return core != nullptr ? TeamModeRules::GetTeamForPlayer(*core, player) : GameTeam::None;
    }

    virtual bool FilterSpawnPoint(SkyrendGameCore& core, PlayerEntity&, const PlayerSpawnAnchor& anchor,
                                  double) {
        return this->_spawnRules.FilterSpawnPoint(core, anchor);
    }
    // Lower is better.
    virtual float GetSpawnWeight(SkyrendGameCore& core, PlayerEntity& player,
                                 const PlayerSpawnAnchor& anchor) {
        return this->_spawnRules.GetSpawnWeight(core, player, anchor) +
               TeamModeRules::TeammateSpawnTerm(core, player, anchor);
    }
};

}  // namespace skyrend::game
