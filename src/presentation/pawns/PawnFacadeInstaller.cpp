/*
 * Fills a pawn's container with the actor bindings, the pawn's own signals and a ragdoll blood
 * factory.
 */
#include "presentation/pawns/PawnFacadeInstaller.h"

#include "foundation/di/BindHelpers.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/RagdollBlood.h"

namespace skyrend::presentation {

namespace {}  // namespace

void PawnFacadeInstaller::InstallBindings(zarvo::IContainer& container) {
    // The base call has to stay, since the actor signals are bound there and not here.
    ActorFacadeInstaller::InstallBindings(container);
    zarvo::BindSelves<PawnFlagChangedSignal, PawnWeaponChangedSignal, PawnAmmoChangedSignal,
                      PawnShieldChangedSignal, PawnReflectorChangedSignal, PawnSuperShieldChangedSignal,
                      PawnKillStreakChangedSignal, PawnFuelCellsChangedSignal>(container);
    // The ragdoll's blood sprays, one pool per pawn.
    zarvo::BindMade<RagdollBloodFactory>(container, [](zarvo::IContainer&) {
        // The factory receives the template's address, so the template must outlive its use.
        return std::make_shared<RagdollBloodFactory>(&RagdollBloodTemplate(), RagdollBloodFactory::PoolSize);
    });
}

}  // namespace skyrend::presentation
