#include "game/arena/CharacterController2D.h"

#include "game/arena/CollisionUtils.h"
#include "game/core/MathUtils.h"

namespace skyrend::game {

namespace {

// Ground counts as steep above sin(60 degrees) radians (about 49.6 degrees); after sliding, ground up to 60
// degrees holds the circle again.
constexpr float SixtyDegrees = 1.0471976f;

}  // namespace

CharacterController2D::CharacterController2D(ICollider& staticCollision, float radius) noexcept
    : _collision(&staticCollision), _radius(radius) {}

float CharacterController2D::Slope() const {
    return _hitGround ? MathUtils::Acos(_lastRayHit.Normal.Y) : 0.0f;
}

bool CharacterController2D::Sweep(const Vector2D& start, const Vector2D& delta, bool record, int& iterations,
                                  Vector2D& position, Vector2D& velocity) {
    if (Vector2D::Dot(delta, delta) == 0.0f) {
        position = start;
        velocity = Vector2D::Zero;
        return false;
    }
    const Vector2D dir = delta.Normalized();
    position = start + delta;
    velocity = delta;
    // Twice the displacement, so contacts just beyond this step are seen and the skin can be kept.
    RayHit2D hit;
    if (!_collision->SweepCircle(start, start + delta * 2.0f, _radius, CollisionUtils::MaskAll, hit))
        return false;
    const float length = delta.Magnitude();
    if (hit.Distance > length + Skin) return false;

    const float d = hit.Distance - Skin;  // negative when the circle started closer than the skin
    if (record) {
        _lastRayHit = hit;
        _lastRayHit.Distance = d;
        _lastRayHit.Normal = (start + dir * d - hit.Point).Normalized();
    }
    position = start + dir * d;
    const float rem = length - d;
    if (rem <= MathUtils::EPSILON) {
        velocity = Vector2D::Zero;
        return true;
    }
    // The leftover slides along the collider's own normal, not the recorded contact normal.
    velocity = ProjectOnLine(dir, hit.Normal) * rem;
    if (iterations < MAX_ITER) {
        ++iterations;
        const Vector2D from = position;
        const Vector2D slide = velocity;
        Sweep(from, slide, record, iterations, position, velocity);
    }
    return true;
}

void CharacterController2D::Move(const Vector2D& delta, bool preventSliding, bool reground) {
    int iterations = 0;
    Vector2D position;
    Vector2D velocity;

    _collided = Sweep(_position, Vector2D(delta.X, 0.0f), false, iterations, position, velocity);
    _position = position;
    _velocity = velocity;

    if (reground) {
        Vector2D stepped;
        const bool found = StepDown(_position, RegroundStep, stepped);
        _hitGround = found;
        _collided = _collided || found;
        if (!found) {
            _hitCeiling = false;
            return;
        }
        _hitCeiling = delta.Y > 0.0f;
        _position = stepped;
    } else {
        if (preventSliding) iterations = MAX_ITER;
        const bool hit = Sweep(_position, Vector2D(0.0f, delta.Y), true, iterations, position, velocity);
        _position = position;
        _velocity = velocity;
        _hitGround = hit && delta.Y <= 0.0f;
        _collided = _collided || hit;
        _hitCeiling = hit && delta.Y > 0.0f;
    }

    // Steep ground: slide the whole requested displacement along it. In regrounding mode the normal tested
    // here is the one an earlier move recorded, because neither the horizontal sweep nor the step down
    // records.
    if (_hitGround && MathUtils::Acos(_lastRayHit.Normal.Y) > MathUtils::Sin(SixtyDegrees)) {
        const Vector2D n = _lastRayHit.Normal;
        const Vector2D slide = delta - n * Vector2D::Dot(n, delta);
        const RayHit2D kept = _lastRayHit;
        const bool hit = Sweep(_position, slide, true, iterations, position, velocity);
        _position = position;
        _velocity = velocity;
        _hitGround = slide.Y <= 0.0f && hit && MathUtils::Acos(_lastRayHit.Normal.Y) <= SixtyDegrees;
        _lastRayHit = kept;
    }
}

void CharacterController2D::SimpleSweep(const Vector2D& delta) {
    int iterations = 0;
    Vector2D position;
    Vector2D velocity;
    _collided = Sweep(_position, delta, true, iterations, position, velocity);
    _position = position;
}

bool CharacterController2D::StepDown(float step) {
    Vector2D position;
    if (!StepDown(_position, step, position)) return false;
    _position = position;
    return true;
}

bool CharacterController2D::StepDown(const Vector2D& from, float step, Vector2D& position) {
    position = from;
    RayHit2D hit;
    if (!_collision->SweepCircle(from, from + Vector2D(0.0f, -step), _radius, CollisionUtils::MaskAll, hit)) {
        return false;
    }
    position = from + Vector2D(0.0f, -1.0f) * (hit.Distance - Skin);
    _groundNormal = (_position - hit.Point).Normalized();
    return true;
}

}  // namespace skyrend::game
