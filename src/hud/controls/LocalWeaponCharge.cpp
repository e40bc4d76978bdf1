/*
 * Connects a weapon charge controller to the signals that announce the local pawn's creation and
 * destruction. Initialize starts listening, Dispose stops and lets go of the pawn, and in between
 * the signals decide which pawn the controller follows.
 */
#include "hud/controls/LocalWeaponCharge.h"

#include <utility>

#include "foundation/signals/SignalListening.h"

namespace skyrend::hud {

// The input must not be null, as it is dereferenced here. _input is declared before _controller,
// so it is set before that use and outlives the controller.
LocalWeaponCharge::LocalWeaponCharge(std::shared_ptr<const input::InputStateContainer> input,
                                     WeaponChargeController::Signals fills, Signals signals,
                                     std::function<double()> now)
    : _input(std::move(input)),
      _controller(*_input, std::move(fills), std::move(now)),
      _signals(std::move(signals)) {}

LocalWeaponCharge::~LocalWeaponCharge() {
    Dispose();
}

// One function for adding and removing keeps the two lists of listeners identical.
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
    // Outside the guard, so a pawn handed over without Initialize is dropped as well.
    OnLocalPawnDestroyed();
}

void LocalWeaponCharge::OnLocalPawnCreated(online::IClientPawn* const& pawn) {
    // The old pawn is let go first, in case a new one is announced without the destroyed signal in
    // between.
    _controller.OnLocalPawnDestroyed();
    _controller.OnLocalPawnCreated(pawn);
}

void LocalWeaponCharge::OnLocalPawnDestroyed() {
    _controller.OnLocalPawnDestroyed();
}

}  // namespace skyrend::hud
