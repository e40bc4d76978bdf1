#pragma once
// The game client: one connection client per connection with a reliability endpoint over it, the message
// listeners, the client's copy of the networked entities and the snapshot ring. It keeps only the newest
// world snapshot received between two pumps, decodes it against the base it names, acknowledges it,
// applies it (spawning and despawning entities through the entity table), keeps the network clock in step
// with the room's and tells the owner when snapshots stop (OnReconnecting, after more than a second) and
// come back (OnReconnected).
//
// Threads: the connection client's threads only queue state changes and payloads (both queues bounded).
// Everything else runs in the pump: PumpMessageQueue on the owner's thread, or the simulator's thread with
// automatic pumping on. Sending from another thread is serialised with the pump.
//
// Re-entrancy: handlers may call Disconnect or Connect. Objects a handler cannot see go away at once (the
// endpoint and connection client in use, the entities of the processing step) are retired and released
// when the pump, Connect or Disconnect returns; every step stops when it notices a new connection began.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "netcode/client/IGameClient.h"
#include "netcode/commands/NetworkMonitor.h"
#include "netcode/connection/Client.h"
#include "netcode/connection/EndpointSimulator.h"
#include "netcode/connection/ReliableEndpoint.h"
#include "netcode/entities/EntityTable.h"
#include "netcode/io/ByteBuffer.h"
#include "netcode/io/Clock.h"
#include "netcode/io/NodeStash.h"
#include "netcode/messages/ListenerTable.h"
#include "netcode/snapshot/SnapshotBuffer.h"
#include "netcode/snapshot/WorldSnapshot.h"

namespace vireo {

struct GameClientOptions {
    // Entity classes the manifest may name (none: only an empty manifest loads); must outlive the client.
    const EntityRegistry* EntityClasses = nullptr;
    // Sockets for the connection client in place of UDP sockets (simulated networks).
    connection::Client::SocketFactory SocketFactory;
    // The local clock (reliability endpoint, reconnect detection, snapshot arrival); the steady clock when
    // none is given.
    std::shared_ptr<IClock> Clock;
};

class GameClient final : public IGameClient {
public:
    static constexpr std::int32_t SnapshotHistory = 256;
    // Per-message overhead counted by the traffic monitors.
    static constexpr std::int32_t Overhead = 60;
    static constexpr double ReconnectAfterSeconds = 1.0;
    static constexpr double AckAfterSilenceSeconds = 0.1;
    // The room's expected snapshot interval, against which the time scale is measured.
    static constexpr double ExpectedSnapshotInterval = 1.0 / 30.0;
    // Received payloads and state changes waiting for the pump; more are dropped.
    static constexpr std::size_t MaxQueuedPayloads = 4096;
    static constexpr std::size_t MaxQueuedStates = 256;
    // States collected while snapshot processing is off; more are dropped.
    static constexpr std::size_t MaxMergeStates = 65536;

    explicit GameClient(bool autoPumpMessageQueue, std::shared_ptr<zarvo::IZarvoLog> logger = nullptr,
                        GameClientOptions options = {});
    ~GameClient() override;
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    GameClientEvent& OnConnected() override { return _onConnected; }
    GameClientJoinedRoomEvent& OnJoinedRoom() override { return _onJoinedRoom; }
    GameClientEvent& OnLeftRoom() override { return _onLeftRoom; }
    GameClientStatusEvent& OnConnectionFailed() override { return _onConnectionFailed; }
    GameClientStatusEvent& OnDisconnected() override { return _onDisconnected; }
    GameClientEntityEvent& OnEntitySpawned() override { return _onEntitySpawned; }
    GameClientEntityEvent& OnPostEntitySpawned() override { return _onPostEntitySpawned; }
    GameClientEntityEvent& OnEntityDespawned() override { return _onEntityDespawned; }
    GameClientEntityEvent& OnEntitySnapshotReceived() override { return _onEntitySnapshotReceived; }
    GameClientPreSnapshotEvent& OnPreSnapshotReceived() override { return _onPreSnapshotReceived; }
    GameClientEvent& OnReconnecting() { return _onReconnecting; }
    GameClientEvent& OnReconnected() { return _onReconnected; }

