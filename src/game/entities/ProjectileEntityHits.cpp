// What a projectile does to the world (server): direct hits, stuck detonations, area explosions with chain
// detonation, fragments and fire; and the client's explosion with the local pilot's predicted knockback.

#include <cmath>

#include "game/arena/Arena.h"
#include "game/core/DamageMessage.h"
#include "game/core/IMatchRoom.h"
#include "game/core/MathUtils.h"
#include "game/core/MutatorType.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/ProjectileEntity.h"

namespace skyrend::game {
namespace {

constexpr const char* MissingFlameTemplateText = "Missing or invalid flame entity template reference";
// In WalkCarpet the probe starts CarpetLift above the surface, so it finds ground up to 3.5 units
// below the surface level; a deeper gap ends that side of the carpet.
constexpr float CarpetFloorProbe = 4.0f;
constexpr float CarpetLift = 0.5f;
// With the centre flame this makes at most 1 + 2 * 4 = 9 SpawnFlame calls per carpet.
constexpr int CarpetStepsEachWay = 4;
constexpr float FragmentSurfaceOffset = 0.1f;

}  // namespace

// The multipliers stack and apply before truncation, so fractions count: 12.5 with both active is
// 12.5 * 8 = 100, not 12 * 8 = 96. Without an owner only the projectile's own doubling applies.
std::int32_t ProjectileEntity::ScaledDamage(float damage) const {
    const PlayerEntity* owner = OwnerPlayer();
    if (_isDoubleDamage) damage *= 2.0f;
    if (owner != nullptr && owner->QuadDamage) damage *= 4.0f;
    return MathUtils::TruncateToInt32(damage);
}

float ProjectileEntity::KnockbackStrength() const {
    return _isDoubleDamage ? 2.0f * _weaponInfo->HitKnockback : _weaponInfo->HitKnockback;
}

void ProjectileEntity::Deliver(IDamageable& victim, const DamageMessage& message) {
    if (auto* handler = dynamic_cast<IMessageHandler<DamageMessage>*>(&victim))
        handler->ReceiveMessage(message);
}

// Hits one victim in full, then lets Explode handle everyone around it. The victim goes along as
// the one to ignore, or it would take the blast on top of the direct hit. Explode gets the
// unscaled weapon.Damage because it calls ScaledDamage itself; passing the local damage would
// apply the multipliers twice.
void ProjectileEntity::DirectHit(IDamageable& victim, const Vector2D& flightDirection) {
    const data::Weapon& weapon = *_weaponInfo;
    PlayerEntity* owner = OwnerPlayer();
    std::int32_t damage = weapon.Damage;
    if (_isDoubleDamage) damage *= 2;
    if (owner != nullptr && owner->QuadDamage) damage *= 4;
    const SkyrendGameCore* core = GameInstance();
    // This factor stacks with the other two, up to 2 * 4 * 4 = 32 times, and applies to the direct
    // hit but not to the blast below.
    if (weapon.WeaponType && weapon.WeaponType->IsPrimary && core != nullptr && core->Session != nullptr &&
        core->Session->MutatorType == MutatorType::Instagib) {
        damage *= 4;
    }
    Deliver(victim, DamageMessage(damage, weapon.IsStun ? 1.0f : 0.0f, GetHeat(), weapon.CanGib, owner, this,
                                  KillWeaponInfo(), flightDirection * KnockbackStrength()));
    // The list must be tested before the victim goes in: it is empty only for the first victim, so
    // a projectile that strikes several still adds one hit to the owner's total.
    if (_tempHitList.empty() && weapon.WeaponTypeID != 0 && owner != nullptr) ++owner->TotalHits;
    _tempHitList.insert(&victim);
    if (weapon.DamageRadius > 0.0f)
        Explode(owner, weapon.DamageRadius, weapon.Damage, &victim, KillWeaponInfo());
}

// Sticking deals no damage by itself; it starts the fuse and already counts as a hit for the
// owner. The fuse is set even when the victim is not a GameEntity and nothing can be attached.
void ProjectileEntity::StickToVictim(IDamageable& victim) {
    _stickExplodeTimer = _weaponInfo->StickExplodeTime;
    if (auto* entity = dynamic_cast<vireo::GameEntity*>(&victim)) Stick(*entity);
    PlayerEntity* owner = OwnerPlayer();
    if (_weaponInfo->WeaponTypeID != 0 && owner != nullptr) ++owner->TotalHits;
}

// The entity it sticks to takes the whole damage without falloff and a fixed upward push of 10 in
// place of KnockbackStrength, and is then left out of the blast. If it is not damageable, the
// ignore argument is null and excludes no one.
void ProjectileEntity::DetonateStuck(vireo::GameEntity& entity) {
    const data::Weapon& weapon = *_weaponInfo;
    if (weapon.DamageRadius <= 0.0f) return;
    auto* damageable = dynamic_cast<IDamageable*>(&entity);
    if (damageable != nullptr) {
        Deliver(*damageable, DamageMessage(ScaledDamage(static_cast<float>(weapon.Damage)),
                                           weapon.IsStun ? 1.0f : 0.0f, GetHeat(), weapon.CanGib,
                                           OwnerPlayer(), this, KillWeaponInfo(), Vector2D(0.0f, 10.0f)));
    }
    Explode(OwnerPlayer(), weapon.DamageRadius, weapon.Damage, damageable, KillWeaponInfo());
}

// The blast comes first, then at most one follow-up: fragmenting and incendiary together give a
// carpet of fire, fragmenting alone gives fragments, incendiary alone gives a single flame. That
// flame needs a surface facing upward (normal.Y above 0), so upright walls and ceilings get none.
void ProjectileEntity::EndOfFlightAtWall(const Vector2D& velocity, const Vector2D& normal) {
    const data::Weapon& weapon = *_weaponInfo;
    if (weapon.DamageRadius > 0.0f)
        Explode(OwnerPlayer(), weapon.DamageRadius, weapon.Damage, nullptr, KillWeaponInfo());
    if (weapon.IsFragmenting) {
        if (weapon.IsIncendiary) {
            Carpet(Position(), normal);
        } else {
            Fragment(velocity, normal);
        }
    } else if (weapon.IsIncendiary && normal.Y > 0.0f) {
        if (_flameEntityTemplate == nullptr) {
            LogError(MissingFlameTemplateText);
        } else {
            SpawnFlame(Position());
        }
    }
}

// There is no surface here, so no fire is laid, and the fragments carry on along the flight
// direction instead of being mirrored.
void ProjectileEntity::EndOfFlightByExpiry(const Vector2D& velocity) {
    const data::Weapon& weapon = *_weaponInfo;
    if (weapon.DamageRadius > 0.0f)
        Explode(OwnerPlayer(), weapon.DamageRadius, weapon.Damage, nullptr, KillWeaponInfo());
    if (weapon.IsFragmenting && !weapon.IsIncendiary) Fragment(velocity, std::nullopt);
}

// Damages every living, movable target in range with linear falloff, then sets off other exploding
// projectiles in the same range. The radius must be above zero because the falloff divides by it;
// the callers in this file check that.
void ProjectileEntity::Explode(PlayerEntity* instigator, float radius, std::int32_t damage,
                               IDamageable* ignore, const WeaponRef& killWeapon) {
    // Set before anything else because chains come back: if A sets off B and B's blast reaches A,
    // Detonate on A returns at this flag, which stops the recursion.
    _hasExploded = true;
    const Vector2D centre = Position();
    // A NaN distance would never compare greater than the radius, so without this return each
    // candidate would count as being in range.
    if (Vector2D::IsNaN(centre)) {
        LogError("Projectile had NaN pos when exploding!");
        return;
    }
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return;
    // Bomb blasts are credited to no player, and the cleared instigator is also handed on to the
    // projectiles they set off.
    if (killWeapon && killWeapon->ID == BombExplosionID) instigator = nullptr;
    const data::Weapon& weapon = *_weaponInfo;
    const float heat = GetHeat();
    const float knockback = KnockbackStrength();
    _tempExplodeList.clear();
    core->GetEntitiesOfType<IDamageable, IMoveableEntity>(_tempExplodeList);
    for (IDamageable* candidate : _tempExplodeList) {
        if (candidate == ignore || !candidate->IsAlive() || !candidate->CanTakeDamage()) continue;
        // The cast result is used unchecked; it relies on the query above asking for objects that
        // are both damageable and movable.
        const Vector2D offset = dynamic_cast<IMoveableEntity*>(candidate)->Position() - centre;
        const float d = offset.Magnitude();
        if (d > radius) continue;
        // Falls from 1 at the centre to 0 at the edge: at distance 2 of radius 8 it is 0.75, so 40
        // damage becomes 30 before the multipliers. A target exactly on the edge still gets a
        // message, with zero damage.
        const float falloff = 1.0f - d / radius;
        // At the centre the offset has no direction and dividing by d would fail, so the push goes
        // straight up.
        const Vector2D direction = MathUtils::ApproximatelyZero(d) ? Vector2D(0.0f, 1.0f) : offset / d;
        Deliver(*candidate, DamageMessage(ScaledDamage(falloff * static_cast<float>(damage)),
                                          weapon.IsStun ? falloff : 0.0f, falloff * heat, false, instigator,
                                          this, killWeapon, direction.Normalized() * (falloff * knockback)));
    }
    if (!weapon.IsExploding) return;
    // Candidates first: detonations destroy projectiles, which leave the core's list.
    _tempChainExplodeList.clear();
    for (IProjectile* other : core->Projectiles()) {
        auto* projectile = dynamic_cast<ProjectileEntity*>(other);
        if (projectile == nullptr || projectile == this || projectile->IsDestroyed() ||
            !projectile->_weaponInfo || !projectile->_weaponInfo->IsExploding) {
            continue;
        }
        // Comparing squares avoids a square root per projectile; the edge is included, as for
        // damage.
        if ((projectile->Position() - centre).SquareMagnitude() <= radius * radius) {
            _tempChainExplodeList.push_back(projectile);
        }
    }
    // The loop runs over a local copy because each Detonate can start further explosions. If B's
    // blast already set off C, the later call for C relies on Detonate's early return.
    const std::vector<ProjectileEntity*> chained = _tempChainExplodeList;
    for (ProjectileEntity* projectile : chained) projectile->Detonate(instigator, killWeapon);
}

// Sets this projectile off from outside its own flight. The instigator and source weapon pass
// unchanged through a chain, so later kills are reported under the weapon that began it; only an
// empty source falls back to this projectile's own kill weapon.
void ProjectileEntity::Detonate(PlayerEntity* instigator, WeaponRef sourceWeapon) {
    if (_hasExploded || IsDestroyed() || !_weaponInfo) return;
    SkyrendGameCore* core = GameInstance();
    // The message goes out first, while the projectile still exists and its network ID can be
    // read.
    if (core != nullptr && core->Room() != nullptr && !NetworkID().IsEmpty()) {
        auto writer = core->Room()->BeginMessage(MessageId(SkyrendNetworkMessages::MsgDestroyProjectile));
        writer->WriteUInt32(NetworkID().Value);
        core->Room()->EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
    }
    // Explode sets this too, but it is not called for a weapon without a damage radius.
    _hasExploded = true;
    if (!sourceWeapon) sourceWeapon = KillWeaponInfo();
    if (_weaponInfo->DamageRadius > 0.0f) {
        Explode(instigator, _weaponInfo->DamageRadius, _weaponInfo->Damage, nullptr, sourceWeapon);
    }
    ServerExplodeProjectile();
}

void ProjectileEntity::Fragment(const Vector2D& velocity, std::optional<Vector2D> normal) {
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr || _weaponInfo->ChildWeaponID == 0) return;
    const WeaponRef child = core->GameData().GetWeapon(_weaponInfo->ChildWeaponID);
    if (!child) return;
    const Vector2D mirrored = normal ? Bounce(velocity, *normal, 1.0f) : velocity;
    const Vector2D dir = mirrored.Normalized();
    const Vector2D base = dir * child->Force;
    const Vector2D side(dir.Y, -dir.X);
    // Seeding from the shot sequence makes the spread repeatable: copies of the projectile with
    // the same sequence draw the same numbers, as long as r1 and r2 are drawn in the same order
    // for each fragment. Sequence 3 gives seed 768.
    _rng.SetSeed(static_cast<std::uint32_t>(_shotSequence) * 256u);
    if (child->ShootAmount < 1) return;
    // Fragments are instantiated from the table entry this projectile's own spawn ID refers to,
    // not from the live projectile, whose flight state must not be copied.
    const auto* source =
        dynamic_cast<const ProjectileEntity*>(&core->Engine().EntityTable().FindBySpawnID(SpawnID()));
    if (source == nullptr) return;
    PlayerEntity* owner = OwnerPlayer();
    auto* pawn = owner != nullptr ? dynamic_cast<PawnEntity*>(owner->ControlledEntity()) : nullptr;
    // Starting slightly off the wall keeps the fragments from beginning their flight inside the
    // surface just hit.
    const Vector2D at = normal ? Position() + *normal * FragmentSurfaceOffset : Position();
    for (std::int32_t i = 0; i < child->ShootAmount; ++i) {
        const auto r1 = static_cast<float>(_rng.NextDouble());
        const auto r2 = static_cast<float>(_rng.NextDouble());
        // r1 only adds speed forward, while r2 is centred: 0.5 gives no sideways part, 0.75 gives
        // one FragmentRandomVelocity along side, and 0 gives two against it.
        const Vector2D v = base + dir * (FragmentRandomVelocity * r1) +
                           side * (FragmentRandomVelocity * (2.0f * r2 - 1.0f) * 2.0f);
        ProjectileEntity& fragment = core->Instantiate<ProjectileEntity>(source);
        fragment.SetPosition(at);
        fragment.SetWeaponInfo(child);
        fragment._parentWeapon = KillWeaponInfo();
        fragment._isFragment = true;
        // Each fragment takes its own shot ID, so the fragments do not share one sequence number.
        if (pawn != nullptr) fragment._shotSequence = pawn->GetNextShotID();
        fragment._isDoubleDamage = _isDoubleDamage;
        fragment.Fire(owner, v, 0.0f, !IsServer(), _wasFiredByCharacter);
    }
}

