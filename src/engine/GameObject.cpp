#include "engine/GameObject.h"

#include "engine/detail/World.h"

namespace engine {

GameObject& GameObject::Create(std::string name) {
    return detail::World::Current().CreateGameObject(std::move(name), nullptr);
}

GameObject& GameObject::Create(std::string name, Scene& scene) {
    return detail::World::Current().CreateGameObject(std::move(name), &scene);
}

GameObject::GameObject(detail::EngineKey key, std::string name, Scene& scene)
    : Object(std::move(name)), _scene(&scene) {
    auto transform = std::make_unique<Transform>(key);
    transform->_gameObject = this;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Newest first, so the Transform is still there while other components are destroyed.
    while (!_components.empty()) {
        _components.pop_back();
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    detail::World::Current().AttachComponent(*this, std::move(component));
}

void GameObject::SetActive(bool active) {
    if (IsAlive()) {
        detail::World::Current().SetActive(*this, active);
    }
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = _transform; t != nullptr; t = t->GetParent()) {
        if (!t->GetGameObject()._activeSelf) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
