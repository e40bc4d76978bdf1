#pragma once
// A server client without transport, for tests and benchmarks that drive a room directly. It hands the
// messages a test queues (Send) to its room when the room pumps it, counts what the room sends it (and keeps
// it unless told not to) and notes its disconnects. Without replication it takes no world snapshots (its time
// since the last one stays 0, so the room never sends it one); with replication it keeps the snapshots sent
// and an entity update queue as a real client does and acknowledges each snapshot at the next send, as a
// client one frame behind would.
//
// Threads: Send, Received, DisconnectReasons and the counters are safe from any thread; the replication
// state belongs to the room thread, as a real client's does.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "netcode/connection/Defines.h"
#include "netcode/connection/EndpointSimulator.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/DataWriter.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/server/IServerClient.h"
#include "netcode/server/IServerRoom.h"
#include "netcode/snapshot/SnapshotBuffer.h"

namespace vireo::test {

struct FakeServerClientOptions {
    bool Replicates = false;
    bool KeepsPayloads = true;  // a long run that only counts should not keep every snapshot
    float RTT = 0.0f;           // milliseconds, fixed
};

// A spectator one frame behind on a good line, that only counts what it is sent.
inline constexpr FakeServerClientOptions CountingSpectator{
    .Replicates = true, .KeepsPayloads = false, .RTT = 60.0f};

class FakeServerClient final : public IServerClient {
public:
    explicit FakeServerClient(std::uint32_t id = 1, connection::UserDataBytes userData = {},
                              FakeServerClientOptions options = {})
        : _id(id), _userData(userData), _options(options) {}

    MessageReceivedEvent& OnMessageReceived() override { return _event; }
    bool Approved() const override { return true; }
    void SetApproved(bool) override {}
    std::span<const std::uint8_t> UserData() const override { return _userData; }
    IServerRoom* Room() const override { return _room.load(); }
    void SetRoom(IServerRoom* room) override { _room = room; }
    std::uint32_t ClientID() const override { return _id; }
    void SetClientID(std::uint32_t id) override { _id = id; }
    std::optional<connection::Endpoint> ClientEndpoint() const override { return std::nullopt; }
    EndpointSimulator& EndpointSim() override { return _sim; }
    SequenceNumber LastAckedSnapshotSequence() const override { return _acked; }
    void SetLastAckedSnapshotSequence(SequenceNumber sequence) override {
        if (_options.Replicates) _acked = sequence;
    }
    const WorldSnapshot* LastAckedSnapshot() const override { return _sent.FindBySequence(_acked); }
    const WorldSnapshot* NewestSentSnapshot() const override { return _sent.FindRelative(0); }
    float RTT() const override { return _options.RTT; }
    void SetRTT(float) override {}
    std::int32_t CongestionControlLevel() const override { return 0; }
    void SetCongestionControlLevel(std::int32_t) override {}
    double TimeSinceLastSnapshot() const override { return _sinceLast; }
    void SetTimeSinceLastSnapshot(double seconds) override {
        if (_options.Replicates) _sinceLast = seconds;
    }
    float PacketLoss() const override { return 0.0f; }
    void SendPayload(std::span<const std::uint8_t> bytes, std::int32_t size, QoSChannel) override {
        BytesSent += std::uint64_t(size);
        ++PayloadsSent;
        if (_options.KeepsPayloads) {
            std::lock_guard lock(_mutex);
            _payloads.emplace_back(bytes.begin(), bytes.begin() + size);
        }
        if (!_options.Replicates) return;
        if (_pendingAck) _acked = *_pendingAck;
        if (const WorldSnapshot* newest = _sent.FindRelative(0)) _pendingAck = newest->Sequence();
    }
    void ReceivePacket(std::span<const std::uint8_t>) override {}
    // Runs on the thread that pumps the client (its room's), as a real client's endpoint does.
    void UpdateEndpoint() override {
        std::vector<std::vector<std::uint8_t>> inbound;
        {
            std::lock_guard lock(_mutex);
            inbound.swap(_inbound);
        }
        for (const auto& payload : inbound) {
            IServerRoom* room = _room.load();
            if (room == nullptr) continue;
            Pooled<DataReader> reader = DataReader::Get(payload, static_cast<std::int32_t>(payload.size()));
            const std::uint16_t type = reader->ReadUInt16();
            try {
                room->HandleMessage(*this, type, *reader);
            } catch (const NetcodeError&) {
                ++MalformedDropped;
            }
        }
    }
    void AddSnapshot(Pooled<WorldSnapshot> snapshot) override {
        if (_options.Replicates) _sent.AddSnapshot(std::move(snapshot));
    }
    void PushEntityOntoQueue(INetworkedEntity* entity, bool startsAtTop) override {
        if (!_options.Replicates) return;
        if (startsAtTop) {
            _queue.Enqueue(entity, 0, true);
        } else if (const std::int32_t priority = entity->GetUpdatePriority(this); priority != -1) {
            _queue.Enqueue(entity, priority, false);
        }
    }
    void RemoveEntityFromQueue(INetworkedEntity* entity) override {
        if (_options.Replicates) _queue.Remove(entity);
    }
    void UpdateQueue() override {
        if (_options.Replicates) _queue.UpdateQueue();
    }
    bool DequeueEntity(INetworkedEntity*& entity) override {
        entity = nullptr;
        return _options.Replicates && _queue.Dequeue(entity);
    }
    EntityPriorityQueue& EntityUpdateQueue() override { return _queue; }
    void ResetReplication() override {
        _queue.Clear();
        _sent.Clear();
        _acked = SequenceNumber(0);
        _pendingAck.reset();
    }
    void Disconnect(const std::string& reason) override {
        std::lock_guard lock(_mutex);
        _disconnectReasons.push_back(reason);
    }

