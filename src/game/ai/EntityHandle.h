#pragma once
// A weak reference the AI keeps to things of the match (targets, pickups, its own body). When the thing is a
// match entity the handle follows that entity's life, so an entity that went back to its pool, or was
// reused for another entity, reads as none instead of as a stale object. Anything that is not a match
// entity (the tests' stand-ins) is held as a plain pointer and must outlive the handle.

#include <memory>

#include "netcode/entities/GameEntity.h"

namespace skyrend::game {

template <class T>
class EntityHandle {
public:
    EntityHandle() = default;
    explicit EntityHandle(T* target) : _target(target) {
        if (const auto* entity = dynamic_cast<const vireo::GameEntity*>(target)) {
            _life = entity->LifeToken();
            _tracksLife = true;
        }
    }

    // None once the entity's incarnation has ended; a destroyed entity still waiting for removal is returned.
    T* Get() const noexcept {
        if (_target == nullptr || (_tracksLife && _life.expired())) return nullptr;
        return _target;
    }
    bool Refers(const T* target) const noexcept { return target != nullptr && Get() == target; }
    // A live entity that is marked destroyed (removed at the end of its engine's tick).
    bool IsDestroyed() const noexcept {
        const auto* entity = dynamic_cast<const vireo::GameEntity*>(Get());
        return entity != nullptr && entity->IsDestroyed();
    }

private:
    T* _target = nullptr;
    std::weak_ptr<const void> _life;
    bool _tracksLife = false;
};

}  // namespace skyrend::game
