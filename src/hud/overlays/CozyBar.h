#pragma once
// The slide-in bar shown while a match waits to start. In public matches it says the arena is ready
// and counts down; in custom games it counts the ready players and carries the phase's one action
// (the host starts, everyone else toggles ready), taken by a tap or a one-second gamepad hold.
// The bar survives scene loads; its controller follows the scenes itself.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "engine/Event.h"
#include "engine/ObjectRef.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Installers.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameState.h"
#include "hud/state/HudSignals.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "online/client/LoopbackSignals.h"

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

class CozyBarView final : public zarvo::ZarvoBehaviour, public zarvo::IDisposable {
public:
    static constexpr float HoldPressDuration = 1.0f;  // unscaled seconds of a gamepad hold

    // Designer references, all optional.
    engine::Transform* Panel = nullptr;
    engine::ui::Text* TitleText = nullptr;
    engine::ui::Text* SubtitleText = nullptr;
    float ShowHideDuration = 0.3f;
    engine::Transform* HiddenLocator = nullptr;
    engine::Transform* ShownLocator = nullptr;
    engine::ui::Button* Button = nullptr;
    // Shown while the bar carries an action (the host's start, a player's ready toggle): the pointer and
    // gamepad prompts. The button takes its hover and pressed looks only then.
    engine::GameObject* ActionHint = nullptr;
    // The gamepad's east button starts a hold; none: no holds.
    const engine::InputSystem* Input = nullptr;

    engine::Event<> CozyBarPressed;

    bool Visible() const { return _visible; }
    bool Interactable() const { return _interactable; }
    void OnButtonPressed();
    void Show(std::string title, std::string subtitle);
    void Show();
    void Hide();
    void HideImmediate();
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Whether a press of the bar does something: shows or hides the action hint.
    void SetActionable(bool actionable);
    bool Actionable() const { return _actionable; }
    void Dispose() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Slide(bool in);
    void StopSlide();

    bool _visible = false;
    bool _slidingOut = false;  // visible until the slide-out ends
    bool _interactable = false;
    bool _actionable = true;
    bool _isGamepadPressed = false;
    // A completed hold presses once; the next press needs a release first.
    bool _holdLatched = false;
    float _gamepadPressedTime = 0.0f;
    std::optional<zarvo::ZarvoCoroutine> _showCoroutine;
    std::optional<engine::EventToken> _buttonToken;
};

// Sets one fill amount on a list of images.
class MultiImageFill final : public engine::MonoBehaviour {
public:
    std::vector<engine::ui::Image*> Images;  // designer-set; a missing one is skipped

    void SetFill(float value);
};

// The gamepad hold prompt of the cozy bar: shown while the gamepad drives the UI (without a UI input
// selection, while a gamepad is connected), its radial fill counting the seconds of an east-button hold
// (full after the bar's hold duration), emptied on release. The pointer's hint shows in its place.
class CozyBarGamepadHoldIndicator final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* HoldToStartTerm = "gameplay.holdtostart";

    // Designer references, all optional.
    engine::GameObject* Container = nullptr;
    engine::ui::Image* RadialImage = nullptr;
    engine::ui::Text* HoldToStartText1 = nullptr;
    engine::ui::Text* HoldToStartText2 = nullptr;
    engine::GameObject* PointerHint = nullptr;  // shown exactly while the container is not
    const engine::InputSystem* Input = nullptr;
    // Which of pointer and gamepad drives the UI; without one a connected gamepad counts.
    std::shared_ptr<const engine::ui::UIInputController> UIInputController;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetFill(float value);

    bool _isGamepadPressed = false;
    float _gamepadPressedTime = 0.0f;
};

// The running match as the cozy bar reads it.
struct CozyBarMatchInfo {
    bool HasPlayers = false;  // a running core with its player facades
    bool HasSession = false;
    bool IsCustom = false;
    bool IsPractice = false;  // the practice mode, or one derived from it
    std::int32_t MaxPlayers = 0;
    std::int32_t HostUserID = 0;  // 0 without a host
    std::int32_t ReadyPlayers = 0;
    std::optional<bool> LocalPlayerReady;  // none for a spectator
    std::string ServerID;                  // the game server joined last
    std::optional<game::GameState> State;  // the running mode's; none without one
};

// Read from the client game service's one interface (none: nothing runs): its MatchInfo, its player
// facades and its local player.
CozyBarMatchInfo CozyBarMatchOf(const online::ISkyrendClientService* client);

class CozyBarController final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    static constexpr const char* GameplayScene = "Gameplay";

    CozyBarController(CozyBarView* cozyBar, CozyBarView* notificationBar)
        : CozyBar(cozyBar), NotificationBar(notificationBar) {}

    engine::ObjectRef<CozyBarView> CozyBar;
    engine::ObjectRef<CozyBarView> NotificationBar;  // kept, not driven

    // Injected; any may be missing.
    std::shared_ptr<vireo::CozyBarPressedSignal> CozyBarPressedSignal;
    std::shared_ptr<online::ISkyrendClientService> ClientService;
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<online::ArenaLoadedSignal> ArenaLoaded;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<online::GameTimerChangedSignal> GameTimerChangedSignal;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    std::shared_ptr<online::PlayerReadinessesChangedSignal> PlayerReadinessesChangedSignal;
    std::shared_ptr<online::PostJoinRoomSignal> PostJoinRoomSignal;
    std::shared_ptr<online::SendChatWindowToggledSignal> SendChatWindowToggledSignal;
    std::shared_ptr<hud::CozyBarActiveSignal> CozyBarActiveSignal;
    std::shared_ptr<online::ShowLoadingScreenSignal> ShowLoadingScreen;
    std::shared_ptr<hud::InGameMenuToggledSignal> InGameMenuToggledSignal;

    void Initialize() override;
    void Dispose() override;

    void UpdateCozyBarReadinesses();
    void HideCozyBar();
    void OnGameTimerChanged(double time);
    void OnGameStateChanged(game::GameState gameState);
    void OnArenaLoaded() { _inGameScene = true; }
    void OnSceneChanged(std::string oldScene, std::string newScene);
    void OnShowLoadingScreen(bool isLoading);
    void OnInGameMenuToggled(bool showingMenus);
    void OnCozyBarPressed();
    void OnPostJoinRoom();
    void OnSendChatWindow(bool show);

private:
    CozyBarMatchInfo Match() const { return CozyBarMatchOf(ClientService.get()); }
    void ShowBar(std::string title, std::string subtitle, bool actionable);

    game::GameState _currentGameState = game::GameState::Idle;
    bool _inGameScene = false;
    std::optional<engine::EventToken> _pressedToken;
};

// Made in the project context: the bar from its template (kept across scene loads), its controller
// (made when the container is built) and the bar's signals.
class CozyBarInstaller final : public zarvo::MonoInstaller {
public:
    // The bar's template: its first cozy bar is the bar, a second one the notification bar.
    const engine::Prefab* CozyBarTemplate = nullptr;

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::hud
