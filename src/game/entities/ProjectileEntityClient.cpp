// The projectile's replication and its client half: the state the server fills, the client's set-up from the
// first state with fast-forward, the client tick with its view events, the simulation-delay tween of
// predicted shots, the hand-over from a prediction to the server's copy, and the despawn handshake.

#include <algorithm>
#include <cmath>

#include "game/ai/SentryRobotBase.h"
#include "game/core/IMatchClient.h"
#include "game/core/MathUtils.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/EntityKinds.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "game/modes/IGameMode.h"

namespace skyrend::game {
namespace {

// Used just for a log entry: the server reports a projectile whose first state is built more than
// this long after its fire time.
constexpr double LateFirstStateSeconds = 0.25;

}  // namespace

// Fills the state for one recipient: IsOwner compares the owner's connection with this client, so
// a state built for one client must not be sent to another.
vireo::Pooled<ProjectileEntityNetState> ProjectileEntity::GetEntityState(const vireo::IServerClient* client,
                                                                         bool isInitialState) {
    vireo::Pooled<ProjectileEntityNetState> state = PropEntity::GetEntityState(client, isInitialState);
    // A destroyed projectile still returns the pooled state, with what the base class filled in
    // and none of the fields below.
    if (IsDestroyed()) {
        LogError("Tried to serialize destroyed entity!");
        return state;
    }
    ProjectileEntityNetState& s = *state;
    s.VisualID = 0;
    // Position and velocity are those of the launch, not of the present. The client rebuilds the
    // present from them and FireTime, so all three must describe the same moment.
    s.SetPosX(_startPos.X);
    s.SetPosY(_startPos.Y);
    const float wrapped = MathUtils::WrapAngle(Angle());
    s.SetAngle(wrapped >= 0.0f && wrapped <= 360.0f ? wrapped : 0.0f);  // a non-finite heading sends 0
    s.SetVelocity(_startVelocity);
    s.WasFiredByCharacter = _wasFiredByCharacter;
    s.IsFragment = _isFragment;
    s.IsWallStuck = _wallStuck;
    PlayerEntity* owner = OwnerPlayer();
    s.HasInstigator = owner != nullptr;
    s.IsOwner = owner != nullptr && owner->OwnerClient == client;
    s.ShotSequence = _shotSequence;
    s.InstigatorID = owner != nullptr ? owner->PlayerID : 0;
    s.FireTime = _fireTime;
    if (!_weaponInfo) LogError("Attempted to serialize null weapon for projectile");
    s.WeaponID = _weaponInfo ? static_cast<std::uint16_t>(_weaponInfo->ID) : 0;
    s.SetSpinTwist(_spinTwist);
    // The stuck flag follows the resolved reference, so IsStuck is sent as true only together with
    // the ID of an entity that still resolves.
    vireo::GameEntity* stuck = _isStuckToEntity ? _stuckEntity.Get() : nullptr;
    s.IsStuck = stuck != nullptr;
    s.StuckToID = stuck != nullptr ? stuck->NetworkID().Value : 0;
    vireo::GameEntity* homing = _homingTarget.Get();
    s.IsHoming = homing != nullptr;
    s.HomingTargetID = homing != nullptr ? homing->NetworkID().Value : 0;
    // The counter is shared by all recipients, so the lateness test runs for the first state built
    // for anyone, not once per client.
    if (_serializecount == 0 && Now() - _fireTime > LateFirstStateSeconds) {
        if (zarvo::IZarvoLog* logger = Logger()) {
            logger->Log("WTF!?? Time behind on server: {0} ms",
                        static_cast<std::int64_t>((Now() - _fireTime) * 1000.0));
        }
    }
    ++_serializecount;
    return state;
}

// Runs for each received state. Angle, owner, weapon, sticking and homing are refreshed every
// time, while position and velocity are taken from the first state alone; after that the client
// simulates the flight itself.
void ProjectileEntity::SetEntityState(const ProjectileEntityNetState& state, double timestamp) {
    PropEntity::SetEntityState(state, timestamp);
    if (IsDestroyed()) {
        LogError("Tried to set entity state for destroyed entity");
        return;
    }
    SkyrendGameCore* core = GameInstance();
    SetAngle(state.Angle());
    _fireTime = state.FireTime;
    _wasFiredByCharacter = state.WasFiredByCharacter;
    _isFragment = state.IsFragment;
    // The sequence number is the key under which the shooter's client finds its prediction, so
    // other clients leave theirs untouched.
    if (state.IsOwner) _shotSequence = state.ShotSequence;
    if (state.HasInstigator) {
        const PlayerEntity* cached = _instigator.Get();
        if (cached == nullptr || cached->PlayerID != state.InstigatorID) SetInstigatorID(state.InstigatorID);
    } else {
        SetOwner(nullptr);
    }
    // The weapon is resolved once and then kept. ID 0 is what the server writes for a projectile
    // without a weapon.
    if (!_weaponInfo && state.WeaponID != 0 && core != nullptr) {
        if (WeaponRef weapon = core->GameData().GetWeapon(state.WeaponID)) SetWeaponInfo(std::move(weapon));
    }
    _spinTwist = state.SpinTwist();
    if (state.IsStuck && state.StuckToID != vireo::NetworkEntityID::EmptyValue && core != nullptr) {
        // The fuse is loaded only while the projectile is not yet stuck; otherwise each further
        // state would start it again and it would not run out.
        if (!_isStuckToEntity && _weaponInfo) _stickExplodeTimer = _weaponInfo->StickExplodeTime;
        vireo::GameEntity* entity = core->Engine().FindByID(vireo::NetworkEntityID{state.StuckToID});
        if (dynamic_cast<IMoveableEntity*>(entity) != nullptr) Stick(*entity);
    }
    if (state.IsHoming && state.HomingTargetID != vireo::NetworkEntityID::EmptyValue && core != nullptr) {
        // The server homes onto players' entities and robots; any other id leaves the target as it was.
        vireo::GameEntity* target = core->Engine().FindByID(vireo::NetworkEntityID{state.HomingTargetID});
        const auto controls = [target](const PlayerEntity* player) {
            return player->ControlledEntity() == target;
        };
        if (target != nullptr && (dynamic_cast<SentryRobotBase*>(target) != nullptr ||
                                  std::ranges::any_of(core->Players(), controls))) {
            SetHomingTarget(target);
        }
    }
    if (!_initialized) {
        if (_triedUpdateCount > 0) {
            if (zarvo::IZarvoLog* logger = Logger()) {
                logger->LogWarning(
                    "Projectile attempted to update for {0} ticks before receiving initial state",
                    _triedUpdateCount);
            }
        }
        SetPosition(Vector2D(state.PosX(), state.PosY()));
        _velocity = _startVelocity = state.Velocity();
        _startPos = Position();
        _currentSpeed = _velocity.Magnitude();
        _timeLived = 0.0f;
        _wallStuck = _inWall = _traversedWall = false;
        _hitCount = 0;
        // Must be set before the fast-forward below: OnClientUpdate on an uninitialized projectile
        // merely counts the attempt and returns.
        _initialized = true;
        // The shooter's own character shot already flies as a local prediction, so the server's
        // copy replaces that one instead of being fast-forwarded. Replays and everybody else's
        // shots take the other branch.
        if (state.WasFiredByCharacter && state.IsOwner && core != nullptr && !core->IsReplayMode) {
            core->ReplacePredictedProjectile(*this);
        } else if (core != nullptr) {
            const float step = core->Timestep();
            IMatchClient* client = core->Client();
            // Time to catch up, in seconds; RTT is in milliseconds. With a step of 0.02, a shot
            // fired 0.1 s ago and an RTT of 50, the owner gets 0.05 + 0.1 + 0.04 = 0.19. If that
            // reaches the threshold, nine full steps are run and the remaining 0.01 is dropped.
            double lag = (state.IsOwner && client != nullptr ? client->RTT() * 0.001 : 0.0) +
                         (core->NetworkTime() - state.FireTime) + 2.0 * step;
            if (lag >= FastForwardTimeThreshold && _currentSpeed <= FastForwardSpeedThreshold &&
                step > 0.0f) {
                // Catching up in whole ticks, rather than one long move, lets walls, hits and
                // timers act as in normal flight. The projectile may explode on the way, hence the
                // test for destruction.
                while (lag >= step && !IsDestroyed()) {
                    OnClientUpdate(step);
                    lag -= step;
                }
            }
        }
    }
    _initialized = true;
    // From here on OnClientUpdate treats this as the server's copy, which stops ticking once
    // _shouldDestroyOnDespawn is set.
    _isPredicted = false;
}

// Takes over the flight of the local prediction, so the shot goes on from where the player sees it
// rather than from the launch point. Any other kind of projectile is ignored.
void ProjectileEntity::CopyPredictedProjectile(IProjectile& predicted) {
    auto* other = dynamic_cast<ProjectileEntity*>(&predicted);
    if (other == nullptr) return;
    _fireTime = other->_fireTime;
    // The prediction already pushed the local pilot: no second push.
    if (other->_exploded)
        ClientExplodeProjectile(ProjectileExplodeCause::Despawn, CalculateNormalDirection(), false);
    SetPosition(other->Position());
    _velocity = other->_velocity;
    _timeLived = other->_timeLived;
    // The delay tween moves over half-finished, and this copy works off what is left of it at the
    // same pace.
    SimDelayTime = other->SimDelayTime;
    SimDelayTweenPerFrame = other->SimDelayTweenPerFrame;
    SimDelayTweenTimeElapsed = other->SimDelayTweenTimeElapsed;
    _wallStuck = other->_wallStuck;
    _inWall = other->_inWall;
    _traversedWall = other->_traversedWall;
    _hitCount = other->_hitCount;
    _stickExplodeTimer = other->_stickExplodeTimer;
    _currentAcceleration = other->_currentAcceleration;
}

// The guard makes a second call harmless. OnDespawn comes first, while the entity still exists.
void ProjectileEntity::DestroyClientCopy() {
    if (IsDestroyed()) return;
    OnDespawn();
    Destroy();
}

// A copy that is flagged for it, or that never got its first state, goes at once. Any other stays
// and keeps simulating, with _shouldDestroyOnPredict recording that the despawn has already come.
void ProjectileEntity::OnSilentDespawn() {
    if (_shouldDestroyOnDespawn || !_initialized) {
        Events().OnClientProjectileExploded.Fire(ProjectileExplodeCause::Expired, CalculateNormalDirection());
        DestroyClientCopy();
        return;
    }
    _shouldDestroyOnPredict = true;
}

// One client tick: work off the simulation delay, tick the base, then take exactly one path for
// exploded, stuck to an entity, stuck in a wall or in flight. The order of the tests decides which
// state wins.
void ProjectileEntity::OnClientUpdate(float dt) {
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr || core->GameMode() == nullptr || IsDestroyed()) return;
    if (SimDelayTime > 0.0f) {
        // The pace is fixed once, from the full delay. SimDelayTime shrinks every tick, so
        // computing it again later would speed the tween up.
        if (SimDelayTweenTimeElapsed <= 0.0f)
            SimDelayTweenPerFrame = core->Timestep() / (2.0f * SimDelayTime);
        // The share of each tick given to the delay falls from 0.8 to 0.2, about half on average,
        // so a delay takes roughly twice its length to work off. With a delay of 0.1 and a step of
        // 0.02 the tween advances 0.1 per tick, and the first tick gives up 0.016 and simulates
        // 0.004.
        const float rate = 0.8f + (0.2f - 0.8f) * SimDelayTweenTimeElapsed;
        const float taken = std::min(SimDelayTime, rate * dt);
        SimDelayTime -= taken;
        SimDelayTweenTimeElapsed += SimDelayTweenPerFrame;
        dt -= taken;
    }
    PropEntity::OnClientUpdate(dt);
    if (!_initialized) {
        ++_triedUpdateCount;
        return;
    }
    if (!_weaponInfo) return;
    const GameState state = core->GameMode()->State();
    // The despawn has already arrived and the match is not in play, so the copy is exploded now
    // instead of flying on.
    if (_shouldDestroyOnPredict && (state == GameState::Starting || state == GameState::GameOver)) {
        ClientExplodeProjectile(ProjectileExplodeCause::Despawn, CalculateNormalDirection(), true);
        return;
    }
    if (_shouldDestroyOnDespawn && !_isPredicted) return;
    // An exploded prediction lingers until its timer runs out and is then taken off the core's
    // list. The removal may already destroy it, so that is checked before Destroy.
    if (_exploded && _isPredicted) {
        _stickExplodeTimer -= dt;
        if (_stickExplodeTimer <= 0.0f) {
            core->RemovePredictedProjectile(_shotSequence);
            if (!IsDestroyed()) Destroy();
        }
        return;
    }
    if (_exploded) return;
    if (_isStuckToEntity) {
        ClientTickStuck(dt);
        return;
    }
    // In a wall a non-sticky projectile just rests, while a sticky one burns down its fuse.
    if (_wallStuck) {
        if (!_weaponInfo->IsSticky) return;
        _stickExplodeTimer -= dt;
        if (_stickExplodeTimer <= 0.0f) {
            ClientExplodeProjectile(ProjectileExplodeCause::StickyExploded, CalculateNormalDirection(), true);
        }
        return;
    }
    ClientFlight(dt);
}

