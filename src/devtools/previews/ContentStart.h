#pragma once
// The content services started as the boot starts them, for a developer scene that runs without the boot:
// the resource service, the bundle service (only the shipped bundles on the offline backend) and then the
// visual records, which come out of the bundles.
//
// Main thread only.

#include <memory>
#include <string>

#include "engine/Routine.h"

namespace engine {
class MonoBehaviour;
}
namespace zarvo {
class IContainer;
}
namespace skyrend::data {
class IAPIService;
}
namespace skyrend::app {
class IAssetBundleService;
class IBootBackend;
class IVisualDataService;
class ResourceService;
class ResourceSettings;
}  // namespace skyrend::app

namespace skyrend::devtools {

struct ContentStart {
    // Injected; any may be missing.
    std::shared_ptr<data::IAPIService> ApiService;
    std::shared_ptr<app::ResourceService> ResourceService;
    std::shared_ptr<app::IAssetBundleService> AssetBundleService;
    std::shared_ptr<app::ResourceSettings> ResourceSettings;
    std::shared_ptr<app::IVisualDataService> VisualDataService;
    std::shared_ptr<app::IBootBackend> BootBackend;
    // The platform whose bundles are asked for; the running platform's name when empty.
    std::string PlatformName;

    void Resolve(zarvo::IContainer& container);
    // Initialises the resource service, once; Run does it when nobody did before.
    void StartResources();
    // Ends one frame after the visual records were asked for; `runner` runs the bundle service's start.
    engine::Routine Run(engine::MonoBehaviour& runner);

private:
    bool _resourcesStarted = false;
};

}  // namespace skyrend::devtools
