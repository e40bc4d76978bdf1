/*
 * Computes world placement lazily: changing a local value marks the transform and its subtree
 * stale, and the next world read recomputes through the parent chain. World setters convert to
 * local values through the parent and store those, so the local values are the source of truth.
 * Parenting and sibling order are handed to the current World.
 */
#include "engine/Transform.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/GameObject.h"
#include "engine/detail/World.h"

namespace engine {

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    return detail::World::Current().SetParent(*this, parent, worldPositionStays);
}

Transform& Transform::GetRoot() {
    Transform* t = this;
    while (t->_parent != nullptr) {
        t = t->_parent;
    }
    return *t;
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= _children.size()) {
        throw std::out_of_range("Transform child index " + std::to_string(index) + " is out of range (" +
                                std::to_string(_children.size()) + " children)");
    }
    return *_children[index];
}

// Counts the transform itself, so t.IsChildOf(t) is true.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::InvalidateSubtree() {
    _worldStale = true;
    // Goes through Invalidate rather than recursing directly, so a branch that is already stale is
    // not walked again.
    for (Transform* child : _children) child->Invalidate();
}

void Transform::UpdateWorld() const {
    if (!_worldStale) return;
    if (_parent == nullptr) {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    } else {
        // The parent must be current first, since its cached rotation and scale are read directly
        // below.
        _parent->UpdateWorld();
        _worldPosition = _parent->TransformPoint(_localPosition);
        _worldRotation = _parent->_worldRotation * _localRotation;
        _worldScale = Vector3::Scale(_parent->_worldScale, _localScale);
    }
    _worldStale = false;
}

Vector3 Transform::GetPosition() const {
    UpdateWorld();
    return _worldPosition;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(_parent == nullptr ? position : _parent->InverseTransformPoint(position));
}

Quaternion Transform::GetRotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(_parent == nullptr ? rotation : Quaternion::Inverse(_parent->GetRotation()) * rotation);
}

Vector3 Transform::GetLossyScale() const {
    UpdateWorld();
    return _worldScale;
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    UpdateWorld();
    // Scale, then rotate, then move: with scale 2, no rotation and position (10, 0, 0), local (3,
    // 0, 0) becomes (16, 0, 0).
    return _worldRotation * Vector3::Scale(_worldScale, localPoint) + _worldPosition;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    // Undoes TransformPoint in reverse order: (16, 0, 0) less the position is (6, 0, 0), and
    // dividing by scale 2 gives (3, 0, 0).
    return Vector3::InverseScale(Quaternion::Inverse(GetRotation()) * (worldPoint - GetPosition()),
                                 GetLossyScale());
}

}  // namespace engine

namespace engine {

int Transform::GetSiblingIndex() const {
    return detail::World::Current().GetSiblingIndex(*this);
}

void Transform::SetSiblingIndex(int index) {
    detail::World::Current().SetSiblingIndex(*this, index);
}

void Transform::SetAsLastSibling() {
    // Relies on SetSiblingIndex clamping to the last place.
    SetSiblingIndex(std::numeric_limits<int>::max());
}

}  // namespace engine
