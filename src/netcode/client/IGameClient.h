#pragma once
// The client end of the netcode engine as the application uses it: connect with a token, send framed
// messages on the three channels, listen to message types, and follow the connection, the room and the
// replicated entities through events. Every event and listener runs inside the pump (PumpMessageQueue, or
// the simulator's thread with automatic pumping on) or inside Connect and Disconnect.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "foundation/signals/Listener.h"
#include "netcode/client/ConnectionStatus.h"
#include "netcode/connection/Endpoint.h"
#include "netcode/connection/QoSChannel.h"
#include "netcode/entities/INetworkedEntity.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/DataWriter.h"
#include "netcode/io/ISerializable.h"
#include "netcode/io/ObjectPool.h"
#include "netcode/messages/MulticastEvent.h"

namespace vireo {

class EndpointSimulator;
class EntityTable;

using GameClientConnectHandler = zarvo::Listener<>;
// (reader state at the start of the room's join data, the reader)
using GameClientJoinedRoomHandler =
    zarvo::Listener<DataReader::ReaderState, std::reference_wrapper<DataReader>>;
using GameClientLeftRoomHandler = zarvo::Listener<>;
// (status, message): a localisation key or the server's reason
using GameClientConnectFailedHandler = zarvo::Listener<ConnectionStatus, std::string>;
using GameClientDisconnected = zarvo::Listener<ConnectionStatus, std::string>;
using GameClientEntitySpawnHandler = zarvo::Listener<std::reference_wrapper<INetworkedEntity>>;
using GameClientEntityDespawnHandler = zarvo::Listener<std::reference_wrapper<INetworkedEntity>>;
using GameClientPostEntitySpawnHandler = zarvo::Listener<std::reference_wrapper<INetworkedEntity>>;
using GameClientEntitySnapshotReceivedHandler = zarvo::Listener<std::reference_wrapper<INetworkedEntity>>;
// (entity, previous state or none, new state)
using GameClientPreSnapshotReceivedHandler =
    zarvo::Listener<std::reference_wrapper<INetworkedEntity>, const ISerializable*,
                    std::reference_wrapper<const ISerializable>>;
using ReconnectHandler = zarvo::Listener<>;
// The reader stands after the 16-bit message type.
using GameClientMessageHandler = zarvo::Listener<std::reference_wrapper<DataReader>>;

using GameClientEvent = MulticastEvent<>;
using GameClientJoinedRoomEvent = MulticastEvent<DataReader::ReaderState, std::reference_wrapper<DataReader>>;
using GameClientStatusEvent = MulticastEvent<ConnectionStatus, std::string>;
using GameClientEntityEvent = MulticastEvent<std::reference_wrapper<INetworkedEntity>>;
using GameClientPreSnapshotEvent =
    MulticastEvent<std::reference_wrapper<INetworkedEntity>, const ISerializable*,
                   std::reference_wrapper<const ISerializable>>;

class IGameClient {
public:
    virtual ~IGameClient() = default;

    virtual GameClientEvent& OnConnected() = 0;
    virtual GameClientJoinedRoomEvent& OnJoinedRoom() = 0;
    virtual GameClientEvent& OnLeftRoom() = 0;
    virtual GameClientStatusEvent& OnConnectionFailed() = 0;
    virtual GameClientStatusEvent& OnDisconnected() = 0;
    virtual GameClientEntityEvent& OnEntitySpawned() = 0;
    virtual GameClientEntityEvent& OnPostEntitySpawned() = 0;
    virtual GameClientEntityEvent& OnEntityDespawned() = 0;
    virtual GameClientEntityEvent& OnEntitySnapshotReceived() = 0;
    virtual GameClientPreSnapshotEvent& OnPreSnapshotReceived() = 0;

    virtual ConnectionStatus Status() const = 0;
    virtual EndpointSimulator& Simulator() = 0;
    virtual bool MonitorTraffic() const = 0;
    virtual void SetMonitorTraffic(bool monitor) = 0;
    virtual vireo::EntityTable& EntityTable() = 0;
    // Seconds of the room's clock as the client follows it.
    virtual double NetworkTime() const = 0;
    virtual bool LogSnapshots() const = 0;
    virtual void SetLogSnapshots(bool log) = 0;
    virtual bool DiscardSnapshots() const = 0;
    virtual void SetDiscardSnapshots(bool discard) = 0;
    // Milliseconds.
    virtual float RTT() const = 0;
    virtual std::optional<connection::Endpoint> CurrentEndpoint() const = 0;
    virtual void AddMessageListener(std::uint16_t messageType, const GameClientMessageHandler& handler) = 0;
    virtual void RemoveMessageListener(std::uint16_t messageType,
                                       const GameClientMessageHandler& handler) = 0;
    virtual void SetMessageQueueRunning(bool running) = 0;
    virtual void PumpMessageQueue() = 0;
    virtual void UpdateNetworkTime() = 0;
    virtual void Connect(std::span<const std::uint8_t> connectToken) = 0;
    virtual void Disconnect() = 0;
    virtual void SuspendClient() = 0;
    virtual bool ResumeClient() = 0;
    // A writer holding the header (type and the newest processed snapshot's sequence).
    virtual Pooled<DataWriter> BeginMessage(std::uint16_t messageType) = 0;
    virtual void EndMessage(Pooled<DataWriter> writer, QoSChannel channel) = 0;
};

}  // namespace vireo
