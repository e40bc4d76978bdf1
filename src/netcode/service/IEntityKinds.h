#pragma once
// What the netcode service needs to know of the game's entity classes, which live above it: whether an
// entity is the game mode, the session or a projectile, and a projectile's visual id (the weapon whose
// projectile it is). The game binds its answer; without one every entity is of no special kind.

#include <cstdint>

#include "netcode/entities/INetworkedEntity.h"

namespace vireo {

enum class EntityKind { Other, GameMode, Session, Projectile };

class IEntityKinds {
public:
    virtual ~IEntityKinds() = default;
    virtual EntityKind KindOf(const INetworkedEntity& entity) const = 0;
    // 0 for an entity that is not a projectile.
    virtual std::int32_t ProjectileVisualID(const INetworkedEntity& entity) const = 0;
};

}  // namespace vireo
