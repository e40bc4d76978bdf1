#pragma once
// Drives the local pawn's weapon gauges: relays every ammo change to the HUD and, when a weapon
// runs empty, animates its refill progress frame by frame until it is full again.

#include <optional>

#include "engine/Coroutine.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "foundation/signals/Signal.h"
#include "online/client/GameSignals.h"
#include "online/client/IClientPawn.h"

namespace engine {
class MonoBehaviour;
}

namespace skyrend::input {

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

    void OnLocalPawnCreated(online::IClientPawn* pawn);
    void OnLocalPawnDestroyed();
    void OnLocalPlayerAmmoChanged(bool isPrimary, float fraction);
    void OnLocalCarryingBombChanged(bool isCarrying);

    // Seconds; read every frame so that changing multipliers apply at once.
    static float GetCooldownDuration(const online::IClientPawn& pawn, const data::Weapon& weapon);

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
    online::IClientPawn* _localPlayer = nullptr;
    std::optional<engine::EventToken> _eventsToken;
    std::optional<engine::Coroutine> _primaryRefill;
    std::optional<engine::Coroutine> _secondaryRefill;
};

}  // namespace skyrend::input
