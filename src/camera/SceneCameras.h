#pragma once
// The gameplay scene's two cameras, the world camera and the user-interface camera, with what the
// other parts read of them: the UI utilities (the UI camera), the lights (the world camera), the input
// (world to screen through the world camera, screen to the UI camera's world). SceneCameraInstaller binds
// them and, when it starts, hands them to the scene's light controller; CameraControllerInjector checks
// that the scene's gameplay camera was bound.

#include <memory>

#include "camera/CameraInstaller.h"
#include "engine/Camera.h"
#include "engine/ObjectRef.h"
#include "foundation/di/Installers.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/ISceneCameras.h"
#include "input/DesktopInputDevice.h"
#include "rendering/SceneCameraProvider.h"

namespace skyrend::presentation {

class SceneCameras final : public zarvo::ZarvoBehaviour,
                           public zarvo::ISceneCameras,
                           public ISceneCameraProvider,
                           public input::IGameplayCameras {
public:
    // Designer values; either may be absent (reported when the component starts).
    void SetCameras(engine::Camera* sceneCamera, engine::Camera* uiCamera);

    engine::Camera* SceneCamera() const override { return _sceneCamera.Get(); }
    const zarvo::ICamera* UICamera() const override;
    engine::Camera* UIEngineCamera() const { return _uiCamera.Get(); }

    // Without the world camera: the origin. Without the UI camera: through the world camera (it draws the
    // world-space UI then); without either, the screen point itself.
    engine::Vector3 WorldToScreen(engine::Vector3 world) const override;
    engine::Vector3 ScreenToUIWorld(engine::Vector3 screen) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    class UICameraView final : public zarvo::ICamera {
    public:
        explicit UICameraView(const SceneCameras& owner) : _owner(owner) {}
        float OrthographicSize() const override;
        float Aspect() const override;
        engine::Vector3 WorldToViewportPoint(engine::Vector3 worldPosition) const override;

    private:
        const SceneCameras& _owner;
    };

    engine::ObjectRef<engine::Camera> _sceneCamera;
    engine::ObjectRef<engine::Camera> _uiCamera;
    UICameraView _uiView{*this};
};

class SceneCameraInstaller final : public zarvo::DelayInstaller {
public:
    // Designer value: the scene's cameras component.
    SceneCameras* Cameras = nullptr;

    // Binds the component as the scene's cameras of every kind above; nothing without it (logged).
    void InstallBindings(zarvo::IContainer& container) override;

protected:
    // The scene's light controller gets the world camera.
    void Start() override;
};

// Checks that the scene's gameplay camera was injected.
class CameraControllerInjector final : public zarvo::ZarvoBehaviour,
                                       public zarvo::IPullInject,
                                       public zarvo::IInitialize {
public:
    std::shared_ptr<GameplayCamera> CameraController;

    void PullInject(zarvo::IContainer& container) override {
        CameraController = container.Get<GameplayCamera>();
    }
    // Logs "CameraController failed to inject into CameraInjector!" without one.
    void Initialize() override;

protected:
    void OnDestroy() override;
};

}  // namespace skyrend::presentation