// Needs a floor within CarpetFloorProbe straight below the impact, or no fire is laid at all. The
// tangent is the floor normal turned by a quarter: (0, 1) gives (1, 0), and the two signs walk it
// right and left.
void ProjectileEntity::Carpet(const Vector2D& position, const Vector2D& normal) {
    if (_flameEntityTemplate == nullptr) {
        LogError(MissingFlameTemplateText);
        return;
    }
    Arena* arena = CurrentArena();
    if (arena == nullptr) return;
    RayHit2D floor;
    if (!arena->Raycast(position, position + Vector2D(0.0f, -CarpetFloorProbe), CollisionMask, floor)) return;
    SpawnFlame(floor.Point);
    const Vector2D start = position + normal * CarpetLift;
    const Vector2D tangent(floor.Normal.Y, -floor.Normal.X);
    WalkCarpet(start, tangent, floor.Normal, 1.0f);
    WalkCarpet(start, tangent, floor.Normal, -1.0f);
}

// Takes steps of one tangent length, keeping p lifted off the surface so that the rays do not
// start inside it. After each flame, position, tangent and normal are taken from the surface
// found, which lets the fire follow slopes.
void ProjectileEntity::WalkCarpet(Vector2D p, Vector2D t, Vector2D n, float sign) {
    Arena* arena = CurrentArena();
    if (arena == nullptr) return;
    for (int step = 0; step < CarpetStepsEachWay; ++step) {
        const Vector2D target = p + t * sign;
        RayHit2D blocked;
        // An obstacle becomes the new ground. On a ramp the walk goes on uphill; at an upright
        // wall with normal (-1, 0) the probe below finds that wall, its normal.Y is 0, and the
        // walk ends.
        if (arena->Raycast(p, target, CollisionMask, blocked)) {
            p = blocked.Point + blocked.Normal * CarpetLift;
            t = Vector2D(blocked.Normal.Y, -blocked.Normal.X);
            n = blocked.Normal;
        } else {
            p = target;
        }
        RayHit2D surface;
        if (!arena->Raycast(p, p - n * CarpetFloorProbe, CollisionMask, surface) || surface.Normal.Y <= 0.0f)
            return;
        SpawnFlame(surface.Point);
        p = surface.Point + surface.Normal * CarpetLift;
        t = Vector2D(surface.Normal.Y, -surface.Normal.X);
        n = surface.Normal;
    }
}

