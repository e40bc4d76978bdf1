#pragma once
// One accepted (or still approving) connection of a game server: its reliability endpoint, the snapshots
// sent to it, the queue that schedules entity states into its snapshots, its room and its round-trip
// figures. Shared between the server, its rooms and the application.
//
// Threads: packets arrive on the transport thread and wait in the client's own simulator until the thread
// that pumps the client (the server's pump thread while it has no room, its room's work thread once it
// joined) calls UpdateEndpoint; complete messages are raised there. Sending is allowed from any thread.
// The snapshot buffer and the update queue belong to the room thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "netcode/connection/Endpoint.h"
#include "netcode/connection/QoSChannel.h"
#include "netcode/entities/INetworkedEntity.h"
#include "netcode/io/ObjectPool.h"
#include "netcode/io/SequenceNumber.h"
#include "netcode/messages/MulticastEvent.h"
#include "netcode/snapshot/SnapshotGenerator.h"
#include "netcode/snapshot/WorldSnapshot.h"

namespace vireo {

class EndpointSimulator;
class IServerRoom;

class IServerClient {
public:
    // (sender, complete message)
    using ServerClientMessageHandler =
        zarvo::Listener<std::reference_wrapper<IServerClient>, std::span<const std::uint8_t>>;
    using MessageReceivedEvent =
        MulticastEvent<std::reference_wrapper<IServerClient>, std::span<const std::uint8_t>>;

    virtual ~IServerClient() = default;

    virtual MessageReceivedEvent& OnMessageReceived() = 0;
    virtual bool Approved() const = 0;
    virtual void SetApproved(bool approved) = 0;
    // The 256 user-data bytes of the client's connect token.
    virtual std::span<const std::uint8_t> UserData() const = 0;
    virtual IServerRoom* Room() const = 0;
    virtual void SetRoom(IServerRoom* room) = 0;
    virtual std::uint32_t ClientID() const = 0;
    virtual void SetClientID(std::uint32_t clientID) = 0;
    virtual std::optional<connection::Endpoint> ClientEndpoint() const = 0;
    virtual EndpointSimulator& EndpointSim() = 0;
    virtual SequenceNumber LastAckedSnapshotSequence() const = 0;
    virtual void SetLastAckedSnapshotSequence(SequenceNumber sequence) = 0;
    // The sent snapshot the client last acknowledged, while the client's ring still holds it.
    virtual const WorldSnapshot* LastAckedSnapshot() const = 0;
    // The newest snapshot sent to the client (the join snapshot included), or none.
    virtual const WorldSnapshot* NewestSentSnapshot() const = 0;
    // Milliseconds.
    virtual float RTT() const = 0;
    virtual void SetRTT(float rtt) = 0;
    virtual std::int32_t CongestionControlLevel() const = 0;
    virtual void SetCongestionControlLevel(std::int32_t level) = 0;
    virtual double TimeSinceLastSnapshot() const = 0;
    virtual void SetTimeSinceLastSnapshot(double seconds) = 0;
    // Percent, as the reliability endpoint measures it.
    virtual float PacketLoss() const = 0;

    virtual void SendPayload(std::span<const std::uint8_t> payload, std::int32_t size,
                             QoSChannel channel) = 0;
    virtual void ReceivePacket(std::span<const std::uint8_t> packet) = 0;
    virtual void UpdateEndpoint() = 0;
    virtual void AddSnapshot(Pooled<WorldSnapshot> snapshot) = 0;
    virtual void PushEntityOntoQueue(INetworkedEntity* entity, bool startsAtTop) = 0;
    virtual void RemoveEntityFromQueue(INetworkedEntity* entity) = 0;
    virtual void UpdateQueue() = 0;
    virtual bool DequeueEntity(INetworkedEntity*& entity) = 0;
    virtual EntityPriorityQueue& EntityUpdateQueue() = 0;
    // Forgets the update queue, the sent snapshots and the acknowledgement: the client starts afresh in
    // the next room it joins (its old queue may name entities that no longer exist).
    virtual void ResetReplication() = 0;
    virtual void Disconnect(const std::string& reason) = 0;
};

}  // namespace vireo
