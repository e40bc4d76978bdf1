/*
 * Registers the received signal and a factory for the notification service; the factory fetches
 * the service's collaborators from the container only when it runs, so the order in which other
 * installers bind them does not matter here.
 */
#include "online/notifications/RTNServiceInstaller.h"

#include "foundation/di/Exceptions.h"
#include "online/notifications/RTNService.h"
#include "online/socketio/MadeOnceProvider.h"
#include "online/socketio/SocketIOClient.h"

namespace skyrend::online {

void RTNServiceInstaller::InstallBindings(zarvo::IContainer& container) {
    container.BindSelf<RTNEventReceivedSignal>();
    // The lambda outlives this call, so it keeps a pointer to the container, which must still
    // exist when the factory runs.
    zarvo::IContainer* c = &container;
    auto make = [c]() {
        auto logger = c->Get<zarvo::IZarvoLog>();
        auto environment = c->Get<IRTNEnvironment>();
        if (!logger || !environment)
            throw zarvo::NullReferenceException("RTNService needs IZarvoLog and IRTNEnvironment bindings");
        auto service = std::make_shared<RTNService>(std::make_unique<SocketIOClient>(logger), environment,
                                                    logger, c->Get<RTNEventReceivedSignal>());
        // Assigned before the service is handed out, because Initialize follows only what is
        // present by then.
        service->Application = ApplicationEvents::FromContainer(*c);
        service->SceneLoader = c->Get<vireo::ISceneLoader>();
        return service;
    };
    container.Bind<RTNService>()
        .ToFactory<RTNService>(std::make_shared<MadeOnceProvider<RTNService>>(std::move(make)))
        .NonLazy();
}

}  // namespace skyrend::online
