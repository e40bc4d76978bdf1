/*
 * Brings up the content services in dependency order for a preview: resources first, then asset
 * bundles, then the visual records. Services may be absent, and the step that needs a missing one
 * is skipped.
 */
#include "devtools/previews/ContentStart.h"

#include <optional>

#include "app/boot/BootServices.h"
#include "app/content/ContentSettingsRecords.h"
#include "app/content/IAssetBundleService.h"
#include "app/content/IVisualDataService.h"
#include "app/content/ResourceService.h"
#include "data/webservices/IAPIService.h"
#include "engine/MonoBehaviour.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/IContainer.h"
#include "foundation/util/PlatformUtility.h"

namespace skyrend::devtools {

void ContentStart::Resolve(zarvo::IContainer& c) {
    ApiService = c.Get<data::IAPIService>();
    ResourceService = c.Get<app::ResourceService>();
    AssetBundleService = c.Get<app::IAssetBundleService>();
    ResourceSettings = c.Get<app::ResourceSettings>();
    VisualDataService = c.Get<app::IVisualDataService>();
    BootBackend = c.Get<app::IBootBackend>();
}

void ContentStart::StartResources() {
    // The flag makes a second call harmless, as when a caller starts the resources early and Run
    // asks again. It is not set while the service is missing, so a later call can still start it.
    if (_resourcesStarted || !ResourceService) return;
    _resourcesStarted = true;
    ResourceService->Initialize();
}

engine::Routine ContentStart::Run(engine::MonoBehaviour& runner) {
    StartResources();
    // Missing settings count as not simulating, so the bundles are then initialised.
    if (AssetBundleService && !(ResourceSettings && ResourceSettings->SimulateAssetBundles())) {
        std::optional<app::ClientManifest> manifest;
        if (ResourceService) manifest = ResourceService->ClientManifest();
        // On the offline backend nothing could be downloaded: the shipped bundles only.
        const bool offline = ApiService && ApiService->IsOffline();
        runner.StartCoroutine(AssetBundleService->Initialize(
            PlatformName.empty() ? zarvo::PlatformUtility::GetCurrentPlatformName() : PlatformName,
            BootBackend ? BootBackend->ContentLocation() : std::string(), std::move(manifest), offline,
            std::nullopt));
        // The initialisation resets the flag as it begins: it is set while the routine runs.
        while (!AssetBundleService->HasLoaded() && !AssetBundleService->HasFailed()) {
            AssetBundleService->SetReadyToDownload(true);
            co_yield engine::WaitForNextFrame{};
        }
    }
    if (VisualDataService) VisualDataService->LoadVisualDatas();
    // This yield gives the routine at least one wait point even when no service is present.
    co_yield engine::WaitForNextFrame{};
}

}  // namespace skyrend::devtools
