/*
 * Turns state changes and timer ticks into calls on the countdown view. OnGameStateChanged stores
 * the new state first, and HandleCountdown reads it to decide whether to count and from which
 * second. Both ask for fresh match info on each call and stay quiet while the team countdown or
 * the mode intro plays. Initialize registers the two handlers and takes up a phase already
 * running; Dispose undoes this and also runs from the destructor.
 */
#include "hud/overlays/CountdownTimerController.h"

#include <cmath>
#include <string>

#include "foundation/util/LUTUtility.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

using game::GameState;
using C = CountdownTimerController;

namespace {

bool IsCounting(GameState state) {
    return state == GameState::Starting || state == GameState::Progress || state == GameState::Overtime ||
           state == GameState::SuddenDeath;
}

}  // namespace

CountdownTimerController::~CountdownTimerController() {
    Dispose();
}

void CountdownTimerController::Initialize() {
    if (GameTimerChangedSignal) GameTimerChangedSignal->Register(this, &C::OnTimerChanged);
    if (GameStateChanged) GameStateChanged->Register(this, &C::OnGameStateChanged);
    _initialized = true;
    const online::MatchInfo info = CurrentMatch();
    // A HUD made in the middle of a phase announces it.
    if (info.State != GameState::Progress) OnGameStateChanged(info.State);
    // In Progress the announcement above is skipped, so the state is taken over here. Otherwise it
    // would stay Idle and ticks would be dropped until the next change of state.
    if (info.HasGameMode) _state = info.State;
}

void CountdownTimerController::Dispose() {
    // Makes a second call harmless: the destructor calls Dispose again after an explicit one.
    if (!_initialized) return;
    _initialized = false;
    if (GameTimerChangedSignal) GameTimerChangedSignal->UnRegister(this, &C::OnTimerChanged);
    if (GameStateChanged) GameStateChanged->UnRegister(this, &C::OnGameStateChanged);
    GameTimerChangedSignal.reset();
    GameStateChanged.reset();
    Match.reset();
}

bool CountdownTimerController::IsAnimationPlaying() const {
    return (TeamCountdownView && TeamCountdownView->IsPlaying()) ||
           (ModeIntroView && ModeIntroView->IsPlaying());
}

bool CountdownTimerController::IsWinningTeamFriendly() const {
    const online::MatchInfo info = CurrentMatch();
    if (info.LocalPlayerTeam)
        return game::GameTeamExtensions::Compare(info.WinningTeam, *info.LocalPlayerTeam);
    // A viewer without a team sees Team1 as the friendly side.
    return game::GameTeamExtensions::Compare(info.WinningTeam, game::GameTeam::Team1);
}

void CountdownTimerController::OnGameStateChanged(GameState state) {
    // The state left behind decides two cases below: no second fight call on the way back from
    // Overtime, and a team countdown only on the way from Progress.
    const GameState previous = _state;
    _state = state;
    // Stands after the state is stored, so a phase whose announcement is skipped still steers the
    // ticks that follow.
    if (IsAnimationPlaying() || !View) return;
    const online::MatchInfo info = CurrentMatch();
    switch (state) {
        case GameState::Starting:
            View->PlayStartingAudio();
            break;
        case GameState::Progress:
            if (previous != GameState::Overtime) {
                View->ShowFightBanner();
                View->PlayFightAudio();
            }
            break;
        case GameState::Overtime:
            if (!info.HasGameMode) break;
            if (!info.SilentOvertime) {
                View->ShowOvertime();
                View->PlayOvertimeAudio();
            }
            // A HUD made during overtime comes from Idle, not Progress, so it shows the banner
            // without the team countdown.
            if (previous == GameState::Progress && info.HasTeamCountdown && TeamCountdownView) {
                const bool friendly = IsWinningTeamFriendly();
                TeamCountdownView->Init(
                    Loc::TranslateOrKey(friendly ? "countdown.blueteam" : "countdown.redteam"),
                    Loc::TranslateOrKey("game.countdown"), friendly, false);
                TeamCountdownView->Show();
            }
            break;
        case GameState::SuddenDeath:
            View->ShowOvertime();
            if (info.HasGameMode && info.SuddenDeathPlaysOvertimeSound) {
                View->PlayOvertimeAudio();
            } else {
                View->PlaySuddenDeathAudio();
            }
            break;
        case GameState::GameOver:
            if (info.LocalPlayerTeam) {
                View->Deactivate();
            } else {
                View->ShowCountdown(Loc::TranslateOrKey("countdown.roundover"));
                View->PlayRoundOverAudio();
            }
            break;
        default:
            break;
    }
}

void CountdownTimerController::HandleCountdown(double timeLeft) {
    if (!View) {
        if (Logger)
            Logger->LogError(
                "CountdownTimerView reference null in CountdownTimerController::HandleCountdown");
        return;
    }
    if (!IsCounting(_state)) return;
    // Rounded up, so a number stands for the second that is running: 4.2 left gives 5, and 0 comes
    // only when the time is up.
    const auto whole = static_cast<std::int16_t>(std::ceil(timeLeft));
    // Several ticks fall within one second: 4.9 and 4.1 both give 5, and only the first of them
    // announces it.
    if (whole == _timeLeft) return;
    const online::MatchInfo info = CurrentMatch();
    // A match without a time limit shows no countdown after the start.
    if (_state != GameState::Starting && info.TimeLimitSeconds.value_or(0) == 0) return;
    if (!IsAnimationPlaying()) {
        // The highest number shown. A first start counts from 5, a later round's start from 3, and
        // running phases from the mode's own duration.
        int threshold = info.CountdownDuration;
        if (_state == GameState::Starting) {
            threshold = !info.HasGameMode || info.Round <= 0 ? StartingMinimumTimeLeft : RoundMinimumTimeLeft;
        }
        // Zero is not shown; the count ends at 1.
        if (whole > 0 && whole <= threshold) {
            View->ShowCountdown(zarvo::LUTUtility::GetIntStringFromLUT(whole));
            View->PlayTickAudio();
        }
        // The voice lines do not depend on the threshold: with a threshold of 10, the call at 60
        // is still spoken although no number shows.
        switch (whole) {
            case 1:
                View->PlayOneAudio();
                break;
            case 2:
                View->PlayTwoAudio();
                break;
            case 3:
                View->PlayThreeAudio();
                break;
            case 60:
                View->PlayOneMinuteRemainingAudio();
                break;
            default:
                break;
        }
    }
    // Stored even while an animation plays, so a second that passed in silence is not announced
    // late when the animation ends within it.
    _timeLeft = whole;
}

}  // namespace skyrend::hud
