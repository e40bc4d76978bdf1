/*
 * Turns the local player's death into a timed wait, a fading prompt and then a request for the
 * loadout choice. The kill signal starts KilledRoutine, which counts up to the configured
 * duration, arms the tap and polls each frame until one is seen. Taps come from the touch service
 * through OnTap or from the mouse check inside the routine. UI phase changes arrive separately and
 * can stop the routine. Injection has to precede Initialize, whose registrations Dispose undoes.
 */
#include "hud/state/InGameRespawn.h"

#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "engine/ui/EventSystem.h"
#include "foundation/di/IContainer.h"
#include "game/entities/PawnEntity.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

const int InGameRespawn::FadeIn = engine::Animator::StringToHash("FadeIn");

using R = InGameRespawn;

void InGameRespawn::PullInject(zarvo::IContainer& c) {
    LocalPlayerKilledSignal = c.Get<online::LocalPlayerKilledSignal>();
    ShowLoadoutSignal = c.Get<GameplayShowLoadoutSignal>();
    InputService = c.Get<input::ITouchInputService>();
    GameSettings = c.Get<app::GameSettings>();
    GameplayUIStateChanged = c.Get<GameplayUIStateChangeSignal>();
}

void InGameRespawn::Initialize() {
    if (RespawnTextObject == nullptr) LogError("Respawn text is not found!");
    if (RespawnAnimator == nullptr) LogError("Fade tween is not found!");
    if (LocalPlayerKilledSignal)
        LocalPlayerKilledSignal->Register(this, &R::OnLocalPlayerKilled);
    else
        LogError("Player kill signal not found!");
    if (!ShowLoadoutSignal) LogError("Show loadout signal not found!");
    if (InputService)
        _tapToken = InputService->TouchDown().Add([this](const input::InputEventData& data) { OnTap(data); });
    else
        LogError("Input service not found!");
    if (!GameSettings) LogError("Game settings not found!");
    if (GameplayUIStateChanged)
        GameplayUIStateChanged->Register(this, &R::OnGameplayUIStateChanged);
    else
        LogError("Gameplay UI state signal not found!");
    _initialized = true;
}

// Can be reached directly and again through OnDestroy; the flag turns a second call, or one before
// Initialize, into nothing.
void InGameRespawn::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (LocalPlayerKilledSignal) LocalPlayerKilledSignal->UnRegister(this, &R::OnLocalPlayerKilled);
    DisableRespawnMessageRoutine();
    if (InputService && _tapToken) InputService->TouchDown().Remove(*_tapToken);
    _tapToken.reset();
    if (GameplayUIStateChanged) GameplayUIStateChanged->UnRegister(this, &R::OnGameplayUIStateChanged);
    GameplayUIStateChanged = nullptr;
    LocalPlayerKilledSignal = nullptr;
    ShowLoadoutSignal = nullptr;
    InputService = nullptr;
    GameSettings = nullptr;
}

void InGameRespawn::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

bool InGameRespawn::IsBlockedByGameState() const {
    return _gameState == GameplayUIState::SelectLoadout || _gameState == GameplayUIState::Spectating ||
           _gameState == GameplayUIState::RoundOver;
}

void InGameRespawn::DisableInGameRespawnMessage() {
    DisableRespawnMessageRoutine();
    ShowRespawnText(false);
}

void InGameRespawn::DisableRespawnMessageRoutine() {
    if (_killedRoutine) _killedRoutine->Stop();
    _killedRoutine.reset();
    _routineRunning = false;
}

void InGameRespawn::ShowRespawnText(bool show) {
    if (RespawnTextObject != nullptr) RespawnTextObject->SetActive(show);
    if (!show && RespawnAnimator != nullptr) RespawnAnimator->SetEnabled(false);
}

void InGameRespawn::OnLocalPlayerKilled(online::LocalPlayerKilledInfo) {
    if (IsBlockedByGameState()) return;
    // A new death restarts the wait instead of leaving two routines sharing one timer and one pair
    // of tap flags.
    DisableRespawnMessageRoutine();
    _routineRunning = true;
    _routineStarted = true;
    _killedRoutine.emplace(ZarvoStartCoroutine(KilledRoutine()));
}

engine::Routine InGameRespawn::KilledRoutine() {
    _timer = 0.0f;
    _tapped = false;
    _canTap = false;
    // Equality is included, so even a duration of 0 waits a frame: 0 <= 0 yields once, then a
    // positive frame time ends the loop.
    while (_timer <= TapToRespawnDuration()) {
        co_yield engine::WaitForNextFrame{};
        _timer += engine::Time::DeltaTime();
    }
    if (RespawnAnimator != nullptr) {
        _canTap = true;
        ShowRespawnText(true);
        RespawnAnimator->SetEnabled(true);
        if (RespawnAnimator->IsActiveAndEnabled()) RespawnAnimator->SetTrigger(FadeIn);
    }
    while (true) {
        if (_canTap && ClickedOffTheInterface()) _tapped = true;
        if (_tapped) {
            // Hiding the prompt and clearing the running flag come before Fire, so the signal's
            // handlers already find the prompt closed.
            ShowRespawnText(false);
            _routineRunning = false;
            if (ShowLoadoutSignal) ShowLoadoutSignal->Fire();
            co_return;
        }
        co_yield engine::WaitForNextFrame{};
    }
}

bool InGameRespawn::ClickedOffTheInterface() const {
    if (Pointer == nullptr || !Pointer->GetMouseButtonDown(input::TouchEventService::LeftMouseButton))
        return false;
    const engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    // A click on the interface is not a tap; without an event system there is nothing to hit, so
    // the click counts.
    return events == nullptr || !events->IsPointerOverGameObject(engine::ui::PointerEventData::MouseLeftId);
}

void InGameRespawn::OnTap(const input::InputEventData&) {
    // _canTap stays true after the prompt closes, until the next death resets it, so the running
    // flag is what makes a late tap count for nothing.
    if (_canTap) _tapped = _routineRunning;
}

void InGameRespawn::OnGameplayUIStateChanged(GameplayUIState state) {
    _gameState = state;
    // With a duration of 3, Ghosted at 1.2 seconds leaves the countdown running, while at 3.1 it
    // removes the prompt. _routineStarted covers the time before the first death, when a duration
    // of 0 would already match a timer of 0.
    if (_timer >= TapToRespawnDuration() && state == GameplayUIState::Ghosted && _routineStarted)
        DisableInGameRespawnMessage();
    if (IsBlockedByGameState()) DisableInGameRespawnMessage();
}

}  // namespace skyrend::hud
