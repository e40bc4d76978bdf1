/*
 * Turns game signals and local pawn events into button visibility and gauge fills. PullInject must
 * run before Initialize, which registers only on the signals it finds set. Three flags, one per
 * visibility signal, are combined on each change and passed to Display. Weapon signals write the
 * gauges directly, with the last secondary fill kept aside so that it can return after the bomb is
 * dropped. Pawn events start or stop a single coroutine that refills the dodge gauge.
 */
#include "hud/overlays/HUDView.h"

#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/IContainer.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

const int HUDView::BattleBallParam = engine::Animator::StringToHash("BattleBall");

void HUDView::PullInject(zarvo::IContainer& c) {
    StateChangeSignal = c.Get<GameplayUIStateChangeSignal>();
    ShowHUDSignal = c.Get<hud::ShowHUDSignal>();
    InGameMenuToggledSignal = c.Get<hud::InGameMenuToggledSignal>();
    LocalPawnCreatedSignal = c.Get<online::LocalPawnCreatedSignal>();
    UpdateWeaponFillSignal = c.Get<input::UpdateWeaponFillSignal>();
    WeaponCooldownChangedSignal = c.Get<input::WeaponCooldownChangedSignal>();
    LocalCarryingBombChangedSignal = c.Get<online::LocalCarryingBombChangedSignal>();
    SkyrendClientService = c.Get<online::ISkyrendClientService>();
    AudioService = c.Get<app::AudioService>();
}

void HUDView::Initialize() {
    // The setting counts as on until a signal says otherwise; the buttons still wait for the
    // Spawned state.
    _showHUD = true;
    if (StateChangeSignal) {
        StateChangeSignal->Register(this, &HUDView::OnStateChangeSignal);
    } else {
        LogError("failed to inject StateChangeSignal!");
    }
    if (ShowHUDSignal) {
        ShowHUDSignal->Register(this, &HUDView::OnShowHUD);
    } else {
        LogError("Show HUD signal not injected!");
    }
    if (InGameMenuToggledSignal) InGameMenuToggledSignal->Register(this, &HUDView::OnInGameMenuToggled);
    // The pawn may exist before this view does, in which case it is followed directly instead of
    // waiting for a creation signal.
    online::IClientPawn* existing = SkyrendClientService ? SkyrendClientService->LocalPawnFacade() : nullptr;
    if (existing != nullptr) {
        OnLocalPlayerCreated(existing);
    } else if (LocalPawnCreatedSignal) {
        LocalPawnCreatedSignal->Register(this, &HUDView::OnLocalPlayerCreated);
    }
    if (WeaponCooldownChangedSignal)
        WeaponCooldownChangedSignal->Register(this, &HUDView::OnWeaponCooldownChanged);
    if (UpdateWeaponFillSignal) UpdateWeaponFillSignal->Register(this, &HUDView::OnUpdateWeaponFillSignal);
    if (LocalCarryingBombChangedSignal) {
        LocalCarryingBombChangedSignal->Register(this, &HUDView::OnLocalCarryingBombChanged);
    }
}

void HUDView::OnDestroy() {
    ZarvoBehaviour::OnDestroy();
    if (StateChangeSignal) StateChangeSignal->UnRegister(this, &HUDView::OnStateChangeSignal);
    if (ShowHUDSignal) ShowHUDSignal->UnRegister(this, &HUDView::OnShowHUD);
    if (InGameMenuToggledSignal) InGameMenuToggledSignal->UnRegister(this, &HUDView::OnInGameMenuToggled);
    if (LocalPawnCreatedSignal) LocalPawnCreatedSignal->UnRegister(this, &HUDView::OnLocalPlayerCreated);
    // The follow callback captures this view, so following must end along with it.
    _localPawn.Drop();
    if (WeaponCooldownChangedSignal) {
        WeaponCooldownChangedSignal->UnRegister(this, &HUDView::OnWeaponCooldownChanged);
    }
    if (UpdateWeaponFillSignal) UpdateWeaponFillSignal->UnRegister(this, &HUDView::OnUpdateWeaponFillSignal);
    if (LocalCarryingBombChangedSignal) {
        LocalCarryingBombChangedSignal->UnRegister(this, &HUDView::OnLocalCarryingBombChanged);
    }
    StopDodge();
}

void HUDView::Display(bool show) {
    if (PerkReadyVfx != nullptr) {
        // The effect is not stopped while hidden, only given a fully transparent start colour.
        const engine::Color colour = show ? engine::Color::White() : engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
        PerkReadyVfx->startColor = engine::StartColor{engine::StartColor::Kind::Color, colour, colour, {}};
    }
    if (WeaponButtonsRootCanvas != nullptr) {
        // Alpha alone would leave invisible buttons that still take touches, so input is switched
        // off with it.
        WeaponButtonsRootCanvas->interactable = show;
        WeaponButtonsRootCanvas->alpha = show ? 1.0f : 0.0f;
        WeaponButtonsRootCanvas->blocksRaycasts = show;
    }
    if (KillStreakView != nullptr) KillStreakView->SetVisible(show);
}

void HUDView::UpdateHudFillGauge(bool isPrimary, float fill) {
    IChargeGauge* gauge = isPrimary ? PrimaryCharge : SecondaryCharge;
    if (gauge == nullptr) return;
    gauge->SetFillAmount(fill);
    // Enabled means fully charged here: a fill of 0.99 turns the gauge off, 1.0 turns it on.
    gauge->SetEnabled(fill >= 1.0f);
}

