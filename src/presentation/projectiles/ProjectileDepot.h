#pragma once
// The projectile pools of the run, one factory per weapon id, and the shader sorting map they share. The
// map outlives Clear, so a shader keeps its sorting order across matches. Main thread only.

#include <map>
#include <memory>

#include "presentation/projectiles/ProjectileFactory.h"

namespace skyrend::presentation {

class ProjectileDepot {
public:
    using Factories = std::map<int, std::unique_ptr<ProjectileFactory>>;

    const Factories& Depot() const { return _depot; }
    // The factory of a weapon id; none when it has no pool.
    const ProjectileFactory* Factory(int weaponId) const;
    ProjectileFactory* Factory(int weaponId);
    bool Contains(int weaponId) const { return _depot.contains(weaponId); }
    // Ignored for an id already pooled; otherwise the pool is built at once.
    void AddFactory(int weaponId, const engine::Prefab* asset, int instanceCount);
    ProjectileFacade* Spawn(int weaponId);
    // Destroys every instance of every pool and forgets the pools.
    void Clear() { _depot.clear(); }
    const ProjectileSortingMap& Sorting() const { return _sorting; }

private:
    Factories _depot;
    ProjectileSortingMap _sorting;
};

}  // namespace skyrend::presentation
