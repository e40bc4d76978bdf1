/*
 * Drives the camera rig through a small state machine: signals from the match pick a state, Exit
 * tears down the old one, and Enter clears the rig's targets and adds the new state's own.
 * LateTick then runs once per frame, drops pawns that are gone, feeds aim, recoil, speed and
 * nearby enemies into the influences, and updates the rig last. The rig, the spectated pawn, the
 * killer and the local player are tied together by raw pointers to points owned here, so a point
 * must be detached from all of them before it is destroyed. Initialize has to run before the first
 * LateTick, because it connects the signals and fills in the zoom levels that the states read.
 */
#include "camera/CameraController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Camera.h"
#include "engine/Console.h"
#include "engine/Screen.h"
#include "foundation/util/MathUtility.h"
#include "presentation/world/WorldObjects.h"

namespace skyrend::presentation {
namespace {

constexpr float DegToRad = 0.017453292f;
constexpr float RadToDeg = 57.29578f;
// A factor on the play size: with a play zoom of 10 the spectator sees 11, a little more than the
// player does.
constexpr float SpectateZoomFactor = 1.1f;
constexpr float SpectateFadeDuration = 0.5f;
constexpr float SpectateZoomDuration = 1.0f;
// Seconds between hearing the respawn and starting the blend back to the pawn; LateTick does the
// waiting.
constexpr float SpectateRespawnDelay = 0.2f;
constexpr float SpectateRespawnBlend = 1.0f;
constexpr float RoundStartZoomDuration = 2.0f;
// Below this the controller treats an enemy as sitting on the camera target (no direction, no weight).
constexpr float OverlapEpsilon = 1e-6f;

// Adds or removes one listener, and does nothing for a signal that was not supplied. The
// destructor builds its listeners anew from the same object and method, so removal relies on the
// signal matching them by value. A listener added in Initialize needs its twin in the destructor,
// or the signal would call into a destroyed controller.
template <class S, class L>
void Listen(const std::shared_ptr<S>& signal, bool add, const L& listener) {
    if (!signal) return;
    if (add) {
        signal->AddListener(listener);
    } else {
        signal->RemoveListener(listener);
    }
}

}  // namespace

// The switch has no default, so a compiler can warn when a new enumerator is not handled here; a
// value outside the enum ends up as Unknown.
const char* CameraStateName(CameraState state) {
    switch (state) {
        case CameraState::None:
            return "None";
        case CameraState::Spectate:
            return "Spectate";
        case CameraState::SpawnCinematic:
            return "SpawnCinematic";
        case CameraState::FollowPlayer:
            return "FollowPlayer";
        case CameraState::FollowKiller:
            return "FollowKiller";
        case CameraState::LastPlayerPosition:
            return "LastPlayerPosition";
    }
    return "Unknown";
}

// Returns the pawn's position raised by Lift, and remembers it so that the point still answers
// once the pawn is gone. With the pawn at (3, 5) and a Lift of 1.5 the rig follows (3, 6.5).
// Without a pawn the last answer is repeated, and later changes of Lift no longer show.
engine::Vector3 CameraController::PlayerOffsetPoint::FollowPosition() const {
    if (Pawn != nullptr) {
        const engine::Vector3 p = Pawn->FollowPosition();
        _last = {p.x, p.y + Lift, p.z};
    }
    return _last;
}

// Reads the position one last time before letting go, so the remembered spot is where the pawn is
// now and not where it was when somebody last asked.
void CameraController::PlayerOffsetPoint::Detach() {
    (void)FollowPosition();
    Pawn = nullptr;
}

// Only stores what it is given; no signal is heard until Initialize. The pawn list is built from
// the member _match, since the parameter has been moved from by then, so _match must stay declared
// ahead of _pawns.
CameraController::CameraController(CameraRig& rig, std::shared_ptr<const app::GameSettings> settings,
                                   std::shared_ptr<online::ISkyrendClientService> match,
                                   std::shared_ptr<ICameraClock> clock, SceneValues scene,
                                   CameraControllerSignals signals, std::shared_ptr<ICameraShaker> shaker,
                                   std::uint32_t seed, CameraComponents components)
    : _rig(rig),
      _settings(std::move(settings)),
      _match(std::move(match)),
      _pawns(_match),
      _clock(std::move(clock)),
      _scene(std::move(scene)),
      _signals(std::move(signals)),
      _shaker(std::move(shaker)),
      _random(seed),
      _components(std::move(components)) {}

// Pawn subscriptions go first, while the points still exist, because StopHearing reaches a pawn's
// events through its point. The signal listeners follow, and last the rig and the cinematic drop
// their references to points that are members of this object.
CameraController::~CameraController() {
    ListenTouches(false);
    StopFollowKiller();
    ReleaseSpectated();
    SubscribeLocal(false);
    Listen(_signals.LocalPawnCreated, false,
           online::LocalPawnCreatedSignal::ListenerType(this, &CameraController::OnLocalPlayerCreated));
    Listen(_signals.LocalPawnDestroyed, false,
           online::LocalPawnDestroyedSignal::ListenerType(this, &CameraController::OnLocalPlayerDestroyed));
    Listen(_signals.PlayerShotFired, false,
           online::PlayerShotFiredSignal::ListenerType(this, &CameraController::OnWeaponFired));
    Listen(_signals.ProjectileDestroyed, false,
           online::ProjectileDestroyedSignal::ListenerType(this, &CameraController::OnProjectileExploded));
    Listen(_signals.LocalPlayerKilled, false,
           online::LocalPlayerKilledSignal::ListenerType(this, &CameraController::OnLocalPlayerKilled));
    Listen(_signals.GameStateChanged, false,
           online::GameStateChangedSignal::ListenerType(this, &CameraController::OnGameStateChanged));
    Listen(_signals.SpectateRequestGranted, false,
           online::SpectateRequestGrantedSignal::ListenerType(this,
                                                              &CameraController::OnSpectateRequestGranted));
    Listen(_signals.Disconnected, false,
           vireo::DisconnectedSignal::ListenerType(this, &CameraController::OnDisconnected));
    Listen(_signals.LocalZombieChanged, false,
           online::LocalZombieChangedSignal::ListenerType(this, &CameraController::OnLocalZombieChanged));
    Listen(_signals.ArenaLoaded, false,
           online::ArenaLoadedSignal::ListenerType(this, &CameraController::OnArenaLoaded));
    Listen(_signals.PlayerCreated, false,
           online::PlayerCreatedSignal::ListenerType(this, &CameraController::OnPlayerCreated));
    if (_signals.Menus && _listeningToMenus)
        _signals.Menus->MenuVisibilityEvent.Remove(this, &CameraController::OnMenuVisibilityChanged);
    // The flight may point at _spawnPositionCache or _playerOffset, both of which die with the
    // controller.
    if (_components.Cinematic != nullptr) {
        _components.Cinematic->Stop();
        _components.Cinematic->ClearTargets();
    }
    // The rig may outlive the controller: it must not keep our points.
    _rig.RemoveTarget(_positionCache, 0.0f);
    _rig.RemoveTarget(_spawnPositionCache, 0.0f);
    _rig.RemoveTarget(_playerOffset, 0.0f);
    for (const auto& point : _points) _rig.RemoveTarget(*point, 0.0f);
}

// Resolves the stored handle through the rig on each call instead of caching the point, since
// SwitchTarget can put another point behind the same handle. Null when no player target is set.
const IFollowPoint* CameraController::PlayerTarget() const {
    return _playerTarget ? _rig.TargetPoint(*_playerTarget) : nullptr;
}

std::optional<engine::Vector3> CameraController::PlayerTargetPosition() const {
    const IFollowPoint* target = PlayerTarget();
    return target != nullptr ? std::optional(target->FollowPosition()) : std::nullopt;
}

std::optional<engine::Vector2> CameraController::MapBoundsCenter() const {
    return _hasMapBounds ? std::optional(_mapCenter) : std::nullopt;
}

const app::CameraSettings* CameraController::Camera() const {
    return _settings ? &_settings->CameraSettings() : nullptr;
}

// The arena bounds are read before the first state is entered, because entering Spectate centres
// and zooms on them. Without a match the controller still connects its signals and starts
// spectating, with an error in the log.
void CameraController::Initialize() {
    _enemyPositions.reserve(16);
    _enemyDistances.reserve(16);
    bool joined = false;
    // The pawns already listed are known from the start.
    _pawns.Refresh([](const online::IClientPawn*) {});
    if (_match) {
        UpdateArenaBounds(true);
        joined = _match->LocalPlayerHasJoined();
    } else {
        engine::Console::LogError("SkyrendClientService isn't valid!");
    }
    Listen(_signals.LocalPawnCreated, true,
           online::LocalPawnCreatedSignal::ListenerType(this, &CameraController::OnLocalPlayerCreated));
    Listen(_signals.LocalPawnDestroyed, true,
           online::LocalPawnDestroyedSignal::ListenerType(this, &CameraController::OnLocalPlayerDestroyed));
    Listen(_signals.PlayerShotFired, true,
           online::PlayerShotFiredSignal::ListenerType(this, &CameraController::OnWeaponFired));
    Listen(_signals.ProjectileDestroyed, true,
           online::ProjectileDestroyedSignal::ListenerType(this, &CameraController::OnProjectileExploded));
    Listen(_signals.LocalPlayerKilled, true,
           online::LocalPlayerKilledSignal::ListenerType(this, &CameraController::OnLocalPlayerKilled));
    Listen(_signals.GameStateChanged, true,
           online::GameStateChangedSignal::ListenerType(this, &CameraController::OnGameStateChanged));
    Listen(_signals.SpectateRequestGranted, true,
           online::SpectateRequestGrantedSignal::ListenerType(this,
                                                              &CameraController::OnSpectateRequestGranted));
    Listen(_signals.Disconnected, true,
           vireo::DisconnectedSignal::ListenerType(this, &CameraController::OnDisconnected));
    Listen(_signals.LocalZombieChanged, true,
           online::LocalZombieChangedSignal::ListenerType(this, &CameraController::OnLocalZombieChanged));
    Listen(_signals.ArenaLoaded, true,
           online::ArenaLoadedSignal::ListenerType(this, &CameraController::OnArenaLoaded));
    Listen(_signals.PlayerCreated, true,
           online::PlayerCreatedSignal::ListenerType(this, &CameraController::OnPlayerCreated));
    // The flag keeps a repeated call from registering the same influences twice, which would apply
    // each of them double. SetCameraValues must follow, as it supplies their limits and smoothness
    // and the zoom levels.
    if (_settings && !_influencesAdded) {
        _rig.AddPositionInfluence(_aimRotationInfluence);
        _rig.AddPositionInfluence(_gunfireInfluence);
        _rig.AddPositionInfluence(_characterVelocityInfluence);
        _rig.AddPositionInfluence(_enemyScanInfluence);
        _rig.AddZoomInfluence(_enemyZoomInfluence);
        _rig.AddZoomInfluence(_characterVelocityZoomInfluence);
        _influencesAdded = true;
        SetCameraValues(1.0f);
    }
    if (_signals.Menus && !_listeningToMenus) {
        _signals.Menus->MenuVisibilityEvent.Add(this, &CameraController::OnMenuVisibilityChanged);
        _listeningToMenus = true;
    }
    // Starting from None makes the next call a real change of state, so Enter runs even when
    // nobody asked to spectate. A local player who has not joined yet counts as a request and gets
    // free panning.
    _currentState = CameraState::None;
    ChangeState(CameraState::Spectate, !joined);
    InitSpectateModeZoomSetting();
}

void CameraController::DelayedInitialize(const ArenaView* arena) {
    if (arena != nullptr) SetDisplaySettings(arena->BackgroundColor());
}

void CameraController::SetDisplaySettings(engine::Color backgroundColor) {
    if (engine::Camera* camera = _rig.AttachedCamera()) camera->backgroundColor = backgroundColor;
}

// Equals ZoomScale when the view is exactly at play size and grows in proportion as it widens. The
// negated comparison refuses a zero, negative or NaN play zoom before it can be divided by.
std::optional<float> CameraController::ParallaxZoomRatio(float orthographicSize) const {
    if (!_settings || !(_playerZoomLevel > 0.0f)) return std::nullopt;
    return ZoomScale * orthographicSize / _playerZoomLevel;
}

// Correction for screens that differ from WideAspect, linear in the difference. With a modifier of
// 0.5, a screen whose aspect is 0.4 below WideAspect gets 0.4 * 0.5 + 1 = 1.2, so its zoom levels
// grow by a fifth. At WideAspect, or without settings, the factor is 1.
float CameraController::AspectFactor() const {
    const auto* camera = Camera();
    if (camera == nullptr) return 1.0f;
    const float aspect = _rig.Aspect();
    return std::abs(aspect - WideAspect) <= 1e-5f
               ? 1.0f
               : (WideAspect - aspect) * camera->AspectRatioZoomModifier() + 1.0f;
}

// Reads the play and maximum zoom levels, so callers must set those first; otherwise the zoom
// influences would keep working between the old sizes.
void CameraController::SetZoomInfluenceBounds(const app::CameraSettings& camera) {
    for (auto* zoom : {&_enemyZoomInfluence, &_characterVelocityZoomInfluence}) {
        zoom->ZoomInSmoothness = camera.PlayerSmoothnessZoomIn();
        zoom->ZoomOutSmoothness = camera.PlayerSmoothnessZoomOut();
        zoom->MinScreenHeight = _playerZoomLevel * ZoomScale;
        zoom->MaxScreenHeight = _playerMaxZoomLevel * ZoomScale;
    }
}

namespace {

// Replaces limits and smoothness together, which also wipes a temporary limit written by SetMaxima
// or by a shot in OnWeaponFired.
void CopyInfluence(CameraPositionInfluence& influence, const app::CameraInfluenceData& data) {
    influence.Settings = {data.MaxHorizontalInfluence(), data.MaxVerticalInfluence(),
                          data.InfluenceSmoothnessZoomIn(), data.InfluenceSmoothnessZoomOut()};
}

void SetMaxima(CameraPositionInfluence& influence, float maximum) {
    influence.Settings.MaxHorizontal = influence.Settings.MaxVertical = maximum;
}

}  // namespace

// Derives the zoom levels and influence limits from the settings afresh. playerZoomScale applies
// to the play and maximum sizes but not to the killer's, so a zombie player sees a different range
// while the view of a killer stays the same. Nothing zooms here: the new sizes are used by the
// next zoom and by the bounds of the zoom influences.
void CameraController::SetCameraValues(float playerZoomScale) {
    const auto* camera = Camera();
    if (camera == nullptr) return;
    const float a = AspectFactor();
    _killerZoomLevel = a * camera->KillerZoomCameraSize();
    _playerZoomLevel = a * camera->PlayerZoomCameraSize() * playerZoomScale;
    _playerMaxZoomLevel = a * camera->PlayerMaxZoomCameraSize() * playerZoomScale;
    CopyInfluence(_aimRotationInfluence, camera->PlayerAimInfluence());
    CopyInfluence(_gunfireInfluence, camera->PlayerGunfireInfluence());
    CopyInfluence(_characterVelocityInfluence, camera->PlayerMovementInfluence());
    CopyInfluence(_enemyScanInfluence, camera->EnemyScanInfluence());
    SetZoomInfluenceBounds(*camera);
}

// Overrides the configured values until RevertCameraSettings or another SetCameraValues call, such
// as the one on a zombie change. The two zoom arguments are sizes for WideAspect and still get the
// aspect factor. Aim, gunfire and scan have only their maxima replaced and keep their smoothness,
// while movement is taken from the settings again.
void CameraController::SetCameraSettings(float playerZoomLevel, float playerMaxZoom, float gunfireInfluence,
                                         float aimInfluence, float enemyScanInfluence,
                                         float /*cameraShake*/) {
    const auto* camera = Camera();
    if (camera == nullptr) return;
    const float a = AspectFactor();
    _playerZoomLevel = a * playerZoomLevel;
    _playerMaxZoomLevel = a * playerMaxZoom;
    SetMaxima(_aimRotationInfluence, aimInfluence);
    SetMaxima(_gunfireInfluence, gunfireInfluence);
    SetMaxima(_enemyScanInfluence, enemyScanInfluence);
    CopyInfluence(_characterVelocityInfluence, camera->PlayerMovementInfluence());
    SetZoomInfluenceBounds(*camera);
    // A spectator's view was zoomed from the old play size, so it has to be zoomed again for the
    // change to show.
    if (_currentState == CameraState::Spectate) ZoomToSpectate();
}

void CameraController::RevertCameraSettings() {
    SetCameraValues(1.0f);
    if (_currentState == CameraState::Spectate) ZoomToSpectate();
}

void CameraController::ZoomToSpectate() {
    _rig.Zoom(SpectateZoomFactor * _playerZoomLevel, SpectateZoomDuration, CameraEase::QuintOut);
}

// Looks up the arena's value by its map asset, keeps it for later entries into Spectate, and
// writes it to the audio mirror straight away. Runs after the state change at startup and on arena
// load, because Enter has just written the previous arena's value. With no asset the old value
// stays.
void CameraController::InitSpectateModeZoomSetting() {
    const auto* camera = Camera();
    if (camera == nullptr || !_match) return;
    const std::optional<std::string_view> asset = _match->Match().MapAsset;
    if (!asset) {
        engine::Console::LogError("Map object was null during InitSpectateModeZoomSetting");
        return;
    }
    _currentZoomSetting = camera->GetArenaSpecateSoundSetting(std::string(*asset));
    if (_components.AudioMirror != nullptr) _components.AudioMirror->RatioZ = _currentZoomSetting;
}

// Rebuilds the map rectangle and the rig's limits, moved up by half the current tilt. For an arena
// centred at y 10 with a vertical extent of 20 and a tilt of 6, the centre becomes 13 and the
// limits run from -7 to 33. The tilt changes with the zoom, so UpdateTilt calls this each frame;
// without bounds the previous ones stay in force.
void CameraController::UpdateArenaBounds(bool resetCamera) {
    if (!_match) return;
    const auto bounds = _match->Arena().Bounds();
    if (!bounds) return;
    const engine::Vector2 center{bounds->Center.X, bounds->Center.Y + _currentCameraTilt * 0.5f};
    _mapRect = game::AABB2D({center.x, center.y}, bounds->Extents);
    _mapCenter = center;
    _hasMapBounds = true;
    // The rig keeps the whole view inside the rectangle.
    _rig.NumericBoundaries = {center.y + bounds->Extents.Y, center.y - bounds->Extents.Y,
                              center.x - bounds->Extents.X, center.x + bounds->Extents.X, true};
    // Only for a new arena. The per-frame call must pass false, or the view would be thrown back
    // to the spawn position every frame.
    if (resetCamera) {
        if (const auto spawn = _match->CameraSpawnPosition()) {
            _positionCache.Position = {spawn->X, spawn->Y, _positionCache.Position.z};
            _rig.MoveInstantly({spawn->X, spawn->Y});
        }
    }
}

// The one ordinary way between states. Entering the current state again is ignored unless
// spectating was requested, so a granted request can still turn on touch control for someone
// already in Spectate. Without settings no state is entered, which is what lets Enter use Camera()
// without a null check.
void CameraController::ChangeState(CameraState newState, bool spectateRequested) {
    if (!_settings) return;
    if (newState == _currentState && !spectateRequested) return;
    Exit(_currentState);
    Enter(newState, spectateRequested);
    // Set last, so whatever Exit and Enter call still sees the old state, ReplaySpectating
    // included.
    _currentState = newState;
}

// Undoes what the state set up outside the rig's target list: pawn subscriptions, a running
// flight, touch listeners and the ball camera's smoothness. The targets themselves are cleared by
// the Enter that follows.
void CameraController::Exit(CameraState state) {
    switch (state) {
        case CameraState::FollowKiller:
            StopFollowKiller();
            break;
        case CameraState::SpawnCinematic:
            if (_components.Cinematic != nullptr) {
                _components.Cinematic->Stop();
                _components.Cinematic->ClearTargets();
            }
            break;
        case CameraState::Spectate:
            if (_components.PanAndZoom != nullptr) _components.PanAndZoom->Enabled = false;
            ListenTouches(false);
            EndBallCam();
            break;
        case CameraState::None:
        case CameraState::FollowPlayer:
        case CameraState::LastPlayerPosition:
            break;
    }
}

// Zeroes the inputs of the influences. LateTick feeds them only in FollowPlayer, so without this
// the last aim or speed would go on pushing the view in a state where nobody updates it.
void CameraController::EaseOutInfluences() {
    for (auto* influence :
         {&_aimRotationInfluence, &_gunfireInfluence, &_characterVelocityInfluence, &_enemyScanInfluence}) {
        influence->SetOffset({});
    }
    _enemyZoomInfluence.SetMagnitude(0.0f);
    _characterVelocityZoomInfluence.SetMagnitude(0.0f);
}

// Needs valid settings; callers that bypass ChangeState check them first. The targets are removed
// at once, and _playerTarget is reset with them because its handle refers to a target that no
// longer exists.
void CameraController::Enter(CameraState state, bool spectateRequested) {
    _rig.RemoveAllTargets(0.0f);
    _playerTarget.reset();
    switch (state) {
        case CameraState::None:
            EaseOutInfluences();
            _positionCache.Position = {_mapCenter.x, _mapCenter.y, 0.0f};
            _rig.AddTarget(_positionCache, 1.0f, 1.0f, 0.0f);
            break;
        case CameraState::Spectate:
            // Must be stored before the calls below, since ApplySpectatorTouchControl reads it to
            // decide on panning and zooming.
            _spectateAllowed = spectateRequested;
            if (_spectateAllowed) {
                ListenTouches(true);
                // Also after a join took panning and zooming away.
                ApplySpectatorTouchControl();
            }
            _positionCache.Position = {_mapCenter.x, _mapCenter.y, _positionCache.Position.z};
            // Jumps to an overview twice the arena's vertical extent, 40 for an extent of 20.
            // Spectate adds no target here, which leaves the view free for panning until a pawn or
            // the ball is picked.
            _rig.Zoom(_mapRect.Extents.Y * 2.0f, 0.0f, CameraEase::InOut);
            if (_match) {
                if (const auto spawn = _match->CameraSpawnPosition())
                    _rig.MoveInstantly({spawn->X, spawn->Y});
            }
            if (_components.AudioMirror != nullptr) _components.AudioMirror->RatioZ = _currentZoomSetting;
            EaseOutInfluences();
            break;
        case CameraState::SpawnCinematic: {
            CameraCinematics* cinematic = _components.Cinematic;
            if (cinematic == nullptr) break;
            // The view flies to the spawn point and zooms in to play size over the transition time.
            _rig.Reset(true, false, true);
            cinematic->ClearTargets();
            // The lift is added to whatever the point holds, so the raw spawn position has to be
            // written before each entry, as OnGhostStateChanged does. Entering twice on the same
            // value would raise it twice.
            _spawnPositionCache.Position.y += _scene.TiltMaxDegrees * 0.5f;
            cinematic->AddTarget(_spawnPositionCache, Camera()->PlayerZoomTransitionTime(), 0.0f,
                                 _playerZoomLevel, CameraEase::QuintOut, {}, {});
            cinematic->Play();
            // Restarts the fade of the audio depth, which UpdateAudioDepth times over the same
            // transition as this flight.
            _cinematicDuration = 0.0f;
            break;
        }
        case CameraState::FollowPlayer:
            if (_components.PanAndZoom != nullptr) _components.PanAndZoom->Enabled = false;
            // Coming from spectating, the watched pawn's events must be dropped, or its death
            // would later replace the player's target with a death spot.
            ReleaseSpectated();
            if (_localPlayer != nullptr) {
                _rig.Reset(true, true, true);
                _rig.Zoom(_playerZoomLevel, 0.0f, CameraEase::InOut);
                _playerTarget = _rig.AddTarget(_playerOffset, 1.0f, 1.0f, 0.0f);
            }
            break;
        case CameraState::FollowKiller:
            if (_components.PanAndZoom != nullptr) _components.PanAndZoom->Enabled = false;
            StartFollowKiller();
            break;
        case CameraState::LastPlayerPosition:
            EaseOutInfluences();
            if (_localPlayer != nullptr) {
                _positionCache.Position = _playerOffset.FollowPosition();
            } else {
                // With no pawn to ask, the view's own position is used, less what the influences
                // add to it. A view at x 12 that is pushed by 2 gives a target at 10; without the
                // subtraction the push would become part of the target.
                const engine::Vector2 p = _rig.LocalPosition() - _rig.SummedInfluences();
                _positionCache.Position = {p.x, p.y, _positionCache.Position.z};
            }
            _rig.AddTarget(_positionCache, 1.0f, 1.0f, 0.0f);
            break;
        default:
            engine::Console::LogError(std::string("Unsupported CameraState: ") + CameraStateName(state));
            break;
    }
}

// Stages the death view: the rig holds the death spot first and LateTick calls FocusKiller when
// the delay is over. A delay of 1.5 at game time 30 sets the switch for 31.5, and a negative delay
// counts as none. _killer must already be set by the caller.
void CameraController::StartFollowKiller() {
    _killerFocusAt.reset();
    if (!_settings) return;
    for (auto* influence :
         {&_aimRotationInfluence, &_gunfireInfluence, &_characterVelocityInfluence, &_enemyScanInfluence}) {
        influence->SetOffset({});
    }
    // Hold the death spot for the delay.
    _positionCache.Position = _playerOffset.FollowPosition();
    _playerTarget = _rig.AddTarget(_positionCache, 1.0f, 1.0f, 0.0f);
    const double now = _clock ? _clock->GameTime() : 0.0;
    _killerFocusAt = now + std::max(0.0f, Camera()->KillerFollowDelay());
}

// Runs once per kill, since the time is cleared before anything else. If the killer is gone or
// dead by now, the view simply stays on the death spot.
void CameraController::FocusKiller() {
    _killerFocusAt.reset();
    const online::IClientPawn* killer = Killer();
    if (killer == nullptr || !killer->IsAlive()) return;
    const float focus = std::max(0.0f, Camera()->KillerFocusTime());
    _rig.AddTarget(*_killer, 1.0f, 1.0f, focus);
    _rig.Zoom(_killerZoomLevel, focus, CameraEase::QuintOut);
    // The death spot fades out over the same time as the killer fades in, so the view glides
    // between them. It stays in the rig as a target without weight.
    if (_playerTarget) _rig.AdjustInfluence(*_playerTarget, 0.0f, 0.0f, focus);
}

// Ends the subscription while _killer still leads to the pawn, then forgets both. The rig's
// targets are left alone, so the view does not jump when the killer dies.
void CameraController::StopFollowKiller() {
    StopHearing(_killer, _killerDiedToken);
    _killer = nullptr;
    _killerFocusAt.reset();
}

bool CameraController::SpawnCinematicPlaying() const {
    return _components.Cinematic != nullptr && _components.Cinematic->IsPlaying();
}

// True while a replay is being watched from inside a room. The handlers for deaths, respawns and
// local pawn events return early on it, so that recorded events do not pull the view away.
bool CameraController::ReplaySpectating() const {
    return _currentState == CameraState::Spectate && _match && _match->ReplayMode() && _match->Match().InRoom;
}

// Finds the pawn's point or makes it on first use, so each pawn has one point. Points are held by
// unique_ptr because the rig, _spectated, _killer and _localPlayer keep plain pointers to them,
// which must survive growth of the vector.
PawnPoint& CameraController::PointOf(online::IClientPawn& pawn) {
    for (const auto& point : _points) {
        if (point->Identity() == &pawn) return *point;
    }
    return *_points.emplace_back(std::make_unique<PawnPoint>(pawn));
}

// Lookup only: a pawn that was never followed gives null, and no point is created for it.
const IFollowPoint* CameraController::FollowPointOf(const online::IClientPawn& pawn) const {
    for (const auto& point : _points) {
        if (point->Identity() == &pawn) return point.get();
    }
    return nullptr;
}

// Token 0 means no subscription, so calling this twice or with a null point does no more than
// clear the token. The point must be the one the token was obtained through.
void CameraController::StopHearing(const PawnPoint* point, engine::EventToken& token) {
    online::IClientPawn* pawn = point != nullptr ? point->Pawn() : nullptr;
    if (pawn != nullptr && token != 0) pawn->Events().Remove(token);
    token = 0;
}

// Called from the pawn list's refresh for a pawn that has left. The argument is only compared,
// never dereferenced. Every user of the point lets go before it is erased, and a pawn without a
// point needs nothing.
void CameraController::ForgetPawn(const online::IClientPawn* pawn) {
    const auto found = std::find_if(_points.begin(), _points.end(),
                                    [pawn](const auto& point) { return point->Identity() == pawn; });
    if (found == _points.end()) return;
    PawnPoint* point = found->get();
    _rig.RemoveTarget(*point, 0.0f);
    if (_spectated == point) {
        // The free spectator gets the view back to pan, as after letting go by a drag.
        UnlockSpectateModeTarget();
        // UnlockSpectateModeTarget returns early when free spectating is not allowed, so the
        // release is repeated here to make sure _spectated does not dangle.
        ReleaseSpectated();
    }
    if (_killer == point) StopFollowKiller();
    if (_localPlayer == point) OnLocalPlayerDestroyed();
    // Destroys the point, so this has to come last. The steps above must not add or remove points
    // either, or the iterator would no longer be valid.
    _points.erase(found);
}

// ---- spectating ----

void CameraController::ReleaseSpectated() {
    StopHearing(_spectated, _spectatedToken);
    _spectated = nullptr;
    _spectatedDown = false;
    _deathSpotTarget.reset();
    _spawnTime = 0.0;
}

// Moves the spectator's view to a pawn. From another state this enters Spectate without a request,
// so _spectateAllowed becomes false; within Spectate the state and the permission are left as they
// are.
void CameraController::FollowSpectate(online::IClientPawn& target) {
    ChangeState(CameraState::Spectate, false);
    // Following a pawn ends watching the ball.
    EndBallCam();
    _rig.RemoveAllTargets(SpectateFadeDuration);
    // The zoom is set only when no pawn was being watched. Going from one pawn to the next keeps
    // the size the spectator has pinched to.
    if (_spectated == nullptr) {
        ZoomToSpectate();
    } else {
        _rig.RemoveTarget(*_spectated, SpectateFadeDuration);
    }
    // Must precede the new assignment: the token is about to be overwritten, and the old pawn's
    // subscription could then never be removed.
    ReleaseSpectated();
    _spectated = &PointOf(target);
    _spectatedToken =
        target.Events().Add([this](const online::PawnEvent& event) { OnSpectatedEvent(event); });
    _rig.AddTarget(*_spectated, 1.0f, 1.0f, SpectateFadeDuration);
    SetPanning(false);
}

void CameraController::ClearSpectate() {
    if (_localPlayer != nullptr) {
        ChangeState(CameraState::FollowPlayer, false);
    } else {
        _rig.RemoveAllTargets(0.0f);
    }
}

// Starts watching the ball through _positionCache, which UpdateBallCam moves afterwards. The
// slower or faster follow comes from BallCamSmoothness and lasts until EndBallCam puts the saved
// values back.
void CameraController::DoBallCam() {
    ChangeState(CameraState::Spectate, false);
    // Only the smoothness from before the ball camera is worth restoring.
    if (!_isBallCam) {
        // Picking the ball again during the ball camera would otherwise save BallCamSmoothness
        // itself, and EndBallCam would restore that for good.
        _preBallCamHorizontalFollowSmoothness = _rig.HorizontalFollowSmoothness;
        _preBallCamVerticalFollowSmoothness = _rig.VerticalFollowSmoothness;
    }
    _isBallCam = true;
    ReleaseSpectated();
    // Seeds the target with the present view, so the camera stays put if no ball can be found.
    // UpdateBallCam at the end sets the real goal without waiting for the next frame.
    const engine::Vector2 at = _rig.LocalPosition();
    _positionCache.Position = {at.x, at.y, _positionCache.Position.z};
    _rig.RemoveAllTargets(0.0f);
    ZoomToSpectate();
    _rig.AddTarget(_positionCache, 1.0f, 1.0f, 0.0f);
    SetPanning(false);
    _rig.HorizontalFollowSmoothness = _rig.VerticalFollowSmoothness = BallCamSmoothness;
    UpdateBallCam();
}

void CameraController::EndBallCam() {
    if (!_isBallCam) return;
    _rig.HorizontalFollowSmoothness = _preBallCamHorizontalFollowSmoothness;
    _rig.VerticalFollowSmoothness = _preBallCamVerticalFollowSmoothness;
    _isBallCam = false;
}

// _touchUpToken stands for all three subscriptions, which are made and removed together. Asking
// for the state that already holds is a no-op, so callers need not know whether touches are being
// heard.
void CameraController::ListenTouches(bool add) {
    input::ITouchInputService* touch = _signals.Touch.get();
    if (touch == nullptr || add == _touchUpToken.has_value()) return;
    if (add) {
        _touchDownToken = touch->TouchDown().Add([this](const input::InputEventData& e) { OnTouchDown(e); });
        _touchUpToken = touch->TouchUp().Add([this](const input::InputEventData& e) { OnTouchUp(e); });
        _touchDragToken = touch->TouchDrag().Add([this](const input::InputEventData& e) { OnTouchDrag(e); });
        return;
    }
    touch->TouchDown().Remove(*_touchDownToken);
    touch->TouchUp().Remove(*_touchUpToken);
    touch->TouchDrag().Remove(*_touchDragToken);
    _touchDownToken.reset();
    _touchUpToken.reset();
    _touchDragToken.reset();
}

void CameraController::SetPanning(bool on) {
    if (_components.PanAndZoom != nullptr) _components.PanAndZoom->TogglePanning(on);
}

bool CameraController::AnyMenuOpen() const {
    return _signals.Menus && _signals.Menus->IsAnyMenuOpen();
}

// Ignores the event's details and asks the menu service again, because one menu closing may leave
// another open.
void CameraController::OnMenuVisibilityChanged(const input::MenuVisibilityInfo&) {
    ApplySpectatorTouchControl();
}

// Panning and zooming are on only for an allowed spectator with no menu open. With no menu
// service, no menu counts as open.
void CameraController::ApplySpectatorTouchControl() {
    TouchPanAndZoom* pan = _components.PanAndZoom;
    if (pan == nullptr) return;
    const bool on = _spectateAllowed && !AnyMenuOpen();
    pan->Enabled = pan->AllowPan = pan->AllowZoom = on;
}

// Lets go of the pawn or the ball and hands the view to panning. Without free spectating this does
// nothing, so a viewer who may not pan does not lose the followed target; the ball camera is the
// exception and can be left either way.
void CameraController::UnlockSpectateModeTarget() {
    if (!_spectateAllowed && !_isBallCam) return;
    _rig.RemoveAllTargets(0.0f);
    if (TouchPanAndZoom* pan = _components.PanAndZoom) {
        pan->Enabled = true;
        pan->TogglePanning(true);
        pan->RefreshState();
    }
    ReleaseSpectated();
    EndBallCam();
}

// Turns a screen position into a fraction of the screen, measured from its middle, and scales that
// by the visible size. On a 1920 by 1080 screen showing 32 by 18 units around (10, 5), a touch at
// (1440, 540) gives (0.75 - 0.5) * 32 + 10 = 18 and y 5. A screen without a size gives no answer.
std::optional<engine::Vector2> CameraController::ScreenToWorld(engine::Vector2 screen) const {
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    if (width <= 0 || height <= 0) return std::nullopt;
    const engine::Vector2 view = _rig.VisibleSize(), center = _rig.ViewCenter();
    return engine::Vector2{center.x + (screen.x / static_cast<float>(width) - 0.5f) * view.x,
                           center.y + (screen.y / static_cast<float>(height) - 0.5f) * view.y};
}

void CameraController::OnTouchDown(const input::InputEventData& touch) {
    if (AnyMenuOpen()) return;
    TouchPanAndZoom* pan = _components.PanAndZoom;
    if (pan != nullptr) pan->Enabled = true;
    // Latches once a second finger is down and is not cleared by lifting it. UpdateSpectatorTouch
    // clears it after a delay, so the finger left over from a pinch does not count as a drag.
    if (!_zoomStarted) _zoomStarted = pan != nullptr && touch.Count == 2;
}

// Lets the spectator break away from a followed pawn or the ball by dragging. Pinches are
// excluded, and so is the rest of a drag that has already done it.
void CameraController::OnTouchDrag(const input::InputEventData& touch) {
    if (AnyMenuOpen() || _invalidateCurrentFollowTarget || _zoomStarted) return;
    if (_components.PanAndZoom != nullptr && _components.PanAndZoom->LastZoomAmount() != 0.0f) return;
    if (_spectated == nullptr && !_isBallCam) return;
    const engine::Vector2 moved{touch.Position.x - touch.StartPosition.x,
                                touch.Position.y - touch.StartPosition.y};
    // The squared length is compared as it is, so MaxDistanceForFocus is a squared screen
    // distance: a drag of (3, 4) counts as 25.
    if (moved.x * moved.x + moved.y * moved.y <= MaxDistanceForFocus) return;
    _invalidateCurrentFollowTarget = true;
    UnlockSpectateModeTarget();
}

void CameraController::OnTouchUp(const input::InputEventData& touch) {
    if (_currentState != CameraState::Spectate || AnyMenuOpen()) return;
    // The finger ends a drag that released the target. Treating it as a tap would pick whatever
    // pawn lies under it and undo the release.
    if (_invalidateCurrentFollowTarget) {
        _invalidateCurrentFollowTarget = false;
        SetPanning(true);
    } else {
        SetPanning(!PickAt(touch.Position));
    }
    // Each finger lifted after a pinch pushes the end time back, so the delay counts from the last
    // one.
    if (_zoomStarted) _zoomEndTimer = (_clock ? _clock->GameTime() : 0.0) + AllowDragAfterZoomTimer;
}

// Hit test for a tap, true when something was picked. Loose bombs come first, then the living
// pawns in list order, each with its carried bomb ahead of its body. Where boxes overlap, the ball
// therefore wins over its carrier, and the first pawn in the list over later ones.
bool CameraController::PickAt(engine::Vector2 screen) {
    const std::optional<engine::Vector2> at = ScreenToWorld(screen);
    if (!at || !_match) return false;
    const game::Vector2D point{at->x, at->y};
    const auto hit = [&point](const std::optional<game::AABB2D>& bounds) {
        return bounds && bounds->Contains(point);
    };
    for (const online::FacadeEntry& bomb : _match->BombFacades()) {
        if (_components.BombBounds && hit(_components.BombBounds(bomb.Facade))) {
            DoBallCam();
            return true;
        }
    }
    for (online::IClientPawn* pawn : _pawns.Pawns()) {
        if (pawn == nullptr || !pawn->IsAlive()) continue;
        if (pawn->IsCarryingBomb() && hit(pawn->BombBounds())) {
            DoBallCam();
            return true;
        }
        if (hit(pawn->BodyBounds())) {
            FollowSpectate(*pawn);
            return true;
        }
    }
    return false;
}

// Looks for the ball in a fixed order: a living, unghosted carrier, a loose bomb, a capture point
// holding one, then a spawner. Each step runs only if the earlier ones found nothing. When all
// fail, the target keeps its last position and the view rests there.
void CameraController::UpdateBallCam() {
    if (!_match) return;
    std::optional<engine::Vector3> holder;
    for (const online::IClientPawn* pawn : _pawns.Pawns()) {
        if (pawn != nullptr && pawn->IsAlive() && !pawn->IsGhosted() && pawn->IsCarryingBomb()) {
            holder = pawn->Position();
            break;
        }
    }
    using Kind = online::ISkyrendClientService::BallSiteKind;
    if (!holder) {
        const auto bombs = _match->BallSites(Kind::Bomb);
        if (!bombs.empty()) holder = bombs.front().Position;
    }
    if (!holder) {
        for (const auto& point : _match->BallSites(Kind::CapturePoint)) {
            if (point.HasBomb) {
                holder = point.Position;
                break;
            }
        }
    }
    if (const auto left = _match->Match().BombRespawnTimeLeft; !holder && left) {
        // A ball about to come counts as held by its spawner.
        const bool due = *left > std::numeric_limits<float>::min() && *left < BallCamSpawnerLead;
        for (const auto& spawner : _match->BallSites(Kind::BombSpawner)) {
            if (spawner.HasBomb || due) {
                holder = spawner.Position;
                break;
            }
        }
    }
    if (holder) _positionCache.Position = *holder;
}

// _spectatedDown makes deaths and respawns alternate: a second death is ignored, and so is a
// respawn with no death heard before it.
void CameraController::OnSpectatedEvent(const online::PawnEvent& event) {
    if (event.Kind == online::PawnEventKind::Died && !_spectatedDown) {
        OnSpectatedDied();
    } else if (event.Kind == online::PawnEventKind::Respawned && _spectatedDown) {
        OnSpectatedRespawned();
    }
}

// Freezes the view where it stands, taken from the rig and not from the pawn, so nothing jumps at
// the moment of death. The handle is kept for LateTick to fade this spot out after the respawn.
void CameraController::OnSpectatedDied() {
    if (_spectated == nullptr || ReplaySpectating()) return;
    const engine::Vector2 at = _rig.LocalPosition();
    _positionCache.Position = {at.x, at.y, _positionCache.Position.z};
    _rig.RemoveAllTargets(0.0f);
    _deathSpotTarget = _rig.AddTarget(_positionCache, 1.0f, 1.0f, 0.0f);
    // Now the respawn is heard.
    _spectatedDown = true;
}

// Only sets the time; at game time 50 the blend starts at 50.2. LateTick does it because the rig
// must not chase the pawn before the delay has passed.
void CameraController::OnSpectatedRespawned() {
    if (_spectated == nullptr || ReplaySpectating()) return;
    _spectatedDown = false;
    _spawnTime = (_clock ? _clock->GameTime() : 0.0) + SpectateRespawnDelay;
}

// ---- signals ----

void CameraController::SubscribeLocal(bool add) {
    if (!add) {
        StopHearing(_localPlayer, _localToken);
        return;
    }
    if (online::IClientPawn* pawn = LocalPawn()) {
        _localToken = pawn->Events().Add([this](const online::PawnEvent& event) { OnLocalPawnEvent(event); });
    }
}

void CameraController::OnLocalPawnEvent(const online::PawnEvent& event) {
    if (event.Kind == online::PawnEventKind::GhostChanged) {
        OnGhostStateChanged(event.On);
    } else if (event.Kind == online::PawnEventKind::TeleportChanged) {
        OnTeleportStateChanged(event.On);
    }
}

void CameraController::OnLocalPlayerCreated(online::IClientPawn* const& created) {
    online::IClientPawn* pawn = _match ? _pawns.PawnOf(created) : nullptr;
    if (pawn == nullptr) return;
    SubscribeLocal(false);
    _localPlayer = &PointOf(*pawn);
    _playerOffset.Pawn = _localPlayer;
    SubscribeLocal(true);
    // The point under an existing player target is swapped in place, which also covers a target
    // still holding the death spot from StartFollowKiller. Without a player target the state shows
    // something else, and nothing is added.
    if (ReplaySpectating() || !_playerTarget) return;
    if (!_rig.SwitchTarget(*_playerTarget, _playerOffset)) {
        _playerTarget = _rig.AddTarget(_playerOffset, 1.0f, 1.0f, 0.0f);
    }
}

// The rig may still follow _playerOffset, so that point is detached and not removed; it goes on
// reporting the last position of the pawn.
void CameraController::OnLocalPlayerDestroyed() {
    if (_localPlayer == nullptr) return;
    SubscribeLocal(false);
    _localPlayer = nullptr;
    _playerOffset.Detach();
}

// Becoming a ghost starts the flight to the spawn point, and the end of it hands the view to the
// player. Resetting the cooldown keeps input influences out for the first moments of following.
void CameraController::OnGhostStateChanged(bool ghosted) {
    if (ReplaySpectating()) return;
    _spawnCooldown = 0.0f;
    if (ghosted) {
        const online::IClientPawn* local = LocalPawn();
        _spawnPositionCache.Position = local != nullptr ? local->ServerPosition() : engine::Vector3{};
        ChangeState(CameraState::SpawnCinematic, false);
    } else {
        ChangeState(CameraState::FollowPlayer, false);
    }
}

void CameraController::OnTeleportStateChanged(bool teleporting) {
    if (ReplaySpectating()) return;
    _spawnCooldown = 0.0f;
    if (teleporting) _rig.Zoom(SpectateZoomFactor * _playerZoomLevel, 0.0f, CameraEase::InOut);
}

void CameraController::ZoomToMap(float duration) {
    _rig.Zoom(_mapRect.Extents.Y * 2.0f, duration, CameraEase::QuintOut);
}

// Spectators keep their view through every change of game state. States other than the three named
// here leave the camera alone.
void CameraController::OnGameStateChanged(const game::GameState& state) {
    if (_currentState == CameraState::Spectate) return;
    if (state == game::GameState::Idle || state == game::GameState::Starting) {
        ZoomToMap(RoundStartZoomDuration);
        ChangeState(CameraState::None, false);
    } else if (state == game::GameState::GameOver) {
        ChangeState(CameraState::LastPlayerPosition, false);
    }
}

// A death without a killer or weapon holds the last position, and one with them starts the killer
// view. If the killer's pawn is not in the list, the state does not change.
void CameraController::OnLocalPlayerKilled(const online::LocalPlayerKilledInfo& info) {
    if (ReplaySpectating()) return;
    if (info.Instigator == nullptr || info.Weapon == nullptr) {
        ChangeState(CameraState::LastPlayerPosition, false);
        return;
    }
    if (!_match) return;
    for (online::IClientPawn* pawn : _pawns.Pawns()) {
        if (pawn != nullptr && pawn->PlayerID() == info.Instigator->PlayerID) {
            if (!_settings) return;
            // Entered by hand: a kill while already following a killer restarts the routine.
            Exit(_currentState);
            // Set only after Exit, because leaving FollowKiller runs StopFollowKiller, which would
            // clear the new killer and orphan its subscription. Enter comes last, as it starts the
            // delay.
            _killer = &PointOf(*pawn);
            _killerDiedToken = pawn->Events().Add([this](const online::PawnEvent& event) {
                if (event.Kind == online::PawnEventKind::Died) OnKillerDied();
            });
            Enter(CameraState::FollowKiller, false);
            _currentState = CameraState::FollowKiller;
            return;
        }
    }
}

// Clearing the pending time matters when the killer dies during the delay: the view then stays on
// the death spot.
void CameraController::OnKillerDied() {
    if (_killer == nullptr) return;
    // The rig keeps its targets; only the routine stops.
    StopFollowKiller();
}

void CameraController::OnDisconnected(const vireo::ConnectionStatus&, const std::string&) {
    ChangeState(CameraState::LastPlayerPosition, false);
    // Exit turns this off only when leaving Spectate, so a disconnect in another state needs it
    // done here.
    if (_components.PanAndZoom != nullptr) _components.PanAndZoom->Enabled = false;
}

void CameraController::OnSpectateRequestGranted() {
    ChangeState(CameraState::Spectate, true);
}

// New bounds come first, since both branches enter Spectate and read them. With no match, or
// before the local player joins, this counts as a request for free spectating.
void CameraController::OnArenaLoaded() {
    UpdateArenaBounds(true);
    const bool spectateRequested = !(_match && _match->LocalPlayerHasJoined());
    if (_settings && _currentState == CameraState::Spectate && !spectateRequested) {
        // Already spectating: the overview is redone for the new arena's bounds.
        Exit(CameraState::Spectate);
        Enter(CameraState::Spectate, false);
    } else {
        ChangeState(CameraState::Spectate, spectateRequested);
    }
    InitSpectateModeZoomSetting();
    if (_components.FindArena) DelayedInitialize(_components.FindArena());
}

void CameraController::OnPlayerCreated(vireo::IEntityFacade* const& facade) {
    if (ReplaySpectating() || !_match || !_match->IsLocalPlayerFacade(facade)) return;
    // A spectator who joins the match loses free spectating.
    ListenTouches(false);
    // Has to run while _spectateAllowed is still true, because the call does nothing otherwise. It
    // switches panning on, which the last line then takes back.
    UnlockSpectateModeTarget();
    _spectateAllowed = false;
    if (TouchPanAndZoom* pan = _components.PanAndZoom) pan->AllowPan = pan->AllowZoom = false;
}

void CameraController::OnLocalZombieChanged(const bool& isZombie) {
    SetCameraValues(isZombie ? PlayerZombieZoomScale : 1.0f);
}

// Reacts to the local player's own shots by widening the gunfire influence for a short time. A
// recoil of 0.4 with a configured maximum of 5 gives a pull of 2, or 1 when the weapon's Ammo is 2
// or more. Weapons without recoil leave the influence as it was.
void CameraController::OnWeaponFired(online::IClientPawn* const& shot) {
    const auto* camera = Camera();
    const online::IClientPawn* local = LocalPawn();
    if (camera == nullptr || local == nullptr || !_match) return;
    const online::IClientPawn* shooter = _pawns.PawnOf(shot);
    if (shooter == nullptr || shooter->PlayerID() != local->PlayerID()) return;
    const data::Weapon* weapon = local->WeaponIn(online::PawnWeapon::Current);
    if (weapon == nullptr || weapon->Recoil <= 0.0f) return;
    float pull = weapon->Recoil * camera->PlayerGunfireInfluence().MaxHorizontalInfluence();
    if (weapon->Ammo >= 2) pull *= 0.5f;
    _gunfireInfluence.Settings.MaxHorizontal = pull;
    _gunfireInfluence.Settings.MaxVertical = pull;
    // Real time, because UpdateInputInfluences compares against the same clock; mixing in game
    // time would end the pull at the wrong moment. Each shot restarts the period.
    _gunfireInfluenceEndTime = (_clock ? _clock->RealTime() : 0.0) + WeaponRecoilMaxFrequency;
}

void CameraController::OnProjectileExploded(vireo::IEntityFacade* const& facade) {
    const auto* camera = Camera();
    if (!_match || camera == nullptr) return;
    const auto explosion = _components.BlastOf ? _components.BlastOf(facade) : std::nullopt;
    if (!explosion) {
        engine::Console::LogError("Projectile entity is null when during OnProjectileExploded");
        return;
    }
    const online::IClientPawn* local = LocalPawn();
    // A dead player, or one still in the spawn flight, feels no blasts; during the flight the
    // cinematic is placing the rig.
    if (local == nullptr || !local->IsAlive() || SpawnCinematicPlaying()) return;
    float radius = explosion->DamageRadius;
    // One sixteenth of the knockback, so 32 gives an intensity of 2 before the modifier for the
    // player's own blasts.
    float intensity = explosion->HitKnockback * 0.0625f;
    if (explosion->InstigatorID == local->PlayerID()) {
        radius *= OwnExplosionRadiusModifier;
        intensity *= OwnExplosionIntensityModifier;
    }
    PerformShake(explosion->Position, radius, intensity, 0);
}

// Scales a preset by the distance between the blast and the player, not the view. With an
// effective radius of 10 and a modifier of 1.5 the blast is felt within 15 units; at 7.5 units t
// is 0.5 and f is 1 - 0.25 = 0.75. An index outside the presets is ignored.
void CameraController::PerformShake(engine::Vector3 position, float effectiveRadius, float intensity,
                                    int shakeIndex) {
    const auto* camera = Camera();
    if (!_shaker || camera == nullptr || _localPlayer == nullptr) return;
    const engine::Vector3 at = _playerOffset.FollowPosition();
    const engine::Vector2 d{position.x - at.x, position.y - at.y};
    const float dist = d.Magnitude();
    const float felt = camera->ShakeFeltDistanceModifier() * effectiveRadius;
    if (!(dist < felt)) return;  // also a zero or negative felt radius
    if (shakeIndex < 0 || static_cast<std::size_t>(shakeIndex) >= _scene.ShakePresets.size()) return;
    const CameraShakePreset& preset = _scene.ShakePresets[static_cast<std::size_t>(shakeIndex)];
    const float t = std::clamp(dist / felt, 0.0f, 1.0f);
    const float f = 1.0f - t * t;
    const engine::Vector2 n = d.Normalized();
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    CameraShake shake;
    shake.Duration = f * preset.Duration;
    shake.Strength = preset.Strength * (f * intensity * camera->ShakeIntensity());
    shake.Vibrato = preset.Vibrato;
    shake.Randomness = preset.Randomness;
    shake.InitialAngle = zarvo::MathUtility::GetAngle(d.x, d.y) * RadToDeg + 90.0f;
    // Pitch and yaw follow the direction of the blast and fade with the square of f, 0.5625 for
    // the example of 0.75. The roll takes a random sign and size and fades with f alone.
    shake.Rotation = {f * f * preset.Rotation.y * n.y, -(f * f * preset.Rotation.x * n.x),
                      f * unit(_random) * preset.Rotation.z};
    shake.Smoothness = preset.Smoothness;
    shake.IgnoreTimeScale = preset.IgnoreTimeScale;
    _shaker->Shake(shake);
}

// ---- per frame ----

void CameraController::LateTick() {
    _pawns.Refresh([this](const online::IClientPawn* pawn) { ForgetPawn(pawn); });
    const float dt = _clock ? std::max(0.0f, _clock->DeltaTime()) : 0.0f;
    if (_killerFocusAt && _clock && _clock->GameTime() >= *_killerFocusAt) FocusKiller();
    if (_currentState == CameraState::FollowPlayer) {
        // For a while after a spawn or teleport the influences get no new input, so aim and speed
        // do not tug at a view that has just arrived.
        if (_spawnCooldown < SpawnCooldownDuration) {
            _spawnCooldown += dt;
        } else {
            UpdateInputInfluences();
        }
    }
    UpdateAudioDepth(dt);
    UpdateSpawnCinematic();
    UpdateTilt();
    if (_spectated != nullptr && _spawnTime > 0.0 && _clock && _clock->GameTime() >= _spawnTime) {
        // From the death spot back to the respawned pawn.
        if (_deathSpotTarget) _rig.AdjustInfluence(*_deathSpotTarget, 0.0f, 0.0f, SpectateRespawnBlend);
        _rig.AddTarget(*_spectated, 1.0f, 1.0f, SpectateRespawnBlend);
        // Zero means no blend is pending, which keeps it from starting again on the next frame.
        _spawnTime = 0.0;
    }
    UpdateSpectatorTouch(dt);
    if (_isBallCam) UpdateBallCam();
    if (_components.Cinematic != nullptr) _components.Cinematic->Update(dt);
    _rig.Update(dt);
}

void CameraController::UpdateAudioDepth(float deltaTime) {
    MirrorPosition* mirror = _components.AudioMirror;
    const auto* camera = Camera();
    if (_currentState == CameraState::Spectate || mirror == nullptr || !(mirror->RatioZ < 1.0f)) return;
    // From the arena's spectate depth to the camera's over the zoom transition; no transition time snaps.
    _cinematicDuration += deltaTime;
    const float duration = camera != nullptr ? camera->PlayerZoomTransitionTime() : 0.0f;
    const float t = duration > 0.0f ? std::min(1.0f, _cinematicDuration / duration) : 1.0f;
    // Closes a growing share of the remaining gap: from 0.2, a t of 0.5 leads to 0.6. Because the
    // share applies to what is left each frame, the value nears 1 sooner than a straight line
    // would; at t = 1 it arrives, and the check at the top then ends the work.
    mirror->RatioZ += (1.0f - mirror->RatioZ) * t;
}

// Checked each frame because the pawn may appear after the flight has begun. Flights with more
// than one target are not the spawn flight set up by Enter and stay untouched.
void CameraController::UpdateSpawnCinematic() {
    CameraCinematics* cinematic = _components.Cinematic;
    if (_currentState != CameraState::SpawnCinematic || cinematic == nullptr || !cinematic->IsPlaying() ||
        _localPlayer == nullptr || cinematic->Targets().size() != 1) {
        return;
    }
    // The flight ends on the live pawn rather than on the spawn point.
    cinematic->Targets().front().Point = &_playerOffset;
}

void CameraController::UpdateSpectatorTouch(float deltaTime) {
    if (_zoomEndTimer > 0.0 && _clock && _clock->GameTime() >= _zoomEndTimer) {
        _zoomStarted = false;
        _zoomEndTimer = 0.0;
    }
    TouchPanAndZoom* pan = _components.PanAndZoom;
    // An open menu takes the touches.
    if (pan == nullptr || _currentState != CameraState::Spectate || AnyMenuOpen()) return;
    // A pinch reaches from play size out to the arena overview.
    pan->MinSize = _playerZoomLevel;
    // In an arena smaller than the play view the overview would fall below MinSize. With a play
    // size of 12 and a vertical extent of 5, the larger of 12 and 10 keeps the range from turning
    // inside out.
    pan->MaxSize = std::max(_playerZoomLevel, _mapRect.Extents.Y * 2.0f);
    (void)pan->Update(deltaTime);
}

// Tilts more as the view gets narrower. With no tilt at width 40 and a range of 20, a width of 30
// gives a ratio of 0.5; if the maximum is 10, the tilt is 5 and the lift 3.75. A range of zero or
// less makes it an on-off switch at the no-tilt width.
void CameraController::UpdateTilt() {
    const float width = _rig.VisibleSize().x;
    const float range = _scene.TiltMaxAtScreenWidth;
    const float ratio = range > 0.0f ? std::clamp((_scene.TiltNoneAtScreenWidth - width) / range, 0.0f, 1.0f)
                                     : (width < _scene.TiltNoneAtScreenWidth ? 1.0f : 0.0f);
    _currentCameraTilt = _scene.TiltMaxDegrees * ratio;
    _rig.TiltDegrees = _currentCameraTilt;
    _playerOffset.Lift = _currentCameraTilt * 0.75f;
    // The map centre and limits contain half the tilt, so they are rebuilt whenever it may have
    // changed.
    UpdateArenaBounds(false);
}

// Turns the local pawn's state into influence inputs: aim pushes the view forward, recoil
// backward, movement along its direction, and enemies towards themselves. The limits and
// smoothness set elsewhere decide how far these inputs carry.
void CameraController::UpdateInputInfluences() {
    const online::IClientPawn* local = LocalPawn();
    if (local == nullptr) return;
    const auto* camera = Camera();
    if (camera == nullptr) return;
    const float a = zarvo::MathUtility::ConvertVireoToYUpAngle(local->LookAngle()) * DegToRad;
    const float cosA = zarvo::MathUtility::Cos(a);
    const float sinA = zarvo::MathUtility::Sin(a);

    if (local->IsAiming() || local->IsFiring()) {
        const data::Weapon* weapon = local->WeaponIn(online::PawnWeapon::Current);
        // Weapons with a long enough shoot interval shift the view in full; faster ones, or no
        // weapon at all, use the short-range multiplier.
        const float f = weapon != nullptr && weapon->ShootInterval >= ShortRangeWeaponInterval
                            ? 1.0f
                            : ShortRangeWeaponShiftMultiplier;
        _aimRotationInfluence.SetOffset({f * cosA, f * sinA, 0.0f});
    } else {
        _aimRotationInfluence.SetOffset({});
    }
    const double now = _clock ? _clock->RealTime() : 0.0;
    _gunfireInfluence.SetOffset(now < _gunfireInfluenceEndTime ? engine::Vector3{-cosA, -sinA, 0.0f}
                                                               : engine::Vector3{});

    const engine::Vector3 v3 = local->ServerVelocity();
    const engine::Vector2 v{v3.x, v3.y};
    const engine::Vector2 dir = v.Normalized();
    // Only the direction goes into the position; the speed drives the zoom influence below, so
    // running faster widens the view without shifting it further.
    _characterVelocityInfluence.SetOffset({dir.x, dir.y, 0.0f});
    _characterVelocityZoomInfluence.SetMagnitude(v.Magnitude());

    const float scan = camera->MaxEnemyScanDistance();
    // A scan distance of zero turns the scan off, and would otherwise leave the last line dividing
    // by zero.
    if (scan == 0.0f || !_match) return;
    const float r2 = scan * scan;
    _enemyPositions.clear();
    _enemyDistances.clear();
    float maxD = 0.0f;
    // Distances stay squared throughout, which saves the square roots. Starting at the scan limit
    // works because each accepted enemy is nearer than that.
    float minD = r2;
    const engine::Vector3 self = local->Position();
    for (const online::IClientPawn* pawn : _pawns.Pawns()) {
        if (pawn == nullptr || pawn == local || !pawn->IsAlive() || pawn->IsGhosted() ||
            pawn->SameTeam(*local)) {
            continue;
        }
        const engine::Vector3 d = pawn->Position() - self;
        const float d2 = d.SqrMagnitude();
        // An enemy on top of the target has no direction and would divide by zero.
        if (d2 >= r2 || d2 < OverlapEpsilon) continue;
        _enemyPositions.push_back(d);
        _enemyDistances.push_back(d2);
        maxD = std::max(maxD, d2);
        minD = std::min(minD, d2);
    }
    engine::Vector3 target;
    if (!_enemyPositions.empty() && _playerMaxZoomLevel > 0.0f) {
        engine::Vector3 sum;
        const float n = static_cast<float>(_enemyPositions.size());
        for (std::size_t i = 0; i < _enemyPositions.size(); ++i) {
            // Nearer enemies pull harder: each offset is weighted by the smallest squared distance
            // over its own, shared among all. For two enemies at squared distances 4 and 16 the
            // weights are 0.5 and 0.125.
            sum = sum + _enemyPositions[i] * (minD / _enemyDistances[i] / n);
        }
        target = sum / _playerMaxZoomLevel;
    }
    _enemyScanInfluence.SetOffset(target);
    // The farthest accepted enemy sets the zoom: a squared distance of 16 with a scan distance of
    // 10 gives 0.16. The value stays below 1, and with no enemy in range both inputs are zero.
    _enemyZoomInfluence.SetMagnitude(maxD / r2);
}

}  // namespace skyrend::presentation
