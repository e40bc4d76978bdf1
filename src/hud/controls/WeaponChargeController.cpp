/*
 * Turns the time the fire input is held into a charge from 0 to 1 and passes on the local pawn's
 * weapon switches. Tick compares the current input with the copy saved by the previous Tick to
 * find where a hold starts and ends. The pawn is a borrowed pointer, so it must stay alive until
 * OnLocalPawnDestroyed has run or another pawn has replaced it.
 */
#include "hud/controls/WeaponChargeController.h"

#include <algorithm>

namespace skyrend::hud {
namespace {

// A cancelled shot counts as released even while Fire is still set.
bool Held(const game::PlayerInputState& state) {
    return state.Fire && !state.FireCancel;
}

}  // namespace

WeaponChargeController::WeaponChargeController(const input::InputStateContainer& input, Signals signals,
                                               std::function<double()> now)
    : _input(input), _signals(std::move(signals)), _now(std::move(now)) {}

WeaponChargeController::~WeaponChargeController() {
    // The pawn's event holds a callback that captures this object, so it must be removed before
    // the object goes.
    OnLocalPawnDestroyed();
}

void WeaponChargeController::OnLocalPawnCreated(online::IClientPawn* localPlayer) {
    // Drops the former pawn's subscription first, since there is room for only one token.
    OnLocalPawnDestroyed();
    _localPlayer = localPlayer;
    if (_localPlayer != nullptr) {
        _switchToken = _localPlayer->Events().Add([this](const online::PawnEvent& event) {
            if (event.Kind == online::PawnEventKind::WeaponSwitched)
                OnLocalPlayerWeaponSwitched(event.On, event.WeaponID);
        });
    }
    if (_signals.WeaponCooldownChanged) {
        _signals.WeaponCooldownChanged->Fire(true, 1.0f);
        _signals.WeaponCooldownChanged->Fire(false, 1.0f);
    }
}

void WeaponChargeController::OnLocalPawnDestroyed() {
    if (_localPlayer != nullptr) _localPlayer->Events().Remove(_switchToken);
    _localPlayer = nullptr;
    _switchToken = 0;
}

void WeaponChargeController::OnLocalPlayerWeaponSwitched(bool primary, int) {
    if (_signals.SetWeaponSelection) _signals.SetWeaponSelection->Fire(primary);
}

void WeaponChargeController::Charge(bool isPrimary, float charge) const {
    if (_signals.WeaponChargeChanged) _signals.WeaponChargeChanged->Fire(isPrimary, charge);
}

void WeaponChargeController::Tick() {
    const game::PlayerInputState& state = _input.State;
    if (_localPlayer != nullptr) {
        const double now = _now ? _now() : 0.0;
        const data::Weapon* current = _localPlayer->WeaponIn(online::PawnWeapon::Current);
        // The weapon in hand is of a primary type (the bomb's slot is not).
        const bool isPrimary = current != nullptr && current->WeaponType && current->WeaponType->IsPrimary;
        // A carried bomb counts only while no primary weapon is in hand; otherwise that weapon's
        // own charge time is used.
        const bool carrying = !isPrimary && _localPlayer->IsCarryingBomb();
        const std::optional<float> shootCharge =
            current != nullptr ? std::optional<float>(current->ShootCharge) : std::nullopt;
        if (!_localPlayer->IsCarryingBomb() && _localPlayer->CurrentWeaponHasAmmo() == false) {
            // Moves the start along while there is no ammo, so a hold that lasts until ammo
            // returns charges from zero.
            _fireStartTime = now;
            Charge(isPrimary, 0.0f);
        } else if ((carrying || shootCharge.value_or(0.0f) > 0.0f) && Held(state)) {
            // Changing between primary and secondary fire during a hold starts the charge over.
            if (!Held(_prevState) || state.IsSecondary != _prevState.IsSecondary) _fireStartTime = now;
            const data::Weapon* bomb = _localPlayer->WeaponIn(online::PawnWeapon::Bomb);
            const std::optional<float> charging =
                carrying ? (bomb != nullptr ? std::optional<float>(bomb->ShootCharge) : std::nullopt)
                         : shootCharge;
            // A weapon (a bomb) of no charge time is full at once: no division by zero.
            const float duration = charging.value_or(0.0f);
            // With a duration of 2 and a start at 10.0, the charge is 0.25 at 10.5 and stays at 1
            // from 12.0 on.
            const float charge = duration > 0.0f
                                     ? std::min(static_cast<float>((now - _fireStartTime) / duration), 1.0f)
                                     : 1.0f;
            Charge(isPrimary, charge);
        } else if (Held(_prevState) && !Held(state)) {
            // Only the end of a hold: a weapon that does not charge stays silent while held.
            _fireStartTime = 0.0;
            Charge(isPrimary, 0.0f);
        }
    }
    // Saved last, because the branches above still need the previous input.
    _prevState = state;
}

}  // namespace skyrend::hud
