#pragma once
// The gameplay camera of a match: decides what the rig follows (the arena overview while waiting or
// spectating, the spawn point while the local pawn respawns, the local pawn during play with look-ahead
// influences, the killer after the local pawn dies, the last player position at the end of a round),
// keeps the arena bounds and the view's tilt in step, pulls the view on the local pawn's recoil and
// shakes it on nearby explosions.
//
// The match is read through the client game service's one interface (its MatchInfo, arena and lists) and
// its pawns through the client's one pawn model (online::IClientPawn, listed by CameraPawns), so the
// controller runs on the client game service in play and on the shared fakes in tests. The rig follows the
// controller's own point on each pawn (PawnPoint), which stays where the pawn was last seen once it is gone.
// Main thread only; the late tick allocates nothing (the enemy scan reuses its lists).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/content/GameSettings.h"
#include "camera/CameraCinematics.h"
#include "camera/CameraPawns.h"
#include "camera/CameraRig.h"
#include "camera/MirrorPosition.h"
#include "camera/PawnPoint.h"
#include "camera/TouchPanAndZoom.h"
#include "data/staticdata/Weapon.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "game/core/AABB2D.h"
#include "game/core/GameState.h"
#include "input/MenuVisibility.h"
#include "input/TouchEventService.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "online/client/LoopbackSignals.h"
#include "rendering/GameplayCameraView.h"

namespace skyrend::presentation {

class ArenaView;

enum class CameraState : std::int32_t {
    None = 0,
    Spectate = 1,
    SpawnCinematic = 2,
    FollowPlayer = 3,
    FollowKiller = 4,
    LastPlayerPosition = 5,
};

const char* CameraStateName(CameraState state);

class ICameraClock {
public:
    virtual ~ICameraClock() = default;
    virtual double GameTime() const = 0;
    virtual double RealTime() const = 0;
    virtual float DeltaTime() const = 0;
};

// A shake of the view; presets come from the scene.
struct CameraShakePreset {
    float Duration = 0.0f;
    engine::Vector2 Strength;
    int Vibrato = 10;
    float Randomness = 90.0f;
    engine::Vector3 Rotation;
    float Smoothness = 0.0f;
    bool IgnoreTimeScale = false;
};

struct CameraShake {
    float Duration = 0.0f;
    engine::Vector2 Strength;
    int Vibrato = 0;
    float Randomness = 0.0f;
    float InitialAngle = 0.0f;  // degrees
    engine::Vector3 Rotation;
    float Smoothness = 0.0f;
    bool IgnoreTimeScale = false;
};

class ICameraShaker {
public:
    virtual ~ICameraShaker() = default;
    virtual void Shake(const CameraShake& shake) = 0;
};

// The signals the controller hears; any may be absent.
struct CameraControllerSignals {
    std::shared_ptr<online::LocalPawnCreatedSignal> LocalPawnCreated;
    std::shared_ptr<online::LocalPawnDestroyedSignal> LocalPawnDestroyed;
    std::shared_ptr<online::PlayerShotFiredSignal> PlayerShotFired;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChanged;
    std::shared_ptr<online::LocalPlayerKilledSignal> LocalPlayerKilled;
    std::shared_ptr<online::ProjectileDestroyedSignal> ProjectileDestroyed;
    std::shared_ptr<online::LocalZombieChangedSignal> LocalZombieChanged;
    std::shared_ptr<vireo::DisconnectedSignal> Disconnected;
    std::shared_ptr<online::SpectateRequestGrantedSignal> SpectateRequestGranted;
    std::shared_ptr<online::ArenaLoadedSignal> ArenaLoaded;
    // A player's facade spawned: the local player's ends free spectating.
    std::shared_ptr<online::PlayerCreatedSignal> PlayerCreated;
    // The free spectator's taps and drags.
    std::shared_ptr<input::ITouchInputService> Touch;
    // While a menu covers the game the spectator's touches do nothing; its event is heard for the
    // controller's whole life.
    std::shared_ptr<input::IMenuVisibility> Menus;
};

// The scene's camera components the controller drives; any may be absent (its steps are skipped).
// Referenced, not owned.
struct CameraComponents {
    CameraCinematics* Cinematic = nullptr;
    TouchPanAndZoom* PanAndZoom = nullptr;
    // On the audio listener: its depth ratio is the arena's spectate ratio while spectating.
    MirrorPosition* AudioMirror = nullptr;
    // The loaded arena scene's view, asked for once the arena is in; none when there is none.
    std::function<const ArenaView*()> FindArena;
    // What the controller reads of view objects: an ended projectile's blast and the rectangle a bomb is
    // drawn in (a spectator's tap); the presentation facades' unless replaced.
    std::function<std::optional<ProjectileBlast>(const vireo::IEntityFacade*)> BlastOf =
        BlastOfProjectileFacade;
    std::function<std::optional<game::AABB2D>(const vireo::IEntityFacade*)> BombBounds = DrawnBombBounds;
};

class CameraController final : public IGameplayCameraView {
public:
    static constexpr float ZoomScale = 2.0f;
    static constexpr float PlayerZombieZoomScale = 1.25f;
    static constexpr float SpawnCooldownDuration = 0.5f;
    static constexpr float OwnExplosionRadiusModifier = 1.5f;
    static constexpr float OwnExplosionIntensityModifier = 1.5f;
    static constexpr float ShortRangeWeaponInterval = 2.0f;
    static constexpr float ShortRangeWeaponShiftMultiplier = 0.5f;
    static constexpr float WeaponRecoilMaxFrequency = 0.05f;
    static constexpr float WideAspect = 16.0f / 9.0f;
    static constexpr float BallCamSmoothness = 0.15f;
    // The ball camera watches a spawner whose next ball is due within this many seconds.
    static constexpr double BallCamSpawnerLead = 6.0;
    // A spectator's drag longer than this (square pixels) lets go of what the view follows.
    static constexpr float MaxDistanceForFocus = 2000.0f;
    // After a pinch ends, drags stay ignored this long (s).
    static constexpr float AllowDragAfterZoomTimer = 0.1f;

