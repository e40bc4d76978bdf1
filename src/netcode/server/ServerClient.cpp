/*
 * Connects one transport client to its reliability endpoint and to the room that owns it. Received
 * packets wait in the client's own simulator until UpdateEndpoint pumps them through the endpoint;
 * finished messages then queue in _waitingMessages and are raised to the listeners from there.
 * Outgoing payloads go from SendPayload through the endpoint to TransmitPacket. The snapshot
 * history and entity queue kept here are what the room uses to build this client's next snapshot.
 */
#include "netcode/server/ServerClient.h"

#include <stdexcept>

#include "foundation/logging/IZarvoLog.h"
#include "netcode/connection/Server.h"
#include "netcode/io/NetcodeError.h"

namespace vireo {

ServerClient::ServerClient(std::shared_ptr<connection::RemoteClient> remoteClient, connection::Server* server,
                           std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<IClock> clock,
                           EndpointSimulator* serverSimulator)
    : _remoteClient(std::move(remoteClient)),
      _server(server),
      _logger(std::move(logger)),
      _clock(ClockOrSteady(std::move(clock))),
      _endpointSim(std::make_unique<EndpointSimulator>()),
      _serverSimulator(serverSimulator) {
    if (_serverSimulator != nullptr) _endpointSim->Seed(_serverSimulator->DrawSeed());
    ReliableConfig config;
    config.Name = "server client";
    // Built in the body, not in the initializer list: EndpointTime reads _clock, which is declared
    // after _endpoint and would not be initialized yet at that point.
    _endpoint = std::make_unique<ReliableEndpoint>(
        config, EndpointTime(), [this](std::span<const std::uint8_t> packet) { TransmitPacket(packet); },
        [this](std::span<const std::uint8_t> message) { ReceiveMessage(message); });
    _endpointSim->SetEnabled(true);
}

ServerClient::~ServerClient() {
    _endpointSim->ClearMessageQueue();
}

double ServerClient::EndpointTime() const {
    return _clock->Seconds();
}

std::span<const std::uint8_t> ServerClient::UserData() const {
    if (!_remoteClient) ThrowError(ErrorKind::InvalidOperation, "Internal client is null!");
    return _remoteClient->UserData();
}

std::optional<connection::Endpoint> ServerClient::ClientEndpoint() const {
    if (!_remoteClient) return std::nullopt;
    return _remoteClient->RemoteEndpoint();
}

// Null when the history does not hold the acknowledged sequence, for example right after
// ResetReplication; the room then sends a full snapshot instead of a delta.
const WorldSnapshot* ServerClient::LastAckedSnapshot() const {
    return _snapshotBuffer.FindBySequence(LastAckedSnapshotSequence());
}

float ServerClient::PacketLoss() const {
    std::lock_guard lock(_endpointMutex);
    return _endpoint->PacketLoss();
}

void ServerClient::SendPayload(std::span<const std::uint8_t> payload, std::int32_t size, QoSChannel channel) {
    if (payload.data() == nullptr) ThrowError(ErrorKind::Argument, "payload");
    // The span may be a larger buffer than the message: with 1200 bytes and size 90, the first 90
    // are sent. A size of 0 is refused below.
    if (size > std::int32_t(payload.size())) ThrowError(ErrorKind::ArgumentOutOfRange, "payload");
    if (size <= 0) ThrowError(ErrorKind::ArgumentOutOfRange, "size");
    if (!_remoteClient) ThrowError(ErrorKind::InvalidOperation, "Internal client is null!");
    bool sent;
    {
        std::lock_guard lock(_endpointMutex);
        sent = _endpoint->SendMessage(payload.first(std::size_t(size)), channel);
    }
    if (!sent && _logger) {
        _logger->LogError("Message of {0} bytes to client {1} was refused by the reliability layer", size,
                          ClientID());
    }
}

void ServerClient::ReceivePacket(std::span<const std::uint8_t> packet) {
    if (packet.empty()) return;
    FollowServerSimulator();
    if (_endpointSim->Enabled()) {
        _endpointSim->EnqueueMessage(*_endpoint, packet, int(packet.size()));
        return;
    }
    std::lock_guard lock(_endpointMutex);
    _endpoint->ReceivePacket(packet);
}

void ServerClient::FollowServerSimulator() {
    if (_serverSimulator == nullptr) return;
    const bool enabled = _serverSimulator->Enabled();
    // The flag lets the zeros be written once. If the server's latency was 100 and its simulator
    // is then switched off, the next receipt sets 0 here and clears the flag; later receipts
    // return at this line and leave this client's values alone.
    if (!enabled && !_followsServerSimulator) return;
    // Back to no effect once the server's simulator is switched off.
    _followsServerSimulator = enabled;
    _endpointSim->SetBaseLatency(enabled ? _serverSimulator->BaseLatency() : 0);
    _endpointSim->SetPingJitter(enabled ? _serverSimulator->PingJitter() : 0);
    _endpointSim->SetPacketLoss(enabled ? _serverSimulator->PacketLoss() : 0);
    _endpointSim->SetPacketDuplication(enabled ? _serverSimulator->PacketDuplication() : 0);
}

void ServerClient::UpdateEndpoint() {
    // Read before pumping, so that a room change during the pump is noticed by
    // DispatchWaitingMessages.
    IServerRoom* const owner = Room();
    {
        std::lock_guard lock(_endpointMutex);
        _endpoint->Update(EndpointTime());
        _endpointSim->PumpMessageQueue();
    }
    // Runs with the endpoint lock released, because a message handler may answer through
    // SendPayload, which locks the same non-recursive mutex.
    DispatchWaitingMessages(owner);
}

void ServerClient::DispatchWaitingMessages(IServerRoom* owner) {
    // Held while handlers run, so a handler must not call UpdateEndpoint on this same client: it
    // would wait for itself.
    std::lock_guard dispatch(_dispatchMutex);
    while (true) {
        Pooled<ByteBuffer> message;
        {
            std::lock_guard lock(_endpointMutex);
            // A client handed to another pumping thread meanwhile leaves the rest to that thread.
            if (_waitingMessages.empty() || Room() != owner) return;
            message = std::move(_waitingMessages.front());
            _waitingMessages.pop_front();
        }
        _onMessageReceived.Raise(std::ref(static_cast<IServerClient&>(*this)), message->Bytes());
    }
}

void ServerClient::TransmitPacket(std::span<const std::uint8_t> packet) {
    try {
        _remoteClient->SendPayload(packet);
    } catch (const std::out_of_range&) {
        if (_logger)
            _logger->LogError("Packet of {0} bytes does not fit a connection payload", packet.size());
    }
}

void ServerClient::ReceiveMessage(std::span<const std::uint8_t> message) {
    // Called by the endpoint, under the endpoint lock.
    if (_waitingMessages.size() >= MaxWaitingMessages) {
        ++_droppedMessages;
        return;
    }
    _waitingMessages.push_back(ByteBuffer::Get(message, std::int32_t(message.size())));
}

void ServerClient::PushEntityOntoQueue(INetworkedEntity* entity, bool startsAtTop) {
    // The top position skips the priority query, so even an entity whose priority is -1, which
    // otherwise keeps it out of the queue, gets in.
    if (startsAtTop) {
        _entityUpdateQueue.Enqueue(entity, 0, true);
        return;
    }
    const std::int32_t priority = entity->GetUpdatePriority(this);
    if (priority != -1) _entityUpdateQueue.Enqueue(entity, priority, false);
}

void ServerClient::ResetReplication() {
    _entityUpdateQueue.Clear();
    _snapshotBuffer.Clear();
    _lastAckedSnapshotSequence = SequenceNumber(0);
    _timeSinceLastSnapshot = 0.0;
}

void ServerClient::Disconnect(const std::string& reason) {
    // Loaded once, so that a DetachServer between the test and the call cannot turn the pointer
    // null.
    connection::Server* server = _server.load();
    if (server != nullptr && _remoteClient) server->Disconnect(_remoteClient, reason);
}

}  // namespace vireo
