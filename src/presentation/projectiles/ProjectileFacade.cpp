/*
 * Shows one pooled projectile on screen for the projectile entity bound to it. SetEntity binds the
 * entity and its events and must come before OnEntitySpawned, which readies the instance and its
 * first frame. From then on PostGameTick appends a simulated frame per step and LateUpdate draws
 * an interpolated one. An explosion plays its effects in Explode and ends in Release, which lets
 * the entity go and starts the trail fade; PutAway then returns the object to the pool.
 */
#include "presentation/projectiles/ProjectileFacade.h"

#include <cmath>
#include <numbers>
#include <typeinfo>
#include <utility>

#include "app/content/VisualDataRecords.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "foundation/di/Container.h"
#include "game/arena/PortalAnchor.h"
#include "game/core/GameTeam.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "presentation/projectiles/ProjectileFactory.h"
#include "presentation/projectiles/ProjectileTrails.h"
#include "presentation/world/WorldSprites.h"

namespace skyrend::presentation {

namespace {

using game::ProjectileExplodeCause;
using game::Vector2D;

constexpr float RadToDeg = 180.0f / std::numbers::pi_v<float>;

// The rotation about the view axis that turns the up axis onto `direction`.
engine::Quaternion UpTo(Vector2D direction) {
    // The angle is measured from the x axis, so 90 degrees are taken off: (0, 1) gives 0 and (1,
    // 0) gives -90. A zero vector also gives -90, since atan2 returns 0 for it.
    return engine::Quaternion::Euler(0.0f, 0.0f, std::atan2(direction.Y, direction.X) * RadToDeg - 90.0f);
}

// Teams are compared as bit masks, so a value without bits shares a team with nothing, not even
// with itself.
bool SharesTeam(game::GameTeam a, game::GameTeam b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

zarvo::IZarvoLog* GlobalLog() {
    return zarvo::Container::Logger();
}

}  // namespace

// Records the widths and animator speed the instance was made with, so that OnEntitySpawned can
// restore them for every later flight. A missing trail still gets an entry, which keeps the
// indexes in step with `_trailRenderer`.
void ProjectileFacade::Awake() {
    if (_scaleTrail) {
        _trailStartWidths.reserve(_trailRenderer.size());
        for (engine::TrailRenderer* trail : _trailRenderer)
            _trailStartWidths.emplace_back(trail ? trail->startWidth : 0.0f, trail ? trail->endWidth : 0.0f);
    }
    if (_trailAnimator != nullptr) _animatorStartSpeed = _trailAnimator->Speed();
}

void ProjectileFacade::Initialize() {
    if (_bodySprite != nullptr && _services && _services->Sprites) _bodySprite->Load(*_services->Sprites);
    // The flag keeps a repeated call from listening twice. Without a tick signal it stays false,
    // so a later call can still subscribe.
    if (_subscribed || !_services || !_services->PostGameTick) return;
    _services->PostGameTick->AddListener({this, &ProjectileFacade::PostGameTick});
    _subscribed = true;
}

void ProjectileFacade::Dispose() {
    // `_subscribed` is set only after the services and the signal were found, which is why they
    // are used unchecked below.
    if (!_subscribed) return;
    _services->PostGameTick->RemoveListener({this, &ProjectileFacade::PostGameTick});
    _subscribed = false;
}

bool ProjectileFacade::SupportsEntityType(std::type_index entityType) const {
    // This compares the exact type, so a class derived from ProjectileEntity is not supported,
    // although the cast in SetEntity would accept it.
    return entityType == std::type_index(typeid(game::ProjectileEntity));
}

// Needs a bound entity. The two branches must name the same event and handler pairs: a listener
// added but not removed would leave the entity calling a facade that has moved on to another
// projectile.
void ProjectileFacade::Attach(bool attach) {
    auto& events = _entity->Events();
    if (attach) {
        events.OnClientProjectileExploded.AddListener({this, &ProjectileFacade::OnExploded});
        events.OnClientPredictedProjectileDamaged.AddListener({this, &ProjectileFacade::OnPredictedDamaged});
        events.OnClientProjectileBounced.AddListener({this, &ProjectileFacade::OnBounced});
        events.OnClientProjectileEnteredWall.AddListener({this, &ProjectileFacade::OnBounced});
        events.OnClientProjectileExitedWall.AddListener({this, &ProjectileFacade::OnExitedWall});
    } else {
        events.OnClientProjectileExploded.RemoveListener({this, &ProjectileFacade::OnExploded});
        events.OnClientPredictedProjectileDamaged.RemoveListener(
            {this, &ProjectileFacade::OnPredictedDamaged});
        events.OnClientProjectileBounced.RemoveListener({this, &ProjectileFacade::OnBounced});
        events.OnClientProjectileEnteredWall.RemoveListener({this, &ProjectileFacade::OnBounced});
        events.OnClientProjectileExitedWall.RemoveListener({this, &ProjectileFacade::OnExitedWall});
    }
}

void ProjectileFacade::SetEntity(vireo::INetworkedEntity& entity) {
    // The old entity is let go before the pointer is replaced, because Attach works on `_entity`.
    if (_entity != nullptr) Attach(false);
    _entity = dynamic_cast<game::ProjectileEntity*>(&entity);
    if (_entity == nullptr) {
        if (auto* log = GlobalLog()) log->LogError("_entity is null");
        return;
    }
    Attach(true);
    if (const game::PlayerEntity* owner = _entity->OwnerPlayer())
        _isOwner = owner->IsOwner();
    else if (auto* log = GlobalLog())
        log->LogError("Owner is null");
}

Vector2D ProjectileFacade::MuzzleAdjustedPosition() const {
    // The offset is the simulated position minus the muzzle, so subtracting it leads back to the
    // muzzle: simulated (5, 2) with offset (0.5, -0.2) is drawn at (4.5, 2.2).
    return _entity ? _entity->Position() - _muzzleAdjustedOffset : Vector2D::Zero;
}

void ProjectileFacade::PlaceAt(Vector2D position) {
    GetTransform().SetPosition({position.X, position.Y, 0.0f});
}

bool ProjectileFacade::IsLocal(const game::PlayerEntity* player) const {
    if (player == nullptr) return false;
    const game::PlayerEntity* local =
        _services && _services->LocalPlayer ? _services->LocalPlayer() : nullptr;
    // Either sign is enough: being the player the services name as local, or being marked as
    // owner.
    return player == local || player->IsOwner();
}

void ProjectileFacade::OnSnapshotReceived() {
    if (_gotStuck || _entity == nullptr) return;
    auto* victim = dynamic_cast<game::PawnEntity*>(_entity->StuckEntity());
    if (victim == nullptr) return;
    // Set before the owner checks below, so sticking is handled once per flight even when nothing
    // is shown for it. Release clears it.
    _gotStuck = true;
    const game::PlayerEntity* victimPlayer = victim->Owner();
    const game::PlayerEntity* owner = _entity->OwnerPlayer();
    if (victimPlayer == nullptr || owner == nullptr) return;
    // Shown only for a hostile (or own) shot, and only when the local player is the victim or the shooter.
    const bool hostile = owner == victimPlayer || !SharesTeam(owner->Team, victimPlayer->Team);
    if (!hostile || (!IsLocal(victimPlayer) && !IsLocal(owner))) return;
    if (_visualData != nullptr) {
        const std::shared_ptr<app::VisualEffectData>& local = _visualData->StuckEffectLocalPlayer();
        // The victim sees the local-player effect if the record has one; the shooter, or a victim
        // without that record, gets the general effect.
        PlayEffect(IsLocal(victimPlayer) && local ? local : _visualData->StuckEffect(),
                   GetTransform().GetRotation());
    }
    // The id is stored so that Unstick can report the same victim later without needing the pawn.
    // It stays empty when no stuck signal was due, and then Unstick fires nothing.
    _stuckVictimPlayerID = victimPlayer->PlayerID;
    if (_services && _services->PawnStuckChanged)
        _services->PawnStuckChanged->Fire(this, *_stuckVictimPlayerID, true);
}

void ProjectileFacade::Unstick() {
    // The id is taken out before the signal fires, so a second call finds nothing and the end is
    // reported once.
    const std::optional<std::int32_t> victim = std::exchange(_stuckVictimPlayerID, std::nullopt);
    if (victim && _services && _services->PawnStuckChanged)
        _services->PawnStuckChanged->Fire(this, *victim, false);
}

bool ProjectileFacade::ComputeEnemy() const {
    const game::PlayerEntity* owner = _entity->OwnerPlayer();
    if (owner == nullptr) return false;
    const game::PlayerEntity* local =
        _services && _services->LocalPlayer ? _services->LocalPlayer() : nullptr;
    // With no local player to compare with, the side is absolute: shots of Team2 count as enemy.
    if (local == nullptr) return SharesTeam(owner->Team, game::GameTeam::Team2);
    // Tested before the teams, since a player whose team has no bits would otherwise come out as
    // their own enemy.
    if (owner == local || owner->IsOwner()) return false;
    return !SharesTeam(owner->Team, local->Team);
}

void ProjectileFacade::OnEntitySpawned() {
    if (_entity == nullptr) return;
    // The projectile may already have exploded by the time it is shown; then it goes straight back
    // without being set up.
    if (_entity->Exploded()) {
        Release();
        return;
    }
    _fadingOut = false;
    _timeUntilAppearance = 0.0f;
    _spawnPositionOffset = Vector2D::Zero;
    // The muzzle offset must be known before the interpolator gets its first frame and the object
    // is placed, or the shot would start from the simulated position and jump.
    CorrectMuzzle();
    _muzzleAdjustedOffset = _spawnPositionOffset;
    _interpolator = Interpolator<ProjectileFrame>(_services ? _services->Timestep : 1.0f / 30.0f,
                                                  _services ? _services->Clock : &engine::Time::UnscaledTime);
    _interpolator.Init({MuzzleAdjustedPosition(), _entity->Velocity()});
    PlaceAt(MuzzleAdjustedPosition());
    GetTransform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, _entity->Angle() - 90.0f));
    if (const game::WeaponRef weapon = _entity->WeaponInfo()) {
        _damageRadius = weapon->DamageRadius;
        _hitKnockback = weapon->HitKnockback;
    }
    _isEnemyProjectile = ComputeEnemy();
    _visualData =
        _services && _services->GetProjectile ? _services->GetProjectile(_entity->VisualID) : nullptr;
    StartMovingSound();
    SetActive(true);
    GetGameObject().SetActive(true);
    // Cleared after the object has been moved and activated, so that no trail stretches from where
    // the pooled instance was last.
    ClearTrails();
    if (_trailAnimator != nullptr) _trailAnimator->SetSpeed(_animatorStartSpeed);
    if (_scaleTrail) {
        for (std::size_t i = 0; i < _trailStartWidths.size(); ++i) {
            if (engine::TrailRenderer* trail = _trailRenderer[i]) {
                trail->startWidth = _trailStartWidths[i].first;
                trail->endWidth = _trailStartWidths[i].second;
            }
        }
    }
    // The body starts hidden, and LateUpdate switches it on once the appearance delay has run out.
    if (_projectileRenderer != nullptr) _projectileRenderer->SetEnabled(false);
    Tint();
}

