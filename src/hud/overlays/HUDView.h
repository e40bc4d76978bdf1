#pragma once
// The match HUD's weapon and action buttons with their gauges: shown only while the local player is
// spawned, the show-HUD setting is on and the in-game menu is closed. The weapon gauges follow the ammo
// and cooldown signals, the dodge gauge refills after each dodge (scaled time), and the secondary gauge
// shows full while the local pawn carries the bomb.

#include <memory>
#include <optional>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioService.h"
#include "engine/ObjectRef.h"
#include "engine/ParticleSystem.h"
#include "engine/Routine.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/state/HudServices.h"
#include "hud/state/HudSignals.h"
#include "input/AmmoChargeController.h"
#include "netcode/messages/MulticastEvent.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

// A round gauge that fills as something recharges.
class IChargeGauge {
public:
    virtual ~IChargeGauge() = default;
    virtual void SetFillAmount(float ratio) = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

// The kill-streak badge, shown and hidden with the buttons.
class IKillStreakDisplay {
public:
    virtual ~IKillStreakDisplay() = default;
    virtual void SetVisible(bool visible) = 0;
};

class HUDView final : public zarvo::ZarvoBehaviour, public zarvo::IPullInject, public zarvo::IInitialize {
public:
    static const int BattleBallParam;

    // Designer references, all optional.
    engine::ui::CanvasGroup* WeaponButtonsRootCanvas = nullptr;
    IChargeGauge* DodgeCharge = nullptr;
    IChargeGauge* PrimaryCharge = nullptr;
    IChargeGauge* SecondaryCharge = nullptr;
    IKillStreakDisplay* KillStreakView = nullptr;
    engine::Animator* CarryingBombAnimator = nullptr;
    engine::ParticleSystem* PerkReadyVfx = nullptr;
    std::shared_ptr<const app::AudioEvent> DodgeReadySfx;

    // Injected; any may be missing.
    std::shared_ptr<GameplayUIStateChangeSignal> StateChangeSignal;
    std::shared_ptr<hud::ShowHUDSignal> ShowHUDSignal;
    std::shared_ptr<hud::InGameMenuToggledSignal> InGameMenuToggledSignal;
    std::shared_ptr<online::LocalPawnCreatedSignal> LocalPawnCreatedSignal;
    std::shared_ptr<input::UpdateWeaponFillSignal> UpdateWeaponFillSignal;
    std::shared_ptr<input::WeaponCooldownChangedSignal> WeaponCooldownChangedSignal;
    std::shared_ptr<online::LocalCarryingBombChangedSignal> LocalCarryingBombChangedSignal;
    std::shared_ptr<online::ISkyrendClientService> SkyrendClientService;
    std::shared_ptr<app::AudioService> AudioService;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;

    void Display(bool show);
    void RefreshDisplay() { Display(_hudActive && _showHUD && !_inGameMenuShown); }
    void UpdateHudFillGauge(bool isPrimary, float fill);

    void OnStateChangeSignal(GameplayUIState state);
    void OnShowHUD(bool showHUD);
    void OnInGameMenuToggled(bool isShown);
    void OnLocalPlayerCreated(online::IClientPawn* localPlayer);
    void OnLocalPlayerFacadeRespawned();
    void OnLocalPawnDodged();
    void OnWeaponCooldownChanged(bool isPrimary, float fill);
    void OnUpdateWeaponFillSignal(bool isPrimary, float fill);
    void OnLocalCarryingBombChanged(bool isCarryingBomb);

protected:
    void OnDestroy() override;

private:
    engine::Routine ChargeDodgeIndicator();
    void StopDodge();
    online::IClientPawn* LocalPawn() const { return _localPawn.Get(); }

    bool _showHUD = false;
    bool _inGameMenuShown = false;
    bool _hudActive = false;
    float _lastSecondaryFill = 0.0f;
    std::optional<zarvo::ZarvoCoroutine> _dodgeCoroutine;
    FollowedPawn _localPawn;
};

}  // namespace skyrend::hud
