#pragma once
// The client view object ("facade") of a networked entity, and the kinds of view object the netcode
// service treats specially. View objects are scene components owned by the engine; the service only
// keeps pointers to them, and a view object that is destroyed unregisters itself first.

#include <typeindex>

#include "netcode/entities/INetworkedEntity.h"
#include "netcode/io/ISerializable.h"

namespace vireo {

class IEntityFacade {
public:
    virtual ~IEntityFacade() = default;

    virtual bool SupportsEntityType(std::type_index entityType) const = 0;
    virtual void SetEntity(INetworkedEntity& entity) = 0;
    // The entity has its first state (or the view object was made late, for an entity that had one).
    virtual void OnEntitySpawned() = 0;
    virtual void OnSnapshotReceived() = 0;
    // `previous` is none for the entity's first state.
    virtual void OnPreSnapshotReceived(const ISerializable* previous, const ISerializable& next) = 0;
    virtual void OnEntityDespawned() = 0;
};

// A pooled projectile view object.
class IProjectileFacade : public IEntityFacade {
public:
    // A client-predicted projectile view now bound to the server's projectile.
    virtual void OnPostReassignedProjectile() = 0;
};

// The project-wide view objects of the game-mode and session entities: they stay registered across
// scene changes.
class IGameModeFacade : public IEntityFacade {};
class ISessionFacade : public IEntityFacade {};

}  // namespace vireo
