#pragma once
// The overlays of a client that watches: the join button of a custom game's skirmish with a free player
// slot, offered to a spectator or a waiting client (a press asks to join with no preferred team), and the
// spectating notice, shown while the HUD is pending or spectating, whose text goes for good once a join is
// granted. The gamepad's south button presses the join button only while the button is shown and
// interactable.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioService.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameState.h"
#include "hud/state/HudSignals.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class HudLayouts;

// The match as the join button reads it.
struct JoinMatchInfo {
    bool HasGame = false;
    game::GameState State = game::GameState::Idle;
    bool IsCustom = false;
    std::int32_t HumanPlayers = 0;
    std::int32_t MaxPlayers = 0;
};

class JoinButtonView final : public zarvo::ZarvoBehaviour,
                             public zarvo::IInitialize,
                             public zarvo::IDisposable {
public:
    // Designer references.
    engine::ui::Button* PressedButton = nullptr;
    std::shared_ptr<const app::AudioEvent> JoinButtonPressed;

    // Injected; any may be missing.
    std::shared_ptr<hud::GameplayUIStateChangeSignal> GameplayStateChangeSignal;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<vireo::RequestJoinSignal> RequestJoinSignal;
    // A player entity came or went: the count of human players changed.
    std::shared_ptr<online::PlayerCreatedSignal> PlayerCreatedSignal;
    std::shared_ptr<online::PlayerDestroyedSignal> PlayerDestroyedSignal;
    app::AudioService* AudioService = nullptr;
    std::function<JoinMatchInfo()> Match;
    std::function<bool()> GamepadConnected;
    // The gamepad's south button went down in this frame.
    std::function<bool()> SouthPressedThisFrame;

    void Initialize() override;
    void Dispose() override;
    void HandleVisibility(game::GameState gameState, GameplayUIState uiState);
    void OnButtonPressed();
    bool Shown() const;
    // One frame's gamepad press.
    void Tick();

protected:
    void Update() override { Tick(); }

private:
    void Listen(bool add);
    void OnUIStateChanged(GameplayUIState state);
    void OnGameStateChanged(game::GameState state);
    void OnPlayersChanged(vireo::IEntityFacade* const&);

    game::GameState _cachedGameState = game::GameState::Idle;
    GameplayUIState _cachedUIState = GameplayUIState::None;
    std::optional<engine::EventToken> _pressToken;
    bool _initialized = false;
};

class SpectateTextView final : public zarvo::ZarvoBehaviour,
                               public zarvo::IInitialize,
                               public zarvo::IDisposable {
public:
    // Designer reference: the notice's text.
    engine::GameObject* SpectateTextObject = nullptr;

    // Injected.
    std::shared_ptr<hud::GameplayUIStateChangeSignal> StateChangeSignal;
    std::shared_ptr<online::JoinRequestGrantedSignal> JoinRequestGranted;

    void Initialize() override;
    void Dispose() override;
    void OnStateChanged(GameplayUIState state);
    void OnJoinRequestGranted(std::int32_t localPlayerID);

private:
    bool _initialized = false;
};

// The button and notice (their layout: the button top centre under the round bar, the notice below the
// middle), bound (non-lazy) with the client service's match, the gamepad of the UI's input and the signals.
struct JoinButtonInstaller {
    static constexpr const char* Layout = "HudJoinButton";
    // Logs and binds nothing when the layout cannot be read.
    static void InstallBindings(zarvo::IContainer& container, engine::GameObject& hudRoot,
                                const HudLayouts& layouts);
};

}  // namespace skyrend::hud
