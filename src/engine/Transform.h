#pragma once
// Placement of a GameObject and its place in the hierarchy. Every GameObject has exactly one.
// World values combine the parent chain: position = parent rotation * (parent scale * local
// position) + parent position; rotation = parent rotation * local rotation; scale is the
// product of the local scales (exact for uniform scales, which is what 2D objects use).
// The world values are kept once computed, until this transform's or an ancestor's local values or
// parent change (main thread only, as every scene object).

#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/detail/EngineKey.h"

namespace engine {

class Transform final : public Component {
public:
    explicit Transform(detail::EngineKey) {}

    // Changes the parent; nullptr makes the object a root of its scene. With
    // worldPositionStays the world placement is kept, otherwise the local one. Moving under a
    // parent in another scene moves the object to that scene. Refused (with a logged error,
    // returning false) for a parent that is this transform, one of its descendants, or dead.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* GetParent() const { return _parent; }
    Transform& GetRoot();
    std::size_t ChildCount() const { return _children.size(); }
    // Throws std::out_of_range for a bad index.
    Transform& GetChild(std::size_t index) const;
    bool IsChildOf(const Transform& ancestor) const;
    // Place among the parent's children (or the scene's roots); drawing order of UI siblings.
    int GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vector3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) {
        _localPosition = position;
        Invalidate();
    }
    Quaternion GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) {
        _localRotation = rotation;
        Invalidate();
    }
    Vector3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) {
        _localScale = scale;
        Invalidate();
    }
    Vector3 GetLocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 GetPosition() const;
    void SetPosition(Vector3 position);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 GetLossyScale() const;

    Vector3 TransformPoint(Vector3 localPoint) const;
    // A zero scale component maps to 0 on that axis.
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;

private:
    friend class GameObject;
    friend class detail::World;

    // Marks the world values of this transform and its descendants to be computed again. A transform whose
    // values are stale has stale descendants too, so the walk stops there.
    void Invalidate() {
        if (!_worldStale) InvalidateSubtree();
    }
    void InvalidateSubtree();
    void UpdateWorld() const;

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{};
    Quaternion _localRotation{};
    Vector3 _localScale = Vector3::One();
    mutable Vector3 _worldPosition{};
    mutable Quaternion _worldRotation{};
    mutable Vector3 _worldScale = Vector3::One();
    mutable bool _worldStale = true;
};

}  // namespace engine
