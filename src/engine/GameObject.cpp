/*
 * Creation, attaching and activity changes go through the current World, which keeps the scene
 * bookkeeping; the object itself holds its components and cached state. The constructor puts the
 * Transform in first and the destructor removes it last. The searches filter the list from All(),
 * which is fetched anew on each call, so their cost grows with the number of objects.
 */
#include "engine/GameObject.h"

#include <string>

#include "engine/Console.h"
#include "engine/detail/World.h"

namespace engine {

GameObject& GameObject::Create(std::string name) {
    // The null scene leaves the choice of scene to the world.
    return detail::World::Current().CreateGameObject(std::move(name), nullptr);
}

GameObject& GameObject::Create(std::string name, Scene& scene) {
    return detail::World::Current().CreateGameObject(std::move(name), &scene);
}

GameObject::GameObject(detail::EngineKey key, std::string name, Scene& scene)
    : Object(std::move(name)), _scene(&scene) {
    auto transform = std::make_unique<Transform>(key);
    // Component's accessors dereference this pointer, so it is set before the Transform can be
    // reached.
    transform->_gameObject = this;
    // Taken before the move below, which leaves the local pointer null.
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

// Popping one by one fixes the order, which the vector's own destructor leaves unspecified.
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
    // On an object that is no longer alive the call does nothing.
    if (IsAlive()) {
        detail::World::Current().SetActive(*this, active);
    }
}

bool GameObject::ActiveInHierarchy() const {
    return _activeInHierarchy;
}

}  // namespace engine

namespace engine {

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Console::LogError("A layer must be between 0 and 31; '" + GetName() + "' keeps layer " +
                          std::to_string(_layer));
        return;
    }
    _layer = layer;
}

std::vector<GameObject*> GameObject::All() {
    return detail::World::Current().AllGameObjects();
}

// The name must match exactly, including case; with duplicates the earliest in All() wins.
GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* object : All()) {
        if (object->ActiveInHierarchy() && object->GetName() == name) {
            return object;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* object : All()) {
        if (object->ActiveInHierarchy() && object->CompareTag(tag)) {
            return object;
        }
    }
    return nullptr;
}

// Keeps the order of All(); the result is empty when nothing matches.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (GameObject* object : All()) {
        if (object->ActiveInHierarchy() && object->CompareTag(tag)) {
            found.push_back(object);
        }
    }
    return found;
}

}  // namespace engine
