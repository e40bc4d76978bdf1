#pragma once
// A scene object: a name, a Transform, components and an active flag. Created with
// GameObject::Create (or Object::Instantiate) and owned by the engine; it owns its components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/MonoBehaviour.h"
#include "engine/Transform.h"
#include "engine/detail/EngineKey.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // Creates an active object at the root of the active scene (of the scene being built, while
    // a scene builder runs), or of `scene`. Throws std::logic_error when no engine runs and
    // std::invalid_argument for a scene that is not loaded or is being unloaded.
    static GameObject& Create(std::string name);
    static GameObject& Create(std::string name, Scene& scene);

    GameObject(detail::EngineKey, std::string name, Scene& scene);
    ~GameObject() override;

    // Constructs T on this object. For a MonoBehaviour, Awake and (when active and enabled)
    // OnEnable run before this returns, unless the object is inactive in the hierarchy or a
    // prefab recipe or scene builder is running (then they run when it ends). Throws
    // std::logic_error on a destroyed object.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    // First live component that is a T (T may be an interface), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (component->IsAlive()) {
                if (auto* match = dynamic_cast<T*>(component.get())) {
                    return match;
                }
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (component->IsAlive()) {
                if (auto* match = dynamic_cast<T*>(component.get())) {
                    found.push_back(match);
                }
            }
        }
        return found;
    }

    // Searches this object, then its descendants depth-first; inactive objects are skipped
    // unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (std::size_t i = 0; i < _transform->ChildCount(); ++i) {
            if (T* found =
                    _transform->GetChild(i).GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    // OnEnable/OnDisable run for the components whose state changes; deactivating ends the
    // routines of this object's and its children's components.
    void SetActive(bool active);
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;

    Scene& GetScene() const { return *_scene; }
    Transform& GetTransform() const { return *_transform; }

    // Object layer 0..31 (LayerMask names them); values outside are refused with a logged error.
    int GetLayer() const { return _layer; }
    void SetLayer(int layer);
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    // The first active object with that name (instantiated copies end in "(Clone)"), searching the
    // loaded scenes' hierarchies depth-first in order; nullptr when none.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Every live object of the loaded scenes (and the keep-across-loads scene), depth-first.
    static std::vector<GameObject*> All();

    // Calls fn(T&) for each live component that is a T, in order, without allocating.
    template <class T, class Fn>
    void ForEachComponent(Fn&& fn) const {
        for (const auto& component : _components) {
            if (component->IsAlive()) {
                if (auto* match = dynamic_cast<T*>(component.get())) {
                    fn(*match);
                }
            }
        }
    }

private:
    friend class detail::World;
    void Attach(std::unique_ptr<Component> component);

    std::vector<std::unique_ptr<Component>> _components;  // [0] is the Transform
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    // Kept by the world whenever an object's activity or parent changes: every ancestor active, itself too.
    bool _activeInHierarchy = true;
    bool _destroyQueued = false;
    bool _destroying = false;
};

}  // namespace engine

namespace engine {

// The first live component of type T on an active object (enabled or not), or nullptr.
template <class T>
T* FindObjectOfType() {
    for (GameObject* object : GameObject::All()) {
        if (object->ActiveInHierarchy()) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    for (GameObject* object : GameObject::All()) {
        if (object->ActiveInHierarchy()) {
            object->ForEachComponent<T>([&](T& c) { found.push_back(&c); });
        }
    }
    return found;
}

}  // namespace engine