    // Designer values of the scene.
    struct SceneValues {
        float TiltMaxDegrees = 0.0f;
        float TiltMaxAtScreenWidth = 1.0f;
        float TiltNoneAtScreenWidth = 0.0f;
        std::vector<CameraShakePreset> ShakePresets;
    };

    CameraController(CameraRig& rig, std::shared_ptr<const app::GameSettings> settings,
                     std::shared_ptr<online::ISkyrendClientService> match,
                     std::shared_ptr<ICameraClock> clock, SceneValues scene, CameraControllerSignals signals,
                     std::shared_ptr<ICameraShaker> shaker = nullptr, std::uint32_t seed = 1,
                     CameraComponents components = {});
    ~CameraController();
    CameraController(const CameraController&) = delete;
    CameraController& operator=(const CameraController&) = delete;

    void Initialize();
    // Once the arena is in: takes its display settings. The arena-loaded signal calls it with
    // CameraComponents::FindArena's arena.
    void DelayedInitialize(const ArenaView* arena);
    // The game camera clears to the arena's background colour. The arena's parallax layers stay with the
    // arena's ArenaParallaxFollower, which reads ParallaxZoomRatio and MapBoundsCenter through the
    // gameplay camera's slot.
    void SetDisplaySettings(engine::Color backgroundColor);
    void LateTick();
    void ChangeState(CameraState newState, bool spectateRequested);
    void UpdateArenaBounds(bool resetCamera);
    void SetCameraValues(float playerZoomScale);
    // A tuning override of the play zoom levels (before the aspect factor) and of the aim, gunfire and
    // enemy-scan influences' maxima; the movement influence and the zoom influences take the settings'
    // values. `cameraShake` is not used. While spectating the view zooms to the new level.
    void SetCameraSettings(float playerZoomLevel, float playerMaxZoom, float gunfireInfluence,
                           float aimInfluence, float enemyScanInfluence, float cameraShake);
    // Back to the settings' values.
    void RevertCameraSettings();
    // The arena's spectate audio ratio for the session's map, handed to the audio listener's follower.
    void InitSpectateModeZoomSetting();
    void PerformShake(engine::Vector3 position, float effectiveRadius, float intensity, int shakeIndex);
    // Spectating: follow one pawn; its death holds the view on the spot until it respawns.
    void FollowSpectate(online::IClientPawn& target);
    online::IClientPawn* SpectatedPawn() const {
        return _spectated != nullptr ? _spectated->Pawn() : nullptr;
    }
    // Back to the local pawn when there is one; otherwise the rig follows nothing.
    void ClearSpectate();
    // Spectating: watch the ball wherever it is (a carrier, the loose ball, a capture point, a spawner).
    void DoBallCam();
    bool IsBallCam() const { return _isBallCam; }
    // The free spectator's touch control (heard only while spectating freely): a tap on the ball or its
    // carrier watches the ball, a tap on a living pawn follows it; a long drag lets go of either. A
    // second finger starts a pinch, and drags stay ignored until shortly after it ends.
    void OnTouchDown(const input::InputEventData& touch);
    void OnTouchUp(const input::InputEventData& touch);
    void OnTouchDrag(const input::InputEventData& touch);
    // ZoomScale x the orthographic size over the play zoom level: how far the view is zoomed against
    // play; none without settings or a play zoom level.
    std::optional<float> ParallaxZoomRatio(float orthographicSize) const override;
    // The player target's position; none without one.
    std::optional<engine::Vector3> PlayerTargetPosition() const override;
    // MapCenter once the arena's bounds are in.
    std::optional<engine::Vector2> MapBoundsCenter() const override;
    bool HasMapBounds() const { return _hasMapBounds; }
    // The pawns followed so far, in the service's order.
    const CameraPawns& Pawns() const { return _pawns; }
    // The match dropped a pawn (perhaps destroyed; only its address is used): nothing may follow it any
    // more, and its point goes.
    void ForgetPawn(const online::IClientPawn* pawn);
    // The point the rig follows on a pawn; none while the controller has not followed it.
    const IFollowPoint* FollowPointOf(const online::IClientPawn& pawn) const;

