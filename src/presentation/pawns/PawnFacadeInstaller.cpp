#include "presentation/pawns/PawnFacadeInstaller.h"

#include "app/scenes/CompositionProviders.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/RagdollBlood.h"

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
    // The ragdoll's blood sprays, one pool per pawn.
    app::BindMade<RagdollBloodFactory>(container, [](zarvo::IContainer&) {
        return std::make_shared<RagdollBloodFactory>(&RagdollBloodTemplate(), RagdollBloodFactory::PoolSize);
    });
}

}  // namespace skyrend::presentation