// A shot leaves the barrel the player sees and joins the simulated path over its first 0.2 s.
void ProjectileFacade::CorrectMuzzle() {
    // Fragments, shots not fired by a character and shots without an owner keep a zero offset and
    // start on the simulated path.
    if (!_entity->FiredByCharacter() || _entity->IsFragment() || _entity->OwnerPlayer() == nullptr) return;
    if (!_services || !_services->VisualMuzzle) return;
    const std::optional<Vector2D> muzzle =
        _services->VisualMuzzle(*_entity, {_projectileOffSet.x, _projectileOffSet.y});
    if (!muzzle) return;
    const Vector2D offset = _entity->Position() - *muzzle;
    // A muzzle too far from the simulated position is ignored, so the shot is not drawn sliding
    // over a long distance.
    if (offset.SquareMagnitude() < SpawnOffsetMaxSqrDistance) _spawnPositionOffset = offset;
    // Only the owner's shots get an appearance delay, and measuring it takes a renderer with
    // bounds.
    if (!_entity->OwnerPlayer()->IsOwner() || _projectileRenderer == nullptr) return;
    _timeUntilAppearance = AppearanceDelay(_projectileRenderer->GetBounds().Size().y,
                                           _entity->Velocity().Magnitude(), _spawnPositionOffset.Magnitude());
}

