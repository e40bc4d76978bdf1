#pragma once
// The client view of one projectile entity, replicated or predicted. A pooled scene component: a weapon's
// pool pre-builds its copies and binds one entity at a time. It draws the shot one simulation step behind
// through an interpolator, turns the body along the flight, shows the body once it has left the muzzle,
// tints its trails by side, plays the moving sound and the bounce and explosion effects, and lets its
// trails fade for `_timeTilDespawn` before the pool may hand it out again.
//
// A predicted shot taken over by the server's projectile keeps its facade: SetEntity rebinds it and
// OnPostReassignedProjectile carries on with the same interpolator and moving sound.
// Main thread only. Nothing is allocated per step or frame, nor by a release: the trails fade in the facade.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/audio/ISoundPlayer.h"
#include "engine/Color.h"
#include "engine/LineRenderer.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "foundation/di/Factories.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/signals/Signal.h"
#include "game/core/Vector2D.h"
#include "game/entities/ProjectileExplodeCause.h"
#include "netcode/service/IEntityFacade.h"
#include "online/client/ProjectilePlayerHit.h"
#include "presentation/Interpolator.h"
#include "presentation/projectiles/ProjectileFrame.h"
#include "presentation/projectiles/ProjectileTrails.h"

namespace engine {
class Animator;
}
namespace vireo {
class IVireoService;
class PawnStuckChangedSignal;
}  // namespace vireo
namespace skyrend::game {
class ProjectileEntity;
class PlayerEntity;
class IDamageable;
}  // namespace skyrend::game
namespace skyrend::online {
class ProjectileDestroyedSignal;
class PostGameTickSignal;
class PredictedProjectileDamagedSignal;
class PortalEnterSignal;
class PortalExitSignal;
}  // namespace skyrend::online
namespace skyrend::app {
class AudioEvent;
class ProjectileVisualData;
class VisualEffectData;
}  // namespace skyrend::app

