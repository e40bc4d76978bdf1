#pragma once
// The home screen's action bar: the play button and its label for the squad and matchmaking state, the
// play-mode button with the stored choice as title and subtitle, the squad's leave button and the ready
// lock of the listed controls. Play matchmakes on the stored playlist (a solo player then sees the search
// screen), cancels a readied squad member's pings, joins a squad member's known server, or, offline, opens
// the local game screen. The squad is a seam (IHomeSquad) over the squad service; the match is the netcode
// service itself and the matcher's state; the buttons are an IHomeActionButtons.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/signals/Signal.h"
#include "foundation/util/DevelopmentBuild.h"
#include "netcode/client/ConnectionStatus.h"
#include "online/matchmaking/MatcherSignals.h"
#include "online/party/PartyEventType.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Selectable;
class Text;
}  // namespace engine::ui
namespace zarvo {
class CoroutineStarter;
class IContainer;
class ILocalization;
class IZarvoLog;
}  // namespace zarvo
namespace vireo {
class IVireoService;
}
namespace skyrend::app {
class MessageBox;
class ResourceService;
class MainMenuActiveSignal;
class MatchmakingActiveSignal;
class GameplayStartRequestedSignal;
class RequestActiveMenuSignal;
class TopBarInteractableToggledSignal;
}  // namespace skyrend::app
namespace skyrend::data {
class IDataService;
class PlayerCache;
class ServerTime;
}  // namespace skyrend::data
namespace skyrend::online {
class MatcherService;
class PartyService;
}  // namespace skyrend::online

namespace skyrend::ui {

class DisplayErrorOnUIPress;
class PartyDisplayView;

// Whether the local squad member is readied up for matchmaking.
class LocalPlayerReadySignal : public zarvo::Signal<bool> {};

class IHomeSquad {
public:
    virtual ~IHomeSquad() = default;
    virtual bool IsPaused() const = 0;
    virtual bool IsConnected() const = 0;
    virtual std::int32_t PartyCount() const = 0;
    bool IsLocalPlayerInParty() const { return PartyCount() > 1; }
    virtual bool CanControlPlayMode() const = 0;
    // The local member's state exists and carries game-server pings.
    virtual bool LocalUserReady() const = 0;
    virtual std::optional<std::string> SpectateableServerID() const = 0;
    virtual std::int32_t PlayModeID() const = 0;
    virtual std::optional<std::string> PlaySelection() const = 0;
    // The lowest survival stage any member has unlocked; none without members.
    virtual std::optional<std::int32_t> LowestStageUnlocked() const = 0;
    // Clears the local member's pings (back to the main menu status) and sends its state.
    virtual void ClearPings() = 0;
    virtual void SendPlaySelection(std::int32_t playModeID, const std::string& playSelection) = 0;
    virtual void Leave() = 0;
};

enum class HomeActionState : std::int32_t { PlayCustom = 0, Play = 1, Ready = 2, Cancel = 3, Spectate = 4 };

class IHomeActionButtons {
public:
    virtual ~IHomeActionButtons() = default;
    virtual void SetState(HomeActionState state) = 0;
    virtual void SetPlayModeState(std::int32_t mode, const std::string& title, const std::string& subtitle,
                                  bool swapped, bool hasNewEvents) = 0;
    virtual void SetLocalPlayerReady(bool isReady) = 0;
};

// The bar's logic; the component below wires it to the scene.
class HomeActionModel {
public:
    static constexpr const char* LastEventEndDateSeen = "LastEventEndDateSeen";

