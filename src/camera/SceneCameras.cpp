/*
 * Gives the rest of the scene access to the world and UI cameras through several small interfaces,
 * all served by one component. The cameras are held by object references and looked up on each
 * call, so a change through SetCameras takes effect at once and a missing camera leads to a
 * fallback value. SceneCameraInstaller binds the component, and its Start then passes the provider
 * on to the light controller.
 */
#include "camera/SceneCameras.h"

#include "engine/GameObject.h"
#include "rendering/Lights.h"

namespace skyrend::presentation {

void SceneCameras::SetCameras(engine::Camera* sceneCamera, engine::Camera* uiCamera) {
    _sceneCamera = sceneCamera;
    _uiCamera = uiCamera;
}

const zarvo::ICamera* SceneCameras::UICamera() const {
    // Callers get the adapter, not the engine camera. It reads the owner's reference on each call,
    // so a pointer kept by a caller follows a later SetCameras.
    return _uiCamera.Get() != nullptr ? &_uiView : nullptr;
}

engine::Vector3 SceneCameras::WorldToScreen(engine::Vector3 world) const {
    const engine::Camera* camera = _sceneCamera.Get();
    return camera != nullptr ? camera->WorldToScreenPoint(world) : engine::Vector3{};
}

engine::Vector3 SceneCameras::ScreenToUIWorld(engine::Vector3 screen) const {
    // Without a UI camera the world-space UI is drawn by the scene camera.
    const engine::Camera* camera = _uiCamera.Get() != nullptr ? _uiCamera.Get() : _sceneCamera.Get();
    // With no camera at all the input is passed through, unlike WorldToScreen, which answers the
    // origin.
    return camera != nullptr ? camera->ScreenToWorldPoint(screen) : screen;
}

float SceneCameras::UICameraView::OrthographicSize() const {
    const engine::Camera* camera = _owner._uiCamera.Get();
    // Zero stands for a missing camera, so a caller that divides by the size or the aspect has to
    // check for it.
    return camera != nullptr ? camera->orthographicSize : 0.0f;
}

float SceneCameras::UICameraView::Aspect() const {
    const engine::Camera* camera = _owner._uiCamera.Get();
    return camera != nullptr ? camera->Aspect() : 0.0f;
}

engine::Vector3 SceneCameras::UICameraView::WorldToViewportPoint(engine::Vector3 worldPosition) const {
    const engine::Camera* camera = _owner._uiCamera.Get();
    return camera != nullptr ? camera->WorldToViewportPoint(worldPosition) : engine::Vector3{};
}

void SceneCameras::Start() {
    const std::string name = GetGameObject().GetName();
    if (_uiCamera.Get() == nullptr) LogError("UICamera reference not set! GameObject: {0}", name);
    if (_sceneCamera.Get() == nullptr) LogError("Scene camera reference not set! GameObject: {0}", name);
}

void SceneCameras::OnDestroy() {
    _sceneCamera = nullptr;
    _uiCamera = nullptr;
    ZarvoBehaviour::OnDestroy();
}

void SceneCameraInstaller::InstallBindings(zarvo::IContainer& container) {
    if (Cameras == nullptr) {
        LogError("SceneCameraInstaller has no scene cameras to bind");
        return;
    }
    // The three interfaces are bound to the same object, so their users share one pair of cameras.
    container.Bind<zarvo::ISceneCameras>().AsSingle(*Cameras);
    container.Bind<ISceneCameraProvider>().AsSingle(*Cameras);
    container.Bind<input::IGameplayCameras>().AsSingle(*Cameras);
}

void SceneCameraInstaller::Start() {
    DelayInject<ISceneCameraProvider, ILightController>();
}

void CameraControllerInjector::Initialize() {
    if (!CameraController) LogError("CameraController failed to inject into CameraInjector!");
}

void CameraControllerInjector::OnDestroy() {
    // Gives up this component's share of the gameplay camera before the base class finishes its
    // own teardown.
    CameraController.reset();
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::presentation