// The delay is about the time the body needs to travel its own length: height 0.5, speed 20 and
// offset length 4 give 0.5 / 16, or 0.03125 seconds. A negative result acts as no delay, because
// LateUpdate waits only while the value is above zero.
float ProjectileFacade::AppearanceDelay(float bodyHeight, float speed, float offsetLength) {
    const float divisor = speed - offsetLength;
    return divisor == 0.0f ? 0.0f : bodyHeight / divisor;
}

// Puts the facade at its entity's current place without resetting the muzzle offset, the
// interpolator or the trails, so the flight goes on. A moving sound that already plays is not
// started again.
void ProjectileFacade::OnPostReassignedProjectile() {
    if (_entity == nullptr || _entity->Exploded()) {
        Release();
        return;
    }
    PlaceAt(MuzzleAdjustedPosition());
    GetTransform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, _entity->Angle() - 90.0f));
    StartMovingSound();
}

void ProjectileFacade::StartMovingSound() {
    // An id of -1 means that no sound is playing, and any other value blocks a second start.
    if (_visualData == nullptr || !_visualData->MovingAudio() || _playingAudioID != -1) return;
    if (_services && _services->Sounds)
        _playingAudioID = _services->Sounds->Play(*_visualData->MovingAudio(), GetTransform(), _isOwner);
}

