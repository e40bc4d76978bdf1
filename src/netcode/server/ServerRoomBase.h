#pragma once
// Base of a game server's rooms. A room runs its match on its own work thread, one iteration per step of
// min(1 / tick rate, 0.05) seconds: queued leaves, the joined clients' endpoints (their messages are
// handled there), the fixed simulation steps (OnTick, then one world snapshot each, the room's Timestamp
// advancing by the step), queued joins once a world snapshot exists, one size-capped delta snapshot per
// client whenever its interval has passed (shorter for congested clients), a ping every second, then a
// sleep for the rest of the step. A slow tick cannot spiral: one iteration runs at most MaxCatchUpSteps
// steps and drops the rest of its backlog.
//
// Derived rooms build their match in OnRoomStarted and their hooks; the hooks run on the work thread
// (OnRoomStarted and OnRoomStopped on the caller of Init and Shutdown). Listener tables must be filled
// before Start. An error escaping an iteration disconnects every joined client, is logged, goes to
// OnUnhandledRoomException and ends the thread; the owner decides what to do with the room.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "foundation/signals/Listener.h"
#include "netcode/commands/CommandLexer.h"
#include "netcode/connection/NetcodeThread.h"
#include "netcode/entities/NetworkEntityID.h"
#include "netcode/io/Clock.h"
#include "netcode/io/ExposableList.h"
#include "netcode/io/SequenceNumber.h"
#include "netcode/messages/ListenerTable.h"
#include "netcode/server/IServerClient.h"
#include "netcode/server/IServerRoom.h"
#include "netcode/server/SwappableLog.h"
#include "netcode/snapshot/SerializableSnapshotBuffer.h"
#include "netcode/snapshot/SnapshotBuffer.h"
#include "netcode/snapshot/SnapshotBufferContainer.h"
#include "netcode/snapshot/SnapshotGenerator.h"

namespace vireo {

class IDebugDrawer;

// (arguments after the command name)
using ServerRoomCommandHandler = zarvo::Listener<std::vector<std::string>>;

class ServerRoomBase : public IServerRoom {
public:
    // Round-trip times in milliseconds that move a client between congestion levels.
    static constexpr float RTT_CONGESTION_DISABLE = 200.0f;
    static constexpr float RTT_CONGESTION_LEVEL1 = 250.0f;
    static constexpr float RTT_CONGESTION_LEVEL2 = 500.0f;
    static constexpr double MaxStepSeconds = 0.05;
    static constexpr double PingIntervalSeconds = 1.0;
    static constexpr std::int32_t WorldSnapshotHistory = 256;
    static constexpr std::int32_t RecordingBlockSize = 128;
    static constexpr std::int32_t DefaultSnapshotRate = 15;
    static constexpr std::int32_t MaxCatchUpSteps = 8;
    // Joins or leaves waiting for the work thread; more raise an invalid-operation error.
    static constexpr std::size_t MaxQueuedClients = 4096;
    static constexpr const char* WrongThreadText =
        "This method may not be called from outside of this room's own work thread!";

    ServerRoomBase();
    // Shuts the room down when it still runs.
    ~ServerRoomBase() override;
    ServerRoomBase(const ServerRoomBase&) = delete;
    ServerRoomBase& operator=(const ServerRoomBase&) = delete;

    std::int32_t Tickrate() const override { return _tickrate.load(); }
    void SetTickrate(std::int32_t tickrate) override;
    std::int32_t SnapshotRate() const { return _snapshotRate.load(); }
    void SetSnapshotRate(std::int32_t snapshotRate);
    IGameServer* Server() const override { return _parentServer; }
    zarvo::IZarvoLog& DebugLogger() const override { return *_logger; }
    void SetDebugLogger(std::shared_ptr<zarvo::IZarvoLog> logger) override {
        _logger->SetTarget(std::move(logger));
    }
    bool IsPaused() const override { return _isPaused.load(); }
    void SetIsPaused(bool paused) override { _isPaused = paused; }
    double Timestamp() const override { return _timestamp.load(); }
    void SetTimestamp(double timestamp) override { _timestamp = timestamp; }
    std::span<const std::shared_ptr<IServerClient>> Clients() const override {
        return _clients.ReadOnlyList();
    }
    IDebugDrawer* DebugDrawer() const;
    bool IsRunning() const { return _isRunning.load(); }

