/*
 * Drives a two-sided score display from game signals. Each score is sorted into the friendly or
 * enemy side relative to the local player's team, then compared with that side's last score to
 * choose the animation. Animators are switched on for a limited time and noted with a deadline,
 * which SleepAnimators uses to switch them off again. Initialize replays the current scores and
 * state so the display does not wait for the first signal; Dispose undoes its registrations.
 */
#include "hud/overlays/FFRoundStateBar.h"

#include <string>

#include "engine/Time.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/modes/IGameMode.h"
#include "online/client/SkyrendClientService.h"

namespace skyrend::hud {

const int FFRoundStateBar::IsFullParam = engine::Animator::StringToHash("IsFull");
const int FFRoundStateBar::AddParam = engine::Animator::StringToHash("Add");
const int FFRoundStateBar::SubtractParam = engine::Animator::StringToHash("Subtract");
const int FFRoundStateBar::VisibleParam = engine::Animator::StringToHash("Visible");

// Without a running game the defaults go back with HasGame unset, which makes OnScoreChanged
// ignore them. Mode, session and local player are each optional, and a missing one leaves its
// fields at their defaults.
RoundScores ClientRoundScores::Scores() const {
    RoundScores scores;
    const game::SkyrendGameCore* core = _client ? _client->GameInstance() : nullptr;
    if (core == nullptr) return scores;
    scores.HasGame = true;
    if (const game::IGameMode* mode = core->GameMode()) {
        scores.TeamOneScore = mode->Team1Score();
        scores.TeamTwoScore = mode->Team2Score();
        scores.State = mode->State();
    }
    if (const game::SessionEntity* session = core->Session) scores.GoalLimit = session->GoalLimit;
    if (const game::PlayerEntity* local = _client->LocalPlayer()) scores.LocalPlayerTeam = local->Team;
    return scores;
}

using B = FFRoundStateBar;

void FFRoundStateBar::Initialize() {
    if (GameStateChangedSignal) GameStateChangedSignal->Register(this, &B::OnGameStateChanged);
    if (TeamScoreChangedSignal) {
        // OnScoreChanged is overloaded, so the cast picks the two-argument handler; Dispose needs
        // the same cast to name the same one.
        TeamScoreChangedSignal->Register(
            this, static_cast<void (B::*)(game::GameTeam, std::int32_t)>(&B::OnScoreChanged));
    }
    if (GameplayUIStateChangeSignal)
        GameplayUIStateChangeSignal->Register(this, &B::OnGameplayUIStateChanged);
    if (PlayerCreatedSignal) PlayerCreatedSignal->Register(this, &B::OnPlayerCreated);
    if (CozyBarActiveSignal) CozyBarActiveSignal->Register(this, &B::OnCozyBarActive);
    _initialized = true;
    // No real score equals -1, so even a starting 0 counts as a change and sets every bar's
    // visibility. This has to precede the two replayed scores.
    _lastFriendlyScore = _lastEnemyScore = -1;
    const RoundScores scores = Scores();
    OnScoreChanged(game::GameTeam::Team1, scores.TeamOneScore);
    OnScoreChanged(game::GameTeam::Team2, scores.TeamTwoScore);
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
    // Teams are compared as bit masks: one shared bit is enough to make the score friendly.
    const bool friendly = (static_cast<int>(localTeam) & static_cast<int>(team)) != 0;
    Side& side = friendly ? Friendly : Enemy;
    // The last score belongs to the side on screen, not to the team, so it is picked together with
    // the side.
    std::int32_t& last = friendly ? _lastFriendlyScore : _lastEnemyScore;
    // The animations need the old score, so the last score is overwritten only afterwards; the
    // full check below then sees the new value.
    UpdateTeamAnimations(score, last, side);
    if (side.Score != nullptr) side.Score->SetText(std::to_string(score));
    last = score;
    UpdateFullAnimations(_lastFriendlyScore, _lastEnemyScore, scores.GoalLimit);
}

// Repaints both sides after the local team may have changed. With team 1 at 2 and team 2 at 5, a
// switch from team 1 to team 2 takes the enemy side from 5 to 2, a subtract, and the friendly side
// from 2 to 5, an add.
void FFRoundStateBar::RescoreBothSides(game::GameTeam localTeam) {
    const RoundScores scores = Scores();
    OnScoreChanged(localTeam, game::GameTeam::Team1, scores.TeamOneScore);
    OnScoreChanged(localTeam, game::GameTeam::Team2, scores.TeamTwoScore);
}

// Does nothing unless the side has all three animators and at least one bar. An unchanged score
// also returns early, so repeated scores do not fire the triggers again.
void FFRoundStateBar::UpdateTeamAnimations(std::int32_t score, std::int32_t lastScore, const Side& side) {
    if (side.ScoreAnimator == nullptr || side.BarAnimator == nullptr || side.FuelCellAnimator == nullptr ||
        side.Bars.empty() || score == lastScore)
        return;
    const int trigger = score > lastScore ? AddParam : SubtractParam;
    for (engine::Animator* animator : {side.ScoreAnimator, side.BarAnimator, side.FuelCellAnimator}) {
        EnableAnimator(animator, EnableAnimatorDuration);
        animator->SetTrigger(trigger);
    }
    for (std::size_t i = 0; i < side.Bars.size(); ++i) {
        if (side.Bars[i] == nullptr) continue;
        EnableAnimator(side.Bars[i], EnableAnimatorDuration);
        // A score of 2 shows bars 0 and 1 and hides the rest; a score above the number of bars
        // shows them all.
        side.Bars[i]->SetBool(VisibleParam, static_cast<std::int32_t>(i) < score);
    }
}

void FFRoundStateBar::UpdateFullAnimations(std::int32_t friendly, std::int32_t enemy, std::int32_t goal) {
    const auto update = [this](engine::Animator* bar, bool full) {
        if (bar == nullptr) return;
        // A full bar gets duration 0, which cancels the deadline UpdateTeamAnimations may just
        // have set, so its animator stays on. A bar that is not full goes back to sleeping after
        // the usual time.
        EnableAnimator(bar, full ? 0.0f : EnableAnimatorDuration);
        bar->SetBool(IsFullParam, full);
    };
    // Reaching the goal is not enough, the side must also lead: with a goal of 3, a 3 to 3 score
    // fills neither bar and 4 to 3 fills the friendly one.
    update(Friendly.BarAnimator, friendly >= goal && friendly > enemy);
    update(Enemy.BarAnimator, enemy >= goal && enemy > friendly);
}

// Switches an animator on and keeps at most one deadline for it: a positive duration replaces the
// old deadline, while zero removes it and leaves the animator on until a later timed call.
void FFRoundStateBar::EnableAnimator(engine::Animator* animator, float duration) {
    const float now = engine::Time::ScaledTime();
    for (auto it = _enabledAnimators.rbegin(); it != _enabledAnimators.rend(); ++it) {
        if (it->first != animator) continue;
        if (duration > 0.0f) {
            it->second = now + duration;
        } else {
            // The base of a reverse iterator points one element past it, so the step forward gives
            // the matching element. The erase invalidates the loop's iterators, which is why the
            // branch ends in a return.
            _enabledAnimators.erase(std::next(it).base());
        }
        animator->SetEnabled(true);
        return;
    }
    if (duration > 0.0f) _enabledAnimators.emplace_back(animator, now + duration);
    animator->SetEnabled(true);
}

void FFRoundStateBar::SleepAnimators() {
    const float now = engine::Time::ScaledTime();
    // Walking from the back lets an entry be erased without skipping the next one. Deadlines use
    // scaled time, so they stand still while the time scale is zero.
    for (std::size_t i = _enabledAnimators.size(); i-- > 0;) {
        if (_enabledAnimators[i].second >= now) continue;
        // An animator may have been destroyed before its deadline; its entry is then dropped
        // without touching it.
        if (engine::IsAlive(_enabledAnimators[i].first)) _enabledAnimators[i].first->SetEnabled(false);
        _enabledAnimators.erase(_enabledAnimators.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void FFRoundStateBar::OnGameStateChanged(game::GameState state) {
    switch (state) {
        case game::GameState::Idle:
        case game::GameState::Skirmish:
        case game::GameState::Starting:
        case game::GameState::GameOver:
            Display(false);
            break;
        case game::GameState::Progress:
        case game::GameState::Overtime:
        case game::GameState::SuddenDeath:
            Display(true);
            break;
        // Other states leave the bar as it was.
        default:
            break;
    }
}

// Runs for each created player, not just the local one; when the scores have not moved, the early
// return in UpdateTeamAnimations keeps the triggers quiet.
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
    // The flag is inverted: an active cozy bar clears this bar's visibility, and an inactive one
    // sets it.
    if (Animator != nullptr) Animator->SetBool(VisibleParam, !active);
}

}  // namespace skyrend::hud