void ProjectileFacade::StopMovingSound() {
    if (_playingAudioID == -1) return;
    if (_services && _services->Sounds)
        _services->Sounds->Stop(_playingAudioID);
    else if (auto* log = GlobalLog())
        log->LogError("Cannot stop audio, AudioService: {0}, _playingAudioID: {1}", "True", _playingAudioID);
    // Forgetting the id makes further calls harmless, which matters because Explode stops the
    // sound and then Release does so again.
    _playingAudioID = -1;
}

void ProjectileFacade::PostGameTick(const float& /*stepLength*/) {
    // Release does not unsubscribe, so a pooled facade still gets this call and must ignore it
    // without an entity.
    if (_entity == nullptr) return;
    if (_muzzleAdjustedOffset.SquareMagnitude() > 0.0f) {
        const float t = std::min(_entity->Lifetime() / SpawnOffsetLerpTime, 1.0f);
        // Blends from the full spawn offset rather than the current one, so it shrinks evenly: at
        // 0.05 s of 0.2 s, (0.4, 0) becomes (0.3, 0). Once it reaches zero this block is skipped.
        _muzzleAdjustedOffset = Vector2D::Lerp(_spawnPositionOffset, Vector2D::Zero, t);
    }
    _interpolator.AppendFrame({MuzzleAdjustedPosition(), _entity->Velocity()});
}

bool ProjectileFacade::BodyHidden() const {
    // The renderer decides if there is one, otherwise the main particle system does. With neither,
    // the body never counts as hidden and LateUpdate has nothing to switch on.
    if (_projectileRenderer != nullptr) return !_projectileRenderer->IsEnabled();
    return _projectileParticleSystem != nullptr && !_projectileParticleSystem->emissionEnabled;
}

void ProjectileFacade::LateUpdate() {
    if (_fadingOut) {
        // The frame in which the fade began is not stepped, so the fade starts at its full state.
        if (engine::Time::FrameCount() != _fadeStartFrame && _trailFade.Step(engine::Time::DeltaTime())) {
            _fadingOut = false;
            PutAway();
        }
        return;
    }
    if (_entity == nullptr) return;
    const ProjectileFrame frame = _interpolator.Interpolate();
    PlaceAt(frame.Pos);
    // At very low speed the direction says little, so the last rotation is kept.
    if (frame.Velocity.SquareMagnitude() >= MinVelocity)
        GetTransform().SetLocalRotation(UpTo(frame.Velocity));
    if (_entity->Exploded()) return;
    if (BodyHidden()) {
        if (_timeUntilAppearance > 0.0f)
            _timeUntilAppearance -= engine::Time::DeltaTime();
        else
            ShowBody(true);
    }
    // Must come after the body is shown above: during the portal pause the renderer is off, so
    // ShowBody turns it on every frame and this call turns it off again.
    HandlePortal();
}

// After a portal the body stays off and the trails are cleared for two simulation steps, so no trail is
// drawn across the jump.
void ProjectileFacade::HandlePortal() {
    // The latch lets the portal signals fire once per flight, and Release resets it for the next
    // one.
    if (!_hasTeleported && _entity->HasTeleported) {
        _hasTeleported = true;
        if (const game::PortalAnchor* portal = _entity->TouchedPortal; portal != nullptr && _services) {
            if (_services->PortalEnter) _services->PortalEnter->Fire(portal->PortalID, false);
            if (_services->PortalExit) _services->PortalExit->Fire(portal->DestinationPortalID, false);
        }
        _teleportHideTimeLeft = 2.0f * (_services ? _services->Timestep : 1.0f / 30.0f);
    }
    if (_teleportHideTimeLeft <= 0.0f) return;
    _teleportHideTimeLeft -= engine::Time::DeltaTime();
    ClearTrails();
    // The renderer comes back in the frame the pause ends, but only if the body is meant to be
    // visible.
    if (_projectileRenderer != nullptr)
        _projectileRenderer->SetEnabled(_visible && _teleportHideTimeLeft <= 0.0f);
}

