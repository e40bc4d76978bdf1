#pragma once
// Drives the local pawn's weapon gauges: relays every ammo change to the HUD and, when a weapon
// runs empty, animates its refill progress frame by frame until it is full again.

#include <optional>

#include "engine/Coroutine.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "foundation/signals/Signal.h"
#include "online/client/GameSignals.h"

namespace engine {
class MonoBehaviour;
}

namespace skyrend::input {

// The weapon-record values the refill time is made of.
struct RefillWeapon {
    float ShootInterval = 0.0f;
    float ShootCooldown = 0.0f;
    int Ammo = 0;
    bool TypeIsPrimary = true;
};

// What the refill reads of the local pawn; the pawn facade implements it.
class IAmmoPawn {
public:
    virtual ~IAmmoPawn() = default;
    virtual std::optional<RefillWeapon> PrimaryWeapon() const = 0;
    virtual std::optional<RefillWeapon> SecondaryWeapon() const = 0;
    // Whether the primary (or secondary) weapon context is a one-shot one.
    virtual bool WeaponContextIsOneShot(bool primaryContext) const = 0;
    virtual float PrimaryWeaponMultiplier() const = 0;
    virtual float PrimaryWeaponRegenMultiplier() const = 0;
    virtual float SecondaryWeaponMultiplier() const = 0;
    virtual float SecondaryWeaponRegenMultiplier() const = 0;
    // (is primary, ammo fraction 0..1) on every ammo change.
    virtual engine::Event<bool, float>& PawnAmmoChanged() = 0;
    virtual engine::Event<bool>& CarringBombChanged() = 0;
};

class UpdateWeaponFillSignal : public zarvo::Signal<bool, float> {};
class WeaponCooldownChangedSignal : public zarvo::Signal<bool, float> {};
// The client game service fires it; the charge controller hears the same signal type.
using LocalCarryingBombChangedSignal = online::LocalCarryingBombChangedSignal;

class AmmoChargeController {
public:
    struct Signals {
        UpdateWeaponFillSignal* UpdateWeaponFill = nullptr;
        WeaponCooldownChangedSignal* WeaponCooldownChanged = nullptr;
        LocalCarryingBombChangedSignal* LocalCarryingBombChanged = nullptr;
    };

    // `routineHost` runs the refill routines; it must outlive this controller.
    AmmoChargeController(engine::MonoBehaviour& routineHost, Signals signals);
    ~AmmoChargeController();
    AmmoChargeController(const AmmoChargeController&) = delete;
    AmmoChargeController& operator=(const AmmoChargeController&) = delete;

    void OnLocalPawnCreated(IAmmoPawn* pawn);
    void OnLocalPawnDestroyed();
    void OnLocalPlayerAmmoChanged(bool isPrimary, float fraction);
    void OnLocalCarryingBombChanged(bool isCarrying);

    // Seconds; read every frame so that changing multipliers apply at once.
    static float GetCooldownDuration(const IAmmoPawn& pawn, const RefillWeapon& weapon);

private:
    engine::Routine UpdateWeaponCooldown(bool isPrimary);
    void Stop(bool isPrimary);
    void Unsubscribe();
    std::optional<engine::Coroutine>& Refill(bool isPrimary) {
        return isPrimary ? _primaryRefill : _secondaryRefill;
    }
    void FireCooldown(bool isPrimary, float progress);

    engine::MonoBehaviour& _host;
    Signals _signals;
    IAmmoPawn* _localPlayer = nullptr;
    std::optional<engine::EventToken> _ammoToken;
    std::optional<engine::EventToken> _bombToken;
    std::optional<engine::Coroutine> _primaryRefill;
    std::optional<engine::Coroutine> _secondaryRefill;
};

}  // namespace skyrend::input
