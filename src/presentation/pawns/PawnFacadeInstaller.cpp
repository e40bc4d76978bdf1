#include "presentation/pawns/PawnFacadeInstaller.h"

#include "presentation/pawns/PawnSignals.h"

namespace skyrend::presentation {

namespace {

template <class... S>
void BindSelves(zarvo::IContainer& container) {
    (container.BindSelf<S>(), ...);
}

}  // namespace

void ActorSignalsInstaller::InstallBindings(zarvo::IContainer& container) {
    BindSelves<ActorAngleChangedSignal, ActorInclineChangedSignal, ActorSpawnedSignal, ActorDiedSignal,
               ActorCurrentVelocitySignal>(container);
}

void PawnFacadeInstaller::InstallBindings(zarvo::IContainer& container) {
    ActorSignalsInstaller::InstallBindings(container);
    BindSelves<PawnFlagChangedSignal, PawnWeaponChangedSignal, PawnAmmoChangedSignal, PawnShieldChangedSignal,
               PawnReflectorChangedSignal, PawnSuperShieldChangedSignal, PawnKillStreakChangedSignal,
               PawnFuelCellsChangedSignal>(container);
}

}  // namespace skyrend::presentation
