#pragma once
// A weak reference the AI keeps to things of the match (targets, pickups, its own body). When the thing is a
// match entity the handle follows that entity's life, so an entity that went back to its pool, or was
// reused for another entity, reads as none instead of as a stale object. Anything that is not a match
// entity (the tests' stand-ins) is held as a plain pointer and must outlive the handle.

#include <memory>
#include <type_traits>

#include "game/entities/IMoveableEntity.h"
#include "game/entities/IPickup.h"
#include "netcode/entities/GameEntity.h"

namespace skyrend::game {

template <class T>
class EntityHandle {
public:
    EntityHandle() = default;
    explicit EntityHandle(T* target) : _target(target), _entity(EntityOf(target)) {
        if (_entity != nullptr) {
            _life = _entity->LifeToken();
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
        return Get() != nullptr && _entity != nullptr && _entity->IsDestroyed();
    }

private:
    // The target as a match entity, as dynamic_cast answers: a moving thing and a pickup name their own
    // entity, which spares the cross-cast.
    static const vireo::GameEntity* EntityOf(T* target) {
        if constexpr (std::is_base_of_v<vireo::GameEntity, T>) {
            return target;
        } else if constexpr (std::is_base_of_v<IMoveableEntity, T>) {
            return target != nullptr ? target->MovingEntity() : nullptr;
        } else if constexpr (std::is_base_of_v<IPickup, T>) {
            return target != nullptr ? target->PickupGameEntity() : nullptr;
        } else {
            return dynamic_cast<const vireo::GameEntity*>(target);
        }
    }

    T* _target = nullptr;
    const vireo::GameEntity* _entity = nullptr;  // the target's entity, or null for anything else
    std::weak_ptr<const void> _life;
    bool _tracksLife = false;
};

}  // namespace skyrend::game