// Looks for the owner's nearest flame within half a flame radius and replaces it, so repeated hits
// renew a fire. With Radius 1 the reach is 0.5: a flame 0.3 away is replaced, one 0.8 away stays.
// Flames of other owners are left alone.
void ProjectileEntity::SpawnFlame(const Vector2D& position) {
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr || _flameEntityTemplate == nullptr) return;
    PlayerEntity* owner = OwnerPlayer();
    const float reach = _flameEntityTemplate->Radius * 0.5f;
    _tempFlameList.clear();
    core->GetEntitiesOfType<FlameEntity>(_tempFlameList);
    FlameEntity* nearest = nullptr;
    // The starting value doubles as the range limit, so a flame out of reach can never become the
    // nearest.
    float nearestSqr = reach * reach;
    for (FlameEntity* flame : _tempFlameList) {
        if (flame->IsDestroyed() || flame->Owner() != owner) continue;
        const float sqr = (flame->Position() - position).SquareMagnitude();
        if (sqr <= nearestSqr) {
            nearest = flame;
            nearestSqr = sqr;
        }
    }
    Vector2D at = position;
    if (nearest != nullptr) {  // fire does not stack: the new flame takes the old one's place
        at = nearest->Position();
        core->Despawn(*nearest);
        nearest->Destroy();
    }
    FlameEntity& flame = core->Instantiate<FlameEntity>(_flameEntityTemplate);
    flame.SetPosition(at);
    flame.SetOwner(owner);
    flame.WeaponInfo = KillWeaponInfo();
    core->Spawn(flame);
}

