/*
 * Binds the signals of an actor's facade and, for the gameplay scene, the pickup service and the
 * fog of war. Both services come from factories that pull their collaborators out of the
 * container, and both are NonLazy, so they exist without anyone requesting them.
 */
#include "presentation/world/ActorInstallers.h"

#include <memory>

#include "app/content/IVisualDataService.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/logging/IZarvoLog.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/world/PickupService.h"
#include "presentation/world/PickupVisualController.h"
#include "rendering/FogOfWar.h"

namespace skyrend::presentation {

void ActorFacadeInstaller::InstallBindings(zarvo::IContainer& container) {
    // Bound on each facade's own context, so a signal raised by one actor does not reach the
    // listeners of another.
    container.BindSelf<ActorAngleChangedSignal>();
    container.BindSelf<ActorInclineChangedSignal>();
    container.BindSelf<ActorSpawnedSignal>();
    container.BindSelf<ActorDiedSignal>();
    container.BindSelf<ActorCurrentVelocitySignal>();
}

void GameplayInstaller::InstallBindings(zarvo::IContainer& container) {
    // Neither service describes its constructor, so both are made here from what the scene resolves.
    zarvo::BindMade<PickupService>(container, [](zarvo::IContainer& c) {
        return std::make_shared<PickupService>(c.Get<zarvo::IZarvoLog>(),
                                               c.Get<online::PickupDespawnedSignal>(),
                                               c.Get<online::PickupSpawnedSignal>(),
                                               c.Get<app::ISoundPlayer>(), c.Get<app::IVisualDataService>());
    }).NonLazy();
    // Copied to a local so that the factory captures the pointer itself and not this installer.
    engine::GameObject* camera = _postProcessCameraObject;
    zarvo::BindMade<FogOfWar>(container, [camera](zarvo::IContainer& c) {
        auto fog = std::make_shared<FogOfWar>(camera);
        // These are fields and not constructor arguments, so they are filled in before the fog is
        // handed to the container.
        fog->Match = c.Get<online::ISkyrendClientService>();
        fog->ArenaLoadedSignal = c.Get<online::ArenaLoadedSignal>();
        fog->LocalPawnCreatedSignal = c.Get<online::LocalPawnCreatedSignal>();
        return fog;
    }).NonLazy();
}

}  // namespace skyrend::presentation