void ProjectileFacade::ShowBody(bool show) {
    _visible = show;
    if (_projectileRenderer != nullptr) _projectileRenderer->SetEnabled(show);
    if (_projectileParticleSystem != nullptr) _projectileParticleSystem->emissionEnabled = show;
    for (engine::ParticleSystem* system : _particleSystems) {
        if (system != nullptr) system->emissionEnabled = show;
    }
}

void ProjectileFacade::ClearTrails() {
    for (engine::TrailRenderer* trail : _trailRenderer) {
        if (trail != nullptr) trail->Clear();
    }
    for (engine::ParticleSystem* system : _particleSystems) {
        if (system != nullptr) system->Clear();
    }
}

// Runs on every spawn, after ComputeEnemy has set the flag, because the same instance may serve a
// friendly shot and then an enemy one. Particles and sprites take the start colour; trails run
// from the start colour to the last one.
void ProjectileFacade::Tint() {
    const engine::Color start = _isEnemyProjectile ? _enemyColor : _friendlyColor;
    const engine::Color end = _isEnemyProjectile ? _enemyColorLast : _friendlyColorLast;
    for (engine::TrailRenderer* trail : _trailRenderer) {
        if (trail == nullptr) continue;
        trail->startColor = start;
        trail->endColor = end;
    }
    for (engine::ParticleSystem* system : _tintableParticles) {
        if (system == nullptr) continue;
        system->startColor.kind = engine::StartColor::Kind::Color;
        system->startColor.colorMin = start;
        system->startColor.colorMax = start;
    }
    for (engine::SpriteRenderer* sprite : _tintSprites) {
        if (sprite != nullptr) sprite->color = start;
    }
}

void ProjectileFacade::OnBounced(const Vector2D& normal) {
    if (_visualData != nullptr) PlayEffect(_visualData->Bounce(), UpTo(normal));
}

void ProjectileFacade::OnExitedWall(const Vector2D& normal) {
    // The normal is reversed for the exit effect: (0, 1) becomes (0, -1), so the effect points the
    // other way.
    OnBounced(Vector2D::Zero - normal);
}

void ProjectileFacade::OnPredictedDamaged(const Vector2D& offset, game::IDamageable* const& victim,
                                          game::PlayerEntity* const& instigator) {
    if (_services && _services->PredictedProjectileDamaged)
        _services->PredictedProjectileDamaged->Fire(offset, victim, instigator);
}

void ProjectileFacade::OnExploded(const ProjectileExplodeCause& cause, const Vector2D& normal) {
    if (_entity == nullptr) return;
    // The object still stands at the last interpolated frame, so it is moved to the entity's
    // present position first, where the effects are then played.
    PlaceAt(MuzzleAdjustedPosition());
    Explode(cause, normal);
}

// Explodes at a given place without reading the entity, since Explode and Release both cope with
// having none.
void ProjectileFacade::PlayerHit(Vector2D position, Vector2D normal) {
    PlaceAt(position);
    Explode(ProjectileExplodeCause::HitDamageable, normal);
}

void ProjectileFacade::PlayEffect(const std::shared_ptr<app::VisualEffectData>& record,
                                  engine::Quaternion rotation) {
    if (!record || !_services || !_services->Effects) return;
    _services->Effects->Play(record, GetTransform().GetPosition(), rotation, _isOwner, _isEnemyProjectile);
}

void ProjectileFacade::Explode(ProjectileExplodeCause cause, Vector2D normal) {
    StopMovingSound();
    // Both signals fire before Release, while the facade still holds its entity and its position.
    if (_services && _services->ProjectileDestroyed) _services->ProjectileDestroyed->Fire(this);
    if (_visualData != nullptr) {
        const engine::Quaternion facing = UpTo(normal);
        switch (cause) {
            case ProjectileExplodeCause::HitStaticGeo:
                if (_services && _services->ShowDecals && _services->ShowDecals())
                    PlayEffect(_visualData->Decal(), facing);
                PlayEffect(_visualData->CollisionExplosion(), facing);
                break;
            case ProjectileExplodeCause::HitDamageable:
            case ProjectileExplodeCause::StickyExploded:
                PlayEffect(_visualData->CollisionExplosion(), facing);
                break;
            case ProjectileExplodeCause::Expired:
                // Nothing was hit, so the effect follows the projectile's own rotation and the
                // normal is not used.
                PlayEffect(_visualData->MidAirExplosion(), GetTransform().GetRotation());
                break;
            // A despawn shows no effect, yet it still fires the signals and releases the facade.
            case ProjectileExplodeCause::Despawn:
                break;
            default:
                if (auto* log = GlobalLog())
                    log->LogError("Unsupported ProjectileExplodeCause: {0}", static_cast<int>(cause));
        }
    }
    ProjectileFacadeExplodedEvent.Fire(this);
    Release();
}

