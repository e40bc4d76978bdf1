/*
 * Stands in for the bundle service with operations that are finished from the start and hold no
 * content. The asset and scene loads build such an operation and stamp it with the download
 * figures from the settings, so progress displays have values to show.
 */
#include "app/content/SimulatedAssetBundleService.h"

#include "app/content/AssetBundleService.h"
#include "engine/WaitInstructions.h"

namespace skyrend::app {

engine::Routine SimulatedAssetBundleService::Initialize(std::string, std::string,
                                                        std::optional<ClientManifest>, bool,
                                                        std::optional<ContentHash>) {
    // Makes the start take a frame, so progress is reported after the caller has got its routine
    // back.
    co_yield engine::WaitForNextFrame{};
    if (_downloadProgress) _downloadProgress("", 1.0f);
}

void SimulatedAssetBundleService::CopySimulatedValues(AssetBundleAsyncOperation& operation) const {
    // After Dispose there are no settings, and the operation keeps its own defaults.
    if (!_settings) return;
    operation.IsDownloading = _settings->EnableDownloadSpeed;
    operation.DownloadRate = _settings->DownloadSpeed;
    operation.DownloadSize = _settings->AverageDownloadSize;
}

std::shared_ptr<AssetBundleLoadAsyncOperation> SimulatedAssetBundleService::GetAssetAsync(const std::string&,
                                                                                          const std::string&,
                                                                                          bool) {
    auto operation = std::make_shared<CachedAssetLoadedOperation>(std::nullopt);
    CopySimulatedValues(*operation);
    return operation;
}

std::shared_ptr<LoadLevelAsyncOperation> SimulatedAssetBundleService::GetSceneAsync(const std::string&,
                                                                                    const std::string&, bool,
                                                                                    bool) {
    // An optional that holds false, not an empty one: the answer is there, and it is no.
    auto operation = std::make_shared<LoadLevelAsyncOperation>([] { return std::optional<bool>(false); });
    CopySimulatedValues(*operation);
    return operation;
}

}  // namespace skyrend::app
