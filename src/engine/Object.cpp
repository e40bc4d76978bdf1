/*
 * Gives each object its id and liveness anchor, and hands creation and destruction to the current
 * World.
 */
#include "engine/Object.h"

#include <atomic>

#include "engine/detail/World.h"

namespace engine {

namespace {
// Atomic, so objects constructed on different threads still get distinct ids.
std::atomic<int> g_nextInstanceId{1};
}

Object::Object(std::string name)
    : _name(std::move(name)),
      _instanceId(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      _anchor(std::make_shared<detail::ObjectAnchor>()) {}

Object::~Object() {
    // ObjectRef shares the anchor, which therefore outlives the object and still answers after its
    // memory is freed.
    _anchor->alive = false;
}

void Object::Destroy(Object& object) {
    detail::World::Current().Destroy(object);
}

void Object::DestroyImmediate(Object& object) {
    detail::World::Current().DestroyImmediate(object);
}

void Object::DontDestroyOnLoad(GameObject& gameObject) {
    detail::World::Current().DontDestroyOnLoad(gameObject);
}

GameObject& Object::Instantiate(const Prefab& prefab) {
    return detail::World::Current().Instantiate(prefab, nullptr);
}

GameObject& Object::Instantiate(const Prefab& prefab, Transform* parent) {
    return detail::World::Current().Instantiate(prefab, parent);
}

}  // namespace engine
