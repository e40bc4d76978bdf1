/*
 * Assembles the scene's camera and keeps it running. The installer copies its scene pointers into
 * a bundle of parts at binding time; the provider completes that bundle from the container, builds
 * the camera, initialises it and leaves a weak reference in _built, through which LateUpdate finds
 * it. Each late tick runs the controller first, then publishes the map rectangle and moves the
 * listener.
 */
#include "camera/CameraInstaller.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/Providers.h"
#include "input/MenuVisibility.h"
#include "presentation/world/WorldObjects.h"

namespace skyrend::presentation {

namespace {

// The loaded arena scene's view, if any.
const ArenaView* SceneArena() {
    return engine::FindObjectOfType<ArenaView>();
}

}  // namespace

double EngineCameraClock::GameTime() const {
    return engine::Time::ScaledTime();
}
double EngineCameraClock::RealTime() const {
    return engine::Time::RealtimeSinceStartupAsDouble();
}
float EngineCameraClock::DeltaTime() const {
    return engine::Time::DeltaTime();
}

// Worked out afresh on each call, so the listener gets the view centre the rig holds at that
// moment. Without a camera the depth is 0.
engine::Vector3 GameplayCamera::ViewPoint::FollowPosition() const {
    const engine::Vector2 center = _owner._rig.ViewCenter();
    const float depth = _owner._camera != nullptr ? _owner._camera->GetTransform().GetPosition().z : 0.0f;
    return {center.x, center.y, depth};
}

// Members are built in the order the header declares them, so _rig exists before _panAndZoom
// refers to it. The aspect of a real camera wins over parts.Aspect.
GameplayCamera::GameplayCamera(Parts parts)
    : _rig(parts.Camera != nullptr ? parts.Camera->Aspect() : parts.Aspect),
      _panAndZoom(_rig, parts.Input),
      _camera(parts.Camera),
      _listener(parts.Listener),
      _map(std::move(parts.Map)),
      _slot(std::move(parts.Slot)),
      _shaker(std::make_shared<CameraShaker>(parts.Seed)),
      _listenerFollower(parts.Listener != nullptr ? parts.Listener->Position() : engine::Vector3{}) {
    _rig.AttachCamera(_camera);
    // The rig keeps a raw pointer and no share in the shaker; the destructor clears it again.
    _rig.SetViewOffset(_shaker.get());
    // Without a listener the controller is given no follower. SceneArena is handed over as a
    // function and not called here, so no arena has to be loaded yet.
    _controller = std::make_unique<CameraController>(
        _rig, std::move(parts.Settings), std::move(parts.Service), std::move(parts.Clock),
        std::move(parts.Scene), std::move(parts.Signals), _shaker, parts.Seed,
        CameraComponents{&_cinematic, &_panAndZoom, _listener != nullptr ? &_listenerFollower : nullptr,
                         SceneArena});
    // The listener hears from the camera: all three axes, fully.
    _listenerFollower.SetMirrorTarget(&_viewPoint);
    _listenerFollower.MirrorX = _listenerFollower.MirrorY = _listenerFollower.MirrorZ = true;
}

GameplayCamera::~GameplayCamera() {
    // Detached first, while the controller handed to the slot still exists.
    if (_slot) _slot->Detach(*_controller);
    _rig.SetViewOffset(nullptr);
    if (_listener != nullptr) _listener->SetPosition({});
}

void GameplayCamera::Initialize() {
    _controller->Initialize();
    // The arena may be in before the camera.
    _controller->DelayedInitialize(SceneArena());
    // Attached last, so whoever reaches the controller through the slot finds it initialised.
    if (_slot) _slot->Attach(*_controller);
}

void GameplayCamera::LateTick() {
    _controller->LateTick();
    if (_map) {
        // Written in place, because other views hold the same object and would not notice a
        // replacement.
        _map->MapCenter = _controller->MapCenter();
        _map->MapSize = _controller->MapRect();
    }
    // Comes after the controller's tick, because the follower reads the rig's view centre as it
    // stands at this call.
    if (_listener != nullptr) _listener->SetPosition(_listenerFollower.Follow(_listener->Position()));
}

namespace {

// Looks the services up in Create and not in the constructor, so they need not be bound yet when
// InstallBindings runs.
class GameplayCameraProvider final : public zarvo::ProviderBase<GameplayCamera, GameplayCamera> {
public:
    GameplayCameraProvider(zarvo::IContainer& container, GameplayCamera::Parts parts,
                           std::shared_ptr<std::weak_ptr<GameplayCamera>> built)
        : _container(&container), _parts(std::move(parts)), _built(std::move(built)) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return false; }
    zarvo::ObjectRef Create() override {
        zarvo::IContainer& c = *_container;
        // Works on a copy: the move into the camera below empties this one, while _parts keeps the
        // scene's values.
        GameplayCamera::Parts parts = _parts;
        parts.Settings = c.Get<app::GameSettings>();
        parts.Service = c.Get<online::ISkyrendClientService>();
        parts.Clock = std::make_shared<EngineCameraClock>();
        parts.Map = c.Get<MapContext>();
        parts.Slot = c.Get<GameplayCameraSlot>();
        // An input set on the installer wins; with no UI system to fall back on, the pointer stays
        // null.
        if (parts.Input == nullptr) {
            if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) parts.Input = ui->Input();
        }
        CameraControllerSignals& s = parts.Signals;
        s.LocalPawnCreated = c.Get<online::LocalPawnCreatedSignal>();
        s.LocalPawnDestroyed = c.Get<online::LocalPawnDestroyedSignal>();
        s.PlayerShotFired = c.Get<online::PlayerShotFiredSignal>();
        s.GameStateChanged = c.Get<online::GameStateChangedSignal>();
        s.LocalPlayerKilled = c.Get<online::LocalPlayerKilledSignal>();
        s.ProjectileDestroyed = c.Get<online::ProjectileDestroyedSignal>();
        s.LocalZombieChanged = c.Get<online::LocalZombieChangedSignal>();
        s.Disconnected = c.Get<vireo::DisconnectedSignal>();
        s.SpectateRequestGranted = c.Get<online::SpectateRequestGrantedSignal>();
        s.Touch = c.Get<input::ITouchInputService>();
        s.ArenaLoaded = c.Get<online::ArenaLoadedSignal>();
        s.PlayerCreated = c.Get<online::PlayerCreatedSignal>();
        s.Menus = c.Get<input::IMenuVisibility>();
        auto camera = std::make_shared<GameplayCamera>(std::move(parts));
        // Must finish before _built is set, so that LateUpdate cannot tick a camera whose
        // controller is not initialised.
        camera->Initialize();
        *_built = camera;
        return zarvo::ObjectRef::From<GameplayCamera>(std::move(camera));
    }

private:
    zarvo::IContainer* _container;
    GameplayCamera::Parts _parts;
    std::shared_ptr<std::weak_ptr<GameplayCamera>> _built;
};

}  // namespace

