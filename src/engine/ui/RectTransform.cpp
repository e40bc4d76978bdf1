/*
 * Works out where a UI element sits: its size and pivot-relative rectangle from the parent's
 * rectangle, the anchors, the pivot and the size delta, and from those the local x and y of its
 * Transform. GetRect climbs to the root through ParentRect, and each level feeds RectWithin on the
 * way back down. The value setters store first and then run Apply, which moves this element alone;
 * its children keep their old local positions until they are applied themselves.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine::ui {

RectTransform* RectTransform::Parent() const {
    Transform* parent = GetTransform().GetParent();
    return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    _anchorMin = v;
    Apply();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    _anchorMax = v;
    Apply();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Apply();
}

void RectTransform::SetPivot(Vector2 v) {
    _pivot = v;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    _anchoredPosition = v;
    Apply();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    _sizeDelta = v;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Vector2 parent = [&] {
        const Rect r = ParentRect();
        return Vector2{r.width, r.height};
    }();
    // Solves RectWithin for the size delta: in a parent 400 wide with anchors at 0 and 0.5 the
    // span gives 200, so a size of 300 stores a delta of 100.
    if (axis == 0) {
        _sizeDelta.x = size - parent.x * (_anchorMax.x - _anchorMin.x);
    } else {
        _sizeDelta.y = size - parent.y * (_anchorMax.y - _anchorMin.y);
    }
    Apply();
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = Parent();
    return parent != nullptr ? parent->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    return RectWithin(ParentRect());
}

Rect RectTransform::RectWithin(const Rect& parent) const {
    const float w = parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    const float h = parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    // The pivot is the origin, so a width of 200 with pivot 0.25 runs from -50 to 150.
    return {-_pivot.x * w, -_pivot.y * h, w, h};
}

void RectTransform::Apply() {
    const RectTransform* parent = Parent();
    if (parent == nullptr) {
        return;
    }
    ApplyWithin(parent->GetRect());
}

// For a parent running from -200 to 200 with anchors 0 and 1 and pivot 0.5, the reference point
// lands at 0, and an anchored x of 10 gives a local x of 10.
void RectTransform::ApplyWithin(const Rect& p) {
    // The pivot's place: the anchor span's point under the pivot, then the anchored offset.
    const float ax = p.x + p.width * (_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x);
    const float ay = p.y + p.height * (_anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y);
    Transform& t = GetTransform();
    const Vector3 local = t.GetLocalPosition();
    t.SetLocalPosition({ax + _anchoredPosition.x, ay + _anchoredPosition.y, local.z});
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {Vector3{r.x, r.y, 0.0f}, Vector3{r.x, r.YMax(), 0.0f}, Vector3{r.XMax(), r.YMax(), 0.0f},
            Vector3{r.XMax(), r.y, 0.0f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Transform& t = GetTransform();
    for (Vector3& c : corners) {
        c = t.TransformPoint(c);
    }
    return corners;
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    if (!worldPositionStays) {
        GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, false);
        Apply();
        return;
    }
    // Taken before the Transform moves, since the corners depend on the old parent.
    const std::array<Vector3, 4> before = GetWorldCorners();
    if (!GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, true)) {
        return;
    }
    // At the root there is no parent rect to solve against, so size and anchored position keep
    // their values.
    if (parent == nullptr) {
        return;
    }
    // Solve size and anchored position so the corners land where they were (in the new
    // parent's local space, under its scale).
    const Transform& pt = parent->GetTransform();
    const Vector3 min = pt.InverseTransformPoint(before[0]);
    const Vector3 max = pt.InverseTransformPoint(before[2]);
    const Vector3 scale = GetTransform().GetLocalScale();
    // A zero scale counts as 1 to keep the division defined; a span of 300 at scale 1.5 becomes a
    // width of 200.
    const float sx = scale.x != 0.0f ? scale.x : 1.0f;
    const float sy = scale.y != 0.0f ? scale.y : 1.0f;
    const float w = (max.x - min.x) / sx;
    const float h = (max.y - min.y) / sy;
    const Rect p = parent->GetRect();
    _sizeDelta = {w - p.width * (_anchorMax.x - _anchorMin.x), h - p.height * (_anchorMax.y - _anchorMin.y)};
    // The pivot point is taken from the parent-space span, not from w and h, which have the scale
    // divided out.
    const float px = min.x + (max.x - min.x) * _pivot.x;
    const float py = min.y + (max.y - min.y) * _pivot.y;
    const float ax = p.x + p.width * (_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x);
    const float ay = p.y + p.height * (_anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y);
    _anchoredPosition = {px - ax, py - ay};
    Apply();
}

RectTransform& EnsureRectTransform(GameObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) {
        return *rt;
    }
    return object.AddComponent<RectTransform>();
}

}  // namespace engine::ui
