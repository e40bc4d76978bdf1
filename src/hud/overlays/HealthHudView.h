#pragma once
// The screen-wide overlay that follows the local player's health: the "Dead" animation at 0, nothing
// otherwise, and the low-health mixer filter driven by the health fraction (reset to full health at
// the round's start and end and when the view goes). Also the health images' fade.

#include <memory>
#include <optional>
#include <vector>

#include "app/audio/AudioService.h"
#include "engine/ObjectRef.h"
#include "engine/Routine.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameState.h"
#include "hud/overlays/HUDView.h"
#include "hud/state/HudServices.h"
#include "hud/state/HudSignals.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/PawnSignals.h"

namespace skyrend::hud {

class HealthHudView final : public zarvo::ZarvoBehaviour,
                            public zarvo::IPullInject,
                            public zarvo::IInitialize,
                            public zarvo::IDisposable {
public:
    static const int DeadParam;

    // Designer reference, optional.
    engine::Animator* Animator = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<presentation::PlayerHealthChangedSignal> HealthChangedSignal;
    std::shared_ptr<online::LocalPawnCreatedSignal> LocalPlayerCreated;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<hud::GameplayUIStateChangeSignal> GameplayUIStateChangeSignal;
    std::shared_ptr<app::AudioService> AudioService;
    std::shared_ptr<online::ISkyrendClientService> Match;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Dispose() override;
    void HideAllDisplays();
    void Reset() { HideAllDisplays(); }

    void OnUpdateHealthHUDSignal(std::int32_t health, std::int32_t maxHealth);
    void OnLocalPlayerCreated(online::IClientPawn* localPlayer);
    void OnLocalPlayerFacadeRespawned();
    void OnGameStateChanged(game::GameState state);
    void OnGameplayUIStateChanged(GameplayUIState uiState);

    // The health as a fraction of the maximum; a maximum of 0 or less counts as full health unless the
    // health is 0 too (a division would hand NaN or infinity to the mixer).
    static float HealthFraction(std::int32_t health, std::int32_t maxHealth);

private:
    void SetHealthParams(float fraction) {
        if (AudioService) AudioService->SetHealthParams(fraction);
    }
    void Unhook();

    game::GameState _state = game::GameState::Idle;
    FollowedPawn _localPlayer;
};

// The "Dead" look: a dark screen tint that fades in while the overlay's animator runs with "Dead" set,
// and is gone at once when it does not (hiding the overlay switches the animator off).
class DeadOverlayTint final : public engine::MonoBehaviour {
public:
    static constexpr float FadeDuration = 0.6f;
    static constexpr float ShownAlpha = 0.55f;

    // Designer references; without both it draws nothing.
    engine::Animator* Animator = nullptr;
    engine::ui::Graphic* Tint = nullptr;

    void LateUpdate() override;

private:
    float _shownFor = 0.0f;
};

// The health images, shown and hidden at once or with a half-second fade.
class IPlayerHealthDisplay {
public:
    virtual ~IPlayerHealthDisplay() = default;
    virtual void Show(bool tween) = 0;
    virtual void Hide(bool tween) = 0;
    virtual void Reset() = 0;
};

class PlayerHealthDisplay final : public zarvo::ZarvoBehaviour, public IPlayerHealthDisplay {
public:
    std::vector<engine::ui::Graphic*> Images;  // designer-set

    void Show(bool tween) override;
    void Hide(bool tween) override;
    void Reset() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine FadeRoutine(float targetAlpha);
    void StopFade();

    std::optional<zarvo::ZarvoCoroutine> _zarvoRoutine;
    engine::Color _cachedColor = engine::Color::White();
};

}  // namespace skyrend::hud