// Shows the explosion once; later calls return at _exploded. The predicted push uses the same
// linear falloff as Explode and applies only to the owner's own pawn, when that owner is the local
// player.
void ProjectileEntity::ClientExplodeProjectile(ProjectileExplodeCause cause, const Vector2D& hitNormal,
                                               bool predictForce) {
    if (_exploded) return;
    _exploded = true;
    PlayerEntity* owner = OwnerPlayer();
    if (predictForce && _weaponInfo && _weaponInfo->DamageRadius > 0.0f && IsLocalPlayer(owner)) {
        if (auto* pawn = dynamic_cast<PawnEntity*>(owner->ControlledEntity())) {
            const Vector2D offset = pawn->Position() - Position();
            const float d = offset.Magnitude();
            const float radius = _weaponInfo->DamageRadius;
            if (d <= radius) {
                const Vector2D direction = d <= MathUtils::EPSILON ? Vector2D(0.0f, 1.0f) : offset / d;
                pawn->AddForce(direction * ((1.0f - d / radius) * KnockbackStrength()));
            }
        }
    }
    // Listeners are told before any removal below, while the projectile is still in place.
    Events().OnClientProjectileExploded.Fire(cause, hitNormal);
    // A predicted projectile lingers on the stick timer, another is removed at once if already
    // marked for it, and the rest are marked for removal at despawn.
    if (_isPredicted) {
        _stickExplodeTimer = PredictedLingerTime;
    } else if (_shouldDestroyOnPredict) {
        DestroyClientCopy();
    } else {
        _shouldDestroyOnDespawn = true;
    }
}

}  // namespace skyrend::game
