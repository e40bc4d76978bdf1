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

void AmmoChargeController::OnLocalPawnCreated(IAmmoPawn* pawn) {
    Unsubscribe();
    _localPlayer = pawn;
    if (pawn != nullptr) {
        _ammoToken = pawn->PawnAmmoChanged().Add(
            [this](bool primary, float f) { OnLocalPlayerAmmoChanged(primary, f); });
        _bombToken =
            pawn->CarringBombChanged().Add([this](bool carrying) { OnLocalCarryingBombChanged(carrying); });
    }
}

void AmmoChargeController::OnLocalPawnDestroyed() {
    Stop(true);
    Stop(false);
    Unsubscribe();
    _localPlayer = nullptr;
}

void AmmoChargeController::Unsubscribe() {
    if (_localPlayer != nullptr) {
        if (_ammoToken) {
            _localPlayer->PawnAmmoChanged().Remove(*_ammoToken);
        }
        if (_bombToken) {
            _localPlayer->CarringBombChanged().Remove(*_bombToken);
        }
    }
    _ammoToken.reset();
    _bombToken.reset();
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
    if (fraction == 0.0f) {
        Stop(isPrimary);
        Refill(isPrimary) = _host.StartCoroutine(UpdateWeaponCooldown(isPrimary));
    } else if (fraction == 1.0f) {
        std::optional<engine::Coroutine>& refill = Refill(isPrimary);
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

float AmmoChargeController::GetCooldownDuration(const IAmmoPawn& pawn, const RefillWeapon& weapon) {
    if (!weapon.TypeIsPrimary) {
        return weapon.ShootCooldown * pawn.SecondaryWeaponMultiplier() *
               pawn.SecondaryWeaponRegenMultiplier();
    }
    const float multiplier = pawn.PrimaryWeaponMultiplier() * pawn.PrimaryWeaponRegenMultiplier();
    if (pawn.WeaponContextIsOneShot(true)) {
        return weapon.ShootInterval * multiplier;
    }
    return weapon.ShootCooldown * static_cast<float>(weapon.Ammo) * multiplier;
}

engine::Routine AmmoChargeController::UpdateWeaponCooldown(bool isPrimary) {
    // Stopped by OnLocalPawnDestroyed before the pawn goes, so the pointer stays valid here.
    IAmmoPawn* pawn = _localPlayer;
    float elapsed = 0.0f;
    FireCooldown(isPrimary, 0.0f);
    co_yield engine::WaitForNextFrame{};
    while (true) {
        std::optional<RefillWeapon> weapon;
        if (pawn != nullptr) {
            weapon = isPrimary ? pawn->PrimaryWeapon() : pawn->SecondaryWeapon();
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
