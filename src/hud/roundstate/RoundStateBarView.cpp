/*
 * Drives the two-sided round bar from match signals: clock, scores, visibility and the countdown
 * between rounds. Score handlers read a fresh RoundScores snapshot, pick the side by the local
 * player's team and end in ShowScore, which remembers the previous score to detect a rise.
 * OnGameStateChanged stores the state that OnRoundChanged tests, so Starting must have arrived
 * before the round number for the countdown to show. Free-for-all scores take a separate path,
 * armed by the intro or spectating state and written at spawn.
 */
#include "hud/roundstate/RoundStateBarView.h"

#include "localization/catalogue/Loc.h"
#include "localization/texts/TermPicks.h"

namespace skyrend::hud {

const int RoundStateBarView::VisibleParam = engine::Animator::StringToHash("Visible");
const int RoundStateBarView::AddParam = engine::Animator::StringToHash("Add");

namespace {

bool SharesBit(game::GameTeam a, game::GameTeam b) {
    // Teams are compared as bit masks, so a value covering several teams matches any of them.
    return (static_cast<int>(a) & static_cast<int>(b)) != 0;
}

}  // namespace

using B = RoundStateBarView;

// One list serves both adding and removing, so a signal added here is also removed on Dispose.
void RoundStateBarView::Listen(bool add) {
    ListenTo(add, GameStateChangedSignal, this, &B::OnGameStateChanged);
    ListenTo(add, RoundChangedSignal, this, &B::OnRoundChanged);
    ListenTo(add, TeamScoreChangedSignal, this, &B::OnTeamScoreChanged);
    ListenTo(add, GameTimerChangedSignal, this, &B::OnGameTimerChanged);
    ListenTo(add, TimerStoppedChangedSignal, this, &B::OnTimerStoppedChanged);
    ListenTo(add, PlayerCreatedSignal, this, &B::OnPlayerCreated);
    ListenTo(add, PawnKilledSignal, this, &B::OnPawnKilled);
    ListenTo(add, GameplayUIStateChangeSignal, this, &B::OnGameplayUIStateChanged);
    ListenTo(add, CozyBarActiveSignal, this, &B::OnCozyBarActive);
}

void RoundStateBarView::Initialize() {
    Listen(true);
    _initialized = true;
    _prevFriendlyScore = _prevEnemyScore = 0;
    if (FriendlyScore != nullptr) FriendlyScore->SetText("0");
    if (EnemyScore != nullptr) EnemyScore->SetText("0");
    // Applies the current state by hand, since a signal reports only changes made after listening
    // began.
    OnGameStateChanged(Scores().State);
}

void RoundStateBarView::Dispose() {
    // Makes a second Dispose, or one without Initialize, do nothing.
    if (!_initialized) return;
    _initialized = false;
    Listen(false);
}

void RoundStateBarView::Display(bool show) {
    GetGameObject().SetActive(show);
    if (show && Animator != nullptr) {
        // The animator is enabled before its parameter is set, and goes back to sleep a second
        // after the last wake.
        _enabledAnimators.Wake(Animator, EnableAnimatorDuration);
        Animator->SetBool(VisibleParam, true);
    }
}

void RoundStateBarView::OnGameStateChanged(game::GameState state) {
    // The step before a state change says nothing about jitter after it, so the next one-second
    // step shows in either direction.
    _clock.ForgetStep();
    _gameState = state;
    const std::optional<bool> shown = RoundBarShown(state);
    // Idle, Skirmish and Starting clear both scores, so the next round's first point counts as a
    // rise. Game over hides the bar but keeps the final scores, and a state without an answer
    // changes neither.
    if (shown && !*shown && state != game::GameState::GameOver) {
        _prevFriendlyScore = _prevEnemyScore = 0;
        if (FriendlyScore != nullptr) FriendlyScore->SetText("0");
        if (EnemyScore != nullptr) EnemyScore->SetText("0");
    }
    if (shown) Display(*shown);
}

void RoundStateBarView::OnGameTimerChanged(double time) {
    _clock.Show(ClockText, time);
}

void RoundStateBarView::OnTimerStoppedChanged(bool stopped) {
    RoundClock::ShowStopped(ClockText, stopped);
}

void RoundStateBarView::OnTeamScoreChanged(game::GameTeam team, std::int32_t score) {
    // Without a local player the bar is seen from team 1's side.
    ApplyScore(Scores().LocalPlayerTeam.value_or(game::GameTeam::Team1), team, score);
}

void RoundStateBarView::ApplyScore(game::GameTeam localTeam, game::GameTeam team, std::int32_t score) {
    const RoundScores scores = Scores();
    if (!scores.HasGame) return;
    // Outside team modes every team score is the player's own.
    if (!SharesBit(localTeam, team) && scores.TeamBased) {
        ShowScore(EnemyScore, EnemyScoreAnimator, _prevEnemyScore, score);
    } else {
        ShowScore(FriendlyScore, FriendlyScoreAnimator, _prevFriendlyScore, score);
    }
}

void RoundStateBarView::ShowScore(engine::ui::Text* label, engine::Animator* animator, std::int32_t& previous,
                                  std::int32_t score) {
    // Only a rise plays "Add": from 2 to 3 it triggers, while a repeated 3 or a reset to 0 just
    // rewrites the text.
    if (animator != nullptr && score > previous) {
        _enabledAnimators.Wake(animator, EnableAnimatorDuration);
        animator->SetTrigger(AddParam);
    }
    // Stored even without a label or an animator, so the next comparison uses the latest score.
    previous = score;
    if (label != nullptr) label->SetText(std::to_string(score));
}

void RoundStateBarView::ApplyBothTeams(game::GameTeam localTeam) {
    const RoundScores scores = Scores();
    ApplyScore(localTeam, game::GameTeam::Team1, scores.TeamOneScore);
    ApplyScore(localTeam, game::GameTeam::Team2, scores.TeamTwoScore);
}

void RoundStateBarView::OnPlayerCreated(vireo::IEntityFacade*) {
    // The local team may become known only now, which can swap the sides, so both scores are
    // written again. Without a local team the labels stay.
    if (const std::optional<game::GameTeam> local = Scores().LocalPlayerTeam) ApplyBothTeams(*local);
}

void RoundStateBarView::OnGameplayUIStateChanged(GameplayUIState state) {
    if (state == GameplayUIState::Intro || state == GameplayUIState::Spectating) {
        const RoundScores scores = Scores();
        if (scores.TeamBased) {
            ApplyBothTeams(scores.LocalPlayerTeam.value_or(game::GameTeam::Team1));
        } else {
            // Kill scores wait for Spawned, because they are read only from players that have a
            // pawn.
            _updateFFAScore = true;
        }
    } else if (state == GameplayUIState::Spawned) {
        UpdateFreeForAll();
    }
}

void RoundStateBarView::UpdateFreeForAll() {
    if (!_updateFFAScore) return;
    const RoundScores scores = Scores();
    // Leaves the request pending, as team scores are written by ApplyBothTeams instead.
    if (scores.TeamBased) return;
    // A side without a pawn keeps its text.
    if (scores.LocalKillScore && FriendlyScore != nullptr)
        FriendlyScore->SetText(std::to_string(*scores.LocalKillScore));
    if (scores.BestOtherKillScore && EnemyScore != nullptr)
        EnemyScore->SetText(std::to_string(*scores.BestOtherKillScore));
    // One request gives one refresh, even when a side had no score to show.
    _updateFFAScore = false;
}

void RoundStateBarView::OnRoundChanged(std::int32_t round) {
    const RoundScores scores = Scores();
    // Shows between rounds only: with MaxRounds 3, rounds 1 and 2 pass, while 0 and 3 do not.
    if (round < 1 || _gameState != game::GameState::Starting || round >= scores.MaxRounds) return;
    const std::string_view title =
        localization::TermPicks::OutroKey(scores.TeamOneScore, scores.TeamTwoScore);
    if (TeamCountdown == nullptr) return;
    TeamCountdown->Init(Loc::TranslateOrKey(title), Loc::TranslateOrKey("countdown.roundover"), true, false);
    TeamCountdown->Show();
}

void RoundStateBarView::OnCozyBarActive(bool active) {
    if (Animator == nullptr) return;
    _enabledAnimators.Wake(Animator, EnableAnimatorDuration);
    // The cozy bar takes this bar's place: active hides it through the animator, inactive brings
    // it back. The game object itself stays active.
    Animator->SetBool(VisibleParam, !active);
}

}  // namespace skyrend::hud
