#pragma once
// The round state bar of the versus modes other than fuel frenzy: the round clock in the middle, the
// friendly score on one side and the enemy's on the other (in free for all the local player's kill score
// and the best of the others'), shown while a round runs, with the team countdown banner announcing the
// result between the rounds of a multi-round match.

#include <cstdint>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "hud/overlays/CountdownTimers.h"
#include "hud/roundstate/RoundClock.h"
#include "hud/roundstate/RoundScores.h"
#include "hud/state/HudSignals.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class RoundStateBarView final : public zarvo::ZarvoBehaviour,
                                public zarvo::IInitialize,
                                public zarvo::IDisposable {
public:
    static constexpr float EnableAnimatorDuration = 1.0f;
    static const int VisibleParam, AddParam;

    // Designer references; the animators may be missing.
    engine::ui::Text* ClockText = nullptr;
    engine::ui::Text* FriendlyScore = nullptr;
    engine::ui::Text* EnemyScore = nullptr;
    engine::Animator* Animator = nullptr;
    engine::Animator* FriendlyScoreAnimator = nullptr;
    engine::Animator* EnemyScoreAnimator = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<online::RoundChangedSignal> RoundChangedSignal;
    std::shared_ptr<online::TeamScoreChangedSignal> TeamScoreChangedSignal;
    std::shared_ptr<online::GameTimerChangedSignal> GameTimerChangedSignal;
    std::shared_ptr<online::TimerStoppedChangedSignal> TimerStoppedChangedSignal;
    std::shared_ptr<online::PlayerCreatedSignal> PlayerCreatedSignal;
    std::shared_ptr<online::PawnKilledSignal> PawnKilledSignal;  // any death recomputes free-for-all scores
    std::shared_ptr<hud::GameplayUIStateChangeSignal> GameplayUIStateChangeSignal;
    std::shared_ptr<hud::CozyBarActiveSignal> CozyBarActiveSignal;
    std::shared_ptr<online::ISkyrendClientService> Match;
    ITeamCountdown* TeamCountdown = nullptr;

    void Initialize() override;
    void Dispose() override;

    void OnGameStateChanged(game::GameState state);
    void OnRoundChanged(std::int32_t round);
    void OnTeamScoreChanged(game::GameTeam team, std::int32_t score);
    void OnGameTimerChanged(double time);
    void OnTimerStoppedChanged(bool stopped);
    void OnPlayerCreated(vireo::IEntityFacade* player);
    void OnGameplayUIStateChanged(GameplayUIState state);
    void OnCozyBarActive(bool active);
    // Any death: the free-for-all scores are recounted after the frame.
    void OnPawnKilled(game::PlayerEntity* const&, game::PlayerEntity* const&, const online::KillInfo&) {
        _updateFFAScore = true;
    }
    // The free-for-all scores after the frame's updates.
    void UpdateFreeForAll();

    std::size_t AwakeAnimatorCount() const { return _enabledAnimators.Count(); }

protected:
    void Update() override { _enabledAnimators.Sleep(); }
    void LateUpdate() override { UpdateFreeForAll(); }

private:
    RoundScores Scores() const { return RoundScoresOf(Match.get()); }
    void ApplyScore(game::GameTeam localTeam, game::GameTeam team, std::int32_t score);
    void ShowScore(engine::ui::Text* label, engine::Animator* animator, std::int32_t& previous,
                   std::int32_t score);
    void ApplyBothTeams(game::GameTeam localTeam);
    void Display(bool show);
    void Listen(bool add);

    RoundClock _clock{-1};
    std::int32_t _prevFriendlyScore = 0;
    std::int32_t _prevEnemyScore = 0;
    bool _updateFFAScore = false;
    game::GameState _gameState = game::GameState::Idle;
    AnimatorWakeList _enabledAnimators;
    bool _initialized = false;
};

}  // namespace skyrend::hud