namespace skyrend::presentation {

class ProjectileSortingMap;
class ISpriteSource;
class SpriteBody;

// One-shot effects at a place.
class IProjectileEffects {
public:
    virtual ~IProjectileEffects() = default;
    virtual void Play(const std::shared_ptr<app::VisualEffectData>& record, engine::Vector3 position,
                      engine::Quaternion rotation, bool isLocalPlayer, bool isEnemy) = 0;
};

// What every facade of the run shares; any member may be absent (the feature it serves is skipped).
struct ProjectileFacadeServices {
    std::shared_ptr<app::ISoundPlayer> Sounds;
    std::shared_ptr<IProjectileEffects> Effects;
    // Held weakly: the netcode service owns the pool that owns these services.
    std::weak_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<online::ProjectileDestroyedSignal> ProjectileDestroyed;
    std::shared_ptr<online::PredictedProjectileDamagedSignal> PredictedProjectileDamaged;
    std::shared_ptr<online::PostGameTickSignal> PostGameTick;
    std::shared_ptr<online::PortalEnterSignal> PortalEnter;
    std::shared_ptr<online::PortalExitSignal> PortalExit;
    // Told when a shot sticks to a pawn the local player cares about, and when it comes off.
    std::shared_ptr<vireo::PawnStuckChangedSignal> PawnStuckChanged;
    // The projectile presentation record of a weapon id.
    std::function<const app::ProjectileVisualData*(int)> GetProjectile;
    // The local player; none while spectating.
    std::function<const game::PlayerEntity*()> LocalPlayer;
    // The user's decals setting.
    std::function<bool()> ShowDecals;
    // Where the shooter's barrel is drawn for this shot: the shooter's displayed position plus its shoot
    // offset for the projectile's offset; none when the shooter, its pawn or its view is missing.
    std::function<std::optional<game::Vector2D>(const game::ProjectileEntity&, game::Vector2D offset)>
        VisualMuzzle;
    // Draws the bodies of templates that cut their sprite from an atlas.
    std::shared_ptr<ISpriteSource> Sprites;
    float Timestep = 1.0f / 30.0f;
    Interpolator<ProjectileFrame>::Clock Clock = &engine::Time::UnscaledTime;
};

class ProjectileFacade : public zarvo::MonoPoolable,
                         public vireo::IProjectileFacade,
                         public online::IProjectilePlayerHit,
                         public zarvo::IInitialize,
                         public zarvo::IDisposable {
public:
    static constexpr float MinVelocity = 1.0f;
    static constexpr float DespawnTrailWidth = 0.0625f;
    static constexpr float SpawnOffsetLerpTime = 0.2f;
    static constexpr float SpawnOffsetMaxSqrDistance = 5.0f;

    // Designer-set; read when the component wakes and never written at run time.
    engine::Renderer* _projectileRenderer = nullptr;
    engine::ParticleSystem* _projectileParticleSystem = nullptr;
    engine::Animator* _trailAnimator = nullptr;
    bool _scaleTrail = false;
    std::vector<engine::TrailRenderer*> _trailRenderer;
    std::vector<engine::ParticleSystem*> _particleSystems;
    std::vector<engine::ParticleSystem*> _tintableParticles;
    std::vector<engine::SpriteRenderer*> _tintSprites;
    engine::Color _enemyColor{1.0f, 0.4639f, 0.2784f, 1.0f};
    engine::Color _enemyColorLast{1.0f, 0.4639f, 0.2784f, 0.0f};
    engine::Color _friendlyColor{0.4745f, 0.6313f, 1.0f, 1.0f};
    engine::Color _friendlyColorLast{0.4745f, 0.6313f, 1.0f, 0.0f};
    float _timeTilDespawn = 0.25f;
    engine::Vector3 _projectileOffSet{};
    // A body whose sprite comes from the services' sprite source once the services are injected.
    SpriteBody* _bodySprite = nullptr;

    // Raised by every explosion just before the facade releases itself.
    zarvo::Signal<ProjectileFacade*> ProjectileFacadeExplodedEvent;

    // The shared services; set once before Initialize.
    void Inject(std::shared_ptr<const ProjectileFacadeServices> services) { _services = std::move(services); }
    bool Injected() const { return _services != nullptr; }

    void Initialize() override;
    void Dispose() override;

    bool SupportsEntityType(std::type_index entityType) const override;
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override;
    // The stuck check: once per bound entity, when its projectile has stuck to a pawn.
    void OnSnapshotReceived() override;
    void OnPreSnapshotReceived(const vireo::ISerializable*, const vireo::ISerializable&) override {}
    void OnEntityDespawned() override { Release(); }
    void OnPostReassignedProjectile() override;
    // The server reports that this shot hit a player: it ends there, as a hit on a damageable does.
    void PlayerHit(game::Vector2D position, game::Vector2D normal) override;

    // Unbinds the entity, hides the body and lets the trails fade; the pool's Active stays set until then.
    void Release() override;
    // Taking from the pool changes nothing: spawn set-up activates the facade.
    void Create() override {}

    // The renderers' sorting layers and orders, by shader; see ProjectileSortingMap.
    void UpdateSortingOrder(ProjectileSortingMap& map);

    game::ProjectileEntity* ProjectileEntity() const { return _entity; }
    float DamageRadius() const { return _damageRadius; }
    float HitKnockback() const { return _hitKnockback; }
    bool Visible() const { return _visible; }
    bool IsEnemyProjectile() const { return _isEnemyProjectile; }
    float TimeUntilAppearance() const { return _timeUntilAppearance; }
    int PlayingAudioID() const { return _playingAudioID; }
    // The player whose pawn this shot was shown stuck on; none otherwise.
    std::optional<std::int32_t> StuckVictimPlayerID() const { return _stuckVictimPlayerID; }
    game::Vector2D MuzzleAdjustedPosition() const;
    // Flight time until a local shot's body has left the barrel; 0 when the speed equals the offset's
    // length (the body would never be due, so it shows at once), negative when the speed is below it.
    static float AppearanceDelay(float bodyHeight, float speed, float offsetLength);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void PostGameTick(const float& stepLength);
    void OnExploded(const game::ProjectileExplodeCause& cause, const game::Vector2D& normal);
    void OnBounced(const game::Vector2D& normal);
    void OnExitedWall(const game::Vector2D& normal);
    void OnPredictedDamaged(const game::Vector2D& offset, game::IDamageable* const& victim,
                            game::PlayerEntity* const& instigator);
    void Attach(bool attach);
    void Explode(game::ProjectileExplodeCause cause, game::Vector2D normal);
    void PlayEffect(const std::shared_ptr<app::VisualEffectData>& record, engine::Quaternion rotation);
    void StartMovingSound();
    void StopMovingSound();
    void PlaceAt(game::Vector2D position);
    void ShowBody(bool show);
    void ClearTrails();
    void Tint();
    bool BodyHidden() const;
    bool ComputeEnemy() const;
    void CorrectMuzzle();
    void HandlePortal();
    void PutAway();
    bool IsLocal(const game::PlayerEntity* player) const;
    void Unstick();

    std::shared_ptr<const ProjectileFacadeServices> _services;
    game::ProjectileEntity* _entity = nullptr;
    bool _isOwner = false;
    bool _isEnemyProjectile = false;
    const app::ProjectileVisualData* _visualData = nullptr;
    int _playingAudioID = -1;
    bool _visible = false;
    bool _fadingOut = false;
    TrailFade _trailFade;
    std::int64_t _fadeStartFrame = 0;
    bool _subscribed = false;
    game::Vector2D _spawnPositionOffset;
    game::Vector2D _muzzleAdjustedOffset;
    float _timeUntilAppearance = 0.0f;
    bool _hasTeleported = false;
    bool _gotStuck = false;
    // Kept as the player's id, not the pawn: the pawn may be gone (and its object reused) by the release.
    std::optional<std::int32_t> _stuckVictimPlayerID;
    float _teleportHideTimeLeft = 0.0f;
    float _damageRadius = 0.0f;
    float _hitKnockback = 0.0f;
    Interpolator<ProjectileFrame> _interpolator{1.0f / 30.0f};
    std::vector<std::pair<float, float>> _trailStartWidths;
    float _animatorStartSpeed = 1.0f;
};

}  // namespace skyrend::presentation
