/*
 * Keeps one projectile factory per weapon id and spawns from it. Looking up or spawning an id
 * without a factory gives null, so callers must check the result.
 */
#include "presentation/projectiles/ProjectileDepot.h"

namespace skyrend::presentation {

const ProjectileFactory* ProjectileDepot::Factory(int weaponId) const {
    auto found = _depot.find(weaponId);
    return found == _depot.end() ? nullptr : found->second.get();
}

ProjectileFactory* ProjectileDepot::Factory(int weaponId) {
    auto found = _depot.find(weaponId);
    return found == _depot.end() ? nullptr : found->second.get();
}

void ProjectileDepot::AddFactory(int weaponId, const engine::Prefab* asset, int instanceCount) {
    if (_depot.contains(weaponId)) return;
    auto factory = std::make_unique<ProjectileFactory>(asset, instanceCount, _sorting);
    // The factory is initialized before it enters the map, and it works with the depot's shared
    // sorting map.
    factory->Initialize();
    _depot.emplace(weaponId, std::move(factory));
}

ProjectileFacade* ProjectileDepot::Spawn(int weaponId) {
    auto found = _depot.find(weaponId);
    return found == _depot.end() ? nullptr : found->second->Spawn();
}

}  // namespace skyrend::presentation
