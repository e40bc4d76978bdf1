/*
 * Fetches an animator controller from a bundle and attaches it to an animator some frames later.
 * The request starts at once, then a coroutine polls it each frame, parses the bytes, releases the
 * bundle and sets the result. The parser reports failure through a null pointer and a reason
 * string, which the coroutine puts in its log line.
 */
#include "app/content/AnimatorControllerContent.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/content/ResourceService.h"
#include "engine/ObjectRef.h"
#include "engine/Routine.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {

namespace {

// The parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's strings or pointers could dangle after the first suspension.
engine::Routine AwaitAnimatorController(std::shared_ptr<AssetBundleLoadAsyncOperation> request,
                                        std::shared_ptr<ResourceService> resources, std::string bundle,
                                        std::string name, std::shared_ptr<zarvo::IZarvoLog> logger,
                                        engine::ObjectRef<engine::Animator> animator) {
    while (!request->IsDone()) co_yield engine::WaitForNextFrame{};
    const std::optional<BundleAsset>& asset = request->Asset();
    // This reason stands when the request ends without an asset; a failed read replaces it.
    std::string error = "not published";
    std::shared_ptr<engine::AnimatorController> controller;
    if (asset) {
        controller = ReadAnimatorController(asset->Bytes, error);
        // Done whether or not the read succeeded, and after it, so the bytes are no longer needed
        // here.
        resources->UnloadAssetBundle(bundle, false);
    }
    if (!controller) {
        if (logger)
            logger->LogError("Unable to read the animator controller {0} from {1}: {2}", name, bundle, error);
        co_return;
    }
    // The animator may have been destroyed during the wait, so it is looked up again through the
    // reference now.
    if (engine::Animator* target = animator.Get()) target->SetController(std::move(controller));
}

}  // namespace

std::shared_ptr<engine::AnimatorController> ReadAnimatorController(const std::string& text,
                                                                   std::string& error) {
    // Checked before parsing, so an oversized text costs no parse. Exactly 262144 bytes still
    // pass.
    if (text.size() > MaxAnimatorControllerBytes) {
        error = "the controller has " + std::to_string(text.size()) + " bytes, more than " +
                std::to_string(MaxAnimatorControllerBytes);
        return nullptr;
    }
    // The false argument turns parse exceptions off; malformed text comes back as a discarded
    // value instead.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "the controller is no JSON object";
        return nullptr;
    }
    try {
        return engine::AnimatorController::FromJson(document);
    } catch (const std::invalid_argument& fault) {
        // The exception's text becomes the reason that the caller logs.
        error = fault.what();
        return nullptr;
    }
}

void LoadAnimatorController(std::shared_ptr<ResourceService> resources, zarvo::CoroutineStarter& routines,
                            const std::string& bundle, const std::string& name,
                            std::shared_ptr<zarvo::IZarvoLog> logger, engine::Animator& animator) {
    // Must come before the next statement, which moves `resources` away.
    std::shared_ptr<AssetBundleLoadAsyncOperation> request = resources->GetAsset(bundle, name);
    routines.StartCoroutine(AwaitAnimatorController(std::move(request), std::move(resources), bundle, name,
                                                    std::move(logger),
                                                    engine::ObjectRef<engine::Animator>(&animator)));
}

}  // namespace skyrend::app
