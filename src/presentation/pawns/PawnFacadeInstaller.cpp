#include "presentation/pawns/PawnFacadeInstaller.h"

#include "presentation/pawns/PawnSignals.h"

namespace skyrend::presentation {

namespace {

template <class... S>
void BindSelves(zarvo::IContainer& container) {
    (container.BindSelf<S>(), ...);
}

}  // namespace

void PawnFacadeInstaller::InstallBindings(zarvo::IContainer& container) {
    ActorFacadeInstaller::InstallBindings(container);
    BindSelves<PawnFlagChangedSignal, PawnWeaponChangedSignal, PawnAmmoChangedSignal, PawnShieldChangedSignal,
               PawnReflectorChangedSignal, PawnSuperShieldChangedSignal, PawnKillStreakChangedSignal,
               PawnFuelCellsChangedSignal>(container);
}

}  // namespace skyrend::presentation
