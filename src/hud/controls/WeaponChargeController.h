#pragma once
// Measures how long the fire input has been held for weapons that charge before they shoot (and for
// the bomb) and announces the charge every frame; resets both cooldown gauges when the local pawn is
// announced and relays its weapon switches to the weapon buttons.
//
// The local pawn is read through the client pawn model (the pawn facade in play, a fake in tests), the
// input state through the scene's InputStateContainer. Main thread only; Tick allocates nothing.

#include <functional>
#include <memory>
#include <optional>

#include "engine/Event.h"
#include "foundation/signals/Signal.h"
#include "game/entities/PlayerInputState.h"
#include "input/AmmoChargeController.h"
#include "input/InputDevice.h"
#include "online/client/IClientPawn.h"
#include "presentation/pawns/PawnSignals.h"

namespace skyrend::hud {

// (primary: the primary weapon is now selected)
class SetWeaponSelectionSignal : public zarvo::Signal<bool> {};

class WeaponChargeController final {
public:
    struct Signals {
        std::shared_ptr<presentation::WeaponChargeChangedSignal> WeaponChargeChanged;
        std::shared_ptr<input::WeaponCooldownChangedSignal> WeaponCooldownChanged;
        std::shared_ptr<SetWeaponSelectionSignal> SetWeaponSelection;
    };

    // `now`: the scaled game time in seconds. Any signal may be absent.
    WeaponChargeController(const input::InputStateContainer& input, Signals signals,
                           std::function<double()> now);
    ~WeaponChargeController();
    WeaponChargeController(const WeaponChargeController&) = delete;
    WeaponChargeController& operator=(const WeaponChargeController&) = delete;

    void OnLocalPawnCreated(online::IClientPawn* localPlayer);
    void OnLocalPawnDestroyed();
    void Tick();

private:
    void Charge(bool isPrimary, float charge) const;
    void OnLocalPlayerWeaponSwitched(bool primary, int weaponID);

    const input::InputStateContainer& _input;
    Signals _signals;
    std::function<double()> _now;
    online::IClientPawn* _localPlayer = nullptr;
    engine::EventToken _switchToken = 0;
    double _fireStartTime = 0.0;
    game::PlayerInputState _prevState;
};

}  // namespace skyrend::hud
