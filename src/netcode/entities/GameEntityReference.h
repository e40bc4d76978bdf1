#pragma once
// Weak reference to an entity together with the network id it had when the reference was made. Get returns
// the entity only while it is valid (not destroyed), still the same incarnation of its pooled object, and
// still has that network id; a reused or despawned object never leaks through an old reference.

#include <memory>

#include "netcode/entities/GameEntity.h"
#include "netcode/entities/NetworkEntityID.h"

namespace vireo {

template <class T>
class GameEntityReference {
public:
    GameEntityReference() = default;
    explicit GameEntityReference(T* entity)
        : _entity(entity),
          _entityID(entity != nullptr ? entity->NetworkID() : NetworkEntityID{}),
          _lifeToken(entity != nullptr ? entity->LifeToken() : std::weak_ptr<const void>{}) {}

    T* Get() const {
        if (_entity == nullptr || _lifeToken.expired()) return nullptr;
        if (!GameEntity::IsValid(_entity) || _entity->NetworkID() != _entityID) return nullptr;
        return _entity;
    }

private:
    T* _entity = nullptr;
    NetworkEntityID _entityID;
    std::weak_ptr<const void> _lifeToken;
};

}  // namespace vireo