    ConnectionStatus Status() const override { return _connectionStatus.load(); }
    EndpointSimulator& Simulator() override { return _endpointSimulator; }
    bool MonitorTraffic() const override { return _monitorTraffic.load(); }
    void SetMonitorTraffic(bool monitor) override;
    vireo::EntityTable& EntityTable() override { return _entityTable; }
    double NetworkTime() const override { return _networkTime.load(); }
    void SetNetworkTime(double time) { _networkTime = time; }
    bool LogSnapshots() const override { return _logSnapshots.load(); }
    void SetLogSnapshots(bool log) override { _logSnapshots = log; }
    bool DiscardSnapshots() const override { return _discardSnapshots.load(); }
    void SetDiscardSnapshots(bool discard) override { _discardSnapshots = discard; }
    bool IgnoreCapturedMessages() const { return _ignoreCapturedMessages.load(); }
    void SetIgnoreCapturedMessages(bool ignore) { _ignoreCapturedMessages = ignore; }
    float RTT() const override { return _rtt.load() * 1000.0f; }
    std::optional<connection::Endpoint> CurrentEndpoint() const override;
    double TimeScale() const { return _timeScale.load(); }
    double NetworkTimeDrift() const { return _networkTimeDrift.load(); }
    std::uint32_t ClientID() const { return _clientID.load(); }
    bool Suspend() const;
    void SetSuspend(bool suspended);
    bool ProcessSnapshots() const { return _processSnapshots; }
    void SetProcessSnapshots(bool process);
    // Makes room for `entities` networked entities at once (the entity maps' nodes, the spawn and despawn
    // lists, every snapshot's lists), so entities coming and going below that count allocate nothing. The
    // payload copies' pool gets PayloadCopyRoom idle buffers with a copy's room, for the messages queued,
    // being read and captured into held snapshots at once. The pools of every kind of the entity table
    // get EntitiesPerKind idle entities and a state of each for every snapshot kept, so the first pickups,
    // robots and objects of a kind the match meets clone and decode without allocating.
    void ReserveEntities(std::size_t entities);
    static constexpr std::size_t PayloadCopyRoom = 128;
    // What the endpoint's reassembly keeps per slot: a busy match's snapshot takes a few fragments.
    static constexpr std::size_t SnapshotReassemblyRoom = 4096;
    static constexpr std::size_t EntitiesPerKind = 4;

    // The buffer snapshots and captured messages go to: the client's own ring unless one is installed.
    // An installed buffer is not owned and must stay alive while installed; none restores the ring.
    ISnapshotBuffer& SnapshotBuffer() { return *_snapshotBuffer; }
    void SetSnapshotBuffer(ISnapshotBuffer* buffer);
    // A deep copy of the client's own ring (for replays of the live match).
    std::unique_ptr<vireo::SnapshotBuffer> CloneSnapshotBuffer() const;
    std::span<INetworkedEntity* const> NetworkedEntities() const { return _netEntities; }
    INetworkedEntity* FindEntityByID(NetworkEntityID id) const;
    // Hands a spawned entity over to the caller (the client match core that registers it): the client keeps
    // only a reference, still despawns and destroys it, and never releases it. The owner must keep it alive
    // until the client has despawned it. Empty when the client has no such entity or gave it away already.
    Pooled<INetworkedEntity> ReleaseEntity(NetworkEntityID id);
    const WorldSnapshot* LastProcessedSnapshot() const { return _lastProcessed; }

    void AddMessageListener(std::uint16_t messageType, const GameClientMessageHandler& handler) override;
    void RemoveMessageListener(std::uint16_t messageType, const GameClientMessageHandler& handler) override;
    void DefineMessageName(std::uint16_t messageType, const std::string& name);
    // Messages of this type are kept with the snapshots, for replays.
    void AddCaptureType(std::uint16_t messageType);
    NetworkMonitor& MonitorIn() { return _monitorIn; }
    NetworkMonitor& MonitorOut() { return _monitorOut; }

