/*
 * Turns the matcher's state into the texts and flags that a search screen shows.
 * ReadMatchmakingStatus copies the matcher into a plain status, and the model works only from such
 * copies, so callers pass a fresh one with each call. OnMenuActive starts a visit and resets its
 * flags, OnMatcherStateChanged derives title, count and exit button, Tick runs tips and clock, and
 * OnMenuTransitionOut stops them. Between Initialize and Dispose a signal can also hide the exit
 * button.
 */
#include "ui/home/MatchmakingSearch.h"

#include <cstdio>
#include <utility>

#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "online/client/GameSignals.h"
#include "online/matchmaking/MatcherService.h"

namespace skyrend::ui {

namespace {

using online::MatcherState;

// The switch in OnMatcherStateChanged lists the same two states, so a further found state has to
// be added in both places.
bool IsFound(MatcherState state) {
    return state == MatcherState::GettingServer || state == MatcherState::Connecting;
}

}  // namespace

MatchmakingStatus ReadMatchmakingStatus(const online::MatcherService& matcher, double now,
                                        bool menuTutorialActive) {
    MatchmakingStatus status;
    status.State = matcher.CurrentState();
    status.IsRestoringState = matcher.IsRestoringState();
    status.IsMatchingWithParty = matcher.IsMatchingWithParty();
    status.TicketSlotsUsed = matcher.TicketSlotsUsed();
    status.TicketSlotsNeeded = matcher.TicketSlotsNeeded();
    // Tick subtracts this from its own time to get the elapsed time back: now 100 with 12.5
    // elapsed gives 87.5, and at 101 Tick sees 13.5.
    status.MatchmakingTimeStart = now - matcher.MatchmakingTimeElapsed();
    status.HidePlayerSearch = matcher.MatchmakingContext && matcher.MatchmakingContext->HidePlayerSearch;
    status.MenuTutorialActive = menuTutorialActive;
    return status;
}

MatchmakingSearchModel::MatchmakingSearchModel(Services services, std::vector<std::string> tips,
                                               float tipSeconds)
    : _services(std::move(services)),
      _tips(std::move(tips),
            [random = _services.Random](std::size_t maxInclusive) {
                // The function is copied from _services because the parameter has been moved from
                // by then; this needs _services declared before _tips. Without a random source the
                // index is 0.
                return random ? static_cast<std::size_t>(random(static_cast<int>(maxInclusive))) : 0;
            }),
      _tipSeconds(tipSeconds) {}

MatchmakingSearchModel::~MatchmakingSearchModel() {
    Dispose();
}

void MatchmakingSearchModel::Initialize() {
    // _listening guards against a second registration and also tells Dispose that ExitDisable is
    // not null.
    if (_listening || !_services.ExitDisable) return;
    _services.ExitDisable->Register(this, &MatchmakingSearchModel::OnExitDisable);
    _listening = true;
}

void MatchmakingSearchModel::Dispose() {
    if (!_listening) return;
    _services.ExitDisable->UnRegister(this, &MatchmakingSearchModel::OnExitDisable);
    _listening = false;
}

std::string MatchmakingSearchModel::Translate(const std::string& key) const {
    return _services.Localization ? _services.Localization->Translate(key) : key;
}

bool MatchmakingSearchModel::OnMenuActive(const MatchmakingStatus& status, double now) {
    _active = true;
    _hasPlayedMatchFoundSound = false;
    // Set before OnMatcherStateChanged below, which reads it to choose the restoring title and to
    // hold back MatchFound. It then keeps its value for the whole visit, even as the state moves
    // on.
    _isRestoringAlreadyMatchedTicket = status.IsRestoringState && IsFound(status.State);
    ShowCount = false;
    OnMatcherStateChanged(status);
    ChangeTip(now);
    return _isRestoringAlreadyMatchedTicket;
}

void MatchmakingSearchModel::OnMenuTransitionOut() {
    _active = false;
    _isExitButtonDisabled = false;
}

void MatchmakingSearchModel::OnMatcherStateChanged(const MatchmakingStatus& status) {
    // Kept for OnExitDisable, whose signal brings no status of its own.
    _lastStatus = status;
    RefreshExitButton(status);
    switch (status.State) {
        case MatcherState::InitialPinging:
        case MatcherState::CreatingTicket:
        case MatcherState::Matching:
            Title = Translate(status.HidePlayerSearch ? "matchmaking.loading" : "matchmaking.searching");
            break;
        case MatcherState::GettingServer:
        case MatcherState::Connecting:
            HowToPlayShown = false;
            if (ClosePopup) ClosePopup();
            if (_isRestoringAlreadyMatchedTicket) {
                Title = Translate("matchmaking.restoring");
            } else {
                Title = Translate("matchmaking.loading");
                // GettingServer and Connecting both come through here, so the flag keeps the
                // second one from announcing the match again.
                if (!_hasPlayedMatchFoundSound) {
                    _hasPlayedMatchFoundSound = true;
                    if (MatchFound) MatchFound();
                }
            }
            break;
        default:
            break;
    }
    UpdatePlayerCount(status);
    RunnerShown = !_isRestoringAlreadyMatchedTicket && status.TicketSlotsUsed >= 1 &&
                  !status.HidePlayerSearch && !IsFound(status.State);
}

void MatchmakingSearchModel::UpdatePlayerCount(const MatchmakingStatus& status) {
    const std::int32_t used = status.TicketSlotsUsed;
    // Comes before the Idle test, so these cases clear the text in every state, while Idle alone
    // leaves the last text standing.
    if (_isRestoringAlreadyMatchedTicket || used == 0 || status.HidePlayerSearch) {
        PlayerCount.clear();
        return;
    }
    if (status.State == MatcherState::Idle) return;
    ShowCount = true;
    const std::string found = Translate("matchmaking.playersfound");
    if (IsFound(status.State)) {
        ++CompleteTriggers;
        // A found match shows the needed number on both sides: with 3 used of 8 needed, the text
        // goes from "3" to "8/8".
        const std::string needed = std::to_string(status.TicketSlotsNeeded);
        PlayerCount = found + " " + needed + "/" + needed;
    } else {
        PlayerCount = found + " " + std::to_string(used);
    }
}

void MatchmakingSearchModel::RefreshExitButton(const MatchmakingStatus& status) {
    // Relies on the numeric order of MatcherState: states up to and including Matching can be
    // left, later ones cannot.
    ExitInteractable = static_cast<int>(status.State) <= static_cast<int>(MatcherState::Matching) &&
                       !status.MenuTutorialActive;
    ExitShown = !_isExitButtonDisabled;
}

void MatchmakingSearchModel::OnExitDisable() {
    _isExitButtonDisabled = true;
    RefreshExitButton(_lastStatus);
}

void MatchmakingSearchModel::PressExit() {
    if (_services.ExitPressed) _services.ExitPressed->Fire();
}

void MatchmakingSearchModel::ChangeTip(double now) {
    _lastTipTime = now;
    if (const std::optional<std::string_view> key = _tips.Next()) Tip = Translate(std::string(*key));
}

void MatchmakingSearchModel::Tick(double now, const MatchmakingStatus& status, bool gamepadExit) {
    // A zero period must stop here, as it is the divisor for TipPhase below.
    if (!_active || _tips.Keys().empty() || _tipSeconds == 0.0f) return;
    // The test is strict, so with a period of 5 the phase reaches 1.0 at exactly 5 seconds and
    // falls back to 0 with the next tip.
    if (now > _lastTipTime + _tipSeconds) ChangeTip(now);
    TipPhase = static_cast<float>((now - _lastTipTime) / _tipSeconds);
    if (gamepadExit && !_isExitButtonDisabled) PressExit();
    const auto elapsed = static_cast<std::int32_t>(now - status.MatchmakingTimeStart);
    // From here on the code runs once per new whole second, not per frame; 75 seconds is written
    // as "1:15".
    if (elapsed == _lastMatchmakingTimeShown) return;
    _lastMatchmakingTimeShown = elapsed;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", elapsed / 60, elapsed % 60);
    Elapsed = text;
    if (elapsed < GiveUpSeconds) return;
    if (_services.Log)
        _services.Log->LogError(
            "Exiting matchmaking. Went on for longer than 3 minutes. State: {0} IsMatchingWithParty: {1}",
            {std::string(online::ToString(status.State)), status.IsMatchingWithParty ? "True" : "False"});
    PressExit();
}

}  // namespace skyrend::ui
