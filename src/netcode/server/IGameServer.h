#pragma once
// The server end of the netcode engine: accepts connections through the transport server, runs the
// approval of new clients, keeps the rooms and routes every message to the server-level listeners and then
// to the sender's room. Events may be subscribed from any thread; they are raised on the transport thread
// (approval, immediate acceptance, disconnection) or the server's pump thread (deferred acceptance, the
// endpoint tick).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "netcode/connection/QoSChannel.h"
#include "netcode/io/DataWriter.h"
#include "netcode/io/ObjectPool.h"
#include "netcode/messages/MulticastEvent.h"
#include "netcode/server/IServerClient.h"
#include "netcode/server/IServerRoom.h"
#include "netcode/server/ServerClientApproval.h"

namespace vireo {

class EndpointSimulator;
class EntityTable;
class IDebugDrawer;

namespace connection {
class Server;
}

class IGameServer {
public:
    using ApproveClientEvent = MulticastEvent<std::shared_ptr<ServerClientApproval>>;
    using ClientEvent = MulticastEvent<std::shared_ptr<IServerClient>>;
    using EndpointTickEvent = MulticastEvent<>;

    virtual ~IGameServer() = default;

    // Raised for every new connection; handlers decide with the approval object (no handler: accepted).
    virtual ApproveClientEvent& OnApproveClient() = 0;
    virtual ClientEvent& OnClientConnected() = 0;
    virtual ClientEvent& OnClientDisconnected() = 0;
    virtual EndpointTickEvent& OnEndpointTick() = 0;

    virtual std::int32_t Port() const = 0;
    virtual vireo::EntityTable& EntityTable() = 0;
    // Copies of the accepted clients and of the rooms.
    virtual std::vector<std::shared_ptr<IServerClient>> RemoteClients() const = 0;
    virtual std::vector<std::shared_ptr<IServerRoom>> Rooms() const = 0;
    virtual EndpointSimulator& Simulator() = 0;
    virtual bool MonitorTraffic() const = 0;
    virtual void SetMonitorTraffic(bool monitor) = 0;
    virtual IDebugDrawer* DebugDrawer() const = 0;
    virtual void SetDebugDrawer(IDebugDrawer* drawer) = 0;
    virtual zarvo::IZarvoLog& DebugLogger() const = 0;
    virtual void SetDebugLogger(std::shared_ptr<zarvo::IZarvoLog> logger) = 0;
    virtual bool EnableVerboseNetcodeLogs() const = 0;
    virtual void SetEnableVerboseNetcodeLogs(bool enable) = 0;
    virtual connection::Server& Server() = 0;

    virtual void AddMessageListener(std::uint16_t messageType, const ServerMessageHandler& handler) = 0;
    virtual void RemoveMessageListener(std::uint16_t messageType, const ServerMessageHandler& handler) = 0;
    virtual void DefineMessageName(std::uint16_t messageType, const std::string& name) = 0;

    // Makes a room of class T (default-constructed), lists it and initialises it; the caller starts it.
    template <class T>
    std::shared_ptr<T> AddRoom(std::int32_t tickrate, std::shared_ptr<zarvo::IZarvoLog> logger,
                               const std::string& outputFile) {
        auto room = std::make_shared<T>();
        AddRoomInstance(room, tickrate, std::move(logger), outputFile);
        return room;
    }
    virtual void AddRoomInstance(const std::shared_ptr<IServerRoom>& room, std::int32_t tickrate,
                                 std::shared_ptr<zarvo::IZarvoLog> logger, const std::string& outputFile) = 0;
    virtual void RemoveRoom(IServerRoom& room) = 0;
    virtual void DrawDebugDisplay() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Suspend() = 0;
    virtual bool Resume() = 0;

    virtual Pooled<DataWriter> BeginMessage(std::uint16_t messageType) = 0;
    virtual void EndMessage(IServerClient* target, Pooled<DataWriter> writer, QoSChannel channel) = 0;
    virtual void EndMessage(std::span<const std::shared_ptr<IServerClient>> targets,
                            Pooled<DataWriter> writer, QoSChannel channel) = 0;
    // To every accepted client.
    virtual void EndMessage(Pooled<DataWriter> writer, QoSChannel channel) = 0;
};

}  // namespace vireo
