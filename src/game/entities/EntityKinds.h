#pragma once
// The kind of a match object met through one of its interfaces, for per-tick code: an entity answers from
// the kinds it remembers (GameEntity::As), anything else through a cast. The answer is the one
// dynamic_cast gives.

#include <type_traits>

#include "game/arena/ICollider.h"
#include "game/entities/IDamageable.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/IPickup.h"
#include "game/entities/IPlayableEntity.h"
#include "netcode/entities/GameEntity.h"

namespace skyrend::game {

inline vireo::GameEntity* EntityOf(vireo::GameEntity& entity) {
    return &entity;
}
inline vireo::GameEntity* EntityOf(IMoveableEntity& moving) {
    return moving.MovingEntity();
}
inline vireo::GameEntity* EntityOf(ICollider& collider) {
    return collider.ColliderEntity();
}
inline vireo::GameEntity* EntityOf(IPlayableEntity& playable) {
    return &playable.PlayableGameEntity();
}
inline vireo::GameEntity* EntityOf(IPickup& pickup) {
    return pickup.PickupGameEntity();
}
inline vireo::GameEntity* EntityOf(IDamageable& damageable) {
    return damageable.DamageableEntity();
}

// `from` as a T (T may be const), or null; null for a null `from`.
template <class T, class From>
T* KindOf(From* from) {
    if (from == nullptr) return nullptr;
    auto& object = const_cast<std::remove_const_t<From>&>(*from);
    if (vireo::GameEntity* entity = EntityOf(object)) return entity->As<std::remove_const_t<T>>();
    return dynamic_cast<std::remove_const_t<T>*>(&object);
}

}  // namespace skyrend::game
