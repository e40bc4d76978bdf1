/*
 * Builds the match's rendering objects first, then adds installers to the scene's context object
 * one after another. What the build returned, such as the light controller and the shadow camera,
 * is stored in an installer before the context lists it. The last installer binds the resolution
 * scaler and asks the client service whether the shadow camera should come on. Only the visibility
 * camera goes back to the caller.
 */
#include "skyrend/composition/GameplayRendering.h"

#include <memory>

#include "app/boot/BootLoader.h"
#include "data/caches/UserSettingsData.h"
#include "engine/GameObject.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/SceneContext.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/GenericSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "rendering/DynamicResolutionScaler.h"
#include "rendering/Lights.h"
#include "rendering/MatchRendering.h"
#include "rendering/PostEffects.h"
#include "rendering/RenderingInstallers.h"

namespace skyrend::app {

namespace {

// The dynamic resolution scaler on the user's settings and the screen recorded at boot; the blackout
// shadows switched on in blackout matches only (elsewhere their camera would cover the scene).
class GameplayRenderingInstaller final : public zarvo::MonoInstaller {
public:
    // Set by ComposeGameplayRendering before the installer is listed, and not owned here. Null
    // means there are no shadows to switch on.
    engine::GameObject* ShadowCamera = nullptr;

    void InstallBindings(zarvo::IContainer& container) override {
        zarvo::BindMade<presentation::DynamicResolutionScaler>(container, [](zarvo::IContainer& c) {
            presentation::ResolutionSettings settings;
            if (const auto user = c.Get<data::UserSettingsData>()) {
                settings.FPS = user->GameplaySettings.FPS;
                settings.ResolutionScaleIndex = user->GameplaySettings.ResolutionScaleIndex;
            }
            const auto boot = c.Get<BootProcessState>();
            // Without a boot record the screen size is passed as 0 by 0, and without user data the
            // settings keep their own defaults.
            return std::make_shared<presentation::DynamicResolutionScaler>(
                c.Get<zarvo::IZarvoLog>(), settings, boot ? boot->NativeScreenWidth : 0,
                boot ? boot->NativeScreenHeight : 0,
                c.Get<presentation::DynamicResolutionScaleChangedSignal>(),
                c.Get<zarvo::FrameRateChangedSignal>(), c.Get<presentation::GameplayActiveSignal>());
        }).NonLazy();
        // Comes after the binding, so a scene without a shadow camera still gets its scaler.
        if (ShadowCamera == nullptr) return;
        auto* shadows = ShadowCamera->GetComponent<presentation::RenderShadows>();
        auto* service = container.Get<online::ISkyrendClientService>().get();
        // Both tests come before any change, so outside a blackout match the camera's active state
        // stays as it was built.
        if (shadows == nullptr || !presentation::RenderShadows::IsBlackoutMatch(service)) return;
        // The component holds a plain pointer and shares no ownership, so the service must outlive
        // it. It is set before activation, so the component already has it when its object goes
        // active.
        shadows->SkyrendClientService = service;
        ShadowCamera->SetActive(true);
    }
};

// The context object must already hold a SceneContext, as the lookup's result is used directly.
// The context receives the installer's address, not a copy.
void List(engine::GameObject& contextObject, zarvo::MonoInstaller& installer) {
    contextObject.GetComponent<zarvo::SceneContext>()->ListInstaller(&installer);
}

}  // namespace

GameplayRenderingObjects ComposeGameplayRendering(engine::Scene& scene, engine::GameObject& contextObject,
                                                  engine::Camera* camera) {
    const presentation::MatchRenderingObjects objects = presentation::BuildMatchRendering(&scene, camera);
    // The scene's light controller, which the scene-camera installer then gives the scene cameras.
    auto& lights = contextObject.AddComponent<presentation::LightInstaller>();
    lights._lightController = objects.Lights;
    List(contextObject, lights);
    List(contextObject, contextObject.AddComponent<presentation::PropRendererInstaller>());
    auto& globals = contextObject.AddComponent<presentation::InitGlobalShaderVariables>();
    // Goes through ListComponent and not List, as it is handed over as a component and not as an
    // installer.
    contextObject.GetComponent<zarvo::SceneContext>()->ListComponent(&globals);
    auto& rendering = contextObject.AddComponent<GameplayRenderingInstaller>();
    rendering.ShadowCamera = objects.ShadowCamera;
    List(contextObject, rendering);
    return {objects.VisibilityCamera};
}

}  // namespace skyrend::app
