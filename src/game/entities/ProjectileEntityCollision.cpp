// The projectile against the world: one move against the arena (pass, bounce, stop, drill, portal), the hit
// sweep against moving entities with lag compensation, and sticking.

#include <cmath>
#include <optional>

#include "game/ai/SentryRobot.h"
#include "game/arena/Arena.h"
#include "game/arena/ICollider.h"
#include "game/arena/PortalAnchor.h"
#include "game/core/IMatchRoom.h"
#include "game/core/MathUtils.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/EntityKinds.h"
#include "game/entities/IPlayableEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "game/modes/IGameMode.h"

namespace skyrend::game {
namespace {

// Keeps a resting point just off the surface, so the next ray does not begin on it. Subtracted
// instead of added, it places a drilling shot just behind the surface.
constexpr float SurfaceOffset = 0.01f;
// Half the side of the box for the coarse portal query; FindPortalAt then tests the exact bounds.
constexpr float PortalQueryHalfExtent = 1.5f;

// Keeps the shooter's own entity in the present while the rest of the engine is rewound for a hit sweep:
// the shot left from where the shooter is now. Restores the previous setting when the sweep ends.
class RewindExclusion {
public:
    // A shooter that is not playable, or is absent, leaves _playable null, and then neither
    // constructor nor destructor changes anything.
    explicit RewindExclusion(vireo::GameEntity* shooter) : _playable(KindOf<IPlayableEntity>(shooter)) {
        if (_playable == nullptr) return;
        _previous = _playable->DisableRewinding();
        _playable->SetDisableRewinding(true);
    }
    ~RewindExclusion() {
        if (_playable != nullptr) _playable->SetDisableRewinding(_previous);
    }
    // A copy would restore the setting a second time, possibly while the original still needs it.
    RewindExclusion(const RewindExclusion&) = delete;
    RewindExclusion& operator=(const RewindExclusion&) = delete;

private:
    IPlayableEntity* _playable;
    bool _previous = false;
};

}  // namespace

// Mirrors the velocity at the surface and scales it. Velocity (3, -4) on normal (0, 1) has d = -4
// and mirrors to (3, 4); restitution 0.5 makes that (1.5, 2).
Vector2D ProjectileEntity::Bounce(const Vector2D& velocity, const Vector2D& normal, float restitution) {
    const float d = Vector2D::Dot(velocity, normal);
    if (MathUtils::ApproximatelyZero(d)) return Vector2D::Zero;  // a grazing hit stops
    return (velocity - normal * (2.0f * d)) * restitution;
}

// Moves by one displacement and resolves at most one wall hit, updating position, velocity and
// drill state together. Stopped means that the speed is near zero afterwards, which can be true
// without any hit.
ProjectileEntity::MoveResult ProjectileEntity::Move(const Vector2D& displacement) {
    MoveResult result;
    const Vector2D start = Position();
    Vector2D end = start + displacement;
    // A NaN would spread into every later position, so the move is refused and the projectile
    // stays where it was.
    if (Vector2D::IsNaN(start)) {
        LogError("Projectile has NaN position! Failed to move");
        return result;
    }
    if (Vector2D::IsNaN(end)) {
        LogError("Projectile has NaN endpos! Failed to move (delta: {0})", displacement.ToString());
        return result;
    }
    Arena* arena = CurrentArena();
    RayHit2D hit;
    // Without an arena there is nothing to hit, and the whole displacement is taken.
    if (arena == nullptr || !arena->Raycast(start, end, CollisionMask, hit)) {
        SetPosition(end);
        result.Stopped = MathUtils::ApproximatelyZero(_velocity.Magnitude());
        return result;
    }
    // Portals are tried before the wall reacts, since a portal's surface would otherwise bounce or
    // stop the shot.
    if (MoveThroughPortals(hit.Point + hit.Normal * SurfaceOffset)) {
        result.Teleported = true;
        result.Stopped = MathUtils::ApproximatelyZero(_velocity.Magnitude());
        return result;
    }

    const data::Weapon& weapon = *_weaponInfo;
    const bool bounces = MathUtils::NonZero(weapon.ForceBounce);
    std::optional<Vector2D> exitPosition;
    if (bounces || IsBoomerang() || weapon.IsDrilling) {
        result.Normal = hit.Normal;
        _lastHitNormal = hit.Normal;
        const Vector2D before = _velocity;
        // Share of the speed kept inside a wall. The damping must lie strictly between 0 and 1 to
        // drill, which also keeps the division on the way out away from zero.
        const float keep = 1.0f - weapon.DrillDampening;
        const bool canDrill = weapon.IsDrilling && weapon.DrillDampening > 0.0f &&
                              weapon.DrillDampening < 1.0f && !_traversedWall;
        bool drilling = canDrill && _inWall;
        Vector2D rayStart = start;  // where the ray of the current hit began
        // A head-on hit gives a dot product near -1 and a grazing one near 0, so only hits steep
        // enough may enter the wall.
        if (canDrill && !_inWall &&
            Vector2D::Dot(_velocity.Normalized(), hit.Normal) < DrillingMaxDotProduct) {
            const Vector2D from = hit.Point + hit.Normal * SurfaceOffset;
            RayHit2D probe;
            // Counts the surfaces crossed within the greatest thickness that can be drilled,
            // starting just outside. Two, the near and the far side, is even and means the shot
            // can come out; one means the ray ends inside, so the wall is too thick and the shot
            // reacts as if it could not drill.
            const std::int32_t crossed =
                arena->Raycast(from, from + displacement.Normalized() * DrillingPlatformMaxThickness,
                               CollisionMask, probe)
                    ? probe.TotalHits
                    : 0;
            if (crossed % 2 == 0) {
                _inWall = true;
                _velocity = _velocity * keep;
                // The rest of this tick is flown at the damped speed from just outside the wall,
                // and the second ray counts the surfaces this shorter step really crosses.
                end = from + displacement * keep;
                RayHit2D entry;
                if (arena->Raycast(from, end, CollisionMask, entry)) {
                    entry.Normal = hit.Normal;
                    hit = entry;
                } else {
                    // The damped step ends short of the surface: enter just behind it instead of stalling.
                    hit.TotalHits = 1;
                    end = hit.Point - hit.Normal * SurfaceOffset;
                }
                rayStart = from;
                drilling = true;
            }
        }
        if (drilling) {
            // The parity of the count tells inside from outside. Entering adds 1 and leaving later
            // makes it 2, while a thin wall crossed in one step adds 2 at once.
            _hitCount += hit.TotalHits;
            if (_hitCount % 2 == 0) {  // the far side is behind
                _inWall = false;
                // Bars any further drilling, so a projectile passes through one wall at most.
                _traversedWall = true;
                // Undoes the damping of the entry: with keep 0.75, a speed of 20 drops to 15 in
                // the wall and returns to 20.
                _velocity = _velocity / keep;
                // Out just beyond the last surface crossed, which is the far side even when one step
                // crossed the whole wall (the nearest crossing would be the entry surface then).
                RayHit2D back;
                exitPosition = arena->Raycast(end, rayStart, CollisionMask, back)
                                   ? back.Point + back.Normal * SurfaceOffset
                                   : hit.Point - hit.Normal * SurfaceOffset;
            }
        } else if (IsBoomerang()) {
            // Reversal takes precedence over bouncing for a weapon that has both.
            BoomerangReverseDirection();
        } else if (bounces) {
            // The factor 2 makes a ForceBounce of 0.5 a bounce without loss; smaller values slow
            // the shot and larger ones speed it up.
            _velocity = Bounce(_velocity, hit.Normal, 2.0f * weapon.ForceBounce);
        }
        // Judged by the speed before the hit, so a projectile that barely creeps along does not
        // report a bounce each tick.
        result.Bounced = bounces && before.SquareMagnitude() >= MinBounceThresholdSqr;
    } else {
        // With no reaction to walls the shot ends here; the zero velocity is what makes Stopped
        // true below.
        _velocity = Vector2D::Zero;
        result.Normal = hit.Normal;
        _lastHitNormal = hit.Normal;
    }
    // Inside a wall the projectile goes to the end of its step. Otherwise it rests just outside a
    // surface: the far side after drilling through, else the one it hit.
    if (_inWall) {
        SetPosition(end);
    } else {
        SetPosition(exitPosition.value_or(hit.Point + hit.Normal * SurfaceOffset));
    }
    result.Stopped = MathUtils::ApproximatelyZero(_velocity.Magnitude());
    return result;
}

// The box query collects candidates into the caller's reusable buffer, and the first whose bounds
// contain the point is returned, or null. The portal is not owned by the caller.
const PortalAnchor* ProjectileEntity::FindPortalAt(Arena& arena, const Vector2D& point, float halfExtent,
                                                   std::vector<PortalAnchor*>& scratch) {
    scratch.clear();
    arena.QueryPortals(scratch, AABB2D(point, Vector2D(halfExtent, halfExtent)));
    for (const PortalAnchor* portal : scratch) {
        if (portal->Bounds().Contains(point)) return portal;
    }
    return nullptr;
}

// Turns the heading by the difference between the two portals' angles and returns a direction
// without speed. Heading (1, 0) gives a = 90; with an entry angle of 0 and an exit angle of 90 the
// rotation is 180 degrees.
Vector2D ProjectileEntity::PortalExitDirection(const Vector2D& velocity, const PortalAnchor& entry,
                                               const PortalAnchor& exit) {
    const Vector2D heading = velocity.Normalized();
    const float a = MathUtils::WrapAngle(std::atan2(heading.Y, heading.X) * MathUtils::Rad2Deg + 90.0f);
    return Vector2D::Rotate(Vector2D(0.0f, 1.0f), a - entry.Angle + exit.Angle);
}

// Does nothing on a client or without a room. The reader must take the fields in this same order,
// and as the channel is unreliable the message may be lost.
void ProjectileEntity::SendPortalHit(SkyrendGameCore& core, const PortalAnchor& entry,
                                     const PortalAnchor& exit) {
    IMatchRoom* room = core.Room();
    if (!core.IsServer() || room == nullptr) return;
    auto writer = room->BeginMessage(MessageId(SkyrendNetworkMessages::MsgPortalHit));
    writer->WriteUInt16(static_cast<std::uint16_t>(entry.PortalID));
    writer->WriteUInt16(static_cast<std::uint16_t>(exit.PortalID));
    writer->WriteBool(false);
    room->EndMessage(std::move(writer), vireo::QoSChannel::Unreliable);
}

// Returns true only if the projectile was moved, in which case Move must not go on to handle the
// wall hit.
bool ProjectileEntity::MoveThroughPortals(const Vector2D& point) {
    if (!_weaponInfo->CanTeleport || HasTeleported) return false;
    Arena* arena = CurrentArena();
    if (arena == nullptr) return false;
    const PortalAnchor* entry = FindPortalAt(*arena, point, PortalQueryHalfExtent, _tempPortalAnchors);
    if (entry == nullptr || entry->DestinationPortalAnchor == nullptr) return false;
    const PortalAnchor& exit = *entry->DestinationPortalAnchor;
    TouchedPortal = entry;
    // Later calls return at the top once this is set, which keeps a shot from bouncing back and
    // forth between two linked portals.
    HasTeleported = true;
    // Direction and speed are both read before the velocity is overwritten, so the shot leaves as
    // fast as it came.
    const Vector2D direction = PortalExitDirection(_velocity, *entry, exit);
    const float speed = _velocity.Magnitude();
    SetPosition(exit.Position + direction * _weaponInfo->ProjectileSize);
    _velocity = direction * speed;
    if (SkyrendGameCore* core = GameInstance()) SendPortalHit(*core, *entry, exit);
    return true;
}

// Decides whether the sweep may hit a collider: it must be damageable, alive, open to damage and
// not yet in _tempHitList, and neither the shooter's own entity nor on the given team.
bool ProjectileEntity::ProjectileHitscanFilter(ICollider& collider, GameTeam team) {
    auto* damageable = KindOf<IDamageable>(&collider);
    if (damageable == nullptr) return false;
    PlayerEntity* owner = OwnerPlayer();
    if (owner != nullptr) {
        // Without teams nothing else keeps a player's own sentries and drones out of the player's fire.
        const SkyrendGameCore* core = GameInstance();
        const IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
        if (mode == nullptr || !mode->IsTeamBased()) {
            auto* robot = KindOf<SentryRobot>(&collider);
            if (robot != nullptr && robot->Owner() == owner) return false;
        }
    }
    if (owner != nullptr && KindOf<vireo::GameEntity>(&collider) == owner->ControlledEntity()) return false;
    // Every test here only asks; the cheap team test goes first, as it turns away about half the colliders.
    if (auto* ownable = KindOf<IOwnableEntity>(&collider)) {
        const PlayerEntity* victimOwner = ownable->Owner();
        if (victimOwner != nullptr && victimOwner->CompareTeam(team)) return false;
    }
    if (!damageable->IsAlive() || !damageable->CanTakeDamage()) return false;
    // Keeps a target that is already listed from being hit again on a later tick; the filter
    // itself adds nothing.
    return !_tempHitList.contains(damageable);
}

// Sweeps from start to end and leaves the victims in _tempCheckDamageList, which the caller reads
// after a true result. The list is cleared first, so every early return leaves it empty. Without
// an owner nothing is hit.
bool ProjectileEntity::CheckDamage(const Vector2D& start, const Vector2D& end) {
    _tempCheckDamageList.clear();
    PlayerEntity* owner = OwnerPlayer();
    if (owner == nullptr) return false;
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) {
        LogError("Projectile game/engine is null");
        return false;
    }
    vireo::GameEntity* shooter = owner->ControlledEntity();
    // Must exist before the rewind starts, so the shooter is already exempt, and it outlives the
    // restore below.
    const RewindExclusion exclusion(shooter);
    // Every rewind is restored below and nothing else restores: a restore without its rewind finds no
    // saved present and fails.
    const bool rewind = owner->OwnerClient != nullptr && shooter != nullptr && _lagCompRewindTime > 0.0f;
    // Sets the targets back to where they were _lagCompRewindTime ago. No return may be added
    // between here and the restore, or the engine would stay in the past.
    if (rewind) core->Engine().Rewind(Now() - _lagCompRewindTime);
    HitQueries queries(*core);
    const auto filter = [this](ICollider& collider, GameTeam team) {
        return ProjectileHitscanFilter(collider, team);
    };
    const float radius = _weaponInfo->ProjectileSize;
    // A penetrating shot collects everything on its path and keeps its position; any other takes a
    // single hit.
    if (_weaponInfo->IsPenetrating) {
        _rayHitList.clear();
        queries.CheckHitscanAll(start, end, radius, false, _rayHitList, filter, owner->Team);
        for (const RayHit2D& hit : _rayHitList) {
            if (auto* damageable = KindOf<IDamageable>(hit.HitCollider))
                _tempCheckDamageList.push_back(damageable);
        }
    } else {
        RayHit2D hit;
        if (queries.CheckHitscan(start, end, radius, false, hit, filter, owner->Team)) {
            if (auto* damageable = KindOf<IDamageable>(hit.HitCollider)) {
                // Pulls the projectile back to the point of contact, so what follows, such as an
                // explosion, happens at the target and not at the end of the step.
                SetPosition(hit.Point + hit.Normal * SurfaceOffset);
                _tempCheckDamageList.push_back(damageable);
            }
        }
    }
    if (rewind) core->Engine().Restore();
    return !_tempCheckDamageList.empty();
}

// Records the carrier and nothing else: the callers set the fuse, and ClientTickStuck resolves the
// reference again each tick.
void ProjectileEntity::Stick(vireo::GameEntity& entity) {
    _isStuckToEntity = true;
    _stuckEntity = vireo::GameEntityReference<vireo::GameEntity>(&entity);
}

}  // namespace skyrend::game
