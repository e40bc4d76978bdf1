#pragma once
// Where the netcode service gets the scene object of a new entity's view: made from the template, or one
// a view of the same template gave back when its entity left.

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

namespace vireo {

class IFacadePool {
public:
    virtual ~IFacadePool() = default;
    // An active object of `prefab`: an idle one handed out again, else a new instance.
    virtual engine::GameObject& Take(const engine::Prefab& prefab) = 0;
    // As a match comes up: makes ahead the idle objects the pool keeps of `prefab`, so the match's first
    // entities of it find them made; a pool that keeps none of `prefab` ignores it.
    virtual void Reserve(const engine::Prefab& prefab) = 0;
};

}  // namespace vireo
