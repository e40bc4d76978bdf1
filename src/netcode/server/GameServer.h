#pragma once
// The game server: a transport server whose connections become ServerClients, the approval of new clients,
// the rooms, and the routing of every complete message to the server-level listeners and then to the
// sender's room.
//
// Threads: the transport's work thread (connect, disconnect, receive), the pump thread of the server's
// simulator (endpoint tick every millisecond: deferred approvals, endpoints of clients in no room), one work
// thread per room (its clients' endpoints and messages) and the owner's thread (start, stop, rooms). Locks:
// the pending approvals, the accepted clients, the rooms and one process-wide lock over room membership;
// the only nesting is the accepted-client lock taken under the pending-approval lock. Listeners and events
// run with none of these locks held, except OnClientConnected for a deferred approval, which the pump thread
// raises under the pending-approval lock (so that a disconnect cannot overtake the acceptance).
//
// A message that cannot be parsed (a peer's malformed input) is logged and dropped; it never ends the
// pumping thread or the sender's room.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "netcode/commands/NetworkMonitor.h"
#include "netcode/connection/EndpointSimulator.h"
#include "netcode/connection/ISocketContext.h"
#include "netcode/connection/Server.h"
#include "netcode/entities/EntityTable.h"
#include "netcode/messages/ListenerTable.h"
#include "netcode/server/IGameServer.h"
#include "netcode/server/ServerClient.h"
#include "netcode/server/SwappableLog.h"

namespace vireo {

struct GameServerOptions {
    // Entity classes the manifest may name (none: only an empty manifest loads); must outlive the server.
    const EntityRegistry* EntityClasses = nullptr;
    // A socket for the transport server in place of a UDP socket (simulated networks).
    std::unique_ptr<connection::ISocketContext> Socket;
    // Times the server clients' reliability endpoints; the steady clock when none is given.
    std::shared_ptr<IClock> Clock;
    // Datagrams the UDP socket queues between ticks before it drops (and counts) more; not for Socket.
    std::size_t ReceiveQueueCapacity = connection::DatagramQueue::DefaultCapacity;
};

class GameServer final : public IGameServer {
public:
    // Per-message overhead counted by the traffic monitors.
    static constexpr std::int32_t Overhead = 58;

    // Raises std::invalid_argument (via the transport) for a bad address or slot count and the
    // argument-out-of-range error "privateKey" for a key that is not 32 bytes.
    GameServer(std::int32_t maxConnections, std::string_view publicIP, std::int32_t portMin,
               std::int32_t portMax, std::uint64_t protocolID, std::span<const std::uint8_t> privateKey,
               GameServerOptions options = {});
    // Stops the server and its rooms.
    ~GameServer() override;
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    ApproveClientEvent& OnApproveClient() override { return _onApproveClient; }
    ClientEvent& OnClientConnected() override { return _onClientConnected; }
    ClientEvent& OnClientDisconnected() override { return _onClientDisconnected; }
    EndpointTickEvent& OnEndpointTick() override { return _onEndpointTick; }

    std::int32_t Port() const override;
    vireo::EntityTable& EntityTable() override { return _entityTable; }
    std::vector<std::shared_ptr<IServerClient>> RemoteClients() const override;
    std::vector<std::shared_ptr<IServerRoom>> Rooms() const override;
    EndpointSimulator& Simulator() override { return _endpointSimulator; }
    bool MonitorTraffic() const override { return _monitorTraffic.load(); }
    void SetMonitorTraffic(bool monitor) override;
    IDebugDrawer* DebugDrawer() const override { return _debugDrawer.load(); }
    void SetDebugDrawer(IDebugDrawer* drawer) override { _debugDrawer = drawer; }
    zarvo::IZarvoLog& DebugLogger() const override { return *_logger; }
    // Raises the argument error "value" for none.
    void SetDebugLogger(std::shared_ptr<zarvo::IZarvoLog> logger) override;
    bool EnableVerboseNetcodeLogs() const override;
    void SetEnableVerboseNetcodeLogs(bool enable) override;
    connection::Server& Server() override { return *_server; }
    NetworkMonitor& MonitorIn() { return _monitorIn; }
    NetworkMonitor& MonitorOut() { return _monitorOut; }

