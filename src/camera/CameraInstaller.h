#pragma once
// The gameplay scene's camera: binds the arena's MapContext and one GameplayCamera (rig, shaker, spawn
// cinematic, the spectator's pan and pinch, the controller over the client game service and
// the audio-listener follower), built and initialised with the container; while it lives its controller is
// in the run's GameplayCameraSlot. The installer, a scene component, drives the bundle every late update.

#include <memory>

#include "camera/CameraCinematics.h"
#include "camera/CameraController.h"
#include "camera/CameraRig.h"
#include "camera/CameraShaker.h"
#include "camera/MirrorPosition.h"
#include "camera/TouchPanAndZoom.h"
#include "engine/audio/AudioSystem.h"
#include "foundation/di/Installers.h"

namespace skyrend::presentation {

// The loaded arena's centre and extent as the camera controller works them out; read by other views.
struct MapContext {
    engine::Vector2 MapCenter;
    game::AABB2D MapSize;
};

// The engine's clock as the controller reads it.
class EngineCameraClock final : public ICameraClock {
public:
    double GameTime() const override;
    double RealTime() const override;
    float DeltaTime() const override;
};

class GameplayCamera final {
public:
    struct Parts {
        std::shared_ptr<const app::GameSettings> Settings;
        std::shared_ptr<online::ISkyrendClientService> Service;  // may be absent: no pawns, no arena
        std::shared_ptr<ICameraClock> Clock;
        CameraController::SceneValues Scene;
        CameraControllerSignals Signals;
        std::shared_ptr<MapContext> Map;             // may be absent
        std::shared_ptr<GameplayCameraSlot> Slot;    // may be absent
        engine::Camera* Camera = nullptr;            // may be absent: the rig stays arithmetic
        engine::AudioListener* Listener = nullptr;   // may be absent
        const engine::InputSystem* Input = nullptr;  // may be absent: no pan and pinch
        float Aspect = 16.0f / 9.0f;                 // used without a camera
        std::uint32_t Seed = 1;
    };

    explicit GameplayCamera(Parts parts);
    // Takes the controller out of the slot and puts the listener back at the world origin.
    ~GameplayCamera();
    GameplayCamera(const GameplayCamera&) = delete;
    GameplayCamera& operator=(const GameplayCamera&) = delete;

    // Once, after construction: initialises the controller and puts it into the slot.
    void Initialize();
    // Every frame after the pawns moved: the pawn list, the controller, the map context and the listener.
    void LateTick();

    CameraRig& Rig() { return _rig; }
    CameraController& Controller() { return *_controller; }
    CameraShaker& Shaker() { return *_shaker; }
    MirrorPosition& ListenerFollower() { return _listenerFollower; }
    CameraCinematics& Cinematic() { return _cinematic; }
    TouchPanAndZoom& PanAndZoom() { return _panAndZoom; }

private:
    // The view centre at the camera's depth, the point the listener mirrors.
    class ViewPoint final : public IFollowPoint {
    public:
        explicit ViewPoint(const GameplayCamera& owner) : _owner(owner) {}
        engine::Vector3 FollowPosition() const override;

    private:
        const GameplayCamera& _owner;
    };

    CameraRig _rig;
    CameraCinematics _cinematic{_rig};
    TouchPanAndZoom _panAndZoom;
    engine::Camera* _camera;
    engine::AudioListener* _listener;
    std::shared_ptr<MapContext> _map;
    std::shared_ptr<GameplayCameraSlot> _slot;
    std::shared_ptr<CameraShaker> _shaker;
    std::unique_ptr<CameraController> _controller;
    ViewPoint _viewPoint{*this};
    MirrorPosition _listenerFollower;
};

class CameraInstaller final : public zarvo::MonoInstaller {
public:
    // Designer values; absent ones are left out.
    engine::Camera* GameCamera = nullptr;
    engine::AudioListener* Listener = nullptr;
    // The touches the spectator pans and pinches with; none: the UI system's input.
    const engine::InputSystem* Input = nullptr;
    CameraController::SceneValues Scene = MatchSceneValues();

    // The match camera's tilt on narrow views and its shake presets (the first is the explosions').
    static CameraController::SceneValues MatchSceneValues();

    void InstallBindings(zarvo::IContainer& container) override;
    void LateUpdate() override;

private:
    // Shared with the provider, which may outlive this component inside the container.
    std::shared_ptr<std::weak_ptr<GameplayCamera>> _built = std::make_shared<std::weak_ptr<GameplayCamera>>();
};

}  // namespace skyrend::presentation
