/*
 * Offers a watching client a button to join the match, and shows a notice while it watches.
 * Signals for the HUD state, the game state and player changes all lead to HandleVisibility, which
 * combines the cached states with fresh match data from Match. A click or the gamepad's south
 * button ends in OnButtonPressed, which fires the join request. The notice follows the HUD state
 * separately, and the installer fills in the fields of both views before binding them.
 */
#include "hud/overlay/JoinButtonView.h"

#include "app/audio/AudioEventLibrary.h"
#include "engine/Console.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/FireIfBound.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/modes/IGameMode.h"
#include "hud/gameplay/HudLayouts.h"
#include "online/client/ISkyrendClientService.h"
#include "ui/layout/UiLayoutBuilder.h"

namespace skyrend::hud {

using J = JoinButtonView;

// Initialize and Dispose share this list, so what is added is also what is removed. Removal passes
// newly built listeners, which match by object and method rather than by identity.
void JoinButtonView::Listen(bool add) {
    zarvo::ListenIfBound(GameplayStateChangeSignal,
                         hud::GameplayUIStateChangeSignal::ListenerType(this, &J::OnUIStateChanged), add);
    zarvo::ListenIfBound(GameStateChangedSignal,
                         online::GameStateChangedSignal::ListenerType(this, &J::OnGameStateChanged), add);
    zarvo::ListenIfBound(PlayerCreatedSignal,
                         online::PlayerCreatedSignal::ListenerType(this, &J::OnPlayersChanged), add);
    zarvo::ListenIfBound(PlayerDestroyedSignal,
                         online::PlayerDestroyedSignal::ListenerType(this, &J::OnPlayersChanged), add);
}

// Reads the running match once, because the signals report only later changes, and treats the
// client as a spectator for this first look.
void JoinButtonView::Initialize() {
    if (_initialized) return;
    _initialized = true;
    const JoinMatchInfo info = Match ? Match() : JoinMatchInfo{};
    if (info.HasGame) {
        _cachedGameState = info.State;
        HandleVisibility(_cachedGameState, GameplayUIState::Spectating);
        // Interactability is set here alone; HandleVisibility changes only whether the button is
        // active. Shown needs both.
        if (PressedButton != nullptr) PressedButton->SetInteractable(info.IsCustom);
    }
    // The handler captures this view, so the token is kept for Dispose to take the handler off
    // again.
    if (PressedButton != nullptr) _pressToken = PressedButton->onClick.Add([this] { OnButtonPressed(); });
    Listen(true);
}

void JoinButtonView::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    // The button may have been destroyed before this view, so it is checked before it is touched.
    if (PressedButton != nullptr && _pressToken && engine::IsAlive(PressedButton))
        PressedButton->onClick.Remove(*_pressToken);
    _pressToken.reset();
    Listen(false);
}

// Player counts and the custom flag are read anew on each call, while both states come from the
// caller. With 8 places, 7 human players show the button and 8 hide it. Without a game the button
// keeps its current state.
void JoinButtonView::HandleVisibility(game::GameState gameState, GameplayUIState uiState) {
    const JoinMatchInfo info = Match ? Match() : JoinMatchInfo{};
    if (!info.HasGame || PressedButton == nullptr) return;
    const bool show = gameState == game::GameState::Skirmish && info.IsCustom &&
                      info.HumanPlayers < info.MaxPlayers &&
                      (uiState == GameplayUIState::Pending || uiState == GameplayUIState::Spectating);
    PressedButton->GetGameObject().SetActive(show);
    // A gamepad has no pointer, so the button is made the selected object, again on each refresh
    // that shows it.
    if (show && GamepadConnected && GamepadConnected()) {
        if (engine::ui::EventSystem* events = engine::ui::EventSystem::Current())
            events->SetSelectedGameObject(&PressedButton->GetGameObject());
    }
}

// Checks the whole hierarchy, so a button under a hidden parent does not count as shown and Tick
// ignores the south button.
bool JoinButtonView::Shown() const {
    return PressedButton != nullptr && PressedButton->GetGameObject().ActiveInHierarchy() &&
           PressedButton->IsInteractable();
}

void JoinButtonView::Tick() {
    // Only a button on screen that can be pressed joins: a south press in any other match asks for nothing.
    if (!Shown() || !SouthPressedThisFrame || !SouthPressedThisFrame()) return;
    OnButtonPressed();
}

// Shared by the click and the south button. The sound comes before the signal check, so it plays
// even when no request can be sent. The button is not hidden here; that waits for a later state or
// player change.
void JoinButtonView::OnButtonPressed() {
    if (AudioService != nullptr && JoinButtonPressed)
        AudioService->Play(JoinButtonPressed.get(), nullptr, false);
    if (!RequestJoinSignal) {
        LogError("Request Join Signal Failed To Be Fired By the Join Button View Class.");
        return;
    }
    RequestJoinSignal->Fire(static_cast<std::uint8_t>(game::GameTeam::None));
}

void JoinButtonView::OnUIStateChanged(GameplayUIState state) {
    // Each handler stores its own half of the state and reuses the other half, so the order of
    // arrival does not matter: Pending during Idle keeps the button hidden, and Skirmish arriving
    // afterwards can show it.
    _cachedUIState = state;
    HandleVisibility(_cachedGameState, _cachedUIState);
}

