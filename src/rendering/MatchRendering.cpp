/*
 * Builds the objects that draw a match around one game camera and hands back pointers to them. The
 * glow goes on the game camera itself; two child cameras copy its projection, one for depth and
 * one for the visibility mask, and a separate camera composes the mask with the scene. The depth
 * and shadow components get their fields while their objects are inactive, because their OnEnable
 * reads those fields. Only the depth object is activated here; RenderShadows activates the
 * visibility object when it is enabled in a blackout match.
 */
#include "rendering/MatchRendering.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "rendering/Lights.h"
#include "rendering/PostEffects.h"

namespace skyrend::presentation {

namespace {

engine::GameObject& Create(std::string name, engine::Scene* scene) {
    return scene != nullptr ? engine::GameObject::Create(std::move(name), *scene)
                            : engine::GameObject::Create(std::move(name));
}

// A camera under the game camera, on its projection, made inactive.
engine::Camera& FollowingCamera(engine::Camera& game, const char* name) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetParent(&game.GetTransform(), false);
    // Inactive before any component is added, so that their OnEnable waits until the caller has
    // filled in the fields and activates the object.
    object.SetActive(false);
    auto& camera = object.AddComponent<engine::Camera>();
    camera.orthographic = game.orthographic;
    camera.orthographicSize = game.orthographicSize;
    camera.nearClipPlane = game.nearClipPlane;
    camera.farClipPlane = game.farClipPlane;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = engine::Color::Black();
    // The values copied above are the starting state; once the object is active, this component
    // copies them again each frame and so follows a zoom of the game camera.
    object.AddComponent<CopyCameraProjection>()._source = &game;
    return camera;
}

std::shared_ptr<engine::RenderTexture> HalfScreenTexture() {
    // A 1920 by 1080 screen gives 960 by 540; a side of 1 would halve to 0, so it is held at 1.
    return std::make_shared<engine::RenderTexture>(std::max(engine::Screen::Width() / 2, 1),
                                                   std::max(engine::Screen::Height() / 2, 1), 24);
}

}  // namespace

MatchRenderingObjects BuildMatchRendering(engine::Scene* scene, engine::Camera* camera) {
    MatchRenderingObjects objects;
    objects.Lights = &Create("LightController", scene).AddComponent<LightController>();
    if (camera == nullptr) return objects;
    objects.Lights->SetCamera(camera);

    objects.Glow = &camera->GetGameObject().AddComponent<ComposeEffects>();

    // The depth pass renders its camera itself, so the camera is off.
    engine::Camera& depth = FollowingCamera(*camera, "DepthCamera");
    depth.cullingMask = camera->cullingMask;
    depth.SetEnabled(false);
    objects.Depth = &depth.GetGameObject().AddComponent<RenderDepthSetup>();
    objects.Depth->_renderDepthShader = engine::Shader::Find("Custom/RenderDepth");
    objects.Depth->_targetCamera = &depth;
    // Comes last: RenderDepthSetup::OnEnable returns without preparing anything while its target
    // camera is null.
    depth.GetGameObject().SetActive(true);

    // The visibility mask: the fog's mesh alone, drawn white on black at half size.
    if (engine::LayerMask::NameToLayer("PostProcessTarget") < 0) {
        // Has to precede the GetMask call below, which finds the layer by this name.
        engine::LayerMask::SetLayerName(PostProcessTargetLayer, "PostProcessTarget");
    }
    engine::Camera& visibility = FollowingCamera(*camera, "VisibilityCamera");
    visibility.cullingMask = engine::LayerMask::GetMask({"PostProcessTarget"});
    // With the game camera at depth 0 this one is at -1 and the shadow camera at 1, so the mask is
    // drawn before it is read.
    visibility.depth = camera->depth - 1.0f;
    visibility.targetTexture = HalfScreenTexture();
    visibility.SetReplacementShader(engine::Shader::Find("Custom/VisibilityMask"), "RenderType");
    objects.VisibilityCamera = &visibility.GetGameObject();

    // The shadows compose the game camera's image with the mask, after it, onto the screen.
    engine::GameObject& shadowObject = Create("ShadowCamera", scene);
    shadowObject.SetActive(false);
    auto& shadowCamera = shadowObject.AddComponent<engine::Camera>();
    shadowCamera.depth = camera->depth + 1.0f;
    // This camera draws no objects and clears nothing; its output comes from
    // RenderShadows::OnRenderImage alone.
    shadowCamera.cullingMask = 0;
    shadowCamera.clearFlags = engine::CameraClearFlags::Nothing;
    auto& shadows = shadowObject.AddComponent<RenderShadows>();
    shadows._shadowMaskShader = engine::Shader::Find("Custom/ShadowMask");
    shadows._targetCamera = &visibility;
    shadows._mainSceneCamera = camera;
    objects.ShadowCamera = &shadowObject;
    return objects;
}

}  // namespace skyrend::presentation