// Resets the local placement for the next use. The trails are cleared after the move so that the
// jump leaves no streak, and the base class is called by name because this class's Release would
// start over.
void ProjectileFacade::PutAway() {
    GetTransform().SetLocalPosition(engine::Vector3::Zero());
    GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    ClearTrails();
    zarvo::MonoPoolable::Release();
}

void ProjectileFacade::Release() {
    if (GlobalLog() == nullptr) {
        engine::Console::LogError("Logger is null");
        return;
    }
    // A facade that is no longer alive has been released before, so the call is ignored.
    if (!IsAlive()) return;
    // The fade routine ends by releasing the pooled object: that call only puts it away.
    if (_fadingOut) {
        _fadingOut = false;
        zarvo::MonoPoolable::Release();
        return;
    }
    if (_entity != nullptr) {
        // The service is held weakly and may be gone. Unregistering and detaching both need
        // `_entity`, so they come before it is cleared below.
        if (auto vireoService = _services ? _services->VireoService.lock() : nullptr)
            vireoService->UnregisterFacade(*_entity);
        else
            GlobalLog()->LogError("Projectile facade was not injected yet, VireoService is null");
        Attach(false);
    }
    // Reports the end of sticking before the flight's state is wiped, so a victim marked as stuck
    // does not stay so.
    Unstick();
    ShowBody(false);
    // The fade depends on LateUpdate, which does not run on an inactive object, so an inactive one
    // is put away at once.
    if (GetGameObject().ActiveInHierarchy()) {
        // The trails linger (LateUpdate steps the fade from the next frame on), then PutAway.
        _fadingOut = true;
        _fadeStartFrame = engine::Time::FrameCount();
        _trailFade.Start({_trailAnimator, _scaleTrail, _trailRenderer, _timeTilDespawn, nullptr});
    } else {
        PutAway();
    }
    StopMovingSound();
    // From here on the facade belongs to no projectile: the tick ignores it, and the fields below
    // start the next flight at their defaults while the trails may still be fading.
    _entity = nullptr;
    _gotStuck = false;
    _timeUntilAppearance = 0.0f;
    _hasTeleported = false;
    _teleportHideTimeLeft = 0.0f;
    _spawnPositionOffset = Vector2D::Zero;
    _muzzleAdjustedOffset = Vector2D::Zero;
}

// Does the letting go of Release without the fade or the return to the pool, as the object itself
// is going. Afterwards neither the entity's events nor the tick signal call this facade.
void ProjectileFacade::OnDestroy() {
    _fadingOut = false;
    if (_entity != nullptr) {
        if (auto vireoService = _services ? _services->VireoService.lock() : nullptr)
            vireoService->UnregisterFacade(*_entity);
        Attach(false);
        _entity = nullptr;
    }
    Unstick();
    StopMovingSound();
    Dispose();
    zarvo::MonoPoolable::OnDestroy();
}

// Bodies go on one sorting layer and trails with their particles on another, so the two are
// ordered as separate groups. The layer is set before the shared map sorts the renderer, and a
// body without a material is skipped.
void ProjectileFacade::UpdateSortingOrder(ProjectileSortingMap& map) {
    if (_projectileRenderer != nullptr && _projectileRenderer->GetSharedMaterial()) {
        _projectileRenderer->SetSortingLayerName("Projectiles");
        map.Sort(*_projectileRenderer);
    }
    if (_projectileParticleSystem != nullptr) {
        _projectileParticleSystem->SetSortingLayerName("Projectiles");
        map.Sort(*_projectileParticleSystem);
    }
    for (engine::TrailRenderer* trail : _trailRenderer) {
        if (trail == nullptr) continue;
        trail->SetSortingLayerName("ProjectileTrails");
        map.Sort(*trail);
    }
    for (engine::ParticleSystem* system : _particleSystems) {
        if (system == nullptr) continue;
        system->SetSortingLayerName("ProjectileTrails");
        map.Sort(*system);
    }
}

}  // namespace skyrend::presentation
