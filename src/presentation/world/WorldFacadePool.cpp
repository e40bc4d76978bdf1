/*
 * Hands out view objects by template and takes them back, tracking those of kept templates in one
 * list as in use, idle or warming. Take and Reserve first drop entries whose object has died, then
 * reuse or make objects. Give and Started find an object by its address and switch it off for the
 * next taker. An object of another template is instantiated without entering the list, so Give
 * answers false for it.
 */
#include "presentation/world/WorldFacadePool.h"

#include <algorithm>

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"

namespace skyrend::presentation {

namespace {

// On an object made ahead: tells the pool once the object's components have started, then goes.
class WarmingObject final : public engine::MonoBehaviour {
public:
    // Weak, so an object still warming when the pool goes neither keeps it alive nor calls into
    // it.
    std::weak_ptr<WorldFacadePool> Pool;

protected:
    void Start() override {
        if (const std::shared_ptr<WorldFacadePool> pool = Pool.lock()) pool->Started(GetGameObject());
        engine::Object::Destroy(*this);
    }
};

}  // namespace

// Room for twice the idle stock: three kept names reserve 2 * 2 * 3 = 12 entries. The list may
// still grow past that.
WorldFacadePool::WorldFacadePool(std::span<const std::string_view> kept) : _kept(kept.begin(), kept.end()) {
    _objects.reserve(2 * IdlePerTemplate * _kept.size());
}

// Keeping goes by the template's name, while entries are matched by its address.
bool WorldFacadePool::Keeps(const engine::Prefab& prefab) const {
    return std::find(_kept.begin(), _kept.end(), prefab.GetName()) != _kept.end();
}

WorldFacadePool::Entry* WorldFacadePool::Find(const engine::GameObject& object) {
    const auto found = std::find_if(_objects.begin(), _objects.end(),
                                    [&](const Entry& entry) { return entry.object.Get() == &object; });
    return found == _objects.end() ? nullptr : &*found;
}

void WorldFacadePool::Forget() {
    std::erase_if(_objects, [](const Entry& entry) { return !entry.object; });
}

engine::GameObject& WorldFacadePool::Take(const engine::Prefab& prefab) {
    if (!Keeps(prefab)) return engine::Object::Instantiate(prefab);
    Forget();
    Entry* waiting = nullptr;
    for (Entry& entry : _objects) {
        if (entry.prefab != &prefab || entry.state == State::InUse) continue;
        // One given back or started first: a warming one may still start this frame.
        if (waiting == nullptr || entry.state == State::Idle) waiting = &entry;
        if (entry.state == State::Idle) break;
    }
    if (waiting != nullptr) {
        // Marked before anything else happens to it: a warming object taken here still reports its
        // start later, and Started must then leave it active.
        waiting->state = State::InUse;
        waiting->object->SetActive(true);
        return *waiting->object.Get();
    }
    engine::GameObject& made = engine::Object::Instantiate(prefab);
    _objects.push_back({&prefab, &made, State::InUse});
    return made;
}

void WorldFacadePool::Reserve(const engine::Prefab& prefab) {
    if (!Keeps(prefab)) return;
    // The last match's objects went with its scene.
    Forget();
    // Idle counts warming objects too, so reserving again before they start makes no extra ones;
    // with one waiting, one is made.
    for (std::size_t idle = Idle(prefab); idle < IdlePerTemplate; ++idle) {
        engine::GameObject& made = engine::Object::Instantiate(prefab);
        engine::Vector3 at = made.GetTransform().GetPosition();
        at.y += WarmingHeight;
        made.GetTransform().SetPosition(at);
        made.AddComponent<WarmingObject>().Pool = weak_from_this();
        _objects.push_back({&prefab, &made, State::Warming});
    }
}

bool WorldFacadePool::Give(engine::GameObject& object) {
    Entry* entry = Find(object);
    if (entry == nullptr) return false;
    // Giving the same object back twice changes nothing and still answers true.
    if (entry->state != State::Idle) {
        entry->state = State::Idle;
        object.SetActive(false);
    }
    return true;
}

void WorldFacadePool::Started(engine::GameObject& object) {
    Entry* entry = Find(object);
    // An object taken before its start is InUse by now, and one already given back is Idle;
    // neither is touched.
    if (entry == nullptr || entry->state != State::Warming) return;
    entry->state = State::Idle;
    object.SetActive(false);
}

std::size_t WorldFacadePool::Idle(const engine::Prefab& prefab) const {
    return static_cast<std::size_t>(std::count_if(_objects.begin(), _objects.end(), [&](const Entry& entry) {
        return entry.state != State::InUse && entry.prefab == &prefab && entry.object;
    }));
}

}  // namespace skyrend::presentation
