// The projectile's lifecycle, firing, velocity changes and server tick.

#include "game/entities/ProjectileEntity.h"

#include <algorithm>
#include <cmath>

#include "game/ai/SentryRobotBase.h"
#include "game/arena/Arena.h"
#include "game/core/CoreErrors.h"
#include "game/core/MathUtils.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/EntityKinds.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/PawnEntity.h"

namespace skyrend::game {

namespace {

// The shot's view listens once on each of its events.
constexpr std::size_t ViewListeners = 1;
// The hits one step of a shot's flight collects before it grows its scratch lists.
constexpr std::size_t ScratchHits = 8;

}  // namespace

ProjectileEntity::ProjectileEntity() = default;

// A disposed signal counts as not idle even when it has no listeners, so Reset goes on to
// RemoveListeners, which then reports the set as unusable.
bool ProjectileEntity::ClientEvents::Idle() const noexcept {
    const auto idle = [](const auto& signal) { return signal.ListenerCount() == 0 && !signal.IsDisposed(); };
    return idle(OnClientProjectileExploded) && idle(OnClientPredictedProjectileDamaged) &&
           idle(OnClientProjectileBounced) && idle(OnClientProjectileEnteredWall) &&
           idle(OnClientProjectileExitedWall);
}

bool ProjectileEntity::ClientEvents::RemoveListeners() noexcept {
    bool usable = true;
    const auto remove = [&](auto& signal) {
        signal.RemoveAllListeners();
        // Accumulates instead of returning early, so the remaining signals are still emptied after
        // a disposed one is found.
        usable = usable && !signal.IsDisposed();
    };
    remove(OnClientProjectileExploded);
    remove(OnClientPredictedProjectileDamaged);
    remove(OnClientProjectileBounced);
    remove(OnClientProjectileEnteredWall);
    remove(OnClientProjectileExitedWall);
    return usable;
}

ProjectileEntity::ClientEvents& ProjectileEntity::Events() {
    if (!_events) _events = std::make_unique<ClientEvents>();
    return *_events;
}

// Works by moving the reusable storage into locals, letting the base renew the entity, and moving
// the storage back. A new scratch list has to appear in both halves to keep its capacity.
void ProjectileEntity::RenewPooled(ProjectileEntity& entity) noexcept {
    // Reset left the event set idle or dropped it; the lists are emptied here, their storage kept.
    std::unique_ptr<ClientEvents> events = std::move(entity._events);
    std::vector<IDamageable*> explodeList = std::move(entity._tempExplodeList);
    std::vector<ProjectileEntity*> chainExplodeList = std::move(entity._tempChainExplodeList);
    std::vector<FlameEntity*> flameList = std::move(entity._tempFlameList);
    std::vector<RayHit2D> rayHitList = std::move(entity._rayHitList);
    std::vector<IDamageable*> checkDamageList = std::move(entity._tempCheckDamageList);
    std::vector<PortalAnchor*> portalAnchors = std::move(entity._tempPortalAnchors);
    vireo::GameEntity::RenewPooled(entity);
    entity._events = std::move(events);
    // Clearing before the move drops pointers left from the last life while the vector keeps its
    // capacity, which the move then hands to the renewed entity.
    const auto keep = [](auto& to, auto& from) {
        from.clear();
        to = std::move(from);
    };
    keep(entity._tempExplodeList, explodeList);
    keep(entity._tempChainExplodeList, chainExplodeList);
    keep(entity._tempFlameList, flameList);
    keep(entity._rayHitList, rayHitList);
    keep(entity._tempCheckDamageList, checkDamageList);
    keep(entity._tempPortalAnchors, portalAnchors);
}

vireo::Pooled<ProjectileEntity> ProjectileEntity::CloneEntity() const {
    vireo::Pooled<ProjectileEntity> clone = PropEntity::CloneEntity();
    clone->FlameEntityTemplate = FlameEntityTemplate;
    clone->FragmentRandomVelocity = FragmentRandomVelocity;
    return clone;
}

// These are capacities, not limits: a ninth hit in one step still fits, at the price of an
// allocation.
void ProjectileEntity::PreparePooled(ProjectileEntity& entity) {
    ClientEvents& events = entity.Events();
    events.OnClientProjectileExploded.ReserveListeners(ViewListeners);
    events.OnClientPredictedProjectileDamaged.ReserveListeners(ViewListeners);
    events.OnClientProjectileBounced.ReserveListeners(ViewListeners);
    events.OnClientProjectileEnteredWall.ReserveListeners(ViewListeners);
    events.OnClientProjectileExitedWall.ReserveListeners(ViewListeners);
    entity._rayHitList.reserve(ScratchHits);
    entity._tempCheckDamageList.reserve(ScratchHits);
}

// Clears owner, weapon, hit and prediction state. Other per-life fields are set later: OnStart
// clears _wallStuck, _exploded and _killCount, while FireCommon writes _velocity, _timeLived and
// the start state. A new field needs a place in one of the three.
void ProjectileEntity::Reset() {
    _instigator = {};
    _instigatorID = -1;
    // The listeners of this life go; the set and its storage stay for the next one.
    if (_events && !_events->Idle() && !_events->RemoveListeners()) _events.reset();
    _weaponInfo = nullptr;
    _parentWeapon = nullptr;
    _initialized = false;
    _isDoubleDamage = false;
    _triedUpdateCount = 0;
    _isPredicted = false;
    _inWall = false;
    _traversedWall = false;
    _hitCount = 0;
    _shouldDestroyOnDespawn = false;
    _shouldDestroyOnPredict = false;
    _tempExplodeList.clear();
    _tempChainExplodeList.clear();
    _tempFlameList.clear();
    _tempHitList.clear();
    _rayHitList.clear();
    _tempCheckDamageList.clear();
    _tempPortalAnchors.clear();
    _lastHitNormal = Vector2D::Zero;
    _isStuckToEntity = false;
    _stuckEntity = {};
    _homingTarget = {};
    _shotSequence = 0;
    SimDelayTime = SimDelayTweenPerFrame = SimDelayTweenTimeElapsed = 0.0f;
    PropEntity::Reset();
    // Comes after the base Reset so that this value is the one that remains.
    VisualID = -1;
}

void ProjectileEntity::OnStart() {
    PropEntity::OnStart();
    _isStuckToEntity = false;
    _stuckEntity = {};
    _homingTarget = {};
    _wallStuck = false;
    _inWall = false;
    _traversedWall = false;
    _hitCount = 0;
    _tempHitList.clear();
    _hasExploded = false;
    _killCount = 0;
    _serializecount = 0;
    _shouldDestroyOnDespawn = false;
    _shouldDestroyOnPredict = false;
    _exploded = false;
    HasTeleported = false;
    TouchedPortal = nullptr;
    // Provisional: FireCommon overwrites it with the moment of the shot.
    _fireTime = Now();
    SkyrendGameCore* core = GameInstance();
    _flameEntityTemplate = nullptr;
    // Resolved once per life. An unknown GUID, or one that names another kind of entity, leaves
    // the template null.
    if (core != nullptr && !FlameEntityTemplate.empty()) {
        _flameEntityTemplate =
            dynamic_cast<const FlameEntity*>(core->Engine().EntityTable().FindByGUID(FlameEntityTemplate));
    }
    // Start has to come before SetWeaponInfo and Fire: a weapon set earlier is reported here as
    // leftover state, and an owner set earlier is wiped just below.
    if (_initialized || _weaponInfo) LogError("Got projectile from pool which wasn't fully reset");
    _isFragment = false;
    _instigator = {};
    _instigatorID = -1;
    if (core != nullptr) core->RegisterProjectile(*this);
}

void ProjectileEntity::OnDestroy() {
    PropEntity::OnDestroy();
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return;
    core->UnregisterProjectile(*this);
    // Reads the owner, _isPredicted and _shotSequence, all of which Reset clears, so it has to run
    // before Reset. Predictions are left out because they are registered separately from the
    // server's copies.
    if (!IsServer() && !_isPredicted && IsLocalPlayer(OwnerPlayer()))
        core->RemoveRealProjectile(_shotSequence);
}

std::int32_t ProjectileEntity::GetUpdatePriority(const vireo::IServerClient*) const {
    return _weaponInfo && _weaponInfo->IsSticky ? 1 : -1;
}

// ---- owner and weapon ----

void ProjectileEntity::SetWeaponInfo(WeaponRef weapon) {
    if (!weapon) {
        LogError("Attempted to set null weapon for projectile");
        return;
    }
    // Read before the std::move below empties `weapon`.
    VisualID = weapon->ID;
    _weaponInfo = std::move(weapon);
}

// Tries the cached reference first, then looks the player up by id and caches the result. A failed
// lookup caches an empty reference, so the next call searches again and can find a player who
// appears later.
PlayerEntity* ProjectileEntity::OwnerPlayer() const {
    if (PlayerEntity* cached = _instigator.Get()) return cached;
    SkyrendGameCore* core = GameInstance();
    // The lookup takes 16 bits, so the range is checked before the cast: -1 would otherwise become
    // 65535 and 65536 would become 0, naming the wrong player.
    if (core == nullptr || _instigatorID < 0 || _instigatorID > 0xFFFF) return nullptr;
    PlayerEntity* found = core->FindPlayerByID(static_cast<std::uint16_t>(_instigatorID));
    _instigator = PlayerEntity::PlayerRef(found);
    return found;
}

// Sets reference and id together. A null owner gives id -1, which also turns off the lookup in
// OwnerPlayer.
void ProjectileEntity::SetOwner(PlayerEntity* owner) {
    _instigator = PlayerEntity::PlayerRef(owner);
    _instigatorID = owner != nullptr ? owner->PlayerID : -1;
}

void ProjectileEntity::SetInstigatorID(std::int32_t id) {
    // Without this OwnerPlayer would go on returning the previous owner from its cache and ignore
    // the new id.
    _instigator = {};
    _instigatorID = id;
}

bool ProjectileEntity::IsOwnedBy(const vireo::IServerClient* client) {
    PlayerEntity* owner = OwnerPlayer();
    return owner != nullptr && owner->OwnerClient == client;
}

// Such a shot keeps sweeping for victims after it sticks to a wall, whereas other sticky shots
// just wait for their fuse in OnServerUpdate.
bool ProjectileEntity::IsProximitySensor() const {
    return _weaponInfo && _weaponInfo->IsSticky && _weaponInfo->ProjectileSize > 0.0f;
}

// Grows as the shoot interval shrinks: an interval of 0.5 gives 4, one of 0.1 gives 20.
float ProjectileEntity::GetHeat() const {
    return _weaponInfo && _weaponInfo->IsIncendiary ? 2.0f / _weaponInfo->ShootInterval : 0.0f;
}

Vector2D ProjectileEntity::CalculateNormalDirection() const {
    return Vector2D::Rotate(FaceRight, Angle() + 180.0f);
}

IMoveableEntity* ProjectileEntity::HomingTarget() const {
    return KindOf<IMoveableEntity>(_homingTarget.Get());
}

void ProjectileEntity::SetHomingTarget(vireo::GameEntity* target) {
    _homingTarget = vireo::GameEntityReference<vireo::GameEntity>(target);
}

Arena* ProjectileEntity::CurrentArena() const {
    SkyrendGameCore* core = GameInstance();
    return core != nullptr ? core->LoadedArena() : nullptr;
}

// Multiplies gravity in UpdateVelocity and divides the lifetime in OnServerUpdate, so a scale of 2
// doubles the pull and halves the flight time. Without a session both stay unscaled.
float ProjectileEntity::WeaponForceScale() const {
    const SkyrendGameCore* core = GameInstance();
    return core != nullptr && core->Session != nullptr ? core->Session->WeaponForceScale : 1.0f;
}

bool ProjectileEntity::IsLocalPlayer(const PlayerEntity* player) const {
    const SkyrendGameCore* core = GameInstance();
    return player != nullptr && core != nullptr && !IsServer() && core->LocalPlayer() == player;
}

// ---- firing ----

void ProjectileEntity::Fire(PlayerEntity* instigator, float angle, float force, bool, bool firedByCharacter) {
    SetOwner(instigator);
    FireCommon(angle, force, 0.0f, firedByCharacter);
}

void ProjectileEntity::Fire(PlayerEntity* instigator, float angle, float force, float spin, bool,
                            bool firedByCharacter) {
    SetOwner(instigator);
    FireCommon(angle, force, spin, firedByCharacter);
}

void ProjectileEntity::Fire(std::int32_t instigatorID, float angle, float force, bool,
                            bool firedByCharacter) {
    SkyrendGameCore* core = GameInstance();
    PlayerEntity* found = core != nullptr && instigatorID >= 0 && instigatorID <= 0xFFFF
                              ? core->FindPlayerByID(static_cast<std::uint16_t>(instigatorID))
                              : nullptr;
    SetOwner(found);
    // Must follow SetOwner, which writes -1 when no player was found. Keeping the id lets
    // OwnerPlayer resolve the player later.
    _instigatorID = instigatorID;
    FireCommon(angle, force, 0.0f, firedByCharacter);
}

void ProjectileEntity::Fire(PlayerEntity* instigator, const Vector2D& velocity, bool predicted,
                            bool firedByCharacter) {
    Fire(instigator, velocity, 0.0f, predicted, firedByCharacter);
}

void ProjectileEntity::Fire(PlayerEntity* instigator, const Vector2D& velocity, float spin, bool,
                            bool firedByCharacter) {
    SetOwner(instigator);
    // Splits the vector into heading and speed, from which FireCommon rebuilds it: (3, 4) becomes
    // about 53.13 degrees and force 5. A zero vector gives angle 0 and force 0.
    FireCommon(std::atan2(velocity.Y, velocity.X) * MathUtils::Rad2Deg, velocity.Magnitude(), spin,
               firedByCharacter);
}

// Shared end of the Fire overloads, which set the owner first because the rewind and homing steps
// need it. The server spawns the shot and a client registers it as a prediction; in replay mode,
// or without a core, neither happens and _initialized stays false.
void ProjectileEntity::FireCommon(float angle, float force, float spin, bool firedByCharacter) {
    // Thrown before any flight state changes, though the overload has already replaced the owner.
    if (!_weaponInfo) throw InvalidOperationError("Projectile fired without a weapon");
    SkyrendGameCore* core = GameInstance();
    _fireTime = Now();
    _velocity = Vector2D::Rotate(FaceRight, angle) * force;
    SetAngle(angle);
    _wasFiredByCharacter = firedByCharacter;
    _startPos = Position();
    _startVelocity = _velocity;
    _currentSpeed = force;
    _currentAcceleration = _weaponInfo->ForceAcceleration;
    // A curving weapon replaces the caller's spin with a random one in radians, within PI/64
    // (about 0.049) either way: r = 0.75 gives about 0.025. UpdateVelocity then makes it grow.
    if (MathUtils::NonZero(_weaponInfo->ForceCurve) && core != nullptr) {
        const double r = core->RNG().NextDouble();
        spin = static_cast<float>((2.0 * r - 1.0) * MathUtils::PI / 64.0);
    }
    _spinTwist = spin;
    _initialized = false;
    if (core != nullptr && IsServer()) {
        _lagCompRewindTime = 0.0f;
        PlayerEntity* owner = OwnerPlayer();
        // An owner without a client gets no rewind, so _lagCompRewindTime stays 0 for its shots.
        auto* pawn = owner != nullptr && owner->OwnerClient != nullptr
                         ? dynamic_cast<PawnEntity*>(owner->ControlledEntity())
                         : nullptr;
        if (pawn != nullptr) {
            // The secondary must exist before the comparison, or an empty equipped slot would
            // match an empty secondary slot.
            const bool secondary =
                pawn->SecondaryWeapon() && pawn->EquippedWeapon() == pawn->SecondaryWeapon();
            IWeaponContext* context =
                secondary ? pawn->SecondaryWeaponContext() : pawn->PrimaryWeaponContext();
            const float rewind = context != nullptr ? context->GetServerRewindTime() : 0.0f;
            // Bounds how far back the world may be rewound for this shot: 0.65 becomes 0.4 and a
            // negative value becomes 0.
            _lagCompRewindTime = MathUtils::Clamp(rewind, 0.0f, MaxLagCompensation);
        }
        // Needs the rewind time set above, because GetHomingTarget searches the world as it stood
        // that long ago.
        if (MathUtils::NonZero(_weaponInfo->HomingStrength)) SetHomingTarget(GetHomingTarget());
        core->Spawn(*this);
        _initialized = true;
    } else if (core != nullptr && !core->IsReplayMode) {
        // The sequence is a single byte, so numbers recur in a long match. An older prediction
        // under this number has to go before the new one registers.
        core->RemovePredictedProjectile(_shotSequence);
        _initialized = true;
        _isPredicted = true;
        if (MathUtils::NonZero(_weaponInfo->HomingStrength)) SetHomingTarget(GetHomingTarget());
        SimDelayTweenPerFrame = SimDelayTweenTimeElapsed = 0.0f;
        // Last: registration destroys this prediction at once when the server's copy has arrived already.
        core->RegisterPredictedProjectile(*this);
    }
    _timeLived = 0.0f;
    _stickExplodeTimer = 0.0f;
}

// ---- velocity ----

void ProjectileEntity::UpdateVelocity(float dt) {
    const data::Weapon& weapon = *_weaponInfo;
    if (MathUtils::NonZero(weapon.HomingStrength)) {
        // Searches again on each tick while there is no target. A target that still exists but is
        // dead is kept, without steering towards it.
        if (_homingTarget.Get() == nullptr) SetHomingTarget(GetHomingTarget());
        vireo::GameEntity* targetEntity = _homingTarget.Get();
        auto* target = KindOf<IMoveableEntity>(targetEntity);
        auto* damageable = KindOf<IDamageable>(targetEntity);
        if (target != nullptr && damageable != nullptr && damageable->IsAlive()) {
            const Vector2D facing = Vector2D::Rotate(FaceRight, Angle()).Normalized();
            const Vector2D toTarget = (target->Position() - Position()).Normalized();
            // The sign of the 2D cross product picks the shorter way round: facing (1, 0) with the
            // target towards (0, 1) gives 1, a turn to larger angles.
            const float side = facing.X * toTarget.Y - facing.Y * toTarget.X >= 0.0f ? 1.0f : -1.0f;
            const float dot = Vector2D::Dot(facing, toTarget);
            // Rounding can push the dot product of two unit vectors just past 1, where acos yields
            // NaN. The gap is then taken as 0 and the heading stays put for this tick.
            const float gap = std::fabs(dot) <= 1.0f ? std::acos(dot) * MathUtils::Rad2Deg : 0.0f;
            // A strength of 1 allows one full turn per second. With strength 0.5 and dt 0.02 the
            // limit is 3.6 degrees, so a gap of 90 closes over 25 ticks; the min stops the turn
            // from overshooting.
            const float turn = std::min(gap, weapon.HomingStrength * dt * 360.0f);
            SetAngle(std::fmod(Angle() + side * turn, 360.0f));
            _velocity = Vector2D::Rotate(Vector2D(_velocity.Magnitude(), 0.0f), Angle());
        }
    }
    if (MathUtils::NonZero(_spinTwist)) {
        if (MathUtils::NonZero(weapon.ForceCurve)) {
            // Here _spinTwist is in radians: a twist of 0.04 with curve 1 and dt 0.02 turns the
            // shot by about 2.75 degrees.
            SetAngle(Angle() + std::sin(_spinTwist) * weapon.ForceCurve * MathUtils::Rad2Deg * 60.0f * dt);
            // Compound growth tightens the curve as the shot flies: at dt 0.02 the twist gains 2%
            // a tick, about 2.7 times its start after 50 ticks.
            _spinTwist += _spinTwist * dt;
        } else {
            // Here _spinTwist is in degrees per sixtieth of a second, so 2 means 120 degrees a
            // second, or 2.4 in a tick of 0.02.
            SetAngle(Angle() + _spinTwist * 60.0f * dt);
        }
        _currentSpeed = _velocity.Magnitude();
        if (MathUtils::NonZero(_currentAcceleration)) _currentSpeed += _currentAcceleration * dt;
        _velocity = Vector2D::Rotate(Vector2D(_currentSpeed, 0.0f), Angle());
        // Leaving here means ForceGravity does not act on a spinning shot.
        return;
    }
    if (MathUtils::NonZero(weapon.ForceGravity)) _velocity.Y -= weapon.ForceGravity * WeaponForceScale() * dt;
    if (MathUtils::NonZero(_currentAcceleration)) {
        _velocity = _velocity + Vector2D::Rotate(Vector2D(_currentAcceleration * dt, 0.0f), Angle());
        // Turns round once the remaining speed is no more than one tick's braking: at -50 and dt
        // 0.02 a speed of 1.8 drops to 0.8, below the step of 1. A tick later the velocity would
        // flip by itself, and the still negative acceleration would brake the return flight too.
        if (_currentAcceleration < 0.0f && _velocity.Magnitude() <= std::fabs(_currentAcceleration * dt)) {
            BoomerangReverseDirection();
        }
    }
    SetAngle(std::atan2(_velocity.Y, _velocity.X) * MathUtils::Rad2Deg);
}

void ProjectileEntity::BoomerangReverseDirection() {
    if (_currentAcceleration >= 0.0f) return;
    // Leaves as much time for the way back as the way out took: with ExplodeTime 2 and 0.7 lived,
    // the clock jumps to 1.3 and 0.7 remains at a force scale of 1.
    _timeLived = _weaponInfo->ExplodeTime - _timeLived;
    _velocity = Vector2D::Rotate(_velocity, 180.0f);
    // Now positive, so the guard at the top turns away a second call and IsBoomerang reports false
    // on the way back.
    _currentAcceleration = -_currentAcceleration;
    // Lets a penetrating shot hit the same victims again on its return.
    _tempHitList.clear();
}

// Scores each enemy in front of the shot by alignment and nearness and returns the best, or null.
// On the server the search may run in a rewound world, so any exit added between Rewind and
// Restore must restore it first.
vireo::GameEntity* ProjectileEntity::GetHomingTarget() {
    SkyrendGameCore* core = GameInstance();
    PlayerEntity* owner = OwnerPlayer();
    Arena* arena = CurrentArena();
    if (core == nullptr || owner == nullptr) return nullptr;
    const bool rewound = IsServer() && _lagCompRewindTime > 0.0f;
    if (rewound) core->Engine().Rewind(Now() - _lagCompRewindTime);
    const float range = _weaponInfo->Range();
    const Vector2D facing = Vector2D::Rotate(FaceRight, Angle()).Normalized();
    const vireo::GameEntity* own = owner->ControlledEntity();
    vireo::GameEntity* best = nullptr;
    float bestScore = 0.0f;
    const auto consider = [&](vireo::GameEntity* candidate, GameTeam team) {
        auto* moving = KindOf<IMoveableEntity>(candidate);
        if (moving == nullptr || candidate == own || owner->CompareTeam(team)) return;
        const Vector2D offset = moving->Position() - Position();
        const float alignment = Vector2D::Dot(facing, offset.Normalized());
        // Keeps candidates within about 70 degrees of the heading and strictly inside the range.
        // Both factors of the score below are therefore positive.
        if (alignment <= 0.33f || offset.SquareMagnitude() >= range * range) return;
        if (arena != nullptr && arena->Raycast(Position(), moving->Position(), CollisionMask)) return;
        // Distance counts by its square: alignment 0.9 at half range scores 0.9 * 0.75 = 0.675 and
        // beats perfect alignment at 0.8 of the range, which scores 0.36.
        const float score = alignment * (1.0f - offset.SquareMagnitude() / (range * range));
        // Strictly greater, so the first candidate wins a tie; players are considered before
        // robots.
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    };
    for (PlayerEntity* player : core->Players()) consider(player->ControlledEntity(), player->Team);
    // Robots of every kind, on their owner's side (none without one); never the shooter's own robots, which
    // its shots cannot damage even without a team.
    std::vector<SentryRobotBase*> robots;
    core->GetEntitiesOfType(robots);
    for (SentryRobotBase* robot : robots) {
        const PlayerEntity* robotOwner = robot->Owner();
        if (robot->IsDestroyed() || robotOwner == owner) continue;
        consider(robot, robotOwner != nullptr ? robotOwner->Team : GameTeam::None);
    }
    if (rewound) core->Engine().Restore();
    return best;
}

// ---- server tick ----

void ProjectileEntity::ServerExplodeProjectile() {
    // Makes a repeated call harmless. The method deals no damage itself; callers do that before
    // they end the shot.
    if (IsDestroyed()) return;
    if (SkyrendGameCore* core = GameInstance()) core->Despawn(*this);
    Destroy();
}

// Handles one of three states per tick: riding on an entity, waiting on a wall, or flying. Flight
// goes in a fixed order of velocity, move, victims along the path, wall, then expiry, and an
// ending at one step skips the rest.
void ProjectileEntity::OnServerUpdate(float dt) {
    PropEntity::OnServerUpdate(dt);
    if (!_weaponInfo || IsDestroyed()) return;
    if (_isStuckToEntity) {
        vireo::GameEntity* entity = _stuckEntity.Get();
        auto* moving = KindOf<IMoveableEntity>(entity);
        // The carrier is gone, so the shot ends without a detonation.
        if (moving == nullptr) {
            ServerExplodeProjectile();
            return;
        }
        const Vector2D at = moving->Position();
        if (Vector2D::IsNaN(at)) {
            LogError("Projectile stuck to an entity would have inherited a NaN position!");
        } else {
            SetPosition(at);
        }
        _stickExplodeTimer -= dt;
        const auto* damageable = dynamic_cast<IDamageable*>(entity);
        // The fuse running out or the carrier's death sets it off, whichever comes first. A
        // carrier that is not damageable leaves just the fuse.
        if (_stickExplodeTimer <= 0.0f || (damageable != nullptr && !damageable->IsAlive())) {
            DetonateStuck(*entity);
            ServerExplodeProjectile();
        }
        return;
    }
    const bool proximityMine = IsProximitySensor();
    // A proximity mine on a wall skips this fuse and goes on to the sweep below.
    if (_wallStuck && !proximityMine) {
        _stickExplodeTimer -= dt;
        if (_stickExplodeTimer <= 0.0f) {
            if (_weaponInfo->DamageRadius > 0.0f) {
                Explode(OwnerPlayer(), _weaponInfo->DamageRadius, _weaponInfo->Damage, nullptr,
                        KillWeaponInfo());
            }
            ServerExplodeProjectile();
        }
        return;
    }

    UpdateVelocity(dt);
    // Position and velocity are taken before Move changes them, so the sweep covers the whole step
    // and hits or a wall ending use the incoming heading.
    const Vector2D sweepStart = Position();
    const Vector2D flightVelocity = _velocity;
    const Vector2D direction = MathUtils::ApproximatelyZero(flightVelocity.SquareMagnitude())
                                   ? Vector2D::Zero
                                   : flightVelocity.Normalized();
    MoveResult move;
    // The wall ending is put off until after the sweep, so a victim standing in front of the wall
    // is hit first.
    bool stoppedAtWall = false;
    if (!_wallStuck) {
        move = Move(_velocity * dt);
        if (move.Stopped) {
            if (_weaponInfo->IsSticky) {
                _wallStuck = true;
                _stickExplodeTimer = _weaponInfo->StickExplodeTime;
                // Skips the sweep for this tick; the fuse starts to count down on the next one.
                return;
            }
            stoppedAtWall = true;
        }
    }
    // After a portal jump the line from start to end would cross ground the shot never flew over,
    // so no sweep is made. The second condition lets a mine on a wall find victims even when its
    // weapon is clipping.
    if ((!move.Teleported && !_weaponInfo->IsClipping) || (proximityMine && _wallStuck)) {
        if (CheckDamage(sweepStart, Position())) {
            // Damage may end other entities' lives but never this list, which only this projectile fills.
            for (IDamageable* victim : _tempCheckDamageList) {
                if (_weaponInfo->IsSticky && !_wallStuck) {
                    StickToVictim(*victim);
                    return;
                }
                if (_weaponInfo->IsPenetrating) {
                    // A shot can overlap the same victim for several ticks; those already in the
                    // list are passed over without ending the flight.
                    if (_tempHitList.contains(victim)) continue;
                    DirectHit(*victim, direction);
                    continue;
                }
                DirectHit(*victim, direction);
                // A shot that does not penetrate is spent on the first victim in the list.
                ServerExplodeProjectile();
                return;
            }
        }
    }
    if (stoppedAtWall) {
        EndOfFlightAtWall(flightVelocity, move.Normal);
        ServerExplodeProjectile();
        return;
    }
    // Shots waiting on a fuse returned earlier and do not age here. A mine on a wall does, so this
    // clock is what ends it when nobody comes near.
    _timeLived += dt;
    // With ExplodeTime 3 and a force scale of 2 the shot expires after 1.5 seconds.
    if (_timeLived >= _weaponInfo->ExplodeTime / WeaponForceScale()) {
        EndOfFlightByExpiry(flightVelocity);
        ServerExplodeProjectile();
    }
}

}  // namespace skyrend::game