void HUDView::OnStateChangeSignal(GameplayUIState state) {
    _hudActive = state == GameplayUIState::Spawned;
    RefreshDisplay();
}

void HUDView::OnShowHUD(bool showHUD) {
    _showHUD = showHUD;
    RefreshDisplay();
}

void HUDView::OnInGameMenuToggled(bool isShown) {
    _inGameMenuShown = isShown;
    RefreshDisplay();
}

void HUDView::OnLocalPlayerCreated(online::IClientPawn* localPlayer) {
    // No pawn leaves the pawn followed as it is.
    if (localPlayer == nullptr) return;
    _localPawn.Follow(localPlayer, [this](const online::PawnEvent& event) {
        if (event.Kind == online::PawnEventKind::Respawned) OnLocalPlayerFacadeRespawned();
        if (event.Kind == online::PawnEventKind::Dodged) OnLocalPawnDodged();
    });
}

void HUDView::OnLocalPlayerFacadeRespawned() {
    // A recharge still running would overwrite the full dodge gauge on its next frame, so it is
    // stopped first. Its ready sound is then not played.
    StopDodge();
    for (IChargeGauge* gauge : {DodgeCharge, PrimaryCharge, SecondaryCharge}) {
        if (gauge == nullptr) continue;
        gauge->SetFillAmount(1.0f);
        gauge->SetEnabled(true);
    }
}

void HUDView::StopDodge() {
    if (_dodgeCoroutine) _dodgeCoroutine->Stop();
    _dodgeCoroutine.reset();
}

void HUDView::OnLocalPawnDodged() {
    // Ends any earlier recharge, so that two coroutines do not write different fills to the same
    // gauge.
    StopDodge();
    _dodgeCoroutine.emplace(ZarvoStartCoroutine(ChargeDodgeIndicator()));
}

engine::Routine HUDView::ChargeDodgeIndicator() {
    const online::IClientPawn* pawn = LocalPawn();
    if (pawn == nullptr) {
        LogError("Cannot process dodge, local player is null.");
        co_return;
    }
    float elapsed = 0.0f;
    // The recharge time is read once, so a later change to it does not affect a refill under way.
    const float total = pawn->DodgeRechargeTime();
    if (DodgeCharge != nullptr) {
        DodgeCharge->SetFillAmount(0.0f);
        DodgeCharge->SetEnabled(false);
    }
    // A total of zero skips the loop, which also keeps the division below from dividing by zero.
    // With a total of 2 s and frames of 0.5 s the gauge shows 0, 0.25, 0.5 and 0.75, and is then
    // set to 1 after the loop.
    while (elapsed < total) {
        if (DodgeCharge != nullptr) DodgeCharge->SetFillAmount(elapsed / total);
        co_yield engine::WaitForNextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
    if (DodgeCharge != nullptr) {
        DodgeCharge->SetFillAmount(1.0f);
        DodgeCharge->SetEnabled(true);
    }
    if (AudioService && DodgeReadySfx) AudioService->Play(DodgeReadySfx.get(), nullptr, true);
}

void HUDView::OnWeaponCooldownChanged(bool isPrimary, float fill) {
    if (!isPrimary) {
        // Stored before the bomb check, so a cooldown that moves on while the bomb is carried is
        // not lost. If 0.4 arrives then, the gauge stays full, and dropping the bomb sets it to
        // 0.4.
        _lastSecondaryFill = fill;
        const online::IClientPawn* pawn = LocalPawn();
        if (pawn != nullptr && pawn->IsCarryingBomb()) return;
    }
    UpdateHudFillGauge(isPrimary, fill);
}

void HUDView::OnUpdateWeaponFillSignal(bool isPrimary, float fill) {
    if (isPrimary) {
        if (PrimaryCharge == nullptr) return;
        PrimaryCharge->SetFillAmount(fill);
        // Unlike UpdateHudFillGauge, this path only ever switches the gauge off, and only when
        // empty. A fill of 0.5 leaves it enabled or disabled as it was; a cooldown signal of 1 or
        // more enables it again.
        if (fill <= 0.0f) PrimaryCharge->SetEnabled(false);
        return;
    }
    const online::IClientPawn* pawn = LocalPawn();
    // The secondary gauge is held full while the bomb is carried, so ammo changes must not draw
    // over it.
    if (pawn != nullptr && pawn->IsCarryingBomb()) return;
    if (SecondaryCharge != nullptr) {
        SecondaryCharge->SetFillAmount(fill);
        if (fill <= 0.0f) SecondaryCharge->SetEnabled(false);
    }
    _lastSecondaryFill = fill;
}

void HUDView::OnLocalCarryingBombChanged(bool isCarryingBomb) {
    if (CarryingBombAnimator != nullptr) CarryingBombAnimator->SetBool(BattleBallParam, isCarryingBomb);
    // Picking the bomb up shows a full, enabled gauge; dropping it brings back the stored fill,
    // enabled only if that is at least 1.
    UpdateHudFillGauge(false, isCarryingBomb ? 1.0f : _lastSecondaryFill);
}

}  // namespace skyrend::hud
