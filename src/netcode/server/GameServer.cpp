/*
 * Turns transport connections into approved game clients, pumps those outside rooms, and routes
 * their messages to listeners and rooms. The transport's three callbacks fill, use and clear the
 * slot table _remoteClients; an accepted client also enters _clients, which the tick, the
 * broadcasts and RemoteClients() work from. EndpointTick settles suspended approvals and updates
 * roomless clients, whose complete messages reach ProcessClientMessage. Outgoing messages start in
 * BeginMessage and finish in an EndMessage overload, which flushes, counts and sends them. Call
 * Start before expecting ticks; Stop halts the pump, the rooms and the transport in that order,
 * and the destructor calls it again.
 */
#include "netcode/server/GameServer.h"

#include <algorithm>

#include "netcode/commands/ConsoleLogger.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/messages/BuiltinMessageTypes.h"
#include "netcode/messages/MessageFraming.h"

namespace vireo {

namespace {

// Turns the optional registry pointer into the matching EntityTable constructor, so a null pointer
// is never dereferenced.
vireo::EntityTable MakeTable(const EntityRegistry* classes) {
    return classes != nullptr ? vireo::EntityTable(*classes) : vireo::EntityTable();
}

}  // namespace

GameServer::GameServer(std::int32_t maxConnections, std::string_view publicIP, std::int32_t portMin,
                       std::int32_t portMax, std::uint64_t protocolID,
                       std::span<const std::uint8_t> privateKey, GameServerOptions options)
    : _entityTable(MakeTable(options.EntityClasses)),
      _logger(std::make_shared<SwappableLog>(std::make_shared<ConsoleLogger>())),
      _clientClock(ClockOrSteady(std::move(options.Clock))) {
    // The key length is checked before the transport is built or any callback is registered, so a
    // wrong key leaves nothing to undo.
    if (privateKey.size() != connection::NETCODE_KEY_BYTES)
        ThrowError(ErrorKind::ArgumentOutOfRange, "privateKey");
    // The guard matters because a negative count cast to size_t would ask for an enormous table.
    // The unchanged count still goes to the transport, which rejects a bad one.
    if (maxConnections > 0) _remoteClients.resize(std::size_t(maxConnections));
    // A supplied socket is moved into the transport and ReceiveQueueCapacity is then ignored; it
    // applies only when the transport opens its own UDP socket.
    if (options.Socket) {
        _server = std::make_unique<connection::Server>(maxConnections, std::move(options.Socket), publicIP,
                                                       portMin, portMax, protocolID, privateKey, _logger);
    } else {
        _server = std::make_unique<connection::Server>(maxConnections, publicIP, portMin, portMax, protocolID,
                                                       privateKey, _logger, options.ReceiveQueueCapacity);
    }
    _tickListener = _endpointSimulator.AddTickListener([this] { EndpointTick(); });
    // These callbacks capture a bare this, which works because the transport is owned by this
    // object and is stopped in the destructor.
    _server->OnClientConnected = [this](const auto& remote) { ServerOnClientConnected(remote); };
    _server->OnClientDisconnected = [this](const auto& remote) { ServerOnClientDisconnected(remote); };
    _server->OnClientMessageReceived = [this](const auto& remote, std::span<const std::uint8_t> payload) {
        ServerOnMessageReceived(remote, payload);
    };
    // The names only label entries in the two traffic monitors; routing uses the numeric type.
    for (auto [type, name] :
         {std::pair<std::uint16_t, const char*>{BuiltinMessageTypes::AckSnapshot, "Snapshot Ack"},
          {BuiltinMessageTypes::ClientApproved, "ClientApproved"},
          {BuiltinMessageTypes::ClientJoinedRoom, "ClientJoinedRoom"},
          {BuiltinMessageTypes::ClientLeftRoom, "ClientLeftRoom"},
          {BuiltinMessageTypes::Ping, "Ping"},
          {BuiltinMessageTypes::WorldSnapshot, "Snapshot"}}) {
        DefineMessageName(type, name);
    }
}

GameServer::~GameServer() {
    // Order matters: threads are stopped before the tick listener is removed and the clients are
    // detached.
    Stop();
    _endpointSimulator.RemoveTickListener(_tickListener);
    // Clients are shared and may outlive the server, yet they were built with raw pointers to its
    // transport and simulator, so they are detached here. A client found in both lists is detached
    // twice, which DetachServer has to tolerate.
    for (const auto& client : _remoteClients) {
        if (client) client->DetachServer();
    }
    std::lock_guard lock(_clientsMutex);
    for (const auto& client : _clients) {
        if (auto* owned = dynamic_cast<ServerClient*>(client.get())) owned->DetachServer();
    }
}

// The mutex is not recursive, and a room's Shutdown (from RemoveRoom) and RemoveClient (on
// disconnect) run while it is held. Code reached from there must not lock it again, for example by
// calling RemoveRoom.
std::mutex& GameServer::MembershipMutex() {
    // One lock for every server of the process, as room membership changes are rare.
    static std::mutex membership;
    return membership;
}

std::int32_t GameServer::Port() const {
    return _server ? _server->Port() : -1;
}

std::vector<std::shared_ptr<IServerClient>> GameServer::RemoteClients() const {
    // The copy shares ownership, so a caller can iterate without the lock while clients
    // disconnect; it may therefore list a client that has already left.
    std::lock_guard lock(_clientsMutex);
    return _clients;
}

std::vector<std::shared_ptr<IServerRoom>> GameServer::Rooms() const {
    std::lock_guard lock(_roomsMutex);
    return _rooms;
}

std::size_t GameServer::PendingApprovalCount() const {
    std::lock_guard lock(_pendingMutex);
    return _pendingApprovals.size();
}

void GameServer::SetMonitorTraffic(bool monitor) {
    // The atomic exchange returns the previous value, so repeating the current setting does
    // nothing and two racing calls cannot both start the monitors.
    if (_monitorTraffic.exchange(monitor) == monitor) return;
    if (monitor) {
        _monitorIn.Start();
        _monitorOut.Start();
    } else {
        StopMonitors();
    }
}

void GameServer::StopMonitors() {
    _monitorIn.Stop();
    _monitorOut.Stop();
}

void GameServer::SetDebugLogger(std::shared_ptr<zarvo::IZarvoLog> logger) {
    if (!logger) ThrowError(ErrorKind::Argument, "value");
    // Only the target inside the shared wrapper changes, so the transport, the clients and rooms
    // added without a logger of their own follow the swap.
    _logger->SetTarget(std::move(logger));
}

bool GameServer::EnableVerboseNetcodeLogs() const {
    return _server->LogLevel.load() == connection::NetcodeLogLevel::Debug;
}

void GameServer::SetEnableVerboseNetcodeLogs(bool enable) {
    // Switching off sets the level to None rather than restoring an earlier one.
    _server->LogLevel = enable ? connection::NetcodeLogLevel::Debug : connection::NetcodeLogLevel::None;
}

void GameServer::AddMessageListener(std::uint16_t messageType, const ServerMessageHandler& handler) {
    _messageListeners.Add(messageType, handler);
}

void GameServer::RemoveMessageListener(std::uint16_t messageType, const ServerMessageHandler& handler) {
    _messageListeners.Remove(messageType, handler);
}

void GameServer::DefineMessageName(std::uint16_t messageType, const std::string& name) {
    _monitorIn.DefineName(messageType, name);
    _monitorOut.DefineName(messageType, name);
}

// Lists the room, then initialises it, and takes it off the list again if Init throws. The rooms
// lock is released before Init, so Init may call Rooms() and will already find the room there.
void GameServer::AddRoomInstance(const std::shared_ptr<IServerRoom>& room, std::int32_t tickrate,
                                 std::shared_ptr<zarvo::IZarvoLog> logger, const std::string& outputFile) {
    if (tickrate < 1) ThrowError(ErrorKind::ArgumentOutOfRange, "tickrate");
    if (!room) ThrowError(ErrorKind::Argument, "room");
    room->SetDebugLogger(logger ? std::move(logger) : std::shared_ptr<zarvo::IZarvoLog>(_logger));
    {
        std::lock_guard lock(_roomsMutex);
        _rooms.push_back(room);
    }
    try {
        room->Init(*this, tickrate, outputFile);
    } catch (...) {
        std::lock_guard lock(_roomsMutex);
        std::erase(_rooms, room);
        throw;
    }
}

// Clients of the removed room stay connected: with their room cleared, the next EndpointTick pumps
// them again.
void GameServer::RemoveRoom(IServerRoom& room) {
    if (room.Server() != this)
        ThrowError(ErrorKind::InvalidOperation, "Cannot remove room from server it doesn't belong to");
    // Copied before the membership lock is taken, so the clients lock is never nested inside it.
    const std::vector<std::shared_ptr<IServerClient>> clients = RemoteClients();
    {
        std::lock_guard membership(MembershipMutex());
        for (const auto& client : clients) {
            // The comparison leaves clients that sit in another room untouched.
            if (client->Room() == &room) client->SetRoom(nullptr);
        }
        room.Shutdown();
    }
    std::lock_guard lock(_roomsMutex);
    // This may drop the last owner of the room, so the caller's reference can dangle afterwards
    // unless the caller holds a shared_ptr of its own.
    std::erase_if(_rooms, [&](const std::shared_ptr<IServerRoom>& listed) { return listed.get() == &room; });
}

void GameServer::DrawDebugDisplay() {
    if (DebugDrawer() == nullptr) return;
    // Only the first listed room is drawn. The shared_ptr keeps it alive while it draws without
    // the rooms lock.
    std::shared_ptr<IServerRoom> first;
    {
        std::lock_guard lock(_roomsMutex);
        if (!_rooms.empty()) first = _rooms.front();
    }
    if (first) first->DrawDebugOverlay();
}

void GameServer::Start() {
    if (!_server) ThrowError(ErrorKind::InvalidOperation, "Internal server is null!");
    // The pump starts before the transport, so it is already ticking when the first client
    // connects.
    _endpointSimulator.Start();
    _server->Start();
}

void GameServer::Stop() {
    if (!_server) ThrowError(ErrorKind::InvalidOperation, "Internal server is null!");
    // With the pump halted first, rooms shut down without server ticks, and the transport is still
    // up while they do. The rooms stay listed.
    _endpointSimulator.Stop();
    // Shut the rooms down outside the rooms lock: a room's hooks may ask the server for its rooms.
    for (const auto& room : Rooms()) room->Shutdown();
    _server->Stop();
    StopMonitors();
}

void GameServer::Suspend() {
    _server->SuspendServer();
}

bool GameServer::Resume() {
    return _server->ResumeServer();
}

void GameServer::ServerOnClientConnected(const std::shared_ptr<connection::RemoteClient>& remoteClient) {
    const int slot = remoteClient->ClientIndex();
    if (slot < 0 || std::size_t(slot) >= _remoteClients.size()) return;
    auto client = std::make_shared<ServerClient>(remoteClient, _server.get(), _logger, _clientClock,
                                                 &_endpointSimulator);
    // Keeps the low 32 bits of the transport's ID: 4294967301 would become 5.
    client->SetClientID(std::uint32_t(remoteClient->ClientID()));
    // Stored before the approval is raised, so that a disconnect or packet for this connection
    // finds its client even when it is denied or suspended.
    _remoteClients[std::size_t(slot)] = client;

    auto approval = std::make_shared<ServerClientApproval>(client, slot);
    _onApproveClient.Raise(approval);
    // Read after all handlers have run. Pending means that none of them decided, and it counts as
    // acceptance.
    switch (approval->ApprovalState()) {
        case ClientApprovalState::Pending:
        case ClientApprovalState::Approved:
            HandleApprovedClient(client);
            break;
        case ClientApprovalState::Denied:
            client->Disconnect(approval->DenyReason());
            break;
        case ClientApprovalState::Suspended: {
            std::lock_guard lock(_pendingMutex);
            // Until EndpointTick sees a decision, the client is absent from _clients and so is
            // neither pumped nor included in broadcasts.
            _pendingApprovals.push_back(std::move(approval));
            break;
        }
    }
}

void GameServer::HandleApprovedClient(const std::shared_ptr<IServerClient>& client) {
    client->SetApproved(true);
    // Subscribed before the client is listed: once it is in _clients the pump thread may raise its
    // messages, and without this handler they would be missed.
    client->OnMessageReceived().Add(this, &GameServer::ProcessClientMessage);
    {
        std::lock_guard lock(_clientsMutex);
        _clients.push_back(client);
    }
    Pooled<DataWriter> writer = BeginMessage(BuiltinMessageTypes::ClientApproved);
    writer->WriteUInt32(client->ClientID());
    // Sent before the event below, so the approval precedes anything a connect listener sends to
    // this client.
    EndMessage(client.get(), std::move(writer), QoSChannel::Reliable);
    _onClientConnected.Raise(client);
}

void GameServer::ServerOnClientDisconnected(const std::shared_ptr<connection::RemoteClient>& remoteClient) {
    if (!remoteClient) return;
    const int slot = remoteClient->ClientIndex();
    std::shared_ptr<ServerClient> client;
    if (slot >= 0 && std::size_t(slot) < _remoteClients.size()) client = _remoteClients[std::size_t(slot)];
    // The slot may already belong to a newer connection; comparing the transport object keeps a
    // late notice from clearing its successor.
    if (!client || client->RemoteClient() != remoteClient) {
        _logger->LogWarning(
            "{0} with Index {1} and ID {2} Disconnected but could not be cleaned up. Has it already been "
            "cleaned up?",
            "remoteClient", slot, remoteClient->ClientID());
        return;
    }
    {
        std::lock_guard lock(_pendingMutex);
        // Otherwise a later tick could accept a client that has gone. Taking the lock also waits
        // for an acceptance in progress, after which Approved() below is true.
        std::erase_if(_pendingApprovals, [&](const auto& approval) { return approval->Client() == client; });
    }
    {
        std::lock_guard membership(MembershipMutex());
        if (IServerRoom* room = client->Room()) {
            try {
                room->RemoveClient(client);
            } catch (const NetcodeError& e) {
                _logger->LogWarning("Client {0} left its room meanwhile: {1}", client->ClientID(), e.what());
            }
        }
    }
    // A client that was never accepted raised no connect event, so it raises no disconnect event
    // either. Listeners run before the erase below and still find the client in RemoteClients().
    if (client->Approved()) _onClientDisconnected.Raise(std::shared_ptr<IServerClient>(client));
    _remoteClients[std::size_t(slot)].reset();
    std::lock_guard lock(_clientsMutex);
    std::erase(_clients, std::shared_ptr<IServerClient>(client));
}

void GameServer::ServerOnMessageReceived(const std::shared_ptr<connection::RemoteClient>& remoteClient,
                                         std::span<const std::uint8_t> payload) {
    const int slot = remoteClient ? remoteClient->ClientIndex() : -1;
    if (slot < 0 || std::size_t(slot) >= _remoteClients.size()) return;
    const std::shared_ptr<ServerClient>& client = _remoteClients[std::size_t(slot)];
    // Packets from a connection that no longer owns its slot are dropped silently.
    if (client && client->RemoteClient() == remoteClient) client->ReceivePacket(payload);
}

void GameServer::EndpointTick() {
    if (_monitorTraffic) {
        _monitorIn.BeginFrame();
        _monitorOut.BeginFrame();
    }
    {
        std::lock_guard lock(_pendingMutex);
        // Undecided entries wait for a later tick. Pending also waits here, whereas in
        // ServerOnClientConnected it means accepted.
        for (const auto& approval : _pendingApprovals) {
            switch (approval->ApprovalState()) {
                case ClientApprovalState::Approved:
                    HandleApprovedClient(approval->Client());
                    break;
                case ClientApprovalState::Denied:
                    approval->Client()->Disconnect(approval->DenyReason());
                    break;
                default:
                    break;
            }
        }
        std::erase_if(_pendingApprovals, [](const auto& approval) {
            const ClientApprovalState state = approval->ApprovalState();
            return state == ClientApprovalState::Approved || state == ClientApprovalState::Denied;
        });
    }
    // Clients in a room are pumped by the room's thread. The list is copied so that listeners run without
    // the clients lock (a listener may send to every client).
    {
        std::lock_guard lock(_clientsMutex);
        _pumpScratch.assign(_clients.begin(), _clients.end());
    }
    for (const auto& client : _pumpScratch) {
        if (client->Room() != nullptr) continue;
        // Caught per client, so one failing update does not keep the others from being pumped.
        try {
            client->UpdateEndpoint();
        } catch (const std::exception& e) {
            _logger->LogException(e);
        }
    }
    // Releases the shared references while keeping the capacity, so a departed client is not held
    // until the next tick.
    _pumpScratch.clear();
    _onEndpointTick.Raise();
}

void GameServer::ProcessClientMessage(IServerClient& sender, std::span<const std::uint8_t> payload) {
    try {
        Pooled<DataReader> reader = DataReader::Get(payload, std::int32_t(payload.size()));
        const std::uint16_t messageType = reader->ReadUInt16();
        if (_monitorTraffic) _monitorIn.CaptureMessage(messageType, std::int32_t(payload.size()) + Overhead);
        // Saved just after the type was read. Restoring it gives each handler, and later the room,
        // the body from its start, however much an earlier handler consumed.
        const DataReader::ReaderState state = reader->GetState();
        _messageListeners.ForEach(messageType, [&](const ServerMessageHandler& handler) {
            reader->SetState(state);
            handler(std::ref(sender), std::ref(*reader));
        });
        reader->SetState(state);
        // Only the room's own thread hands messages to it; a client that moved meanwhile is not routed.
        IServerRoom* room = sender.Room();
        if (room != nullptr && room->IsOnWorkThread()) room->HandleMessage(sender, messageType, *reader);
    } catch (const NetcodeError& e) {
        _logger->LogWarning("Dropped a malformed message from client {0}: {1}", sender.ClientID(), e.what());
    }
}

// The returned writer stands just after the header; the caller appends the body and moves it into
// an EndMessage overload.
Pooled<DataWriter> GameServer::BeginMessage(std::uint16_t messageType) {
    Pooled<DataWriter> writer = DataWriter::Get();
    MessageFraming::WriteServerHeader(*writer, messageType);
    return writer;
}

void GameServer::CountSent(std::span<const std::uint8_t> message, std::size_t targets) {
    if (!_monitorTraffic || targets == 0) return;
    const std::optional<std::uint16_t> type = MessageFraming::PeekType(message);
    if (!type) return;
    // Overhead is charged per recipient: 100 bytes sent to 3 targets count as (100 + 58) * 3 =
    // 474.
    _monitorOut.CaptureMessage(*type, (std::int32_t(message.size()) + Overhead) * std::int32_t(targets));
}

void GameServer::EndMessage(IServerClient* target, Pooled<DataWriter> writer, QoSChannel channel) {
    if (target == nullptr) {
        _logger->LogError("GameServer.EndMessage called with null target! Ignoring.");
        return;
    }
    // Flushing comes before Buffer() is read, so that the bytes sent include everything written so
    // far.
    writer->Flush();
    const std::span<const std::uint8_t> bytes = writer->Buffer().Bytes();
    CountSent(bytes, 1);
    // The span points into the writer's buffer, and this function owns the writer, so the span
    // must not be used after the return.
    target->SendPayload(bytes, std::int32_t(bytes.size()), channel);
}

void GameServer::EndMessage(std::span<const std::shared_ptr<IServerClient>> targets,
                            Pooled<DataWriter> writer, QoSChannel channel) {
    writer->Flush();
    const std::span<const std::uint8_t> bytes = writer->Buffer().Bytes();
    CountSent(bytes, targets.size());
    // The message is serialised once and the same bytes go to all targets; null entries are
    // skipped.
    for (const auto& target : targets) {
        if (target) target->SendPayload(bytes, std::int32_t(bytes.size()), channel);
    }
}

void GameServer::EndMessage(Pooled<DataWriter> writer, QoSChannel channel) {
    // Working on a copy means that sending happens without the clients lock. Clients inside rooms
    // are included, suspended ones are not.
    const std::vector<std::shared_ptr<IServerClient>> clients = RemoteClients();
    EndMessage(std::span<const std::shared_ptr<IServerClient>>(clients), std::move(writer), channel);
}

}  // namespace vireo
