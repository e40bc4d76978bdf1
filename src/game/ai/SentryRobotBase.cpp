/*
 * Runs an owned robot on the server and replays its received poses on clients. A server update
 * moves the body, lets the AI engine pick a target, turns the aim, ticks the weapon, launches the
 * shots it queued and records the resulting pose for rewinding. SetOwner supplies the AI engine,
 * and OnStart the body and the weapon, so the update code copes with any of them being absent. On
 * clients, SetEntityState fills a buffer of timed poses and OnClientUpdate moves the robot between
 * them. Reset drops these helpers before the object is used again.
 */
#include "game/ai/SentryRobotBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/arena/Arena.h"
#include "game/core/Ballistics.h"
#include "game/core/MathUtils.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "game/entities/ProjectileTemplates.h"
#include "game/modes/IGameMode.h"
#include "netcode/commands/IDebugDrawer.h"

namespace skyrend::game {

// ---- ownership and lifetime ----

void SentryRobotBase::SetOwner(PlayerEntity* owner) {
    ActorEntity::SetOwner(owner);
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return;
    // The weapon is handed over as a callback, so a lookup made after OnStart finds the weapon
    // created there even when the owner was set first.
    _aiEngine = std::make_unique<AIEngine>(AIEngine::ForRobot(
        *this, owner, *this, *this, *core, _aimController, [this] { return SentryWeapon(); }));
    const IGameMode* mode = core->GameMode();
    if (owner == nullptr || mode == nullptr || !mode->IsPvE()) return;
    const std::int32_t level = owner->AvatarTypeUpgradeLevelID;
    if (_weapon) {
        if (const WeaponRef weapon = core->GameData().GetWeapon(WeaponID))
            _weapon->Reset(weapon->ApplyUpgrades(level));
    }
    // The raise is cut to a whole number: 100 health at level 2 gains 100 * 0.15 * 2 = 30 and
    // becomes 130.
    MaxHealth += static_cast<std::int32_t>(static_cast<float>(MaxHealth) * HealthIncreasePerLevel *
                                           static_cast<float>(level));
    _health = MaxHealth;
}

// Stores a point on the clock, not a countdown, so OnServerUpdate only has to compare it with
// Now().
void SentryRobotBase::SetExplodeTime(float time) {
    _explodeTime = Now() + static_cast<double>(time);
}

void SentryRobotBase::Explode() {
    // A second call on a destroyed robot does nothing, so it is not despawned twice.
    if (IsDestroyed()) return;
    if (SkyrendGameCore* core = GameInstance()) core->Despawn(*this);
    Destroy();
}

void SentryRobotBase::SetIsEnteringPortal(bool entering) {
    // Only the change from off to on sets the time. Turned on at 10.0 the entry is due at 11.0,
    // and a repeated call at 10.5 leaves it there; turning it off and on again starts a new wait.
    if (entering && !_isEnteringPortal && IsServer()) _scheduledEnterPortalTime = Now() + EnterPortalDuration;
    _isEnteringPortal = entering;
}

// ---- body ----

Vector2D SentryRobotBase::Position() const {
    // Once the body exists its position is the one that counts; before OnStart, or without an
    // arena, the prop's own position stands in.
    return _physics ? _physics->Position() : PropEntity::Position();
}

// Writes both the prop and the body, because Position() reads the body and would otherwise return
// the old place.
void SentryRobotBase::SetPosition(const Vector2D& position) {
    PropEntity::SetPosition(position);
    if (_physics) _physics->SetPosition(position);
}

void SentryRobotBase::SetVelocity(const Vector2D& velocity) {
    _velocity = velocity;
    // A sleeping robot skips SimulatePhysics, so the new velocity would have no effect without
    // waking it.
    _sleeping = false;
}

void SentryRobotBase::AddForce(const Vector2D& force) {
    if (AllowAddForce) ApplyForce(force);
}

void SentryRobotBase::ApplyForce(const Vector2D& force) {
    _velocity = _velocity + force;
    // Must be cleared here: SimulatePhysics replaces the vertical speed of a grounded robot with
    // -1, which would swallow an upward push.
    _grounded = false;
    _sleeping = false;
}

Arena* SentryRobotBase::CurrentArena() const {
    SkyrendGameCore* core = GameInstance();
    return core != nullptr ? dynamic_cast<Arena*>(&core->GameArena()) : nullptr;
}

void SentryRobotBase::SimulatePhysics(float dt) {
    if (!_physics) return;
    // On the ground a small constant downward speed keeps the body pressed against it, so the next
    // move can find the ground again. In the air gravity builds up: with Gravity 20 and dt 0.05
    // each update takes 1 off the vertical speed.
    _velocity.Y = _grounded ? -1.0f : _velocity.Y - Gravity * dt;
    // The controller reports the slope in radians; it is compared with the sine of the limit, as tuned.
    const bool maySlide = _physics->HitGround() && _physics->Slope() >= _slopeLimitSin;
    const Vector2D before = _physics->Position();
    // Whether sliding is allowed comes from the contact before this move, while the grounded flag
    // below is taken from the contact after it.
    _physics->Move(_velocity * dt, !maySlide, false);
    _grounded = _physics->HitGround() && _physics->Slope() < _slopeLimitSin;
    const Vector2D after = _physics->Position();
    // Copies the body's result back to the prop directly; the robot's own SetPosition would also
    // write it to the body again.
    PropEntity::SetPosition(after);
    // Sleep starts after a move that led nowhere, even if the velocity is not zero. From then on
    // gravity and ground checks stop until the flag is cleared, for example by SetVelocity or
    // ApplyForce.
    if (EnableSleeping && (after - before).Magnitude() <= MathUtils::EPSILON) _sleeping = true;
}

// ---- rewind ----

bool SentryRobotBase::Rewind(double toTime) {
    // Saved on the first rewind only, so several rewinds in a row still restore the real position
    // and not a rewound one.
    if (!_restoreState) _restoreState = SentryState{Position(), Angle(), Now()};
    // Walks from the newest record to the oldest and takes the first one not later than the asked
    // time, without interpolating. With records at 1.00, 1.05 and 1.10, a rewind to 1.07 uses
    // 1.05. The angle is left alone.
    for (std::size_t i = _rewindBuffer.Count(); i-- > 0;) {
        if (_rewindBuffer[i].Timestamp <= toTime) {
            SetPosition(_rewindBuffer[i].Pos);
            return true;
        }
    }
    // No record is old enough, or there are none. The robot has not moved, but the restore state
    // is set, so a matching Restore still works.
    return false;
}

void SentryRobotBase::Restore() {
    if (!_restoreState) {
        if (zarvo::IZarvoLog* logger = Logger()) {
            logger->LogError(
                "Failed to restore frame - no restore state was set! Did you mismatch calls to "
                "Rewind/Restore?");
        }
        return;
    }
    SetPosition(_restoreState->Pos);
    // Cleared so that the next Rewind saves a fresh position.
    _restoreState.reset();
}

// ---- aiming and targeting ----

Vector2D SentryRobotBase::GetShootPos(const data::Weapon*, float& angle) {
    angle = Angle();
    return Position() + Vector2D(0.0f, ShootVerticalOffset);
}

TargetAggro SentryRobotBase::ChooseTarget(std::span<const TargetAggro> aggro, float minAggroNeeded) {
    // The start of the robot's life yields an empty choice; OnServerUpdate advances this timer.
    if (!(_timeSinceSpawned > SpawnPassiveTime)) return {};
    TargetAggro chosen;
    float threshold = minAggroNeeded;
    for (const TargetAggro& record : aggro) {
        IMoveableEntity* target = record.Target();
        if (target == nullptr) continue;
        // The aggro stored in the record is not used: each candidate is rated anew from its
        // present position.
        const float value = GetBaseAggro(*target);
        // The strict comparison keeps the earlier of two equal candidates and rejects one that
        // merely equals the minimum.
        if (value > threshold) {
            chosen = TargetAggro(target, value);
            threshold = value;
        }
    }
    return chosen;
}

float SentryRobotBase::GetBaseAggro(IMoveableEntity& entity) {
    if (!_aiEngine || !_aiEngine->HasLOS(entity.Position())) return -1.0f;
    const auto* pawn = dynamic_cast<const PawnEntity*>(&entity);
    const float range = pawn != nullptr && pawn->IsInvisible ? AIEngine::MaxAggroDistanceInvisible
                                                             : AIEngine::MaxAggroDistance;
    // A visible target 25 away gives 1 - 625 / 2500 = 0.75. At the full range and beyond the clamp
    // makes it 0, which stays distinct from the -1 of a blocked view.
    return 1.0f - MathUtils::Clamp01((entity.Position() - Position()).SquareMagnitude() / (range * range));
}

WeaponRef SentryRobotBase::SentryWeapon() const {
    return _weapon ? _weapon->WeaponInfo() : nullptr;
}

void SentryRobotBase::ApplyAimLimits() {
    if (MinAimAngle > -90.0f) {
        _aimController.SetEnableLimits(true);
        // An aim and its mirror image, 180 minus the aim, have the same elevation to the right and
        // to the left, so the pair bounds both sides. A minimum of -30 gives 210 and -30 before
        // wrapping.
        _aimController.SetLimitMin(MathUtils::WrapAngle(180.0f - MinAimAngle));
        _aimController.SetLimitMax(MathUtils::WrapAngle(MinAimAngle));
    } else if (MaxAimAngle < 90.0f) {
        _aimController.SetEnableLimits(true);
        _aimController.SetLimitMin(MathUtils::WrapAngle(180.0f - MaxAimAngle));
        _aimController.SetLimitMax(MathUtils::WrapAngle(MaxAimAngle));
    } else {
        _aimController.SetEnableLimits(false);
    }
}

// Needs a weapon: the caller tests _weapon before calling. The AI engine may be missing, in which
// case the robot holds its last target angle and does not fire.
void SentryRobotBase::UpdateAimAndFire(float dt) {
    SkyrendGameCore* core = GameInstance();
    const WeaponRef weapon = _weapon->WeaponInfo();
    bool firing = false;
    float jitter = 0.0f;
    if (_aiEngine) {
        _aiEngine->ScanTargets(dt);
        IMoveableEntity* target = _aiEngine->Target();
        if (target != nullptr && weapon && _aiEngine->GetAggro(target) > 0.0f) {
            float angle = 0.0f;
            const Vector2D targetPosition = target->Position();
            if (Ballistics::GetLaunchAngle(Position(), targetPosition, target->Velocity() * dt, weapon->Force,
                                           weapon->ForceGravity, std::numeric_limits<float>::max(), angle) &&
                _aimController.ValidAngle(angle)) {
                // Set only for a reachable and permitted angle; otherwise the previous target
                // angle stays. The robot turns towards it even if the arc check below keeps it
                // from firing.
                _targetAngle = angle;
                firing = _aiEngine->CheckProjectileArc(angle, weapon->Force, weapon->ForceGravity,
                                                       weapon->ExplodeTime, targetPosition,
                                                       ProjectileArcThreshold);
            }
            const auto* pawn = dynamic_cast<const PawnEntity*>(target);
            if (pawn != nullptr && pawn->IsInvisible && core != nullptr) {
                const auto variance = static_cast<std::int32_t>(InvisibleTargetAngleVariance);
                // Shifts the draw by half its span so that the error falls to both sides of the
                // true angle. It is added only to the controller's input below, and _targetAngle
                // keeps the exact value.
                jitter = static_cast<float>(core->RNG().Next(2 * variance) - variance);
            }
        }
    }
    // Also called with false, so the weapon stops when the target is lost.
    _weapon->SetFire(firing);
    // The clamp limits the change of turning speed per update, and is not scaled by dt. An output
    // of 500 adds 360, which from rest at dt 0.05 turns the robot by 18 degrees.
    _currentLookVelocity += std::clamp(_aimController.Compute(Angle(), _targetAngle + jitter, dt),
                                       -MaxLookAcceleration, MaxLookAcceleration);
    SetAngle(Angle() + _currentLookVelocity * dt);
    // Comes after the turn because GetShootPos reports the angle the robot has at the moment of
    // the call.
    _weapon->Update(dt);
}

void SentryRobotBase::FireQueuedShots() {
    const WeaponRef weapon = _weapon->WeaponInfo();
    WeaponQueuedProjectile shot;
    while (_weapon->DequeueProjectile(shot)) {
        if (weapon)
            LaunchProjectile(weapon, nullptr, shot.ShootPos, shot.ShootAngle + shot.AngleOffset, shot.Force);
        // Counts each dequeued shot, launched or not. The counter is eight bits wide and goes from
        // 255 back to 0, so compare it for change, not for size.
        ++_shotCount;
    }
}

bool SentryRobotBase::LaunchProjectile(const WeaponRef& weapon, const WeaponRef& parentWeapon,
                                       const Vector2D& position, float angle, float force) {
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return false;
    ILaunchableProjectile* projectile = InstantiateProjectile(*core, ProjectileTemplateName);
    if (projectile == nullptr) {
        core->Logger().LogError("Missing projectile template {0}", std::string(ProjectileTemplateName));
        return false;
    }
    // The position, weapon and flags are set before Fire, which starts the projectile.
    projectile->SetLaunchPosition(position);
    projectile->SetWeaponInfo(weapon);
    projectile->SetDoubleDamage(false);
    if (parentWeapon) {
        // Only a ProjectileEntity can carry the parent weapon; other projectile kinds fly without
        // it.
        if (auto* entity = dynamic_cast<ProjectileEntity*>(projectile))
            entity->SetParentWeaponInfo(parentWeapon);
    }
    projectile->Fire(Owner(), angle, force, false, false);
    return true;
}

// ---- lifecycle ----

void SentryRobotBase::OnStart() {
    ActorEntity::OnStart();
    _expired = false;
    _isEnteringPortal = false;
    _timeSinceSpawned = 0.0f;
    SkyrendGameCore* core = GameInstance();
    if (Arena* arena = CurrentArena()) {
        _physics.emplace(*arena, CollisionRadius);
        // Reads the prop's position explicitly, since Position() would now answer with that of the
        // new body.
        _physics->SetPosition(PropEntity::Position());
    }
    if (WeaponID != 0 && core != nullptr) {
        // The seed is the same for each robot, so their weapons start from the same random
        // sequence.
        _weaponRandom = std::make_unique<XORShiftRNG>(1u);
        _weapon = std::make_unique<WeaponContext>(*core, static_cast<IAimingEntity&>(*this), *_weaponRandom);
        _weapon->Reset(core->GameData().GetWeapon(WeaponID));
    }
    _aimController = AnglePIDController(AimKp, AimKi, AimKd);
    _targetAngle = 0.0f;
    ApplyAimLimits();
    // Computed once here, so a SlopeLimit changed later has no effect until the next start. The
    // default of 60 degrees gives about 0.866.
    _slopeLimitSin = std::sin(SlopeLimit * MathUtils::Deg2Rad);
    _ghosted = false;
    // Fills the health from the maximum, so MaxHealth has to be set before the start, or the
    // health set again after it.
    _health = MaxHealth;
}

void SentryRobotBase::OnServerUpdate(float dt) {
    ActorEntity::OnServerUpdate(dt);
    // The test for a positive time keeps NoExplodeTime, which is -1, from counting as long past.
    const bool explodeTimeReached = _explodeTime > 0.0 && _explodeTime <= Now();
    // The explode time is reached twice. With a time of 30 the robot turns expired at 30 and the
    // time moves to 32, where this branch explodes it; the return keeps the rest of the update off
    // a destroyed robot.
    if (_expired && explodeTimeReached) {
        Explode();
        return;
    }
    // Counted until strictly past the passive time, so a sum landing exactly on it still ends the wait.
    if (_timeSinceSpawned <= SpawnPassiveTime) _timeSinceSpawned += dt;
    if (!_sleeping) SimulatePhysics(dt);
    if (_weapon) {
        if (!_ghosted) UpdateAimAndFire(dt);
        // Runs while ghosted too, so shots already queued still leave the weapon.
        FireQueuedShots();
    }
    // Recorded after moving and turning, so the history holds the pose this update ended with.
    _rewindBuffer.Append(SentryState{Position(), Angle(), Now()});
    if (!_expired && explodeTimeReached) {
        _explodeTime = Now() + POST_EXPIRE_DESPAWN_TIME;
        _expired = true;
    }
}

void SentryRobotBase::OnClientUpdate(float dt) {
    ActorEntity::OnClientUpdate(dt);
    // Interpolation needs a state on either side.
    if (_stateBuffer.Count() < 2) return;
    const double renderTime = Now() - InterpolationBackTime;
    for (std::size_t i = 0; i + 1 < _stateBuffer.Count(); ++i) {
        const SentryState& from = _stateBuffer[i];
        const SentryState& to = _stateBuffer[i + 1];
        // Skips to the first pair whose later state is not yet passed. If all are passed, the loop
        // ends and the robot keeps its last pose.
        if (renderTime > to.Timestamp) continue;
        const double span = to.Timestamp - from.Timestamp;
        // With states at 10.0 and 10.1 and a render time of 10.05, t is 0.5. Two states with the
        // same time would divide by zero, so the later one is taken.
        const auto t = span > 0.0 ? static_cast<float>((renderTime - from.Timestamp) / span) : 1.0f;
        SetPosition(Vector2D::Lerp(from.Pos, to.Pos, t));
        SetAngle(MathUtils::LerpAngle(from.Angle, to.Angle, t));
        return;
    }
}

void SentryRobotBase::Reset() {
    _physics.reset();
    // The weapon goes before the random generator it was built with.
    _weapon.reset();
    _weaponRandom.reset();
    _aiEngine.reset();
    _sleeping = false;
    _grounded = false;
    _expired = false;
    _ghosted = false;
    _wasDisabled = false;
    _stateBuffer.Clear();
    _rewindBuffer.Clear();
    _restoreState.reset();
    _shotCount = 0;
    _velocity = Vector2D::Zero;
    // Without this a reused robot would inherit the old deadline and expire at once.
    _explodeTime = NoExplodeTime;
    _health = 0;
    _currentLookVelocity = 0.0f;
    _targetAngle = 0.0f;
    _timeSinceSpawned = 0.0f;
    _isEnteringPortal = false;
    _scheduledEnterPortalTime = 0.0;
    ActorEntity::Reset();
}

void SentryRobotBase::DrawDebugOverlay() {
    ActorEntity::DrawDebugOverlay();
    vireo::IDebugDrawer* drawer = DebugDrawer();
    if (drawer == nullptr) return;
    const Vector2D position = Position();
    if (_sleeping) {
        drawer->SetColor(0.5f, 0.5f, 0.5f, 1.0f);
    } else {
        drawer->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    drawer->DrawCircle(position.X, position.Y, CollisionRadius);
    const Vector2D aim = Vector2D::Rotate(Vector2D(AimRayLength, 0.0f), Angle());
    drawer->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    drawer->DrawRay(position.X, position.Y, aim.X, aim.Y);
}

// ---- templates and replication ----

vireo::Pooled<SentryRobotBase> SentryRobotBase::NewInstance() const {
    return vireo::ObjectPool<SentryRobotBase>::Get();
}

vireo::Pooled<SentryRobotBase> SentryRobotBase::CloneEntity() const {
    // NewInstance is virtual, so a derived robot is cloned as its own class while the tunables are
    // copied here.
    vireo::Pooled<SentryRobotBase> clone = NewInstance();
    clone->SetName(Name());
    CopyTunablesTo(*clone);
    return clone;
}

// A new tunable has to be added here, or clones will not receive it. Running state such as health,
// velocity and owner is left out.
void SentryRobotBase::CopyTunablesTo(SentryRobotBase& clone) const {
    clone.MaxHealth = MaxHealth;
    clone.WeaponID = WeaponID;
    clone.MinAimAngle = MinAimAngle;
    clone.MaxAimAngle = MaxAimAngle;
    clone.ShootVerticalOffset = ShootVerticalOffset;
    clone.MaxMovementSpeed = MaxMovementSpeed;
    clone.MovementAcceleration = MovementAcceleration;
    clone.Gravity = Gravity;
    clone.EnableSleeping = EnableSleeping;
    clone.AllowAddForce = AllowAddForce;
    clone.CollisionRadius = CollisionRadius;
    clone.SlopeLimit = SlopeLimit;
    clone.InterpolationBackTime = InterpolationBackTime;
}

vireo::Pooled<SentryRobotNetState> SentryRobotBase::GetEntityState(const vireo::IServerClient* client,
                                                                   bool isInitialState) {
    vireo::Pooled<SentryRobotNetState> state = ActorEntity::GetEntityState(client, isInitialState);
    WritePropState(*state);
    state->ShotSequence = _shotCount;
    // The health fields hold 0 to 65535.
    state->Health = static_cast<std::uint16_t>(_health);
    state->MaxHealth = static_cast<std::uint16_t>(MaxHealth);
    state->Destroyed = _expired;
    state->IsEnteringPortal = _isEnteringPortal;
    return state;
}

void SentryRobotBase::SetEntityState(const SentryRobotNetState& state, double timestamp) {
    ActorEntity::SetEntityState(state, timestamp);
    VisualID = state.VisualID;
    _shotCount = state.ShotSequence;
    _expired = state.Destroyed;
    _isEnteringPortal = state.IsEnteringPortal;
    _health = state.Health;
    MaxHealth = state.MaxHealth;
    // The pose is only queued, and OnClientUpdate applies it later. The flags, health and shot
    // count above take effect at once, so they run ahead of the shown position by
    // InterpolationBackTime.
    _stateBuffer.Append(SentryState{Vector2D(state.PosX(), state.PosY()), state.Angle(), timestamp});
}

}  // namespace skyrend::game
