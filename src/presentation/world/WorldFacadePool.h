#pragma once
// The world objects' view objects of a run (pickups first), by template: the netcode service takes one for
// every new entity, and a view whose entity leaves gives its object back, inactive, for the next entity of
// its template, so the pickups that come and go through a match make their scene objects once. An object
// the scene destroyed is forgotten. Main thread only.

#include <cstddef>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "netcode/service/IFacadePool.h"

namespace skyrend::presentation {

class WorldFacadePool final : public vireo::IFacadePool {
public:
    engine::GameObject& Take(const engine::Prefab& prefab) override;
    // Keeps `object` inactive for the next entity of its template; false, keeping nothing, for an object
    // this pool did not hand out (its owner destroys it then).
    bool Give(engine::GameObject& object);
    // Idle objects of `prefab` still alive.
    std::size_t Idle(const engine::Prefab& prefab) const;

private:
    struct Entry {
        const engine::Prefab* prefab = nullptr;
        engine::ObjectRef<engine::GameObject> object;
        bool idle = false;
    };
    std::vector<Entry> _objects;
};

}  // namespace skyrend::presentation
