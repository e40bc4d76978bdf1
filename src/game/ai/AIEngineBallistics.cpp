// The aiming and visibility queries of the AI engine.

#include <algorithm>

#include "game/ai/AIEngine.h"
#include "game/arena/Arena.h"
#include "game/arena/CollisionUtils.h"
#include "game/core/MathUtils.h"
#include "game/core/SkyrendGameCore.h"
#include "netcode/commands/IDebugDrawer.h"
#include "netcode/entities/GameEntity.h"

namespace skyrend::game {
namespace {

constexpr float DebugArcStep = 0.1f;
constexpr float DebugArcDuration = 5.0f;

// Compares against a tolerance, so a tiny gravity counts as none and takes the straight-line
// branch.
bool IsZeroGravity(float gravity) noexcept {
    return MathUtils::ApproximatelyZero(gravity);
}

}  // namespace

// Simulates the shot in short segments from the owner's position. A segment that passes within
// threshold of the target is a hit, unless the arena blocks that segment first.
bool AIEngine::CheckProjectileArc(float launchAngle, float force, float gravity, float lifetime,
                                  const Vector2D& targetPosition, float threshold) const {
    const IMoveableEntity* body = OwnerMoveable();
    if (body == nullptr) return false;
    Vector2D p = body->Position();
    const float distance = (targetPosition - p).Magnitude();
    if (distance > _settings.ProjectileArcMaxDist) return false;
    // Without gravity the path is straight, so travel time replaces the simulation: distance 20 at
    // force 40 takes 0.5, which must be below lifetime. With zero force the division gives
    // infinity or NaN, and both fail the comparison.
    if (IsZeroGravity(gravity)) return distance / force < lifetime && HasLOS(targetPosition);

    const float dt = _settings.ProjectileArcSimDT;
    Vector2D u = Vector2D::Rotate({force, 0.0f}, launchAngle);
    Vector2D hitPos;
    if (lifetime > 0.0f) {
        float elapsed = 0.0f;
        do {
            // Moving by the velocity at the middle of the step puts every point on the true parabola; the
            // velocity at the start of a long step would carry the arc too high. The last step ends with the
            // projectile's life, so a long step does not follow it past where it expires.
            const float step = std::min(dt, lifetime - elapsed);
            const Vector2D next = p + Vector2D{u.X, u.Y - 0.5f * step * gravity} * step;
            if (!HasLOS(p, next, hitPos)) {
                // hitPos lies just in front of the obstacle, so a shot that stops beside the
                // target can still pass the closeness check after the loop.
                p = hitPos;
                break;
            }
            if (CollisionUtils::DistanceToLine(targetPosition, p, next, true) < threshold) return true;
            p = next;
            // Changed only after the move, because the midpoint formula above needs the velocity
            // from the start of the step. With u.Y 10, gravity 20 and step 0.1, the point rises
            // 0.9 and u.Y becomes 8.
            u.Y -= step * gravity;
            elapsed += step;
        } while (elapsed < lifetime);
    }
    // Judges the point where the flight ended, by impact or by expiry. The sight test rejects a
    // shot that stopped near the target but behind a wall. With a lifetime of zero, p is still the
    // owner's position.
    return (p - targetPosition).SquareMagnitude() < threshold * threshold &&
           HasLOS(p, targetPosition, hitPos);
}

bool AIEngine::HasLOS(const Vector2D& targetPos) const {
    const IMoveableEntity* body = OwnerMoveable();
    if (body == nullptr) return false;
    Vector2D hitPos;
    return HasLOS(body->Position(), targetPos, hitPos);
}

bool AIEngine::HasLOS(const Vector2D& startPos, const Vector2D& targetPos, Vector2D& hitPos) const {
    // hitPos is written on every path: the zero vector without an arena, targetPos when the way is
    // clear, the pulled-out contact point when it is blocked.
    auto* arena = _gameInstance != nullptr ? _gameInstance->LoadedArena() : nullptr;
    if (arena == nullptr) {
        hitPos = Vector2D::Zero;
        return false;
    }
    RayHit2D hit;
    const bool blocked = _settings.UseProjectileSweep
                             ? arena->SweepCircle(startPos, targetPos, LOSSweepRadius,
                                                  CollisionUtils::MaskPenetrateBridge, hit)
                             : arena->Raycast(startPos, targetPos, CollisionUtils::MaskPenetrateBridge, hit);
    // The push along the surface normal lets a follow-up query start at hitPos clear of the
    // surface just hit; CheckProjectileArc makes such a query after its loop.
    hitPos = blocked ? hit.Point + hit.Normal * HitPointPullOut : targetPos;
    return !blocked;
}

float AIEngine::GetWeaponRange(const data::Weapon& weapon) {
    return std::min(weapon.Range(), MaxDistanceFire);
}

void AIEngine::DebugProjectileArc(float projectileSpeed, float projectileGravity, float launchAngle) const {
    const IMoveableEntity* body = OwnerMoveable();
    vireo::IDebugDrawer* drawer = _ownerEntity != nullptr ? _ownerEntity->DebugDrawer() : nullptr;
    if (body == nullptr || drawer == nullptr) return;
    Vector2D p = body->Position();
    Vector2D u = Vector2D::Rotate({projectileSpeed, 0.0f}, launchAngle);
    for (float t = 0.0f; t < DebugArcDuration; t += DebugArcStep) {
        const Vector2D next = p + u * DebugArcStep;
        Vector2D hitPos;
        if (!HasLOS(p, next, hitPos)) {
            drawer->DrawLine(p.X, p.Y, hitPos.X, hitPos.Y);
            return;
        }
        drawer->DrawLine(p.X, p.Y, next.X, next.Y);
        u.Y -= projectileGravity * DebugArcStep;
        p = next;
    }
}

}  // namespace skyrend::game
