#pragma once
// The entity side of replication: what snapshots, rooms, the client and the entity table need of an entity.
// `client` arguments name the receiving client of a server room; none means the room's own global snapshot.

#include <cstddef>
#include <cstdint>
#include <string>

#include "netcode/entities/NetworkEntityID.h"
#include "netcode/io/ISerializable.h"
#include "netcode/io/ObjectPool.h"
#include "netcode/io/SequenceNumber.h"

namespace vireo {

class IServerClient;

class INetworkedEntity {
public:
    virtual ~INetworkedEntity() = default;

    // Index of the entity's template in the entity table.
    virtual std::uint32_t SpawnID() const = 0;
    virtual void SetSpawnID(std::uint32_t spawnID) = 0;
    virtual const std::string& GUID() const = 0;
    virtual void SetGUID(std::string guid) = 0;
    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;
    // When true the client removes the entity quietly: OnSilentDespawn only, no event, OnDespawn or Destroy.
    virtual bool SilenceDestruction() const = 0;
    virtual NetworkEntityID NetworkID() const = 0;
    virtual void SetNetworkID(NetworkEntityID id) = 0;
    // Sequence of the last snapshot whose state was applied (client).
    virtual SequenceNumber LastReceivedSnapshot() const = 0;
    virtual void SetLastReceivedSnapshot(SequenceNumber sequence) = 0;

    // A fresh, empty state of the entity's state class, for decoding.
    virtual Pooled<ISerializable> CreateState() const = 0;
    // A state to decode into: `reusable` itself (taken from it) when it is of the entity's state class, a
    // fresh one otherwise. The decode sets every field its form carries, so an old state serves as a new one.
    virtual Pooled<ISerializable> ReuseOrCreateState(Pooled<ISerializable>& reusable) const {
        (void)reusable;
        return CreateState();
    }
    // The current state as seen by `client`; isInitialState when the receiver holds no earlier state of it.
    virtual Pooled<ISerializable> GetState(const IServerClient* client, bool isInitialState) = 0;
    virtual void SetState(const ISerializable& state, double timestamp) = 0;
    virtual void OnSilentDespawn() = 0;
    // A new entity of the same class made from this one (templates are cloned).
    virtual Pooled<INetworkedEntity> Clone() const = 0;
    // Tops up the pools clones and states come from to `entities` idle entities of this class and `states`
    // idle states of its state class, so as many takers after it allocate nothing; a class whose clones
    // and states come from no pool does nothing.
    virtual void ReservePooled(std::size_t entities, std::size_t states) const {
        (void)entities;
        (void)states;
    }
    virtual void Destroy() = 0;
    virtual void OnSpawn() = 0;
    virtual void OnDespawn() = 0;
    virtual bool IsRelevantTo(const IServerClient* client) const = 0;
    // Countdown priority in a client's update queue; -1: the state is sent only when new to the client.
    virtual std::int32_t GetUpdatePriority(const IServerClient* client) const = 0;
};

}  // namespace vireo