CameraController::SceneValues CameraInstaller::MatchSceneValues() {
    CameraController::SceneValues values;
    // Level at the play zoom on wide screens; up to 5 degrees once the view is 14 units narrower.
    values.TiltMaxDegrees = 5.0f;
    values.TiltNoneAtScreenWidth = 26.0f;
    values.TiltMaxAtScreenWidth = 14.0f;
    // Duration (s), strength (world units, before the blast's falloff and intensity), vibrato, randomness
    // (degrees), rotation swing (degrees), smoothness, ignore-time-scale.
    values.ShakePresets = {
        CameraShakePreset{0.5f, {1.2f, 1.2f}, 14, 60.0f, {1.5f, 1.5f, 2.5f}, 0.25f, false},   // blast
        CameraShakePreset{0.8f, {2.0f, 2.0f}, 18, 70.0f, {2.5f, 2.5f, 4.0f}, 0.2f, false},    // heavy blast
        CameraShakePreset{0.25f, {0.5f, 0.5f}, 10, 45.0f, {0.5f, 0.5f, 1.0f}, 0.35f, false},  // knock
    };
    return values;
}

void CameraInstaller::InstallBindings(zarvo::IContainer& container) {
    // One shared object: the provider later fetches this same context for the camera to write
    // into.
    container.Bind<MapContext>().AsSingle(std::make_shared<MapContext>());
    GameplayCamera::Parts parts;
    // The fields are copied here, so changing them on the installer afterwards does not reach the
    // camera.
    parts.Scene = Scene;
    parts.Camera = GameCamera;
    parts.Listener = Listener;
    parts.Input = Input;
    container.Bind<GameplayCamera>()
        .ToFactory<GameplayCamera>(
            std::make_shared<GameplayCameraProvider>(container, std::move(parts), _built))
        .NonLazy();
}

void CameraInstaller::LateUpdate() {
    // The lock fails before the camera is built and after its last owner has let it go, and the
    // frame then passes without a tick. While it holds, the camera cannot die during its own tick.
    if (auto camera = _built->lock()) camera->LateTick();
}

}  // namespace skyrend::presentation
