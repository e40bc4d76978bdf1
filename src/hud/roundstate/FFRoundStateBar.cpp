/*
 * Shows both teams' scores on the round bar and animates each change. Signals and the first fill
 * in Initialize lead to the three-argument OnScoreChanged, which picks the side, animates it
 * against that side's last score, writes the text and then updates the full state of both bars.
 * The last scores belong to the friendly and enemy sides, not to teams, so a change of local team
 * means scoring both sides again.
 */
#include "hud/roundstate/FFRoundStateBar.h"

#include <string>

namespace skyrend::hud {

const int FFRoundStateBar::IsFullParam = engine::Animator::StringToHash("IsFull");
const int FFRoundStateBar::AddParam = engine::Animator::StringToHash("Add");
const int FFRoundStateBar::SubtractParam = engine::Animator::StringToHash("Subtract");
const int FFRoundStateBar::VisibleParam = engine::Animator::StringToHash("Visible");

using B = FFRoundStateBar;

void FFRoundStateBar::Initialize() {
    if (GameStateChangedSignal) GameStateChangedSignal->Register(this, &B::OnGameStateChanged);
    if (TeamScoreChangedSignal) {
        // OnScoreChanged is overloaded, so the cast picks the two-argument form; Dispose must name
        // the same one to unregister it.
        TeamScoreChangedSignal->Register(
            this, static_cast<void (B::*)(game::GameTeam, std::int32_t)>(&B::OnScoreChanged));
    }
    if (GameplayUIStateChangeSignal)
        GameplayUIStateChangeSignal->Register(this, &B::OnGameplayUIStateChanged);
    if (PlayerCreatedSignal) PlayerCreatedSignal->Register(this, &B::OnPlayerCreated);
    if (CozyBarActiveSignal) CozyBarActiveSignal->Register(this, &B::OnCozyBarActive);
    _initialized = true;
    // No real score is -1, so even a score of 0 counts as a change and sets the bars on the first
    // fill.
    _lastFriendlyScore = _lastEnemyScore = -1;
    const RoundScores scores = Scores();
    OnScoreChanged(game::GameTeam::Team1, scores.TeamOneScore);
    OnScoreChanged(game::GameTeam::Team2, scores.TeamTwoScore);
    // The signal reports later changes only, so the current state is applied by hand.
    OnGameStateChanged(scores.State);
}

void FFRoundStateBar::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (GameStateChangedSignal) GameStateChangedSignal->UnRegister(this, &B::OnGameStateChanged);
    if (TeamScoreChangedSignal) {
        TeamScoreChangedSignal->UnRegister(
            this, static_cast<void (B::*)(game::GameTeam, std::int32_t)>(&B::OnScoreChanged));
    }
    if (GameplayUIStateChangeSignal)
        GameplayUIStateChangeSignal->UnRegister(this, &B::OnGameplayUIStateChanged);
    if (PlayerCreatedSignal) PlayerCreatedSignal->UnRegister(this, &B::OnPlayerCreated);
    if (CozyBarActiveSignal) CozyBarActiveSignal->UnRegister(this, &B::OnCozyBarActive);
}

void FFRoundStateBar::OnScoreChanged(game::GameTeam team, std::int32_t score) {
    // A spectator sees team 1 as the friendly side.
    OnScoreChanged(Scores().LocalPlayerTeam.value_or(game::GameTeam::Team1), team, score);
}

void FFRoundStateBar::OnScoreChanged(game::GameTeam localTeam, game::GameTeam team, std::int32_t score) {
    const RoundScores scores = Scores();
    if (!scores.HasGame) return;
    const bool friendly = (static_cast<int>(localTeam) & static_cast<int>(team)) != 0;
    Side& side = friendly ? Friendly : Enemy;
    std::int32_t& last = friendly ? _lastFriendlyScore : _lastEnemyScore;
    // The animations compare the new score with the old one, so the stored value is replaced only
    // after them, and before the full check that reads both.
    UpdateTeamAnimations(score, last, side);
    if (side.Score != nullptr) side.Score->SetText(std::to_string(score));
    last = score;
    UpdateFullAnimations(_lastFriendlyScore, _lastEnemyScore, scores.GoalLimit);
}

// If team 1 leads 2 to 1 as the friendly side and the local team becomes team 2, the enemy side
// goes from 1 to 2 and plays Add, while the friendly side goes from 2 to 1 and plays Subtract.
void FFRoundStateBar::RescoreBothSides(game::GameTeam localTeam) {
    const RoundScores scores = Scores();
    OnScoreChanged(localTeam, game::GameTeam::Team1, scores.TeamOneScore);
    OnScoreChanged(localTeam, game::GameTeam::Team2, scores.TeamTwoScore);
}

void FFRoundStateBar::UpdateTeamAnimations(std::int32_t score, std::int32_t lastScore, const Side& side) {
    // A side lacking one of its animators or its bars plays nothing; the caller still writes its
    // score text.
    if (side.ScoreAnimator == nullptr || side.BarAnimator == nullptr || side.FuelCellAnimator == nullptr ||
        side.Bars.empty() || score == lastScore)
        return;
    const int trigger = score > lastScore ? AddParam : SubtractParam;
    for (engine::Animator* animator : {side.ScoreAnimator, side.BarAnimator, side.FuelCellAnimator}) {
        _enabledAnimators.Wake(animator, EnableAnimatorDuration);
        animator->SetTrigger(trigger);
    }
    for (std::size_t i = 0; i < side.Bars.size(); ++i) {
        if (side.Bars[i] == nullptr) continue;
        _enabledAnimators.Wake(side.Bars[i], EnableAnimatorDuration);
        // A score of 2 shows bars 0 and 1 and hides the rest; a score above the number of bars
        // shows them all.
        side.Bars[i]->SetBool(VisibleParam, static_cast<std::int32_t>(i) < score);
    }
}

void FFRoundStateBar::UpdateFullAnimations(std::int32_t friendly, std::int32_t enemy, std::int32_t goal) {
    const auto update = [this](engine::Animator* bar, bool full) {
        if (bar == nullptr) return;
        _enabledAnimators.Wake(bar, full ? 0.0f : EnableAnimatorDuration);
        bar->SetBool(IsFullParam, full);
    };
    // A full bar needs the goal and the lead: with a goal of 3, 3 to 2 fills one bar and 3 to 3
    // fills neither.
    update(Friendly.BarAnimator, friendly >= goal && friendly > enemy);
    update(Enemy.BarAnimator, enemy >= goal && enemy > friendly);
}

void FFRoundStateBar::OnGameStateChanged(game::GameState state) {
    // A state for which RoundBarShown gives no answer leaves the bar as it is.
    if (const std::optional<bool> shown = RoundBarShown(state)) Display(*shown);
}

void FFRoundStateBar::OnPlayerCreated(vireo::IEntityFacade*) {
    // The local player's team is known once its player exists: both sides follow it from then on.
    if (const std::optional<game::GameTeam> local = Scores().LocalPlayerTeam) RescoreBothSides(*local);
}

void FFRoundStateBar::OnGameplayUIStateChanged(GameplayUIState state) {
    if (state == GameplayUIState::Spectating) {
        RescoreBothSides(Scores().LocalPlayerTeam.value_or(game::GameTeam::Team1));
    }
}

void FFRoundStateBar::OnCozyBarActive(bool active) {
    // The bar gives way while the cozy bar is active and returns when it is not.
    if (Animator != nullptr) Animator->SetBool(VisibleParam, !active);
}

}  // namespace skyrend::hud
