#pragma once
// The end-of-round rewards screen (EndRoundRewardsMenu, screen EndRoundRewards): the round's results beside
// the player's pilot (valor, rank and XP, weapon ranks, shards, revealed one after another once the pilot has
// loaded, then the team's play-again opt-in), or the final scoreboard, or both with a toggle between them.
// Play again asks the model for a rematch on the same playlist (a solo player's starts by itself after
// `_startMatchmakingAtTimeElapsed` seconds); exit goes back and leaves the server. After a local game (no
// backend) there are no round results: the scoreboard shows and play again is the local game's own start.
// The emoji button opens a picker whose emojis go to the match's server; the emojis it relays play on their
// senders' opt-in rows. The chat button opens the match's chat, which closes with the screen. Squad news:
// members who joined are toasted, and a squad invite or ask to join opens the response pop-up once the reveal
// is over (accepting one leaves the screen as exit does). All data comes from IEndRoundRewardsViewModel. Main
// thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Routine.h"
#include "ui/endround/EndRoundReveals.h"
#include "ui/endround/OptIn.h"
#include "ui/menus/MenuView.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Slider;
class Text;
}  // namespace engine::ui
namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo
namespace vireo {
class IBlockingMessage;
}
namespace skyrend::app {
class ITelemetryService;
class MainMenuActiveSignal;
class EndRoundActiveSignal;
}  // namespace skyrend::app
namespace skyrend::online {
class EmojiMessageReceivedSignal;
class HideEndRoundPlayAgainSignal;
class InGameAnimatedEmojiButtonPressedSignal;
struct EmojiMessageReceivedInfo;
class MatcherService;
}  // namespace skyrend::online
namespace skyrend::hud {
struct ScoreboardData;
}

namespace skyrend::ui {

class EndRoundChat;
class LocalMatchStart;
class MenuAvatarShowcase;
class PartyInviteAcceptedSignal;

class EndRoundRewardsMenu final : public MenuView {
public:
    static constexpr float PartyMemberJoinedMessageDuration = 1.5f;
    // Seconds the reveal waits for the pilot before it goes on without it.
    static constexpr double PilotWaitLimit = 5.0;

    // Designer references; any may be unset.
    engine::ui::Button* _playAgainButton = nullptr;
    engine::ui::Button* _cancelPlayAgainButton = nullptr;
    engine::ui::Button* _layoutToggleButton = nullptr;
    engine::ui::Button* _exitButton = nullptr;
    engine::ui::Text* _playAgainText = nullptr;
    engine::ui::Slider* _playAgainSlider = nullptr;
    engine::GameObject* _timerObject = nullptr;
    engine::ui::Text* _timerText = nullptr;
    engine::ui::Text* _exitText = nullptr;
    engine::ui::Text* _layoutToggleText = nullptr;
    // The local game's start (offline play again).
    LocalMatchStart* _localPlayAgain = nullptr;
    UiAnimator* _contentAnimator = nullptr;
    UiAnimator* _bottomTrayAnimator = nullptr;
    EndRoundValorView* _valorView = nullptr;
    EndRoundRankView* _rankView = nullptr;
    EndRoundWeaponRankView* _weaponRankView = nullptr;
    EndRoundShardView* _shardView = nullptr;
    OptInView* _optInView = nullptr;
    engine::ui::CanvasGroup* _mainPanel = nullptr;
    engine::ui::CanvasGroup* _scoreboardPanel = nullptr;
    engine::ui::Text* _scoreboardText = nullptr;
    engine::ui::Button* _chatButton = nullptr;
    engine::ui::Button* _emojiMenuButton = nullptr;
    engine::GameObject* _emojiMenu = nullptr;
    std::vector<engine::ui::Button*> _emojiButtons;  // emoji ids 1 upward
    int _startMatchmakingAtTimeElapsed = 10;
    AnimationSound _quitPressedSound;
    AnimationSound _playAgainPressedSound;
    AnimationSound _generalButtonSound;

