#include "presentation/world/WorldFacadePool.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Prefab.h"

namespace skyrend::presentation {

engine::GameObject& WorldFacadePool::Take(const engine::Prefab& prefab) {
    std::erase_if(_objects, [](const Entry& entry) { return !entry.object; });
    for (Entry& entry : _objects) {
        if (entry.idle && entry.prefab == &prefab) {
            entry.idle = false;
            entry.object->SetActive(true);
            return *entry.object.Get();
        }
    }
    engine::GameObject& made = engine::Object::Instantiate(prefab);
    _objects.push_back({&prefab, &made, false});
    return made;
}

bool WorldFacadePool::Give(engine::GameObject& object) {
    const auto found = std::find_if(_objects.begin(), _objects.end(),
                                    [&](const Entry& entry) { return entry.object.Get() == &object; });
    if (found == _objects.end()) return false;
    if (!found->idle) {
        found->idle = true;
        object.SetActive(false);
    }
    return true;
}

std::size_t WorldFacadePool::Idle(const engine::Prefab& prefab) const {
    return static_cast<std::size_t>(std::count_if(_objects.begin(), _objects.end(), [&](const Entry& entry) {
        return entry.idle && entry.prefab == &prefab && entry.object;
    }));
}

}  // namespace skyrend::presentation
