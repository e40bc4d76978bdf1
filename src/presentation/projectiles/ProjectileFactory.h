#pragma once
// One weapon's pool of projectile facades. The factory sorts a template copy of the loaded asset (sorting
// layer and an order shared per shader) and pre-builds its instances the same way, far outside every arena
// and inactive, so firing creates nothing. An exhausted pool grows by one copy of the asset itself.
//
// ProjectileSortingMap gives renderers of one shader one sorting order, first come first served from -100
// upwards; every new weapon's template advances the running order by one more. The map lives for the run.

#include <map>
#include <string>
#include <vector>

#include "engine/ObjectRef.h"
#include "engine/Prefab.h"
#include "foundation/di/Factories.h"
#include "presentation/projectiles/ProjectileFacade.h"

namespace engine {
class Renderer;
}

namespace skyrend::presentation {

class ProjectileSortingMap {
public:
    static constexpr int FirstOrder = -100;

    // The renderer's order by its material's shader; a renderer without material or shader keeps its own.
    void Sort(engine::Renderer& renderer);
    void Advance() { ++_orderInLayer; }
    int NextOrder() const { return _orderInLayer; }

private:
    std::map<std::string, int, std::less<>> _sortingMap;
    int _orderInLayer = FirstOrder;
};

class ProjectileFactory final : public zarvo::IFactory<ProjectileFacade> {
public:
    static constexpr engine::Vector3 SpawnPosition{999.0f, 999.0f, 999.0f};

    // `prefab`'s recipe adds a ProjectileFacade; the prefab must outlive the factory.
    ProjectileFactory(const engine::Prefab* prefab, int initialSize, ProjectileSortingMap& sorting)
        : _prefab(prefab), _initialSize(initialSize), _sorting(sorting) {}
    ~ProjectileFactory() override { Clear(); }

    void Initialize() override;
    std::vector<ProjectileFacade*> Objects() const override;
    const std::vector<engine::ObjectRef<ProjectileFacade>>& Instances() const { return _objects; }
    int PoolSize() const override { return _poolSize; }
    int Available() const override { return static_cast<int>(_objects.size()); }
    // Pre-builds copies until the pool holds `instances`; the new copies, inactive, not yet injected.
    std::vector<ProjectileFacade*> GrowTo(int instances);
    // The first idle instance, else one more copy of the asset (kept in the pool afterwards).
    ProjectileFacade* Spawn() override;
    void Despawn(ProjectileFacade* spawnedObject) override;
    // Destroys every instance and the template.
    void Clear() override;
    void Dispose() override { Clear(); }
    void PrintPoolDetails() const override;
    int GetTotalActive() const override;
    void CleanUpUsedElements() override;

private:
    ProjectileFacade* Instantiate();
    // One more idle copy, sorted as the template.
    ProjectileFacade& AddIdleCopy();

    const engine::Prefab* _prefab;
    int _initialSize;
    int _poolSize = 0;
    ProjectileSortingMap& _sorting;
    engine::ObjectRef<ProjectileFacade> _template;
    std::vector<engine::ObjectRef<ProjectileFacade>> _objects;
};

}  // namespace skyrend::presentation