    // Injected; any may be missing.
    std::shared_ptr<IEndRoundRewardsViewModel> ViewModel;
    std::shared_ptr<hud::ScoreboardData> ScoreboardData;
    std::shared_ptr<online::MatcherService> MatcherService;
    std::shared_ptr<vireo::IBlockingMessage> BlockingMessage;
    std::shared_ptr<online::HideEndRoundPlayAgainSignal> HideEndRoundPlayAgainSignal;
    std::shared_ptr<app::MainMenuActiveSignal> MainMenuActiveSignal;
    std::shared_ptr<app::EndRoundActiveSignal> EndRoundActiveSignal;
    std::shared_ptr<online::InGameAnimatedEmojiButtonPressedSignal> InGameAnimatedEmojiButtonPressed;
    std::shared_ptr<online::EmojiMessageReceivedSignal> EmojiMessageReceivedSignal;
    std::shared_ptr<ui::PartyInviteAcceptedSignal> PartyInviteAccepted;
    // The menus scene's match chat, looked up when first needed.
    std::shared_ptr<EndRoundChat> MatchChat;
    std::function<std::shared_ptr<EndRoundChat>()> FindMatchChat;
    // The squad's response pop-up, and whether any pop-up is open.
    std::function<void()> OpenPartyResponse;
    std::function<bool()> PopupOpen;
    std::shared_ptr<const zarvo::ILocalization> Localization;
    std::shared_ptr<zarvo::IZarvoLog> Log;
    // The pilot's showcase (the menus' stage); none: the reveal starts at once.
    std::function<MenuAvatarShowcase*()> Showcase;
    // Game time and real time since start; the engine's by default.
    std::function<double()> GameTime;
    std::function<double()> RealTime;
    // Hears that a free game ended (the rewards screen left, unless it was the first game).
    std::shared_ptr<app::ITelemetryService> TelemetryService;

    EndRoundRewardsMenu() { _hideNavigation = true; }

    bool HasRoundResults() const { return _hasRoundResults; }
    bool IsScoreboardLayout() const { return _isScoreboardLayout; }
    bool SentOptIn() const { return _sentOptIn; }
    bool AutoMatchmaking() const { return _autoMatchmaking; }
    bool WaitingForUserInput() const { return _isWaitingForUserInput; }
    bool RevealRunning() const { return _reveal.has_value() && _reveal->IsRunning(); }
    bool AcceptedPartyInvite() const { return _acceptedPartyInvite; }

    void PressPlayAgain();
    void PressCancelPlayAgain();
    void PressExit();
    void PressLayoutToggle();
    void OnHideEndRoundPlayAgain();
    void OnVotesUpdated();
    void OnDisconnected();
    void OnEmojiMessageReceived(online::EmojiMessageReceivedInfo info);
    void OnEmojiPressed(std::int32_t emojiID);
    EndRoundChat* Chat();
    void ToggleEmojiMenu();
    void OnPartyInviteReceived();
    void Tick();

protected:
    void Initialize() override;
    void OnMenuActive() override;
    void OnMenuTransitionOut() override;
    void Update() override { Tick(); }
    void OnDestroy() override;

private:
    void Populate();
    void PopulateRoundResults();
    void PopulateOptIn();
    void PopulateScoreboard();
    void ShowLayout(bool scoreboard);
    void OnPilotLoaded();
    void SetContinueButtonsInteractable(bool interactable);
    void ContinueButtonsIn();
    void SetPlayAgainText(const std::string& term, const std::string& suffix = {});
    void OnInviteAccepted();
    bool AnyPopupOpen() const;
    engine::Routine RevealSequence();
    engine::Routine SquadNews();
    void ToastJoined(const std::string& alias);
    double Game() const;
    double Real() const;
    std::string Translate(std::string_view term, const std::vector<std::string>& parameters = {}) const;

    const online::RoundEndStats* _roundStats = nullptr;
    bool _hasRoundResults = false;
    bool _hasScoreboard = false;
    bool _isScoreboardLayout = false;
    bool _sentOptIn = false;
    bool _hasAnyoneOptedIn = false;
    bool _isWaitingForUserInput = false;
    bool _hidePlayAgainButton = false;
    bool _autoMatchmaking = false;
    bool _acceptedPartyInvite = false;
    bool _leftForSquad = false;  // an accepted squad request ended the reveal as exit
    bool _listening = false;
    bool _awaitingPilot = false;
    int _lastMatchmakingTimeShown = -1;
    double _matchmakingTimeStart = 0.0;
    double _pilotRequestedAt = 0.0;
    std::set<std::string> _notifiedPartyMembers;
    std::optional<engine::Coroutine> _reveal;
    std::vector<std::pair<engine::ui::Button*, std::uint64_t>> _clicks;
};

}  // namespace skyrend::ui