    CameraState State() const { return _currentState; }
    bool SpectateAllowed() const { return _spectateAllowed; }
    float KillerZoomLevel() const { return _killerZoomLevel; }
    float PlayerZoomLevel() const { return _playerZoomLevel; }
    float PlayerMaxZoomLevel() const { return _playerMaxZoomLevel; }
    float CameraTilt() const { return _currentCameraTilt; }
    engine::Vector2 MapCenter() const { return _mapCenter; }
    game::AABB2D MapRect() const { return _mapRect; }
    bool SpawnCinematicPlaying() const;
    float SpectateAudioRatio() const { return _currentZoomSetting; }
    const FollowPoint& PositionCache() const { return _positionCache; }
    const IFollowPoint& PlayerOffset() const { return _playerOffset; }
    // What the view follows for the player: the offset above the local pawn in play, the held spot while
    // the killer is followed; none without (spectating, before the local pawn).
    const IFollowPoint* PlayerTarget() const;
    online::IClientPawn* Killer() const { return _killer != nullptr ? _killer->Pawn() : nullptr; }
    bool FollowKillerRunning() const { return _killerFocusAt.has_value(); }
    const CameraPositionInfluence& AimInfluence() const { return _aimRotationInfluence; }
    const CameraPositionInfluence& GunfireInfluence() const { return _gunfireInfluence; }
    const CameraPositionInfluence& VelocityInfluence() const { return _characterVelocityInfluence; }
    const CameraPositionInfluence& EnemyScanInfluence() const { return _enemyScanInfluence; }
    const CameraZoomInfluence& EnemyZoomInfluence() const { return _enemyZoomInfluence; }
    const CameraZoomInfluence& VelocityZoomInfluence() const { return _characterVelocityZoomInfluence; }

private:
    // The point above the local pawn the rig follows during play; holds its last place once the pawn
    // is gone.
    class PlayerOffsetPoint final : public IFollowPoint {
    public:
        const PawnPoint* Pawn = nullptr;
        float Lift = 0.0f;
        engine::Vector3 FollowPosition() const override;
        void Detach();

    private:
        mutable engine::Vector3 _last;
    };

    const app::CameraSettings* Camera() const;
    void Exit(CameraState state);
    void Enter(CameraState state, bool spectateRequested);
    void EaseOutInfluences();
    void StopFollowKiller();
    void StartFollowKiller();
    void FocusKiller();
    void UpdateInputInfluences();
    void UpdateTilt();
    void SubscribeLocal(bool add);
    void ZoomToMap(float duration);