    // Before Start: the loop's time source (the steady clock unless set).
    void SetClock(std::shared_ptr<IClock> clock);

    void AddMessageListener(std::uint16_t messageType, const ServerMessageHandler& handler) override;
    void RemoveMessageListener(std::uint16_t messageType, const ServerMessageHandler& handler) override;
    Pooled<DataWriter> BeginMessage(std::uint16_t messageType) override;
    void EndMessage(Pooled<DataWriter> writer, QoSChannel channel) override;
    void EndMessage(IServerClient* target, Pooled<DataWriter> writer, QoSChannel channel) override;
    void EndMessage(std::span<const std::shared_ptr<IServerClient>> targets, Pooled<DataWriter> writer,
                    QoSChannel channel) override;

    void AddClient(const std::shared_ptr<IServerClient>& client) override;
    void RemoveClient(const std::shared_ptr<IServerClient>& client) override;
    IServerClient* FindClient(std::uint32_t clientID) const override;

    void Spawn(INetworkedEntity& entity) override;
    void Despawn(INetworkedEntity& entity) override;
    INetworkedEntity* FindByNetworkID(NetworkEntityID entityID) const;
    std::span<INetworkedEntity* const> NetworkedEntities() const { return _networkedEntities.ReadOnlyList(); }

    void Init(IGameServer& server, std::int32_t tickrate, const std::string& outputFile) override;
    void Start() override;
    void Shutdown() override;
    void HandleMessage(IServerClient& sender, std::uint16_t messageType, DataReader& reader) override;
    bool IsOnWorkThread() const override;
    void DrawDebugOverlay() override {}

    // A snapshot with the next sequence, which is then incremented.
    Pooled<WorldSnapshot> GenerateSnapshot(IServerClient* client, bool isDelta, bool capStates);
    // Uncapped: every entity relevant to the client (none: the room's own snapshot) with its full state.
    // Capped (a client is required): every relevant entity, states from the client's update queue until
    // the measured message would pass 2399 bytes, delta against the client's acknowledged snapshot.
    Pooled<WorldSnapshot> GenerateSnapshot(IServerClient* client, SequenceNumber sequence, bool isDelta,
                                           bool capStates);
    void SendSnapshot(Pooled<WorldSnapshot> snapshot, IServerClient& client, bool delta);
    // Restores the world snapshot `ticksRewind` steps back and returns a copy of the newest one, whose
    // RestoreState undoes the rewind. None when the room keeps no snapshot that old.
    Pooled<WorldSnapshot> RewindState(std::int32_t ticksRewind);
    // Makes the spawned entities those of `snapshot`: spawned ones it does not list are despawned, listed
    // ones the room lacks are cloned from the server's table (OnSpawn only once the room has world
    // snapshots), then each listed state is applied at Timestamp. Clones belong to the room, registered
    // with no engine, until they are despawned. A spawn id the table lacks and a state of an unlisted
    // entity are logged and skipped.
    void RestoreState(const WorldSnapshot& snapshot);

    bool IsCommand(std::string_view input) const;
    void AddCommandListener(const std::string& commandName, const ServerRoomCommandHandler& handler);
    void RemoveCommandListener(const std::string& commandName, const ServerRoomCommandHandler& handler);
    void InvokeCommand(std::string_view input);