void JoinButtonView::OnGameStateChanged(game::GameState state) {
    _cachedGameState = state;
    HandleVisibility(_cachedGameState, _cachedUIState);
}

// The entity is ignored and the count is read through Match, so it must already be up to date when
// the signal fires.
void JoinButtonView::OnPlayersChanged(vireo::IEntityFacade* const&) {
    HandleVisibility(_cachedGameState, _cachedUIState);
}

// ---- spectating notice ----

void SpectateTextView::Initialize() {
    // Registers only; the notice keeps the visibility it has until the first state change arrives.
    if (_initialized) return;
    _initialized = true;
    if (StateChangeSignal) StateChangeSignal->Register(this, &SpectateTextView::OnStateChanged);
    if (JoinRequestGranted) JoinRequestGranted->Register(this, &SpectateTextView::OnJoinRequestGranted);
}

void SpectateTextView::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (StateChangeSignal) StateChangeSignal->UnRegister(this, &SpectateTextView::OnStateChanged);
    if (JoinRequestGranted) JoinRequestGranted->UnRegister(this, &SpectateTextView::OnJoinRequestGranted);
    // The signals are released as well, so a later Initialize registers nothing unless they are
    // assigned again.
    StateChangeSignal.reset();
    JoinRequestGranted.reset();
}

void SpectateTextView::OnStateChanged(GameplayUIState state) {
    GetGameObject().SetActive(state == GameplayUIState::Pending || state == GameplayUIState::Spectating);
}

void SpectateTextView::OnJoinRequestGranted(std::int32_t) {
    // Hides the text object, while OnStateChanged switches the object that holds this view.
    // Nothing here turns the text back on, so it stays hidden when the notice returns.
    if (SpectateTextObject != nullptr) SpectateTextObject->SetActive(false);
}

// ---- composition ----

void JoinButtonInstaller::InstallBindings(zarvo::IContainer& container, engine::GameObject& hudRoot,
                                          const HudLayouts& layouts) {
    engine::GameObject* made = layouts.Instantiate(Layout, hudRoot.GetTransform());
    auto* found = made != nullptr ? made->GetComponent<JoinButtonView>() : nullptr;
    engine::GameObject* notice = made != nullptr ? ui::FindUiNode(*made, "SpectateText") : nullptr;
    auto* spectateFound = notice != nullptr ? notice->GetComponent<SpectateTextView>() : nullptr;
    // Both views must be present before either is wired, so a partial layout never leaves one of
    // them bound without the other.
    if (found == nullptr || spectateFound == nullptr) {
        engine::Console::LogError("HUD: the join button's layout " + std::string(Layout) +
                                  " has no JoinButtonView or SpectateTextView");
        return;
    }
    JoinButtonView& join = *found;
    join.GameplayStateChangeSignal = container.Get<hud::GameplayUIStateChangeSignal>();
    join.GameStateChangedSignal = container.Get<online::GameStateChangedSignal>();
    join.RequestJoinSignal = container.Get<vireo::RequestJoinSignal>();
    join.PlayerCreatedSignal = container.Get<online::PlayerCreatedSignal>();
    join.PlayerDestroyedSignal = container.Get<online::PlayerDestroyedSignal>();
    // A raw pointer: the view takes no share in the audio service, which must outlive it.
    join.AudioService = container.Get<app::AudioService>().get();
    if (const auto sounds = container.Get<app::AudioEventLibrary>())
        join.JoinButtonPressed = sounds->Assigned("Hud.JoinPressed");
    if (std::shared_ptr<online::ISkyrendClientService> client =
            container.Get<online::ISkyrendClientService>()) {
        // HasGame stays false until both the game and its mode exist. Without a session IsCustom
        // stays false and MaxPlayers 0, so the button is hidden.
        join.Match = [client] {
            JoinMatchInfo info;
            const game::SkyrendGameCore* core = client->GameInstance();
            if (core == nullptr || core->GameMode() == nullptr) return info;
            info.HasGame = true;
            info.State = core->GameMode()->State();
            info.HumanPlayers = core->HumanPlayerCount;
            if (const game::SessionEntity* session = core->Session) {
                info.IsCustom = session->IsCustom;
                info.MaxPlayers = session->MaxPlayers;
            }
            return info;
        };
    }
    // The input system is looked up once, at installation, but the gamepad on each call, so one
    // plugged in later is noticed. With no input system both functions return false.
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::InputSystem* input = ui != nullptr ? ui->Input() : nullptr;
    join.GamepadConnected = [input] { return input != nullptr && input->CurrentGamepad() != nullptr; };
    join.SouthPressedThisFrame = [input] {
        const engine::Gamepad* pad = input != nullptr ? input->CurrentGamepad() : nullptr;
        return pad != nullptr && pad->WasPressedThisFrame(engine::GamepadButton::South);
    };
    // Bound after its fields are filled, since Initialize reads Match and registers with whatever
    // signals are set at that moment.
    container.Bind<JoinButtonView>().AsSingle(join).NonLazy();

    SpectateTextView& spectate = *spectateFound;
    spectate.StateChangeSignal = container.Get<hud::GameplayUIStateChangeSignal>();
    spectate.JoinRequestGranted = container.Get<online::JoinRequestGrantedSignal>();
    // Bound through its always-active holder: the notice itself switches on and off.
    container.Bind<SpectateTextView>().AsSingle(spectate).NonLazy();
}

}  // namespace skyrend::hud