    void OnLocalPlayerCreated(online::IClientPawn* const& created);
    void OnLocalPlayerDestroyed();
    void OnWeaponFired(online::IClientPawn* const& shot);
    void OnGameStateChanged(const game::GameState& state);
    void OnLocalPlayerKilled(const online::LocalPlayerKilledInfo& info);
    void OnProjectileExploded(vireo::IEntityFacade* const& facade);
    void OnLocalZombieChanged(const bool& isZombie);
    void OnDisconnected(const vireo::ConnectionStatus& status, const std::string& reason);
    void OnSpectateRequestGranted();
    void OnArenaLoaded();
    void OnPlayerCreated(vireo::IEntityFacade* const& facade);
    // The aspect factor of the zoom levels; 1 without settings.
    float AspectFactor() const;
    void SetZoomInfluenceBounds(const app::CameraSettings& camera);
    // The spectator's zoom to a little wider than play size.
    void ZoomToSpectate();
    bool AnyMenuOpen() const;
    void OnMenuVisibilityChanged(const input::MenuVisibilityInfo& info);
    // The free spectator pans and zooms exactly while no menu is open.
    void ApplySpectatorTouchControl();
    void UpdateAudioDepth(float deltaTime);
    void UpdateSpawnCinematic();
    void UpdateSpectatorTouch(float deltaTime);
    void SetPanning(bool on);
    // A spectator's tap: the ball, its carrier or a pawn under the screen point; whether one was hit.
    bool PickAt(engine::Vector2 screen);
    // The controller's point on a pawn, made on first use.
    PawnPoint& PointOf(online::IClientPawn& pawn);
    online::IClientPawn* LocalPawn() const {
        return _localPlayer != nullptr ? _localPlayer->Pawn() : nullptr;
    }
    // Stops hearing a held pawn's events; nothing once the pawn is gone.
    static void StopHearing(const PawnPoint* point, engine::EventToken& token);
    void OnLocalPawnEvent(const online::PawnEvent& event);
    void OnSpectatedEvent(const online::PawnEvent& event);
    void OnGhostStateChanged(bool ghosted);
    void OnTeleportStateChanged(bool teleporting);
    void OnKillerDied();
    bool ReplaySpectating() const;
    void OnSpectatedDied();
    void OnSpectatedRespawned();
    void ReleaseSpectated();
    void UpdateBallCam();
    void EndBallCam();
    void ListenTouches(bool add);
    void UnlockSpectateModeTarget();
    // The world point under a screen position, from the rig's view; none without a screen size.
    std::optional<engine::Vector2> ScreenToWorld(engine::Vector2 screen) const;

    CameraRig& _rig;
    std::shared_ptr<const app::GameSettings> _settings;
    std::shared_ptr<online::ISkyrendClientService> _match;
    CameraPawns _pawns;
    std::shared_ptr<ICameraClock> _clock;
    SceneValues _scene;
    CameraControllerSignals _signals;
    std::shared_ptr<ICameraShaker> _shaker;
    std::minstd_rand _random;
    CameraComponents _components;

    CameraState _currentState = CameraState::None;
    FollowPoint _positionCache;
    FollowPoint _spawnPositionCache;
    PlayerOffsetPoint _playerOffset;
    std::optional<CameraRig::TargetId> _playerTarget;
    // One point per pawn followed so far; a pawn's goes when the match drops it.
    std::vector<std::unique_ptr<PawnPoint>> _points;
    PawnPoint* _localPlayer = nullptr;
    engine::EventToken _localToken = 0;
    PawnPoint* _killer = nullptr;
    engine::EventToken _killerDiedToken = 0;
    // The follow-killer routine: the game time at which it focuses the killer.
    std::optional<double> _killerFocusAt;
    // Time since the spawn cinematic began; drives the listener's depth blend.
    float _cinematicDuration = 0.0f;
    float _currentZoomSetting = 0.0f;
    float _killerZoomLevel = 0.0f, _playerZoomLevel = 0.0f, _playerMaxZoomLevel = 0.0f;
    std::vector<engine::Vector3> _enemyPositions;
    std::vector<float> _enemyDistances;
    CameraPositionInfluence _aimRotationInfluence, _gunfireInfluence, _characterVelocityInfluence,
        _enemyScanInfluence;
    CameraZoomInfluence _enemyZoomInfluence, _characterVelocityZoomInfluence;
    bool _influencesAdded = false;
    float _spawnCooldown = 0.0f;
    bool _spectateAllowed = false;
    bool _listeningToMenus = false;
    double _gunfireInfluenceEndTime = 0.0;
    float _currentCameraTilt = 0.0f;
    PawnPoint* _spectated = nullptr;
    engine::EventToken _spectatedToken = 0;
    // The spectated pawn died and its respawn is awaited.
    bool _spectatedDown = false;
    std::optional<CameraRig::TargetId> _deathSpotTarget;
    // When to blend back to a respawned spectated pawn; 0 = nothing pending.
    double _spawnTime = 0.0;
    engine::Vector2 _mapCenter;
    game::AABB2D _mapRect;
    bool _hasMapBounds = false;
    bool _isBallCam = false;
    float _preBallCamHorizontalFollowSmoothness = 0.0f, _preBallCamVerticalFollowSmoothness = 0.0f;
    std::optional<engine::EventToken> _touchDownToken, _touchUpToken, _touchDragToken;
    bool _invalidateCurrentFollowTarget = false;
    bool _zoomStarted = false;
    // When _zoomStarted clears after the fingers lift (game clock); 0 = not pending.
    double _zoomEndTimer = 0.0;
};

}  // namespace skyrend::presentation
