/*
 * Assembles the pickup visual service inside a container binding: its two signals, visual data,
 * log and clock are filled in before anything else receives it.
 */
#include "presentation/world/PickupVisualServiceInstaller.h"

#include <memory>

#include "app/content/IVisualDataService.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/service/IVireoService.h"
#include "presentation/world/PickupVisualService.h"

namespace skyrend::presentation {

void PickupVisualServiceInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<PickupVisualService>(container, [](zarvo::IContainer& c) {
        auto service = std::make_shared<PickupVisualService>();
        service->PickupSpawnScheduled = c.Get<online::PickupSpawnScheduledSignal>();
        service->PickupSpawnsCancelled = c.Get<online::PickupSpawnsCancelledSignal>();
        service->VisualDataService = c.Get<app::IVisualDataService>();
        service->Logger = c.Get<zarvo::IZarvoLog>();
        // Held weakly because the clock lives inside the service: a shared pointer captured here
        // would keep the netcode service alive for as long as this service exists.
        std::weak_ptr<vireo::IVireoService> netcode = c.Get<vireo::IVireoService>();
        service->Clock = [netcode] {
            const auto core = netcode.lock();
            // Reads 0.0 when no netcode service was bound or it is already gone.
            return core ? core->NetworkTime() : 0.0;
        };
        return service;
    }).NonLazy();
}

}  // namespace skyrend::presentation
