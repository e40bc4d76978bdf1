#pragma once
// The placement of a UI element: a rectangle in its parent's rectangle. Anchors (normalised, in
// the parent rect) give the reference corners, the pivot (normalised, in the own rect) the point
// the anchored position and rotation refer to; sizeDelta is the size beyond the anchors' span.
// The element's Transform carries the resulting local position (z kept); the UI layout pass and
// every setter here keep it in step with the parent's rect.

#include <array>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace engine::ui {

class RectTransform final : public Component {
public:
    RectTransform() = default;

    // The RectTransform on the parent GameObject, nullptr at a root or under a plain object.
    RectTransform* Parent() const;

    Vector2 GetAnchorMin() const { return _anchorMin; }
    Vector2 GetAnchorMax() const { return _anchorMax; }
    Vector2 GetPivot() const { return _pivot; }
    Vector2 GetAnchoredPosition() const { return _anchoredPosition; }
    Vector2 GetSizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Sets sizeDelta so the rect gets that size along the axis (0 = x, 1 = y).
    void SetSizeWithCurrentAnchors(int axis, float size);

    // In local space, relative to the pivot.
    Rect GetRect() const;
    // The same inside a parent rect of `parent` (GetRect asks each parent up the tree for its own).
    Rect RectWithin(const Rect& parent) const;
    // Bottom-left, top-left, top-right, bottom-right in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;

    // Re-parents (nullptr: to the scene root). Keeping world placement keeps the corners where
    // they are on screen (the anchored position and size are recomputed against the new parent);
    // otherwise anchors, anchored position and size stay and the element moves with its parent.
    void SetParent(RectTransform* parent, bool worldPositionStays);

    // Recomputes the Transform's local x, y from the parent rect (the layout pass calls this
    // top-down; setters call it themselves). A root element's placement is left alone.
    void Apply();
    // Apply for a parent rect already known (a pass going down the tree hands each its parent's).
    void ApplyWithin(const Rect& parent);
    // The parent's rect; a root element (a canvas) has none and its placement is its own.
    Rect ParentRect() const;

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100.0f, 100.0f};
};

// The RectTransform of an object, added when it has none.
RectTransform& EnsureRectTransform(GameObject& object);

}  // namespace engine::ui
