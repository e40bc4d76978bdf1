/*
 * Registers what the world objects resolve from the container: a sprite source, two survival base
 * signals and the gameplay camera slot.
 */
#include "presentation/world/WorldObjectsInstaller.h"

#include <memory>

#include "app/content/ResourceService.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/logging/IZarvoLog.h"
#include "presentation/world/BombObjectivesFacades.h"
#include "presentation/world/SurvivalBaseFacade.h"
#include "presentation/world/WorldSprites.h"
#include "rendering/GameplayCameraView.h"

namespace skyrend::presentation {

void WorldObjectsInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<ISpriteSource, BundleSpriteSource>(container, [](zarvo::IContainer& c) {
        // The source takes its three services from the container handed to this function, not from
        // the outer one.
        return std::make_shared<BundleSpriteSource>(
            c.Get<app::ResourceService>(), c.Get<zarvo::CoroutineStarter>(), c.Get<zarvo::IZarvoLog>());
    });
    container.BindSelf<SurvivalBaseHealthChangedSignal>();
    container.BindSelf<SurvivalBaseEnemyEnteringSignal>();
    container.BindSelf<GameplayCameraSlot>();
    // Both types lead to one slot, so readers of the interface see the camera that was put into
    // the slot.
    zarvo::BindAlias<IGameplayCameraView, GameplayCameraSlot>(container);
}

}  // namespace skyrend::presentation
