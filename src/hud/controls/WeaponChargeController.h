#pragma once
// Measures how long the fire input has been held for weapons that charge before they shoot (and for
// the bomb) and announces the charge every frame; resets both cooldown gauges when the local pawn is
// announced and relays its weapon switches to the weapon buttons.
//
// The local pawn is reached through IWeaponChargePawn (the pawn facade in play, a fake in tests), the
// input state through the scene's InputStateContainer. Main thread only; Tick allocates nothing.

#include <functional>
#include <memory>
#include <optional>

#include "engine/Event.h"
#include "foundation/signals/Signal.h"
#include "game/entities/PlayerInputState.h"
#include "input/AmmoChargeController.h"
#include "input/InputDevice.h"
#include "presentation/pawns/PawnSignals.h"

namespace skyrend::hud {

// (primary: the primary weapon is now selected)
class SetWeaponSelectionSignal : public zarvo::Signal<bool> {};

class IWeaponChargePawn {
public:
    virtual ~IWeaponChargePawn() = default;
    // The weapon in hand is of a primary type.
    virtual bool CurrentWeaponIsPrimary() const = 0;
    virtual bool IsCarryingBomb() const = 0;
    // None when the pawn holds no weapon context.
    virtual std::optional<bool> CurrentWeaponHasAmmo() const = 0;
    // Seconds the weapon in hand (the bomb) charges before it shoots; 0 = it does not charge; none
    // without weapon.
    virtual std::optional<float> CurrentShootCharge() const = 0;
    virtual std::optional<float> BombShootCharge() const = 0;
    // (primary, weapon id)
    virtual engine::Event<bool, int>& PawnWeaponSwitched() = 0;
};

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

    void OnLocalPawnCreated(IWeaponChargePawn* localPlayer);
    void OnLocalPawnDestroyed();
    void Tick();

private:
    void Charge(bool isPrimary, float charge) const;
    void OnLocalPlayerWeaponSwitched(bool primary, int weaponID);

    const input::InputStateContainer& _input;
    Signals _signals;
    std::function<double()> _now;
    IWeaponChargePawn* _localPlayer = nullptr;
    engine::EventToken _switchToken = 0;
    double _fireStartTime = 0.0;
    game::PlayerInputState _prevState;
};

}  // namespace skyrend::hud