    // One congestion-level change per call: 0 -> 1 at RTT >= 250 ms; 1 -> 2 at >= 500, 1 -> 0 below 200;
    // 2 -> 1 below 250.
    static std::int32_t NextCongestionLevel(std::int32_t level, float rtt);
    // Seconds between a client's snapshots: 1 / rate, divided by 2 x level at levels 1 and 2.
    static double SnapshotInterval(std::int32_t snapshotRate, std::int32_t level);

protected:
    virtual void OnUnhandledRoomException(const std::exception&) {}
    virtual void OnRoomStarted() {}
    virtual void OnRoomStopped() {}
    virtual void OnClientJoined(IServerClient&, DataWriter&) {}
    virtual void OnClientLeft(IServerClient&) {}
    virtual void OnTick(float) {}

    // Whether accumulated seconds reach an interval. A microsecond short still counts, so that readings
    // one step apart are not found a step short through rounding.
    static bool Reached(double accumulated, double interval) { return accumulated >= interval - 1e-6; }

    // Logs and raises the invalid-operation error off the work thread, once the room has one.
    void AssertWorkThread() const;

private:
    void WorkThread();
    void ProcessLeaves();
    void PumpClients();
    void RunSimulation(double dt, double step, bool paused);
    void ProcessJoins();
    void SendClientSnapshots(double dt, std::int32_t snapshotRate);
    void SendPings(double dt);
    void ProcessJoin(const std::shared_ptr<IServerClient>& client);
    void ProcessLeave(const std::shared_ptr<IServerClient>& client);
    void DisconnectAll();
    void CloseRecording();
    void HandlePing(IServerClient& sender, DataReader& reader);
    void AddRestoredEntity(const WorldSnapshot::EntityInfo& info, bool callOnSpawn);

    IGameServer* _parentServer = nullptr;
    ExposableList<std::shared_ptr<IServerClient>> _clients;
    std::mutex _joinMutex;
    std::deque<std::shared_ptr<IServerClient>> _clientJoinQueue;
    std::mutex _leaveMutex;
    std::deque<std::shared_ptr<IServerClient>> _clientLeaveQueue;
    connection::NetcodeThread _tickThread;
    std::atomic<bool> _started{false};
    std::atomic<std::thread::id> _workThreadId{};
    std::atomic<bool> _isRunning{false};
    std::atomic<bool> _isPaused{false};
    std::atomic<std::int32_t> _tickrate{1};
    std::atomic<std::int32_t> _snapshotRate{DefaultSnapshotRate};
    ListenerTable<std::uint16_t, ServerMessageHandler> _messageListeners;
    ExposableList<INetworkedEntity*> _networkedEntities;
    // Entities made by RestoreState; the room owns them until they are despawned.
    std::vector<Pooled<INetworkedEntity>> _restoredEntities;
    std::vector<Pooled<INetworkedEntity>>
        _retiredEntities;  // despawned restored entities, released next iteration
    NetworkEntityID _nextEntityID = NetworkEntityID::Default();
    SequenceNumber _nextSnapshotSequence;
    SnapshotBuffer _worldSnapshots{WorldSnapshotHistory};
    std::unique_ptr<SerializableSnapshotBuffer> _savedSnapshots;
    std::unique_ptr<SnapshotBufferContainer> _recordingContainer;
    ISnapshotBuffer* _snapshotFrameBuffer = &_worldSnapshots;
    bool _recordingClosed = false;
    std::vector<WorldSnapshot::EntityInfo> _tempCreateList;
    std::vector<NetworkEntityID> _tempDestroyList;
    CommandLexer _cmdLexer;
    ListenerTable<std::string, ServerRoomCommandHandler> _cmdHandlers;
    std::shared_ptr<SwappableLog> _logger;
    SnapshotGenerator _generator;
    std::shared_ptr<IClock> _clock;
    std::atomic<double> _timestamp{0.0};
    double _simulationAccumulator = 0.0;
    double _pingAccumulator = 0.0;
};

}  // namespace vireo
