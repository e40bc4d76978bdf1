/*
 * Places, sizes and fades a pawn's shadow projector. Make comes first, since the other methods
 * here return at once without a projector, and the template values it remembers are the base for
 * the later calculations. Tick settles visibility, then position, then the ray's size, normal and
 * distance, then the clip plane; a hidden pawn or missing arena bounds ends it early.
 */
#include "presentation/pawns/PawnGroundShadow.h"

#include "game/core/RayHit2D.h"

namespace skyrend::presentation {

namespace {

float SquaredDistance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

void PawnGroundShadow::Make(IPawnViewParts& parts, engine::Transform& parent) {
    if (_projector) return;
    _projector = parts.CreateShadow(parent);
    if (!_projector) return;
    // Tick overwrites these on the projector, so they are read once here, before the first change.
    _localPosition = _projector->Transform().GetLocalPosition();
    _size = _projector->OrthographicSize();
    _farClipPlane = _projector->FarClipPlane();
}

void PawnGroundShadow::SetActive(bool active) {
    if (!_projector) return;
    _lastCastTime = 0.0;
    _projector->SetActive(active);
}

void PawnGroundShadow::Tick(const Frame& frame, const online::IArenaQueries* arena) {
    if (!_projector) return;
    // A dead pawn's shadow stays under its ragdoll while the ragdoll shows.
    const bool ragdollShowing = frame.Ragdoll != nullptr && frame.Ragdoll->IsShowing();
    if (!frame.Visible && !ragdollShowing) {
        _projector->SetActive(false);
        return;
    }
    _projector->SetActive(true);
    engine::Vector3 point;
    engine::Transform* ragdollRoot = ragdollShowing ? frame.Ragdoll->RagdollRoot() : nullptr;
    if (ragdollRoot != nullptr) {
        point = ragdollRoot->GetPosition();
        // The offset is added along the world axes, since the ragdoll's root and not the
        // projector's parent is followed here.
        _projector->Transform().SetPosition(
            {point.x + _localPosition.x, point.y + _localPosition.y, point.z + _localPosition.z});
    } else {
        point = frame.PawnPosition;
        _projector->Transform().SetLocalPosition(_localPosition);
    }
    // Outside a room (no arena bounds) the shadow keeps its last state.
    if (arena == nullptr || !arena->Bounds()) return;
    // The distance is squared, so 0.01 means a move of 0.1; _previousPosition changes only with a
    // cast, so slow drift adds up until it passes that.
    if (SquaredDistance(point, _previousPosition) > 0.01f || frame.Now > _lastCastTime + RayCastInterval) {
        _previousPosition = point;
        _lastCastTime = frame.Now;
        game::RayHit2D hit;
        if (arena->Raycast({point.x, point.y}, {point.x, point.y - MaxRayCastDistance}, -1, hit)) {
            _projector->SetEnabled(true);
            // The 0.25 is one over MaxRayCastDistance and must change with it: a hit at 2 gives
            // half the template size, and a hit at 1 gives 0.75, then 1.125 after the near boost.
            float size = _size * ((MaxRayCastDistance - hit.Distance) * 0.25f);
            if (hit.Distance < 1.2f) size *= 1.5f;
            _projector->SetOrthographicSize(size);
            _groundNormal = hit.Normal;
            _distanceFromGround = hit.Distance;
        } else {
            _projector->SetEnabled(false);
            _distanceFromGround = std::numeric_limits<float>::max();
        }
    }
    // Starting from the template depth each tick keeps the fade from compounding: a FadePercent of
    // 0.25 leaves three quarters.
    float farClipPlane = _farClipPlane;
    if (frame.HiddenByDeath)
        farClipPlane = 0.0f;
    else if (frame.RagdollDespawning && frame.Ragdoll != nullptr)
        farClipPlane *= 1.0f - frame.Ragdoll->FadePercent();
    _projector->SetFarClipPlane(farClipPlane);
}

}  // namespace skyrend::presentation
