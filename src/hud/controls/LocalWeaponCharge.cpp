#include "hud/controls/LocalWeaponCharge.h"

#include <utility>

#include "foundation/signals/SignalListening.h"
#include "input/PawnInputViews.h"

namespace skyrend::hud {

bool FacadeChargePawn::CurrentWeaponIsPrimary() const {
    const presentation::WeaponRecord weapon = _facade.CurrentWeapon();
    return weapon && weapon->WeaponType && weapon->WeaponType->IsPrimary;
}

std::optional<bool> FacadeChargePawn::CurrentWeaponHasAmmo() const {
    return _facade.InputPawn().CurrentWeaponHasAmmo();
}

std::optional<float> FacadeChargePawn::CurrentShootCharge() const {
    const presentation::WeaponRecord weapon = _facade.CurrentWeapon();
    if (!weapon) return std::nullopt;
    return weapon->ShootCharge;
}

std::optional<float> FacadeChargePawn::BombShootCharge() const {
    const std::optional<input::InputWeapon> bomb = _facade.InputPawn().BombWeapon();
    if (!bomb) return std::nullopt;
    return bomb->ShootCharge;
}

LocalWeaponCharge::LocalWeaponCharge(std::shared_ptr<const input::InputStateContainer> input,
                                     WeaponChargeController::Signals fills, Signals signals,
                                     std::function<double()> now)
    : _input(std::move(input)),
      _controller(*_input, std::move(fills), std::move(now)),
      _signals(std::move(signals)) {}

LocalWeaponCharge::~LocalWeaponCharge() {
    Dispose();
}

void LocalWeaponCharge::Listen(bool add) {
    using Self = LocalWeaponCharge;
    zarvo::SetListening(add, _signals.LocalPawnCreated,
                        online::LocalPawnCreatedSignal::ListenerType(this, &Self::OnLocalPawnCreated));
    zarvo::SetListening(add, _signals.LocalPawnDestroyed,
                        online::LocalPawnDestroyedSignal::ListenerType(this, &Self::OnLocalPawnDestroyed));
}

void LocalWeaponCharge::Initialize() {
    if (_listening) return;
    _listening = true;
    Listen(true);
}

void LocalWeaponCharge::Dispose() {
    if (_listening) {
        _listening = false;
        Listen(false);
    }
    OnLocalPawnDestroyed();
}

void LocalWeaponCharge::OnLocalPawnCreated(vireo::IEntityFacade* const& facade) {
    _controller.OnLocalPawnDestroyed();
    auto* pawn = dynamic_cast<presentation::PawnFacade*>(facade);
    _pawn = pawn != nullptr ? std::make_unique<FacadeChargePawn>(*pawn) : nullptr;
    _controller.OnLocalPawnCreated(_pawn.get());
}

void LocalWeaponCharge::OnLocalPawnDestroyed() {
    _controller.OnLocalPawnDestroyed();
    _pawn.reset();
}

}  // namespace skyrend::hud