    void SetMessageQueueRunning(bool running) override;
    void PumpMessageQueue() override;
    void UpdateNetworkTime() override;
    // Raises the argument error "connectToken" for an empty token; other failures are reported through
    // OnConnectionFailed.
    void Connect(std::span<const std::uint8_t> connectToken) override;
    void Disconnect() override;
    void SuspendClient() override;
    bool ResumeClient() override;
    Pooled<DataWriter> BeginMessage(std::uint16_t messageType) override;
    void EndMessage(Pooled<DataWriter> writer, QoSChannel channel) override;
    // Checks in order and logs the first failure instead of sending: no payload, size beyond the payload,
    // size below 1, no connection client, not Connected.
    void SendPayload(std::span<const std::uint8_t> payload, std::int32_t size, QoSChannel channel);
    static std::int32_t GetOverhead(QoSChannel) { return Overhead; }

    // Dispatches a recorded message (a replay): it is not captured again.
    void HandleMessage(const ByteBuffer& rawMessage);
    // Applies a snapshot against the last processed one: despawns, spawns, states, then the events.
    // `ringKeeps`: the caller puts `snapshot` in the ring as its newest (or it is that already), so the
    // apply keeps no copy of it while the client's own ring is in use.
    void ProcessSnapshot(const WorldSnapshot& snapshot, bool ringKeeps = false);
    // Makes the last applied snapshot a copy of its own, before the ring could drop or change it.
    void KeepLastProcessedCopy();
    // Applies an empty snapshot, which despawns every entity (nothing without a processed snapshot).
    void ClearState();

private:
    class CallScope;

    void EndpointStep();
    void HandleConnectionState(connection::ClientState state);
    void Dispatch(std::span<const std::uint8_t> payload, bool isReplay);
    void ParseStoredSnapshot();
    void AdjustClock(const WorldSnapshot& snapshot);
    void SendAck();
    void DespawnAllEntities();
    void ReleaseRetired();
    void ResetSnapshotState();
    double LocalNow() const;
    double EndpointTime() const;

    void OnApproved(DataReader& reader);
    void OnRoomJoined(DataReader& reader);
    void OnRoomLeft(DataReader& reader);
    void OnWorldSnapshot(DataReader& reader);
    void OnPing(DataReader& reader);
    void OnPong(DataReader& reader);

    GameClientEvent _onConnected;
    GameClientJoinedRoomEvent _onJoinedRoom;
    GameClientEvent _onLeftRoom;
    GameClientStatusEvent _onConnectionFailed;
    GameClientStatusEvent _onDisconnected;
    GameClientEntityEvent _onEntitySpawned;
    GameClientEntityEvent _onPostEntitySpawned;
    GameClientEntityEvent _onEntityDespawned;
    GameClientEntityEvent _onEntitySnapshotReceived;
    GameClientPreSnapshotEvent _onPreSnapshotReceived;
    GameClientEvent _onReconnecting;
    GameClientEvent _onReconnected;

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    GameClientOptions _options;
    vireo::EntityTable _entityTable;
    std::atomic<ConnectionStatus> _connectionStatus{ConnectionStatus::Disconnected};
    std::atomic<bool> _autoPumpMessageQueue;
    std::shared_ptr<IClock> _clock;
    double _stopwatchStart;

    // Serialises the pump with Connect, Disconnect and sends from other threads.
    mutable std::recursive_mutex _pumpMutex;
    int _callDepth = 0;
    // Bumped by Connect and Disconnect; callbacks of an older connection and steps begun before are void.
    std::atomic<std::uint64_t> _generation{0};
    std::unique_ptr<connection::Client> _client;
    std::unique_ptr<ReliableEndpoint> _reliableEndpoint;
    std::vector<std::unique_ptr<connection::Client>> _retiredClients;
    std::vector<std::unique_ptr<ReliableEndpoint>> _retiredEndpoints;
    std::vector<Pooled<INetworkedEntity>> _retiredEntities;

