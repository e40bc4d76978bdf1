/*
 * Binds the scene's light controller, the prop renderer and a character's instance data into the
 * container; an unset designer reference is logged and left unbound.
 */
#include "rendering/RenderingInstallers.h"

#include "foundation/di/ContainerRef.h"

namespace skyrend::presentation {

void LightInstaller::InstallBindings(zarvo::IContainer& container) {
    if (_lightController == nullptr) {
        LogError("_lightController is null!");
        return;
    }
    container.Bind<ILightController>().AsSingle(zarvo::Unowned(*_lightController));
}

void PropRendererInstaller::InstallBindings(zarvo::IContainer& container) {
    // Made at once, since PropRenderer subscribes in its constructor and would miss signals sent
    // before it exists.
    container.BindSelf<PropRenderer>().NonLazy();
}

void BatchInstanceInfoInstaller::InstallBindings(zarvo::IContainer& container) {
    if (_batchInstanceInfo == nullptr) {
        LogError("_batchInstanceInfo is null!");
        return;
    }
    container.Bind<BatchInstanceInfo>().AsSingle(zarvo::Unowned(*_batchInstanceInfo));
}

}  // namespace skyrend::presentation
