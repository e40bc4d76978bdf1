#pragma once
// The world objects' view objects of a run, by template: the netcode service takes one for every new entity,
// and a view of a kept template (the pickups) whose entity leaves gives its object back, inactive, for the
// next entity of its template, so the pickups that come and go through a match make their scene objects
// once. As a match comes up each kept template gets IdlePerTemplate objects made ahead: each stays active
// until its components have started (out of sight, far below the arenas), then waits inactive. Objects of
// other templates are made and left to their views. An object the scene destroyed is forgotten. Main thread.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "netcode/service/IFacadePool.h"

namespace skyrend::presentation {

class WorldFacadePool final : public vireo::IFacadePool,
                              public std::enable_shared_from_this<WorldFacadePool> {
public:
    // The most pickups of one kind an arena's spawners hold at once.
    static constexpr std::size_t IdlePerTemplate = 2;
    // Where an object made ahead waits for its start.
    static constexpr float WarmingHeight = -100000.0f;

    // Keeps the objects of the templates named `kept`.
    explicit WorldFacadePool(std::span<const std::string_view> kept);

    engine::GameObject& Take(const engine::Prefab& prefab) override;
    void Reserve(const engine::Prefab& prefab) override;
    // Keeps `object` inactive for the next entity of its template; false, keeping nothing, for an object
    // this pool did not hand out (its owner destroys it then).
    bool Give(engine::GameObject& object);
    // An object made ahead has started: it waits inactive now, unless it was taken meanwhile.
    void Started(engine::GameObject& object);
    // Objects of `prefab` still alive that wait to be taken, made ahead or given back.
    std::size_t Idle(const engine::Prefab& prefab) const;

private:
    enum class State { InUse, Idle, Warming };
    struct Entry {
        const engine::Prefab* prefab = nullptr;
        engine::ObjectRef<engine::GameObject> object;
        State state = State::InUse;
    };

    bool Keeps(const engine::Prefab& prefab) const;
    // Drops the entries of objects the scene destroyed.
    void Forget();
    Entry* Find(const engine::GameObject& object);

    std::vector<std::string> _kept;
    std::vector<Entry> _objects;
};

}  // namespace skyrend::presentation