    // Each queue's flag is raised under its lock after a push (release) and lowered under it when drained,
    // so the pump reads an empty queue without locking; a push racing that read is seen at the next pump.
    std::mutex _messageQueueMutex;
    std::deque<Pooled<ByteBuffer>> _messageQueue;
    std::atomic<bool> _messagesQueued{false};
    std::deque<Pooled<ByteBuffer>> _takenPayloads;  // pump only
    std::mutex _stateQueueMutex;
    std::deque<connection::ClientState> _pendingStateChanges;
    std::atomic<bool> _statesQueued{false};
    std::atomic<std::uint64_t> _droppedPayloads{0};

    ListenerTable<std::uint16_t, GameClientMessageHandler> _messageListeners;
    std::unordered_set<std::uint16_t> _captureMessageTypes;
    std::span<const std::uint8_t> _currentMessage;  // the payload being dispatched

    vireo::SnapshotBuffer _ownSnapshotBuffer{SnapshotHistory};
    ISnapshotBuffer* _snapshotBuffer = &_ownSnapshotBuffer;
    std::vector<INetworkedEntity*> _netEntities;
    std::unordered_map<NetworkEntityID, Pooled<INetworkedEntity>> _netEntityMap;
    std::unordered_set<INetworkedEntity*> _awaitingInitialSnapshot;
    // The nodes of the two above, kept for the next spawns.
    NodeStash<std::unordered_map<NetworkEntityID, Pooled<INetworkedEntity>>> _netEntityNodes;
    NodeStash<std::unordered_set<INetworkedEntity*>> _awaitingNodes;
    std::vector<WorldSnapshot::EntityInfo> _tempCreateList;
    std::vector<NetworkEntityID> _tempDestroyList;
    std::vector<INetworkedEntity*> _tempOnCreateQueue;
    std::vector<INetworkedEntity*> _tempOnPostCreateQueue;
    std::vector<INetworkedEntity*> _tempSnapshotReceivedQueue;
    std::vector<WorldSnapshot::EntityState> _tempMergeStates;
    // The last applied snapshot: the client's own ring's newest while nothing was added after it (every
    // add, clear or change of buffer takes a copy first), otherwise a copy in _lastProcessedSnapshot.
    const WorldSnapshot* _lastProcessed = nullptr;
    Pooled<WorldSnapshot> _lastProcessedSnapshot;
    // The snapshot the ring last pushed out, emptied with its states kept: the next decode fills it.
    Pooled<WorldSnapshot> _recycledSnapshot;
    // The states of the last applied snapshot by id, for the apply of the next one. Each apply bumps the
    // pass count as it begins and as it replaces that snapshot, so an apply whose handler applied another
    // snapshot inside it finds the index stale and builds it again.
    EntityPositions _lastStates;
    std::uint64_t _applyPasses = 0;
    std::uint64_t _lastStatesPass = 0;

    bool _hasReceivedInitialState = false;
    bool _processSnapshots = true;
    bool _hasSnapshotToParse = false;
    bool _reconnecting = false;
    Pooled<ByteBuffer> _lastReceivedSnapshotData;
    std::uint16_t _lastReceivedSnapshotSequence = 0;
    // -1 until a snapshot has been timed.
    std::int32_t _lastSnapSequenceNumber = -1;
    double _lastSnapLocalTime = 0.0;
    double _lastSnapNetworkTime = 0.0;
    double _lastSnapDt = 0.0;
    std::atomic<double> _networkTime{0.0};
    std::atomic<double> _timeLastSentPayload{0.0};
    std::atomic<double> _timeScale{1.0};
    std::atomic<double> _networkTimeDrift{0.0};
    std::atomic<float> _rtt{0.0f};
    std::atomic<std::uint32_t> _clientID{0};
    std::atomic<bool> _logSnapshots{false};
    std::atomic<bool> _discardSnapshots{false};
    std::atomic<bool> _ignoreCapturedMessages{false};
    std::atomic<bool> _monitorTraffic{false};

    NetworkMonitor _monitorIn{"Client [Received]"};
    NetworkMonitor _monitorOut{"Client [Sent]"};
    // Declared last so that it goes first: its thread pumps everything above.
    EndpointSimulator _endpointSimulator;
    EndpointSimulator::ListenerId _tickListener = 0;
};

}  // namespace vireo