    void AddMessageListener(std::uint16_t messageType, const ServerMessageHandler& handler) override;
    void RemoveMessageListener(std::uint16_t messageType, const ServerMessageHandler& handler) override;
    void DefineMessageName(std::uint16_t messageType, const std::string& name) override;

    void AddRoomInstance(const std::shared_ptr<IServerRoom>& room, std::int32_t tickrate,
                         std::shared_ptr<zarvo::IZarvoLog> logger, const std::string& outputFile) override;
    void RemoveRoom(IServerRoom& room) override;
    void DrawDebugDisplay() override;
    void Start() override;
    void Stop() override;
    void Suspend() override;
    bool Resume() override;

    Pooled<DataWriter> BeginMessage(std::uint16_t messageType) override;
    void EndMessage(IServerClient* target, Pooled<DataWriter> writer, QoSChannel channel) override;
    void EndMessage(std::span<const std::shared_ptr<IServerClient>> targets, Pooled<DataWriter> writer,
                    QoSChannel channel) override;
    void EndMessage(Pooled<DataWriter> writer, QoSChannel channel) override;

    // Number of suspended approvals still waiting for a decision.
    std::size_t PendingApprovalCount() const;

private:
    void ServerOnClientConnected(const std::shared_ptr<connection::RemoteClient>& remoteClient);
    void ServerOnClientDisconnected(const std::shared_ptr<connection::RemoteClient>& remoteClient);
    void ServerOnMessageReceived(const std::shared_ptr<connection::RemoteClient>& remoteClient,
                                 std::span<const std::uint8_t> payload);
    void HandleApprovedClient(const std::shared_ptr<IServerClient>& client);
    void EndpointTick();
    void ProcessClientMessage(IServerClient& sender, std::span<const std::uint8_t> payload);
    void CountSent(std::span<const std::uint8_t> message, std::size_t targets);
    void StopMonitors();

    static std::mutex& MembershipMutex();

    MulticastEvent<std::shared_ptr<ServerClientApproval>> _onApproveClient;
    MulticastEvent<std::shared_ptr<IServerClient>> _onClientConnected;
    MulticastEvent<std::shared_ptr<IServerClient>> _onClientDisconnected;
    MulticastEvent<> _onEndpointTick;
    vireo::EntityTable _entityTable;
    std::shared_ptr<SwappableLog> _logger;
    std::shared_ptr<IClock> _clientClock;
    NetworkMonitor _monitorIn{"Server [Received]"};
    NetworkMonitor _monitorOut{"Server [Sent]"};
    std::atomic<bool> _monitorTraffic{false};
    std::atomic<IDebugDrawer*> _debugDrawer{nullptr};
    ListenerTable<std::uint16_t, ServerMessageHandler> _messageListeners;

    mutable std::mutex _clientsMutex;
    std::vector<std::shared_ptr<IServerClient>> _clients;
    std::vector<std::shared_ptr<IServerClient>> _pumpScratch;  // pump thread only
    // Every connected client by transport slot; transport thread only.
    std::vector<std::shared_ptr<ServerClient>> _remoteClients;
    mutable std::mutex _pendingMutex;
    std::vector<std::shared_ptr<ServerClientApproval>> _pendingApprovals;
    mutable std::mutex _roomsMutex;
    std::vector<std::shared_ptr<IServerRoom>> _rooms;

    std::unique_ptr<connection::Server> _server;
    // Declared last so that it is destroyed first: its pump thread ticks everything above.
    EndpointSimulator _endpointSimulator;
    EndpointSimulator::ListenerId _tickListener = 0;
};

}  // namespace vireo