void ProjectileEntity::ClientTickStuck(float dt) {
    vireo::GameEntity* entity = _stuckEntity.Get();
    auto* moving = KindOf<IMoveableEntity>(entity);
    // Follow the carrier before testing the fuse, so that an explosion in this tick happens where
    // the carrier is now.
    if (moving != nullptr) SetPosition(moving->Position());
    _stickExplodeTimer -= dt;
    const auto* damageable = KindOf<IDamageable>(entity);
    // The carrier's death sets the charge off early, whatever is left on the fuse.
    if (_stickExplodeTimer <= 0.0f || (damageable != nullptr && !damageable->IsAlive())) {
        _isStuckToEntity = false;
        _stuckEntity = {};
        _wallStuck = true;
        ClientExplodeProjectile(ProjectileExplodeCause::StickyExploded, CalculateNormalDirection(), true);
    }
}

// One tick of free flight: velocity, move, wall events, hit sweep, lifetime. Move changes _inWall
// and _velocity, so the values needed afterwards are saved before it.
void ProjectileEntity::ClientFlight(float dt) {
    const data::Weapon& weapon = *_weaponInfo;
    const Vector2D before = Position();
    const bool wasInWall = _inWall;
    UpdateVelocity(dt);
    // Move sets the velocity to zero when a plain shot stops, yet the fragments need the speed and
    // heading of the impact.
    const Vector2D flightVelocity = _velocity;
    const MoveResult move = Move(_velocity * dt);
    if (move.Stopped) {
        // A stop counts as stuck and loads the fuse. Sticky weapons then wait in OnClientUpdate,
        // the others explode at once.
        _wallStuck = true;
        _stickExplodeTimer = weapon.StickExplodeTime;
        if (weapon.IsFragmenting && !weapon.IsIncendiary && IsLocalPlayer(OwnerPlayer())) {
            Fragment(flightVelocity, move.Normal);
            ClientExplodeProjectile(ProjectileExplodeCause::HitStaticGeo, move.Normal, true);
        }
        if (!weapon.IsSticky)
            ClientExplodeProjectile(ProjectileExplodeCause::HitStaticGeo, move.Normal, true);
    }
    // Both events compare the state before and after the whole move, so a wall crossed completely
    // within one move fires neither.
    if (wasInWall && !_inWall) Events().OnClientProjectileExitedWall.Fire(_lastHitNormal);
    if (!wasInWall && _inWall) Events().OnClientProjectileEnteredWall.Fire(move.Normal);
    if (move.Bounced) Events().OnClientProjectileBounced.Fire(move.Normal);
    if (IsDestroyed()) return;

    const bool proximityMine = IsProximitySensor() && _wallStuck;
    if ((!weapon.IsClipping || proximityMine) && CheckDamage(before, Position())) {
        PlayerEntity* owner = OwnerPlayer();
        if (!weapon.IsSticky) {
            for (IDamageable* victim : _tempCheckDamageList) {
                const auto* moving = KindOf<IMoveableEntity>(victim);
                // The offset is relative to the victim, so an effect can stay on a target that
                // moves; a victim that cannot move gets zero.
                const Vector2D offset = moving != nullptr ? Position() - moving->Position() : Vector2D::Zero;
                Events().OnClientPredictedProjectileDamaged.Fire(offset, victim, owner);
            }
            if (!weapon.IsPenetrating) {
                ClientExplodeProjectile(ProjectileExplodeCause::HitDamageable, CalculateNormalDirection(),
                                        true);
            }
        } else if (IsLocalPlayer(owner) && !_tempCheckDamageList.empty()) {
            if (vireo::GameEntity* entity = EntityOf(*_tempCheckDamageList.front())) Stick(*entity);
            _stickExplodeTimer = weapon.StickExplodeTime;
        }
    }
    if (IsDestroyed()) return;

    _timeLived += dt;
    // A higher force scale shortens the life: an ExplodeTime of 2 with a scale of 1.25 ends after
    // 1.6 s.
    if (_timeLived >= weapon.ExplodeTime / WeaponForceScale()) {
        _wallStuck = true;
        // A projectile that has touched a surface and almost come to rest ends as a hit on that
        // surface, with its normal; one still moving simply expires.
        if (_lastHitNormal != Vector2D::Zero && _velocity.SquareMagnitude() <= MinBounceThresholdSqr) {
            ClientExplodeProjectile(ProjectileExplodeCause::HitStaticGeo, _lastHitNormal, true);
        } else {
            ClientExplodeProjectile(ProjectileExplodeCause::Expired, CalculateNormalDirection(), true);
        }
    }
}

}  // namespace skyrend::game
