#pragma once
// The matchmaking search screen's model: the title and the players found for the matcher's state, the exit
// button's state, the elapsed time shown once per whole second, the give-up after three minutes, and the
// rotating tips that never repeat one immediately. It reads the matcher through MatchmakingStatus and sends
// nothing but MatchmakingExitButtonPressedSignal. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "localization/texts/TipPicker.h"
#include "online/matchmaking/MatcherSignals.h"

namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo
namespace skyrend::online {
class MatchmakingExitDisableSignal;
class MatcherService;
}  // namespace skyrend::online

namespace skyrend::ui {

// The matcher's side of the screen, read fresh at each call.
struct MatchmakingStatus {
    online::MatcherState State = online::MatcherState::Idle;
    bool IsRestoringState = false;
    bool IsMatchingWithParty = false;
    std::int32_t TicketSlotsUsed = 0;
    std::int32_t TicketSlotsNeeded = 0;
    double MatchmakingTimeStart = 0.0;
    bool HidePlayerSearch = false;
    bool MenuTutorialActive = false;
};

// The status of the running matcher at engine time `now` (its start from the elapsed time it reports) and
// whether its playlist hides the player search, from its matchmaking context.
MatchmakingStatus ReadMatchmakingStatus(const online::MatcherService& matcher, double now,
                                        bool menuTutorialActive);

class MatchmakingSearchModel {
public:
    static constexpr std::int32_t GiveUpSeconds = 180;
    static constexpr const char* TipsCategory = "tips";

    struct Services {
        std::shared_ptr<online::MatchmakingExitButtonPressedSignal> ExitPressed;
        std::shared_ptr<online::MatchmakingExitDisableSignal> ExitDisable;
        std::shared_ptr<const zarvo::ILocalization> Localization;
        std::shared_ptr<zarvo::IZarvoLog> Log;
        // A uniform integer in 0..maxInclusive.
        std::function<int(int maxInclusive)> Random;
    };

    // `tips` are the term keys of the tips category; a tip stays `tipSeconds` (0: no tips, no clock).
    MatchmakingSearchModel(Services services, std::vector<std::string> tips, float tipSeconds);
    ~MatchmakingSearchModel();
    MatchmakingSearchModel(const MatchmakingSearchModel&) = delete;
    MatchmakingSearchModel& operator=(const MatchmakingSearchModel&) = delete;

    void Initialize();
    void Dispose();

    // The screen became the shown one; returns whether it shows a restored, already matched ticket (the
    // matchmaking context's IsMatchRestored).
    bool OnMenuActive(const MatchmakingStatus& status, double now);
    void OnMenuTransitionOut();
    void OnMatcherStateChanged(const MatchmakingStatus& status);
    void UpdatePlayerCount(const MatchmakingStatus& status);
    void PressExit();
    // Each frame; `gamepadExit` is the gamepad's B or select pressed in this frame.
    void Tick(double now, const MatchmakingStatus& status, bool gamepadExit);

    // Called once per visit when a match is found, and when a found match closes the open popup.
    std::function<void()> MatchFound;
    std::function<void()> ClosePopup;

    // What the screen shows.
    std::string Title;
    std::string PlayerCount;
    std::string Elapsed;
    std::string Tip;
    // Where the current tip is in its period, 0..1, for the fade curve.
    float TipPhase = 0.0f;
    bool ShowCount = false;
    int CompleteTriggers = 0;
    bool HowToPlayShown = true;
    bool RunnerShown = false;
    bool ExitShown = true;
    bool ExitInteractable = true;

private:
    void RefreshExitButton(const MatchmakingStatus& status);
    void OnExitDisable();
    void ChangeTip(double now);
    std::string Translate(const std::string& key) const;

    Services _services;
    localization::TipPicker _tips;
    float _tipSeconds;
    double _lastTipTime = 0.0;
    std::int32_t _lastMatchmakingTimeShown = 0;
    bool _isRestoringAlreadyMatchedTicket = false;
    bool _hasPlayedMatchFoundSound = false;
    bool _isExitButtonDisabled = false;
    bool _active = false;
    bool _listening = false;
    MatchmakingStatus _lastStatus;
};

}  // namespace skyrend::ui