    struct Services {
        std::shared_ptr<IHomeSquad> Squad;  // none: solo
        // Where a play connects, by matchmaking or to a squad member's server.
        std::shared_ptr<vireo::IVireoService> Netcode;
        // The matcher's state; idle when unset.
        std::function<online::MatcherState()> MatchmakingState;
        std::shared_ptr<data::PlayerCache> PlayerCache;
        std::shared_ptr<data::IDataService> DataService;
        std::shared_ptr<data::ServerTime> ServerTime;
        std::shared_ptr<zarvo::ILocalization> Localization;
        std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenu;
        std::shared_ptr<app::GameplayStartRequestedSignal> GameplayStartRequested;
        std::shared_ptr<app::MatchmakingActiveSignal> MatchmakingActive;
        std::shared_ptr<app::TopBarInteractableToggledSignal> TopBarInteractable;
        std::shared_ptr<LocalPlayerReadySignal> LocalPlayerReady;
        // True when every match is local: the offline setting, or no backend to matchmake with.
        std::function<bool()> Offline;
        // The play button's sound; a toast of a term for 1.5 s.
        std::function<void()> PlaySound;
        std::function<void(const std::string& term)> Toast;
        // The leave button's sound.
        std::function<void()> LeaveSound;
        // While the local member is readied up: the status look on, the ready-error toast armed.
        std::function<void(bool ready)> ShowReady;
        std::function<void(bool armed)> ArmReadyError;
        // Closes the squad display's bubble menus (the lock changed under them).
        std::function<void()> CloseBubbleMenus;
        // Opens the runner mini game's pop-up.
        std::function<void()> OpenJetRunner;
    };

    HomeActionModel(Services services, IHomeActionButtons* buttons);

    void SetVisible(bool isVisible);
    void SetAutoRefresh(bool autoRefresh) { _autoRefresh = autoRefresh; }
    void RefreshUI();
    void OnPlayPressed();
    void OnPlayModePressed();
    void OnLeavePressed();
    void OnLoopbackPressed();
    // The developer buttons: the squad test screen and the runner mini game.
    void OnPartyDebugPressed();
    void OnJetRunnerPressed();
    // A squad event: State events (3) fit the stored choice to the squad; every event refreshes.
    void OnPartyEventReceived(std::int32_t eventType);
    void DoMatchmaking(std::int32_t playlistID);

    // The controls the ready lock covers, each with its saved interactable flag.
    std::vector<engine::ui::Selectable*> ReadyInteractables;

private:
    void Push(std::int32_t screen);
    void SetInteractables(bool isInteractable);
    void SetLocalPlayerReady(bool isReady);
    bool Offline() const { return _services.Offline && _services.Offline(); }
    std::string Translate(const std::string& key, const std::vector<std::string>& parameters = {}) const;
    std::string ModeName(std::int32_t id) const;
    // The stored choice (or the host's) into _mode and _selection, reusing the selection's buffer.
    void ReadChoice();
    // The title and subtitle of _mode and _selection, made again only when one of their inputs changed.
    void RefreshTexts(bool eventPlaylist);

    Services _services;
    IHomeActionButtons* _buttons;
    std::vector<bool> _savedInteractables;
    std::int32_t _mode = 0;
    std::optional<std::string> _selection;
    // The inputs the texts were made from (none: not made yet), and the texts.
    std::optional<std::pair<std::int32_t, bool>> _textsFor;
    std::string _textsSelection;
    std::string _title;
    std::string _subtitle;
    bool _isVisible = false;
    bool _autoRefresh = true;
    bool _wasReady = false;
    std::int32_t _previousPlayMode = 0;
    std::optional<std::string> _previousPlaySelection;
    bool _previousPartyConnected = false;
};

// The squad service behind IHomeSquad.
std::shared_ptr<IHomeSquad> MakeHomeSquad(std::shared_ptr<online::PartyService> party);

// The bar's buttons on the screen: play (label by state), play mode (title, subtitle), leave, and the
// developer buttons.
class HomeActionButtonView : public zarvo::ZarvoBehaviour, public IHomeActionButtons {
public:
    static constexpr const char* PlayTerm = "general.play";
    static constexpr const char* ReadyTerm = "play.ready";
    static constexpr const char* CancelTerm = "general.cancel";
    static constexpr const char* SpectateTerm = "party.spectate";
    static constexpr const char* SwapTrigger = "Swap";

