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

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Vector3 Transform::GetPosition() const {
    return _parent == nullptr ? _localPosition : _parent->TransformPoint(_localPosition);
}

void Transform::SetPosition(Vector3 position) {
    _localPosition = _parent == nullptr ? position : _parent->InverseTransformPoint(position);
}

Quaternion Transform::GetRotation() const {
    return _parent == nullptr ? _localRotation : _parent->GetRotation() * _localRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    _localRotation = _parent == nullptr ? rotation : Quaternion::Inverse(_parent->GetRotation()) * rotation;
}

Vector3 Transform::GetLossyScale() const {
    return _parent == nullptr ? _localScale : Vector3::Scale(_parent->GetLossyScale(), _localScale);
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    return GetRotation() * Vector3::Scale(GetLossyScale(), localPoint) + GetPosition();
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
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
    SetSiblingIndex(std::numeric_limits<int>::max());
}

}  // namespace engine
