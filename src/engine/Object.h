#pragma once
// Base of every scene object (GameObject) and component. Objects are owned by the running
// engine; code refers to them by reference or pointer. A destroyed object's memory stays valid
// until the end of the frame after the one it died in, so a pointer kept during a frame can be
// tested with IsAlive(ptr). Keep an ObjectRef to hold an object for longer.

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Prefab;
class Transform;

namespace detail {
class World;
struct ObjectAnchor {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& GetName() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    // Unique for the life of the process.
    int GetInstanceID() const { return _instanceId; }
    // False once destroyed (for Destroy: from the end of the frame it was called in).
    bool IsAlive() const { return _anchor->alive; }

    // Destroys at the end of the current frame. A GameObject takes its children and components
    // with it; OnDisable and OnDestroy run then. Destroying a Transform is refused.
    static void Destroy(Object& object);
    // Destroys now; the memory stays valid until the end of the next frame.
    static void DestroyImmediate(Object& object);
    // Moves a root object (and its children) to the scene that survives single scene loads.
    static void DontDestroyOnLoad(GameObject& gameObject);
    // Builds a new GameObject named "<prefab>(Clone)" from the recipe in the active scene, or
    // under `parent` (keeping the recipe's local placement). Awake/OnEnable of its components
    // run after the recipe.
    static GameObject& Instantiate(const Prefab& prefab);
    static GameObject& Instantiate(const Prefab& prefab, Transform* parent);

protected:
    explicit Object(std::string name = {});

private:
    friend class detail::World;
    template <class T>
    friend class ObjectRef;

    std::string _name;
    int _instanceId;
    std::shared_ptr<detail::ObjectAnchor> _anchor;
};

// The "destroyed scene object" check: false for nullptr and for destroyed objects.
inline bool IsAlive(const Object* object) {
    return object != nullptr && object->IsAlive();
}

// The object itself while it lives; nullptr for nullptr and for destroyed objects.
template <class T>
T* AliveOrNull(T* object) {
    return IsAlive(object) ? object : nullptr;
}

}  // namespace engine
