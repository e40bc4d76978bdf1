#pragma once
// The application's events that the channel services follow, each optional: pause and resume, soft
// restart, and the backend client's user-data-received event (sign-in or refresh).

#include <memory>

#include "data/caches/ApplicationSignals.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/IClientAPIService.h"
#include "foundation/di/IContainer.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::online {

struct ApplicationEvents {
    std::shared_ptr<data::ApplicationPausedSignal> Paused;
    std::shared_ptr<data::ApplicationReloadSignal> Reload;
    std::shared_ptr<data::IClientAPIService> ClientAPI;

    // The ones bound in the container (the backend client under either of its contracts).
    static ApplicationEvents FromContainer(zarvo::IContainer& container) {
        std::shared_ptr<data::IClientAPIService> api = container.Get<data::IClientAPIService>();
        if (!api) api = container.Get<data::ClientAPIService>();
        return {container.Get<data::ApplicationPausedSignal>(),
                container.Get<data::ApplicationReloadSignal>(), std::move(api)};
    }

    // Subscribes (or, with follow false, unsubscribes) the owner's OnApplicationPaused(bool),
    // OnApplicationReload() and OnLocalUserDataReceived() to the events that are present.
    template <class Owner>
    void Follow(Owner* owner, bool follow) const {
        const zarvo::Listener<bool> paused(owner, &Owner::OnApplicationPaused);
        const zarvo::Listener<> reload(owner, &Owner::OnApplicationReload);
        const zarvo::Listener<> userData(owner, &Owner::OnLocalUserDataReceived);
        if (Paused) follow ? Paused->AddListener(paused) : Paused->RemoveListener(paused);
        if (Reload) follow ? Reload->AddListener(reload) : Reload->RemoveListener(reload);
        if (ClientAPI)
            follow ? ClientAPI->AddUserDataReceived(userData) : ClientAPI->RemoveUserDataReceived(userData);
    }
};

}  // namespace skyrend::online
