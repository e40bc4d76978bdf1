/*
 * Runs each atlas request as a coroutine that waits until loading is possible, looks up the bundle
 * for the tag, then polls one asynchronous load and hands its result to the callback. The injected
 * services are shared with OnDestroy, which clears them, so the coroutine tests them again after
 * each wait that is followed by their use. A lookup or load that cannot start is answered with an
 * empty optional.
 */
#include "app/content/AtlasLoader.h"

#include <exception>

#include "app/content/IAssetBundleService.h"
#include "app/content/ResourceService.h"
#include "engine/WaitInstructions.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {

void AtlasLoader::Initialize() {
    const std::shared_ptr<zarvo::IZarvoLog> logger = ResourceService ? ResourceService->Logger : nullptr;
    if (!logger) return;
    if (!AssetBundleService) logger->LogError("asset bundle service not initialized!");
    if (!ResourceService) logger->LogError("ResourceService is null");
}

void AtlasLoader::OnSpriteAtlasRequested(const std::string& tag, SpriteAtlasCallback callback) {
    StartCoroutine(LoadAtlas(tag, std::move(callback)));
}

void AtlasLoader::OnDestroy() {
    zarvo::ZarvoBehaviour::OnDestroy();
    AssetBundleService.reset();
    ResourceService.reset();
    IsLoadingScene = nullptr;
}

engine::Routine AtlasLoader::LoadAtlas(std::string tag, SpriteAtlasCallback callback) {
    // Refers to the callback parameter, which lives in the coroutine's frame and so survives the
    // yields.
    const auto answer = [&callback](std::optional<BundleAsset> atlas) {
        if (callback) callback(std::move(atlas));
    };
    if (!AssetBundleService || !ResourceService) {
        answer(std::nullopt);
        co_return;
    }
    while (!AssetBundleService->HasLoaded() || !ResourceService->Initialized()) {
        co_yield engine::WaitForNextFrame{};
        if (!AssetBundleService || !ResourceService) co_return;
    }
    // Held by value, so the location stays usable through the scene wait below.
    const SpriteAtlasLocation location = ResourceService->GetSpriteAssetLocation(tag);
    while (IsLoadingScene && IsLoadingScene()) {
        co_yield engine::WaitForNextFrame{};
        if (!AssetBundleService || !ResourceService) co_return;
    }
    if (location.AsssetBundleName.empty()) {
        answer(std::nullopt);
        co_return;
    }
    std::shared_ptr<AssetBundleLoadAsyncOperation> operation;
    try {
        operation = AssetBundleService->GetAssetAsync(location.AsssetBundleName, tag, false);
    } catch (const std::exception& e) {
        if (zarvo::IZarvoLog* global = zarvo::GlobalLogger::Get()) global->LogException(e);
    }
    // A throw above leaves the pointer null, so an exception and a null result share this failure
    // path.
    if (!operation) {
        if (ResourceService->Logger) {
            ResourceService->Logger->LogError("operation was null when loading sprite atlas for " +
                                              location.AsssetBundleName);
        }
        answer(std::nullopt);
        co_return;
    }
    while (!operation->IsDone()) co_yield engine::WaitForNextFrame{};
    // The last wait used only the shared operation, so it needed no new test of the services.
    answer(operation->Asset());
}

}  // namespace skyrend::app
