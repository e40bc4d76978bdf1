#pragma once
// The game server's record of one connection: a reliability endpoint over the transport client, the
// client's own simulator (enabled, with no impairment) that holds received packets until the pumping
// thread takes them, the snapshots sent to it and its entity update queue.
//
// Exclusivity of the endpoint: every endpoint call is made under the client's endpoint lock, so the
// server's pump thread and a room thread never use it at once, also while the client moves between them.
// Complete messages are raised after that lock is released, one at a time under the dispatch lock and
// only while the client still has the room it had when the pump began; the rest wait for the next owner,
// so messages keep their order and a room's messages are handled only on that room's thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "netcode/connection/EndpointSimulator.h"
#include "netcode/connection/ReliableEndpoint.h"
#include "netcode/connection/RemoteClient.h"
#include "netcode/io/ByteBuffer.h"
#include "netcode/io/Clock.h"
#include "netcode/server/IServerClient.h"
#include "netcode/snapshot/SnapshotBuffer.h"

namespace zarvo {
class IZarvoLog;
}

namespace vireo {

namespace connection {
class Server;
}

class ServerClient final : public IServerClient {
public:
    static constexpr std::int32_t SnapshotHistory = 64;
    // Complete messages waiting for their pumping thread; more are dropped.
    static constexpr std::size_t MaxWaitingMessages = 4096;

    // `server` must outlive the client unless DetachServer is called first.
    // `clock` times the reliability endpoint (the steady clock when none is given).
    // `serverSimulator` (the server's, optional): while it is enabled its values act on the packets this
    // client receives; its generator seeds this client's draws. It must outlive the client's receipts.
    ServerClient(std::shared_ptr<connection::RemoteClient> remoteClient, connection::Server* server,
                 std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<IClock> clock = nullptr,
                 EndpointSimulator* serverSimulator = nullptr);
    ~ServerClient() override;
    ServerClient(const ServerClient&) = delete;
    ServerClient& operator=(const ServerClient&) = delete;

    MessageReceivedEvent& OnMessageReceived() override { return _onMessageReceived; }
    bool Approved() const override { return _approved.load(); }
    void SetApproved(bool approved) override { _approved = approved; }
    std::span<const std::uint8_t> UserData() const override;
    IServerRoom* Room() const override { return _room.load(); }
    void SetRoom(IServerRoom* room) override { _room = room; }
    std::uint32_t ClientID() const override { return _clientID.load(); }
    void SetClientID(std::uint32_t clientID) override { _clientID = clientID; }
    std::optional<connection::Endpoint> ClientEndpoint() const override;
    EndpointSimulator& EndpointSim() override { return *_endpointSim; }
    SequenceNumber LastAckedSnapshotSequence() const override { return _lastAckedSnapshotSequence.load(); }
    void SetLastAckedSnapshotSequence(SequenceNumber sequence) override {
        _lastAckedSnapshotSequence = sequence;
    }
    const WorldSnapshot* LastAckedSnapshot() const override;
    const WorldSnapshot* NewestSentSnapshot() const override { return _snapshotBuffer.FindRelative(0); }
    float RTT() const override { return _rtt.load(); }
    void SetRTT(float rtt) override { _rtt = rtt; }
    std::int32_t CongestionControlLevel() const override { return _congestionControlLevel.load(); }
    void SetCongestionControlLevel(std::int32_t level) override { _congestionControlLevel = level; }
    double TimeSinceLastSnapshot() const override { return _timeSinceLastSnapshot; }
    void SetTimeSinceLastSnapshot(double seconds) override { _timeSinceLastSnapshot = seconds; }
    float PacketLoss() const override;

    void SendPayload(std::span<const std::uint8_t> payload, std::int32_t size, QoSChannel channel) override;
    void ReceivePacket(std::span<const std::uint8_t> packet) override;
    void UpdateEndpoint() override;
    void AddSnapshot(Pooled<WorldSnapshot> snapshot) override {
        _snapshotBuffer.AddSnapshot(std::move(snapshot));
    }
    void PushEntityOntoQueue(INetworkedEntity* entity, bool startsAtTop) override;
    void RemoveEntityFromQueue(INetworkedEntity* entity) override { _entityUpdateQueue.Remove(entity); }
    void UpdateQueue() override { _entityUpdateQueue.UpdateQueue(); }
    bool DequeueEntity(INetworkedEntity*& entity) override { return _entityUpdateQueue.Dequeue(entity); }
    EntityPriorityQueue& EntityUpdateQueue() override { return _entityUpdateQueue; }
    void ResetReplication() override;
    void Disconnect(const std::string& reason) override;

    const std::shared_ptr<connection::RemoteClient>& RemoteClient() const { return _remoteClient; }
    // The transport server is going away: later disconnects are dropped.
    void DetachServer() { _server = nullptr; }
    std::uint64_t DroppedMessages() const { return _droppedMessages.load(); }

private:
    // Carries the server simulator's values over to this client's before a receipt.
    void FollowServerSimulator();
    void TransmitPacket(std::span<const std::uint8_t> packet);
    void ReceiveMessage(std::span<const std::uint8_t> message);
    void DispatchWaitingMessages(IServerRoom* owner);
    double EndpointTime() const;

    MessageReceivedEvent _onMessageReceived;
    SnapshotBuffer _snapshotBuffer{SnapshotHistory};
    EntityPriorityQueue _entityUpdateQueue;
    std::atomic<bool> _approved{false};
    std::atomic<IServerRoom*> _room{nullptr};
    std::atomic<SequenceNumber> _lastAckedSnapshotSequence{SequenceNumber(0)};
    std::atomic<std::uint32_t> _clientID{0};
    const std::shared_ptr<connection::RemoteClient> _remoteClient;
    std::atomic<connection::Server*> _server;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::atomic<float> _rtt{0.0f};
    std::atomic<std::int32_t> _congestionControlLevel{0};
    double _timeSinceLastSnapshot = 0.0;
    std::atomic<std::uint64_t> _droppedMessages{0};

    mutable std::mutex _endpointMutex;
    std::unique_ptr<ReliableEndpoint> _endpoint;      // guarded by _endpointMutex
    std::deque<Pooled<ByteBuffer>> _waitingMessages;  // guarded by _endpointMutex
    std::mutex _dispatchMutex;
    // Declared after the endpoint so that it goes first: its pending copies point at the endpoint.
    std::shared_ptr<IClock> _clock;
    std::unique_ptr<EndpointSimulator> _endpointSim;
    EndpointSimulator* const _serverSimulator;
    bool _followsServerSimulator = false;  // receiving thread only
};

}  // namespace vireo
