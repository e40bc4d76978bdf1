/*
 * Builds and hands out the projectile facades of one weapon, and gives renderers that share a
 * shader one sorting order. Initialize makes a template copy first and sorts it, so the pool
 * copies made after it find their shaders already in the map. Spawn then takes the first inactive
 * copy or grows the pool by one, and releasing a facade leaves it in the list for reuse. The
 * sorting map is held by reference and changed by the factory, so the order in which factories are
 * initialized decides the orders their shaders get.
 */
#include "presentation/projectiles/ProjectileFactory.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "foundation/di/Container.h"
#include "foundation/di/Exceptions.h"

namespace skyrend::presentation {

// The first renderer to bring a shader fixes its order. Starting at -100, a template with two new
// shaders takes -100 and -99; Advance then skips -98, so the next weapon's first new shader gets
// -97.
void ProjectileSortingMap::Sort(engine::Renderer& renderer) {
    const std::shared_ptr<engine::Material>& material = renderer.GetSharedMaterial();
    if (!material) return;
    const std::string& shader = material->GetShader().Name();
    if (auto found = _sortingMap.find(shader); found != _sortingMap.end()) {
        renderer.SetSortingOrder(found->second);
        return;
    }
    renderer.SetSortingOrder(_orderInLayer);
    _sortingMap.emplace(shader, _orderInLayer);
    ++_orderInLayer;
}

ProjectileFacade* ProjectileFactory::Instantiate() {
    if (_prefab == nullptr)
        throw zarvo::NullReferenceException("Invalid prefab reference! Type: ProjectileFacade");
    engine::GameObject& object = engine::Object::Instantiate(*_prefab);
    auto* facade = object.GetComponent<ProjectileFacade>();
    if (facade == nullptr) {
        // The copy already exists in the scene, so it is destroyed before the throw instead of
        // being left behind without an owner.
        engine::Object::Destroy(object);
        throw zarvo::NullReferenceException("Invalid prefab reference! Type: ProjectileFacade");
    }
    object.GetTransform().SetPosition(SpawnPosition);
    return facade;
}

void ProjectileFactory::Initialize() {
    _poolSize = _initialSize;
    if (_prefab == nullptr) {
        engine::Console::LogError("Unable to create pool because the prefab is null!");
        return;
    }
    // Copies take the template's orders: every shader they carry is in the map by then.
    ProjectileFacade* sortedTemplate = Instantiate();
    sortedTemplate->UpdateSortingOrder(_sorting);
    _objects.reserve(static_cast<std::size_t>(_initialSize > 0 ? _initialSize : 0));
    for (int i = 0; i < _initialSize; ++i) AddIdleCopy();
    sortedTemplate->GetGameObject().SetActive(false);
    // The template is kept outside _objects, so Spawn can't hand it out. GrowTo also takes a set
    // template as the sign that Initialize has completed.
    _template = sortedTemplate;
    _sorting.Advance();
}

ProjectileFacade& ProjectileFactory::AddIdleCopy() {
    ProjectileFacade* copy = Instantiate();
    copy->UpdateSortingOrder(_sorting);
    copy->GetGameObject().SetActive(false);
    copy->Release();
    _objects.emplace_back(copy);
    return *copy;
}

// Returns just the copies made by this call, so that the caller can inject and initialize them;
// the result is empty when the pool is already large enough.
std::vector<ProjectileFacade*> ProjectileFactory::GrowTo(int instances) {
    std::vector<ProjectileFacade*> made;
    if (_prefab == nullptr || !_template) return made;
    while (static_cast<int>(_objects.size()) < instances) made.push_back(&AddIdleCopy());
    _poolSize = std::max(_poolSize, static_cast<int>(_objects.size()));
    return made;
}

std::vector<ProjectileFacade*> ProjectileFactory::Objects() const {
    std::vector<ProjectileFacade*> result;
    result.reserve(_objects.size());
    for (const auto& object : _objects) result.push_back(object.Get());
    return result;
}

// Create marks nothing as taken. Until spawn set-up activates the returned facade, a second call
// finds the same copy again. A copy added here skips the sorting map and still needs its services,
// which ProjectilePool::Spawn supplies.
ProjectileFacade* ProjectileFactory::Spawn() {
    for (const auto& object : _objects) {
        if (ProjectileFacade* facade = object.Get(); facade != nullptr && !facade->Active()) {
            facade->Create();
            return facade;
        }
    }
    ProjectileFacade* grown = Instantiate();
    grown->Create();
    _objects.emplace_back(grown);
    ++_poolSize;
    return grown;
}

void ProjectileFactory::Despawn(ProjectileFacade* spawnedObject) {
    if (engine::IsAlive(spawnedObject)) spawnedObject->Release();
}

// Can run more than once, as Dispose and the destructor both lead here: the second pass finds an
// empty list and no template.
void ProjectileFactory::Clear() {
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it) {
        if (ProjectileFacade* facade = it->Get()) engine::Object::Destroy(facade->GetGameObject());
    }
    _objects.clear();
    if (ProjectileFacade* sortedTemplate = _template.Get())
        engine::Object::Destroy(sortedTemplate->GetGameObject());
    _template = nullptr;
}

void ProjectileFactory::PrintPoolDetails() const {
    zarvo::IZarvoLog* logger = zarvo::Container::Logger();
    if (logger == nullptr) return;
    logger->Log("Spawn Type: {0} PoolSize: {1} Total: {2}", "ProjectileFacade", _poolSize, _objects.size());
    std::string line;
    for (const auto& object : _objects) {
        if (object) line += object->Active() ? "1 " : "0 ";
    }
    // Drops the trailing space, so three copies with the middle one idle print as "1 0 1".
    if (!line.empty()) line.pop_back();
    logger->Log(line);
}

// Facades whose trails are still fading count too, since they stay active until the fade ends.
int ProjectileFactory::GetTotalActive() const {
    int count = 0;
    for (const auto& object : _objects) count += object && object->Active() ? 1 : 0;
    return count;
}

void ProjectileFactory::CleanUpUsedElements() {
    for (const auto& object : _objects) {
        if (ProjectileFacade* facade = object.Get(); facade != nullptr && facade->Active()) facade->Release();
    }
}

}  // namespace skyrend::presentation