    // Queues a game message (type, acknowledged snapshot 0, then the body `write` fills) for the room.
    void Send(std::uint16_t type, const std::function<void(DataWriter&)>& write = {}) {
        Pooled<DataWriter> writer = DataWriter::Get();
        writer->WriteUInt16(type);
        writer->WriteUInt16(0);
        if (write) write(*writer);
        writer->Flush();
        const auto bytes = writer->Buffer().Bytes();
        std::lock_guard lock(_mutex);
        _inbound.emplace_back(bytes.begin(), bytes.end());
    }
    // The kept messages of that type the room sent, oldest first, each with its type in front.
    std::vector<std::vector<std::uint8_t>> Received(std::uint16_t type) {
        std::vector<std::vector<std::uint8_t>> out;
        std::lock_guard lock(_mutex);
        for (const auto& payload : _payloads) {
            Pooled<DataReader> reader = DataReader::Get(payload, static_cast<std::int32_t>(payload.size()));
            if (reader->BitsRemaining() >= 16 && reader->ReadUInt16() == type) out.push_back(payload);
        }
        return out;
    }
    std::vector<std::string> DisconnectReasons() {
        std::lock_guard lock(_mutex);
        return _disconnectReasons;
    }

    std::atomic<std::uint64_t> BytesSent{0};
    std::atomic<std::uint64_t> PayloadsSent{0};
    std::atomic<int> MalformedDropped{0};

private:
    std::uint32_t _id;
    connection::UserDataBytes _userData;
    FakeServerClientOptions _options;
    MessageReceivedEvent _event;
    std::atomic<IServerRoom*> _room{nullptr};
    EndpointSimulator _sim;
    SnapshotBuffer _sent{64};
    SequenceNumber _acked;
    std::optional<SequenceNumber> _pendingAck;
    double _sinceLast = 0.0;
    EntityPriorityQueue _queue;
    std::mutex _mutex;
    std::vector<std::vector<std::uint8_t>> _payloads;
    std::vector<std::vector<std::uint8_t>> _inbound;
    std::vector<std::string> _disconnectReasons;
};

}  // namespace vireo::test
