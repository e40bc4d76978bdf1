/*
 * Forwards the transform and name calls to the owning GameObject, so _gameObject must be set
 * before any of them.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"

namespace engine {

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

const std::string& Component::GetName() const {
    return _gameObject->GetName();
}

void Component::SetName(std::string name) {
    _gameObject->SetName(std::move(name));
}

}  // namespace engine
