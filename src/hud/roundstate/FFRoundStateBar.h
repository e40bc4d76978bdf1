#pragma once
// The fuel frenzy mode's round state bar: each team's score as a number and as cell segments, the
// friendly side (the local player's team, team 1 for a spectator) on one side and the enemy's on the
// other, with "Add" and "Subtract" on every change and "IsFull" for a side that has reached the goal and
// leads. Each animator runs only for a second after it was told to play something; a full bar's stays on.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "hud/roundstate/RoundClock.h"
#include "hud/roundstate/RoundScores.h"
#include "hud/state/HudSignals.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class FFRoundStateBar final : public zarvo::ZarvoBehaviour,
                              public zarvo::IInitialize,
                              public zarvo::IDisposable {
public:
    static constexpr float EnableAnimatorDuration = 1.0f;
    static const int IsFullParam, AddParam, SubtractParam, VisibleParam;

    struct Side {
        engine::ui::Text* Score = nullptr;
        engine::Animator* ScoreAnimator = nullptr;
        engine::Animator* BarAnimator = nullptr;
        engine::Animator* FuelCellAnimator = nullptr;
        std::vector<engine::Animator*> Bars;  // one segment per cell
    };

    // Designer references.
    engine::Animator* Animator = nullptr;
    Side Friendly;
    Side Enemy;

    // Injected; any may be missing.
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<online::TeamScoreChangedSignal> TeamScoreChangedSignal;
    std::shared_ptr<online::ISkyrendClientService> Match;
    std::shared_ptr<online::PlayerCreatedSignal> PlayerCreatedSignal;
    std::shared_ptr<hud::GameplayUIStateChangeSignal> GameplayUIStateChangeSignal;
    std::shared_ptr<hud::CozyBarActiveSignal> CozyBarActiveSignal;

    void Initialize() override;
    void Dispose() override;
    void Display(bool show) { GetGameObject().SetActive(show); }

    void OnScoreChanged(game::GameTeam team, std::int32_t score);
    void OnGameStateChanged(game::GameState state);
    void OnPlayerCreated(vireo::IEntityFacade* player);
    void OnGameplayUIStateChanged(GameplayUIState state);
    void OnCozyBarActive(bool active);

    std::int32_t LastFriendlyScore() const { return _lastFriendlyScore; }
    std::int32_t LastEnemyScore() const { return _lastEnemyScore; }
    // Animators with a pending switch-off.
    std::size_t AwakeAnimatorCount() const { return _enabledAnimators.Count(); }

protected:
    void Update() override { _enabledAnimators.Sleep(); }

private:
    RoundScores Scores() const { return RoundScoresOf(Match.get()); }
    void OnScoreChanged(game::GameTeam localTeam, game::GameTeam team, std::int32_t score);
    void RescoreBothSides(game::GameTeam localTeam);
    void UpdateTeamAnimations(std::int32_t score, std::int32_t lastScore, const Side& side);
    void UpdateFullAnimations(std::int32_t friendly, std::int32_t enemy, std::int32_t goal);

    std::int32_t _lastFriendlyScore = -1;
    std::int32_t _lastEnemyScore = -1;
    AnimatorWakeList _enabledAnimators;
    bool _initialized = false;
};

}  // namespace skyrend::hud
