/*
 * Subscribes to the followed pawn's events and passes ammo and bomb-carrying changes on through
 * whichever signals were supplied. Ammo reaching exactly zero starts a refill coroutine on the
 * host, with one slot per weapon so both can run at once. That routine reports progress from 0 to
 * 1, and a full-ammo event ends it early. The pawn is held as a raw pointer, so
 * OnLocalPawnDestroyed has to be called while the pawn is still valid.
 */
#include "input/AmmoChargeController.h"

#include "engine/MonoBehaviour.h"
#include "engine/Time.h"
#include "engine/WaitInstructions.h"

namespace skyrend::input {

AmmoChargeController::AmmoChargeController(engine::MonoBehaviour& routineHost, Signals signals)
    : _host(routineHost), _signals(signals) {}

AmmoChargeController::~AmmoChargeController() {
    Unsubscribe();
    Stop(true);
    Stop(false);
}

void AmmoChargeController::OnLocalPawnCreated(online::IClientPawn* pawn) {
    Unsubscribe();
    _localPlayer = pawn;
    if (pawn != nullptr) {
        _eventsToken = pawn->Events().Add([this](const online::PawnEvent& event) {
            // The event's On flag means "primary weapon" for ammo changes but "is carrying" for
            // the bomb.
            if (event.Kind == online::PawnEventKind::AmmoChanged)
                OnLocalPlayerAmmoChanged(event.On, event.Amount);
            if (event.Kind == online::PawnEventKind::CarryingBombChanged)
                OnLocalCarryingBombChanged(event.On);
        });
    }
}

void AmmoChargeController::OnLocalPawnDestroyed() {
    Stop(true);
    Stop(false);
    Unsubscribe();
    _localPlayer = nullptr;
}

void AmmoChargeController::Unsubscribe() {
    if (_localPlayer != nullptr && _eventsToken) {
        _localPlayer->Events().Remove(*_eventsToken);
    }
    _eventsToken.reset();
}

void AmmoChargeController::Stop(bool isPrimary) {
    std::optional<engine::Coroutine>& refill = Refill(isPrimary);
    if (refill && refill->IsRunning()) {
        _host.StopCoroutine(*refill);
    }
    refill.reset();
}

void AmmoChargeController::FireCooldown(bool isPrimary, float progress) {
    if (_signals.WeaponCooldownChanged != nullptr) {
        _signals.WeaponCooldownChanged->Fire(isPrimary, progress);
    }
}

void AmmoChargeController::OnLocalPlayerAmmoChanged(bool isPrimary, float fraction) {
    if (_signals.UpdateWeaponFill != nullptr) {
        _signals.UpdateWeaponFill->Fire(isPrimary, fraction);
    }
    // Only the exact ends matter here: 0.4 just updates the fill, while a repeated 0 restarts the
    // refill from the beginning.
    if (fraction == 0.0f) {
        Stop(isPrimary);
        Refill(isPrimary) = _host.StartCoroutine(UpdateWeaponCooldown(isPrimary));
    } else if (fraction == 1.0f) {
        std::optional<engine::Coroutine>& refill = Refill(isPrimary);
        // Ammo can be full before the animation ends; the final 1 keeps the gauge from staying at
        // its last partial value.
        if (refill && refill->IsRunning()) {
            Stop(isPrimary);
            FireCooldown(isPrimary, 1.0f);
        }
    }
}

void AmmoChargeController::OnLocalCarryingBombChanged(bool isCarrying) {
    if (_signals.LocalCarryingBombChanged != nullptr) {
        _signals.LocalCarryingBombChanged->Fire(isCarrying);
    }
}

// A weapon without a type counts as primary. Except for one-shot primaries, a primary's time
// covers the whole magazine: cooldown 0.5 with 6 rounds and multipliers of 1 gives 3 seconds.
float AmmoChargeController::GetCooldownDuration(const online::IClientPawn& pawn, const data::Weapon& weapon) {
    if (weapon.WeaponType && !weapon.WeaponType->IsPrimary) {
        return weapon.ShootCooldown * pawn.WeaponMultiplier(false) * pawn.WeaponRegenMultiplier(false);
    }
    const float multiplier = pawn.WeaponMultiplier(true) * pawn.WeaponRegenMultiplier(true);
    if (pawn.IsOneShot(true)) {
        return weapon.ShootInterval * multiplier;
    }
    return weapon.ShootCooldown * static_cast<float>(weapon.Ammo) * multiplier;
}

engine::Routine AmmoChargeController::UpdateWeaponCooldown(bool isPrimary) {
    // Stopped by OnLocalPawnDestroyed before the pawn goes, so the pointer stays valid here.
    const online::IClientPawn* pawn = _localPlayer;
    // Holds the share of the refill done, not seconds. A 0.1 second frame adds 0.05 at a duration
    // of 2 and 0.1 once the duration drops to 1, and progress already made is kept.
    float elapsed = 0.0f;
    FireCooldown(isPrimary, 0.0f);
    co_yield engine::WaitForNextFrame{};
    while (true) {
        const data::Weapon* weapon = nullptr;
        if (pawn != nullptr) {
            weapon = pawn->WeaponIn(isPrimary ? online::PawnWeapon::Primary : online::PawnWeapon::Secondary);
        }
        const float duration = weapon ? GetCooldownDuration(*pawn, *weapon) : 0.0f;
        // A weapon without a refill time (or gone) is full at once rather than dividing by zero.
        elapsed = duration > 0.0f ? elapsed + engine::Time::DeltaTime() / duration : 1.0f;
        if (elapsed >= 1.0f) {
            FireCooldown(isPrimary, 1.0f);
            co_return;
        }
        FireCooldown(isPrimary, elapsed);
        co_yield engine::WaitForNextFrame{};
    }
}

}  // namespace skyrend::input