    // Designer data.
    engine::ui::Button* _playButton = nullptr;
    engine::ui::Text* _playButtonText = nullptr;
    engine::ui::Button* _playModeButton = nullptr;
    engine::ui::Text* _playModeTitle = nullptr;
    engine::ui::Text* _playModeSubtitle = nullptr;
    engine::ui::Button* _leaveButton = nullptr;
    // The developer buttons (local game, squad test, runner), shown only where ShowDebugButtons runs.
    engine::ui::Button* _loopbackButton = nullptr;
    engine::ui::Button* _partyDebugButton = nullptr;
    engine::ui::Button* _jetRunnerbutton = nullptr;
    // One icon per mode, the new-event marker, and the mode button's animator ("Swap").
    engine::GameObject* _versusModeIcon = nullptr;
    engine::GameObject* _survivalModeIcon = nullptr;
    engine::GameObject* _customModeIcon = nullptr;
    engine::GameObject* _newEventAlert = nullptr;
    engine::Animator* _playModeButtonAnimator = nullptr;
    std::shared_ptr<zarvo::ILocalization> Localization;  // injected

    void SetState(HomeActionState state) override;
    void SetPlayModeState(std::int32_t mode, const std::string& title, const std::string& subtitle,
                          bool swapped, bool hasNewEvents) override;
    void SetLocalPlayerReady(bool) override {}
    // Shows the developer buttons, interactable unless the play button cancels.
    void ShowDebugButtons();
    HomeActionState State() const noexcept { return _state; }

private:
    HomeActionState _state = HomeActionState::PlayCustom;
    const char* _labelTerm = nullptr;  // the term the play button's label shows
};

// The bar on the home screen: builds the model over the project's services, forwards the buttons and the
// listened signals, and presses play on Return, keypad Enter and the gamepad's south button while shown.
class HomeActionView : public zarvo::ZarvoBehaviour {
public:
    // The controllers the bar's animators play, published with the effects.
    static constexpr const char* ControllerBundle = "vfx";
    static constexpr const char* PlayModeButtonController = "PlayModeButtonController";
    static constexpr const char* StatusController = "HomeStatusController";
    static constexpr const char* ActiveParameter = "Active";

    // Designer data; each may be unset.
    HomeActionButtonView* _buttonView = nullptr;
    // Bool "Active" while the local member is readied up.
    engine::Animator* _statusAnimator = nullptr;
    // Enabled while readied up: a press elsewhere shows the ready-error toast.
    DisplayErrorOnUIPress* _readyErrorDisplay = nullptr;
    PartyDisplayView* _partyDisplayView = nullptr;
    std::function<void()> _playButtonPressed;
    std::function<void()> _partyLeaveButtonSfx;
    std::unique_ptr<HomeActionModel> Model;

    // The developer buttons show only in a development build whose build settings offer the local game.
    bool DevelopmentBuild = zarvo::IsDevelopmentBuild;

    // Makes the model over the container's services and listens to their signals and the buttons.
    void Bind(zarvo::IContainer& container);
    // The model's services over the container's, with this bar's sounds, animators and squad display.
    HomeActionModel::Services MakeServices(zarvo::IContainer& container);
    void SetVisible(bool isVisible);
    // The mode button's glow, flashed by "Swap", and the ready band, lit while "Active" (after Bind).
    void UseSwapGlow(engine::GameObject& glow);
    void UseStatusBand(engine::GameObject& band);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool _showDebugButtons = false;
    void Refresh() {
        if (Model) Model->RefreshUI();
    }
    // An animator on `host` that fades `faded` by the published controller, given it once it arrives.
    engine::Animator* AnimateAlpha(engine::GameObject& host, engine::GameObject& faded,
                                   const char* controller);
    void OnMatcherStateChanged(online::MatcherState) { Refresh(); }
    void OnConnectionFailed(vireo::ConnectionStatus, const std::string&);
    void OnRequestFailed(std::optional<std::string>);
    void OnPartyEvent(online::PartyEventType type, std::optional<std::string> payload);
    void OnPaused(bool paused);

    std::shared_ptr<app::MessageBox> _box;
    std::shared_ptr<app::ResourceService> _resources;
    std::shared_ptr<zarvo::CoroutineStarter> _routines;
    std::shared_ptr<zarvo::IZarvoLog> _log;
    std::shared_ptr<app::MainMenuActiveSignal> _mainMenuActive;

    std::vector<std::function<void()>> _unlisten;
    bool _visible = false;
    // A key or button press plays on the next frame, so that the screen it opens does not see it too.
    bool _pressPending = false;
    float _resumeIn = -1.0f;
};

}  // namespace skyrend::ui
