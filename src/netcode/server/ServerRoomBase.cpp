/*
 * Runs a match as a loop on one thread: each pass handles leaves, pumps client messages, advances
 * the simulation in fixed steps, admits joins, sends client snapshots and pings, then sleeps. Each
 * unpaused step adds a world snapshot to the frame buffer, and client snapshots take their
 * sequence number from the newest of these. Other threads hand clients over through two locked
 * queues that the loop drains. Init must come before Start, because the loop uses the server and
 * the frame buffer that Init sets.
 */
#include "netcode/server/ServerRoomBase.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <typeinfo>

#include "foundation/util/Reflection.h"
#include "netcode/entities/EntityTable.h"
#include "netcode/io/DateTimeEx.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/messages/BuiltinMessageTypes.h"
#include "netcode/server/IGameServer.h"

namespace vireo {

ServerRoomBase::ServerRoomBase()
    : _logger(std::make_shared<SwappableLog>(nullptr)),
      _generator(*_logger),
      _clock(std::make_shared<SteadyClock>()) {}

ServerRoomBase::~ServerRoomBase() {
    // Last resort: the owner shuts the room down before destroying it, so that no hook of a derived
    // class can run on a half-destroyed object.
    _isRunning = false;
    _clock->Interrupt();
    _tickThread.Join();
}

void ServerRoomBase::SetTickrate(std::int32_t tickrate) {
    // The loop divides by this rate, so it must be at least 1. It is read again on each pass, so a
    // change takes effect without a restart.
    if (tickrate < 1) ThrowError(ErrorKind::ArgumentOutOfRange, "value");
    _tickrate = tickrate;
}

void ServerRoomBase::SetSnapshotRate(std::int32_t snapshotRate) {
    if (snapshotRate < 1) ThrowError(ErrorKind::ArgumentOutOfRange, "value");
    _snapshotRate = snapshotRate;
}

IDebugDrawer* ServerRoomBase::DebugDrawer() const {
    return _parentServer != nullptr ? _parentServer->DebugDrawer() : nullptr;
}

void ServerRoomBase::SetClock(std::shared_ptr<IClock> clock) {
    // The loop uses _clock without a lock, which is why it may not be swapped after Start. A null
    // clock is ignored and the current one stays.
    if (_started) ThrowError(ErrorKind::InvalidOperation, "The room's clock cannot change once it runs");
    if (clock) _clock = std::move(clock);
}

void ServerRoomBase::AssertWorkThread() const {
    // Before Start any thread passes, so the setup code, including the OnRoomStarted hook called
    // by Init, can already spawn entities.
    if (!_started || std::this_thread::get_id() == _workThreadId.load()) return;
    _logger->LogError(WrongThreadText);
    ThrowError(ErrorKind::InvalidOperation, WrongThreadText);
}

bool ServerRoomBase::IsOnWorkThread() const {
    return _started && std::this_thread::get_id() == _workThreadId.load();
}

void ServerRoomBase::AddMessageListener(std::uint16_t messageType, const ServerMessageHandler& handler) {
    _messageListeners.Add(messageType, handler);
}

void ServerRoomBase::RemoveMessageListener(std::uint16_t messageType, const ServerMessageHandler& handler) {
    _messageListeners.Remove(messageType, handler);
}

Pooled<DataWriter> ServerRoomBase::BeginMessage(std::uint16_t messageType) {
    AssertWorkThread();
    return _parentServer->BeginMessage(messageType);
}

void ServerRoomBase::EndMessage(Pooled<DataWriter> writer, QoSChannel channel) {
    AssertWorkThread();
    // Clients still in the join queue are not in _clients and do not get the message.
    _parentServer->EndMessage(_clients.ReadOnlyList(), std::move(writer), channel);
}

void ServerRoomBase::EndMessage(IServerClient* target, Pooled<DataWriter> writer, QoSChannel channel) {
    AssertWorkThread();
    _parentServer->EndMessage(target, std::move(writer), channel);
}

void ServerRoomBase::EndMessage(std::span<const std::shared_ptr<IServerClient>> targets,
                                Pooled<DataWriter> writer, QoSChannel channel) {
    AssertWorkThread();
    _parentServer->EndMessage(targets, std::move(writer), channel);
}

void ServerRoomBase::AddClient(const std::shared_ptr<IServerClient>& client) {
    if (!client) ThrowError(ErrorKind::Argument, "client");
    if (client->Room() == this) ThrowError(ErrorKind::InvalidOperation, "Client is already in room");
    if (client->Room() != nullptr) ThrowError(ErrorKind::InvalidOperation, "Client is already in a room");
    std::lock_guard lock(_joinMutex);
    // Checked before SetRoom, so a client refused by a full queue still belongs to no room and can
    // be added again later.
    if (_clientJoinQueue.size() >= MaxQueuedClients)
        ThrowError(ErrorKind::InvalidOperation, "Too many clients are waiting to join the room");
    // Set under the join lock together with the push: ProcessJoin skips a client whose room is not
    // this one, so it must not see the queue entry before the room is set.
    client->SetRoom(this);
    _clientJoinQueue.push_back(client);
}

void ServerRoomBase::RemoveClient(const std::shared_ptr<IServerClient>& client) {
    if (!client || client->Room() != this)
        ThrowError(ErrorKind::InvalidOperation, "Cannot remove client from room it hasn't been added to");
    std::lock_guard lock(_leaveMutex);
    if (_clientLeaveQueue.size() >= MaxQueuedClients)
        ThrowError(ErrorKind::InvalidOperation, "Too many clients are waiting to leave the room");
    // The client stops belonging to the room here, but it stays in _clients, and so still gets
    // broadcasts, until the loop processes the leave.
    client->SetRoom(nullptr);
    _clientLeaveQueue.push_back(client);
}

IServerClient* ServerRoomBase::FindClient(std::uint32_t clientID) const {
    AssertWorkThread();
    for (const auto& client : _clients) {
        if (client->ClientID() == clientID) return client.get();
    }
    return nullptr;
}

void ServerRoomBase::Spawn(INetworkedEntity& entity) {
    AssertWorkThread();
    if (!entity.NetworkID().IsEmpty()) {
        _logger->LogWarning("Tried to spawn an entity which has already been spawned");
        return;
    }
    entity.SetNetworkID(_nextEntityID);
    // Ids stay unique without a free list: the counter skips every id still in use (and 0, after a wrap).
    do {
        _nextEntityID = _nextEntityID.Increment();
    } while (_nextEntityID.IsEmpty() || FindByNetworkID(_nextEntityID) != nullptr);
    _networkedEntities.Add(&entity);
    // Every joined client gets the new entity at the top of its queue, without asking for a
    // priority. OnSpawn comes last, so the hook finds the entity registered and carrying its id.
    for (const auto& client : _clients) client->PushEntityOntoQueue(&entity, true);
    entity.OnSpawn();
}

void ServerRoomBase::Despawn(INetworkedEntity& entity) {
    AssertWorkThread();
    if (entity.NetworkID().IsEmpty()) {
        _logger->LogWarning("Tried to despawn inactive entity of type " +
                            zarvo::DemangledName(typeid(entity)));
        return;
    }
    if (!_networkedEntities.Remove(&entity)) {
        _logger->LogError("Tried to despawn entity from room it does not exist in");
        return;
    }
    // The client queues hold plain pointers, so the entity has to leave them before its owner may
    // release it. The id is emptied before OnDespawn, which lets the same object be spawned again
    // later.
    for (const auto& client : _clients) client->RemoveEntityFromQueue(&entity);
    entity.SetNetworkID(NetworkEntityID::Empty());
    entity.OnDespawn();
    // A restored entity is the room's own: released at the start of the next iteration, so that the code
    // that despawned it may still touch it until then.
    const auto owned =
        std::find_if(_restoredEntities.begin(), _restoredEntities.end(),
                     [&](const Pooled<INetworkedEntity>& restored) { return restored.get() == &entity; });
    if (owned != _restoredEntities.end()) {
        _retiredEntities.push_back(std::move(*owned));
        _restoredEntities.erase(owned);
    }
}

INetworkedEntity* ServerRoomBase::FindByNetworkID(NetworkEntityID entityID) const {
    AssertWorkThread();
    for (INetworkedEntity* entity : _networkedEntities) {
        if (entity->NetworkID() == entityID) return entity;
    }
    return nullptr;
}

void ServerRoomBase::Init(IGameServer& server, std::int32_t tickrate, const std::string& outputFile) {
    if (tickrate < 1) ThrowError(ErrorKind::ArgumentOutOfRange, "tickrate");
    _tickrate = tickrate;
    _snapshotRate = DefaultSnapshotRate;
    _nextSnapshotSequence = SequenceNumber(0);
    _nextEntityID = NetworkEntityID::Default();
    if (!outputFile.empty()) {
        auto stream = std::make_unique<std::ofstream>(outputFile, std::ios::binary | std::ios::trunc);
        if (!*stream) ThrowError(ErrorKind::General, "Could not open the room recording file");
        _savedSnapshots = std::make_unique<SerializableSnapshotBuffer>(std::move(stream), RecordingBlockSize);
        // The container keeps plain pointers to both buffers, so they must stay alive as long as
        // it is used. The rest of the room works through _snapshotFrameBuffer and need not know
        // whether a recording is made.
        _recordingContainer = std::make_unique<SnapshotBufferContainer>(
            std::vector<ISnapshotBuffer*>{&_worldSnapshots, _savedSnapshots.get()});
        _snapshotFrameBuffer = _recordingContainer.get();
    } else {
        _snapshotFrameBuffer = &_worldSnapshots;
    }
    // Set before OnRoomStarted, since BeginMessage and EndMessage go through the server and the
    // hook may use them.
    _parentServer = &server;
    _messageListeners.Add(BuiltinMessageTypes::Ping, ServerMessageHandler(this, &ServerRoomBase::HandlePing));
    OnRoomStarted();
}

void ServerRoomBase::Start() {
    // The exchange makes this a one-time call: _started is not reset by Shutdown, so a stopped
    // room cannot be started again.
    if (_started.exchange(true)) ThrowError(ErrorKind::InvalidOperation, "The room has already been started");
    // Must be true before the thread exists, or the loop could find it false and end at once.
    _isRunning = true;
    _tickThread = connection::NetcodeThread(
        "Vireo Room", [this] { WorkThread(); }, _logger);
}

void ServerRoomBase::Shutdown() {
    _isRunning = false;
    _clock->Interrupt();
    // Runs on the calling thread before the join, so when that is another thread the loop may
    // still be finishing its last pass.
    OnRoomStopped();
    if (IsOnWorkThread()) return;  // the loop closes the recording when it ends
    // From the work thread this would be a thread waiting for itself, hence the early return
    // above. After the join no loop is left to touch the recording.
    _tickThread.Join();
    CloseRecording();
}

void ServerRoomBase::CloseRecording() {
    if (!_savedSnapshots || _recordingClosed) return;
    // Set before Close, so a failed close is logged once and not tried again when both the end of
    // the loop and Shutdown come here.
    _recordingClosed = true;
    try {
        _savedSnapshots->Close();
    } catch (const std::exception& e) {
        _logger->LogException(e);
    }
}

void ServerRoomBase::WorkThread() {
    _workThreadId = std::this_thread::get_id();
    double lastTime = _clock->Seconds();
    _simulationAccumulator = 0.0;
    _pingAccumulator = 0.0;
    try {
        while (_isRunning) {
            _retiredEntities.clear();
            // Leaves go before joins. If a client is removed and added again between two passes,
            // the leave takes it out of _clients and the join then adds it afresh; the other way
            // round, the join would be skipped as a duplicate and the leave would drop the client.
            ProcessLeaves();
            PumpClients();
            const double now = _clock->Seconds();
            // Time since the previous pass began, with its sleep included.
            const double dt = now - lastTime;
            lastTime = now;
            const bool paused = _isPaused;
            const std::int32_t snapshotRate = _snapshotRate;
            const double step = std::min(1.0 / double(_tickrate.load()), MaxStepSeconds);
            RunSimulation(dt, step, paused);
            // ProcessJoin reads the newest world snapshot without a null check, so joins wait for
            // the first one. A room that starts paused therefore admits nobody until it has run a
            // step; a room paused later still does.
            if (_snapshotFrameBuffer->SnapshotCount() > 0) ProcessJoins();
            if (!paused) SendClientSnapshots(dt, snapshotRate);
            SendPings(dt);
            // Rounded down to whole milliseconds, so the rounding makes the loop wake early rather
            // than late: with a step of 0.0166 and dt of 0.004, 12.6 ms becomes 0.012 s. Waking
            // early does no harm, as RunSimulation steps when enough time has built up.
            if (step - dt > 0 && _isRunning) _clock->Sleep(std::floor((step - dt) * 1000.0) / 1000.0);
        }
    } catch (const std::exception& e) {
        // An exception from any part of the pass ends the match: the joined clients are
        // disconnected first, then the derived class is told through its hook, whose own exception
        // is caught too.
        DisconnectAll();
        _logger->LogException(e);
        try {
            OnUnhandledRoomException(e);
        } catch (const std::exception& inner) {
            _logger->LogException(inner);
        }
        return;
    }
    CloseRecording();
}

void ServerRoomBase::ProcessLeaves() {
    std::lock_guard lock(_leaveMutex);
    while (!_clientLeaveQueue.empty()) {
        std::shared_ptr<IServerClient> client = std::move(_clientLeaveQueue.front());
        _clientLeaveQueue.pop_front();
        ProcessLeave(client);
    }
}

void ServerRoomBase::ProcessLeave(const std::shared_ptr<IServerClient>& client) {
    // A client removed before its join was processed never joined: there is nothing to undo, and its
    // queued join is skipped because it no longer belongs to the room.
    if (!_clients.Remove(client)) return;
    // The client is already out of _clients here, so a broadcast sent by the hook does not reach
    // it; the leave message below is addressed to it directly.
    OnClientLeft(*client);
    client->ResetReplication();
    EndMessage(client.get(), BeginMessage(BuiltinMessageTypes::ClientLeftRoom), QoSChannel::Reliable);
}

void ServerRoomBase::PumpClients() {
    const std::size_t count = _clients.Count();
    for (std::size_t i = 0; i < count && i < _clients.Count(); ++i) {
        // A copy of the shared pointer, so the client stays alive through its handlers. The loop
        // tests both the starting count and the current one, so a list that shrinks meanwhile is
        // not read past its end.
        const std::shared_ptr<IServerClient> client = _clients[i];
        client->UpdateEndpoint();
    }
}

void ServerRoomBase::RunSimulation(double dt, double step, bool paused) {
    _simulationAccumulator += dt;
    std::int32_t steps = 0;
    // The remainder carries over to the next pass: with a step of 0.02, 0.05 s gives two steps and
    // leaves 0.01. While paused the time is used up without ticking, so no backlog is waiting when
    // the room resumes.
    while (Reached(_simulationAccumulator, step)) {
        if (steps == MaxCatchUpSteps) {
            _logger->LogWarning("Room fell {0} steps behind; they are skipped",
                                std::int64_t(_simulationAccumulator / step));
            _simulationAccumulator = 0.0;
            break;
        }
        if (!paused) {
            // The tick and the clock advance come before the snapshot, so it holds the state and
            // the time at the end of the step.
            OnTick(float(step));
            _timestamp = _timestamp.load() + step;
            _snapshotFrameBuffer->AddSnapshot(GenerateSnapshot(nullptr, false, false));
        }
        _simulationAccumulator -= step;
        ++steps;
    }
}

void ServerRoomBase::ProcessJoins() {
    std::lock_guard lock(_joinMutex);
    while (!_clientJoinQueue.empty()) {
        std::shared_ptr<IServerClient> client = std::move(_clientJoinQueue.front());
        _clientJoinQueue.pop_front();
        ProcessJoin(client);
    }
}

void ServerRoomBase::ProcessJoin(const std::shared_ptr<IServerClient>& client) {
    if (client->Room() != this || _clients.Contains(client)) return;  // removed again, or queued twice
    _clients.Add(client);
    // Has to precede the pushes below, because it empties the entity queue along with the snapshot
    // history left from an earlier room.
    client->ResetReplication();
    for (INetworkedEntity* entity : _networkedEntities) {
        if (entity->IsRelevantTo(client.get())) client->PushEntityOntoQueue(entity, true);
    }
    Pooled<DataWriter> writer = BeginMessage(BuiltinMessageTypes::ClientJoinedRoom);
    writer->WriteSingle(float(Timestamp()));
    const WorldSnapshot* newest = _snapshotFrameBuffer->FindRelative(0);
    // Takes the newest world snapshot's number instead of a new one, so SendClientSnapshots skips
    // this client until a later world snapshot exists.
    Pooled<WorldSnapshot> snapshot = GenerateSnapshot(client.get(), newest->Sequence(), false, false);
    // Counted as acknowledged without waiting for the client, since it travels in the reliable
    // join message. Together with AddSnapshot below, this makes it the base for the first delta.
    client->SetLastAckedSnapshotSequence(snapshot->Sequence());
    snapshot->Serialize(*writer);
    client->AddSnapshot(std::move(snapshot));
    // The hook can append its own data after the snapshot, so the message must not be sent before
    // it returns.
    OnClientJoined(*client, *writer);
    EndMessage(client.get(), std::move(writer), QoSChannel::Reliable);
}

void ServerRoomBase::SendClientSnapshots(double dt, std::int32_t snapshotRate) {
    const WorldSnapshot* newest = _snapshotFrameBuffer->FindRelative(0);
    const std::size_t count = _clients.Count();
    for (std::size_t i = 0; i < count && i < _clients.Count(); ++i) {
        const std::shared_ptr<IServerClient> client = _clients[i];
        client->SetTimeSinceLastSnapshot(client->TimeSinceLastSnapshot() + dt);
        const std::int32_t level = NextCongestionLevel(client->CongestionControlLevel(), client->RTT());
        client->SetCongestionControlLevel(level);
        if (newest == nullptr ||
            !Reached(client->TimeSinceLastSnapshot(), SnapshotInterval(snapshotRate, level)))
            continue;
        // One snapshot per world snapshot at most: two sent with one sequence would leave the room unsure
        // which of them an acknowledgement names, and deltas against the wrong one corrupt the client.
        const WorldSnapshot* sent = client->NewestSentSnapshot();
        // The timer is not reset on this path, so the client is served on the first pass that has
        // a newer world snapshot instead of waiting a whole interval again.
        if (sent != nullptr && sent->Sequence() == newest->Sequence()) continue;
        client->SetTimeSinceLastSnapshot(0.0);
        SendSnapshot(GenerateSnapshot(client.get(), newest->Sequence(), true, true), *client, true);
    }
}

void ServerRoomBase::SendPings(double dt) {
    _pingAccumulator += dt;
    if (!Reached(_pingAccumulator, PingIntervalSeconds)) return;
    Pooled<DataWriter> writer = BeginMessage(BuiltinMessageTypes::Ping);
    writer->WriteDouble(DateTimeEx::UtcNowSeconds());
    EndMessage(std::move(writer), QoSChannel::Unreliable);
    // Reset to zero, not reduced by the interval, so a long stall leads to one ping and not a
    // burst. The accumulator also runs while the room is paused.
    _pingAccumulator = 0.0;
}

void ServerRoomBase::DisconnectAll() {
    for (const auto& client : _clients) {
        // Caught per client, so one failing disconnect does not keep the remaining clients
        // connected.
        try {
            client->Disconnect("");
        } catch (const std::exception& e) {
            _logger->LogException(e);
        }
    }
}

void ServerRoomBase::HandleMessage(IServerClient& sender, std::uint16_t messageType, DataReader& reader) {
    AssertWorkThread();
    // Each room message starts with the sequence of the last snapshot its sender received.
    // Messages can arrive out of order, so an older number is ignored and the delta base does not
    // move backwards.
    const std::uint16_t acked = reader.ReadUInt16();
    if (SequenceNumber::IsNewer(acked, sender.LastAckedSnapshotSequence()))
        sender.SetLastAckedSnapshotSequence(acked);
    const DataReader::ReaderState state = reader.GetState();
    _messageListeners.ForEach(messageType, [&](const ServerMessageHandler& handler) {
        // Each listener starts at the same position, just after the acknowledgement, however far
        // the previous one read.
        reader.SetState(state);
        handler(std::ref(sender), std::ref(reader));
    });
}

void ServerRoomBase::HandlePing(IServerClient& sender, DataReader& reader) {
    const double echoedRoomTime = reader.ReadDouble();
    const double clientTime = reader.ReadDouble();
    // The ping carried the server's UTC seconds and the client echoes them: 100.000 sent and
    // 100.080 now give an RTT of 80 ms. SendClientSnapshots derives the congestion level from this
    // value.
    sender.SetRTT(float((DateTimeEx::UtcNowSeconds() - echoedRoomTime) * 1000.0));
    Pooled<DataWriter> writer = BeginMessage(BuiltinMessageTypes::Pong);
    writer->WriteDouble(clientTime);
    EndMessage(&sender, std::move(writer), QoSChannel::Unreliable);
}

// Numbers the snapshot from the room's own sequence, as RunSimulation does for world snapshots.
// Client snapshots use the overload below with an existing world number, so both kinds can be
// matched by sequence.
Pooled<WorldSnapshot> ServerRoomBase::GenerateSnapshot(IServerClient* client, bool isDelta, bool capStates) {
    const SequenceNumber sequence = _nextSnapshotSequence;
    _nextSnapshotSequence.Increment();
    return GenerateSnapshot(client, sequence, isDelta, capStates);
}

Pooled<WorldSnapshot> ServerRoomBase::GenerateSnapshot(IServerClient* client, SequenceNumber sequence,
                                                       bool isDelta, bool capStates) {
    const std::span<INetworkedEntity* const> entities = _networkedEntities.ReadOnlyList();
    if (!capStates) return _generator.Generate(sequence, Timestamp(), entities, client);
    // The capped form takes its entities from one client's update queue, so it cannot work without
    // a client.
    if (client == nullptr)
        ThrowError(ErrorKind::NotImplemented, "Not implemented: generating global states with a state cap");
    return _generator.GenerateCapped(sequence, Timestamp(), entities, client, client->EntityUpdateQueue(),
                                     client->LastAckedSnapshot(), isDelta);
}

void ServerRoomBase::SendSnapshot(Pooled<WorldSnapshot> snapshot, IServerClient& client, bool delta) {
    Pooled<DataWriter> writer = BeginMessage(BuiltinMessageTypes::WorldSnapshot);
    // Null when the acknowledged sequence is not in the client's history. The leading bool tells
    // the client which form follows: true with the base sequence and a delta, or false with a full
    // snapshot.
    const WorldSnapshot* base = client.LastAckedSnapshot();
    if (base != nullptr) {
        writer->WriteBool(true);
        writer->WriteUInt16(base->Sequence());
        if (delta) {
            _generator.SerializeDelta(*snapshot, *base, *writer);
        } else {
            snapshot->SerializeDelta(*base, *writer, false);
        }
    } else {
        writer->WriteBool(false);
        snapshot->Serialize(*writer);
    }
    // Stored last: the call moves the snapshot away, and adding to the limited history could push
    // out the entry that base points at. Keeping it lets a later acknowledgement find it as the
    // next base.
    client.AddSnapshot(std::move(snapshot));
    EndMessage(&client, std::move(writer), QoSChannel::Unreliable);
}

Pooled<WorldSnapshot> ServerRoomBase::RewindState(std::int32_t ticksRewind) {
    AssertWorkThread();
    const WorldSnapshot* newest = _snapshotFrameBuffer->FindRelative(0);
    const WorldSnapshot* past = _snapshotFrameBuffer->FindRelative(ticksRewind);
    if (newest == nullptr || past == nullptr) return Pooled<WorldSnapshot>(nullptr, PoolDeleter{});
    // Copied before RestoreState changes the entities, so the caller can hand it back to
    // RestoreState to undo the rewind. A null result means that there was no such history and
    // nothing was changed.
    Pooled<WorldSnapshot> remembered = newest->Copy();
    RestoreState(*past);
    return remembered;
}

void ServerRoomBase::AddRestoredEntity(const WorldSnapshot::EntityInfo& info, bool callOnSpawn) {
    Pooled<INetworkedEntity> entity(nullptr, PoolDeleter{});
    try {
        entity = _parentServer->EntityTable().Instantiate(info._spawnID);
    } catch (const NetcodeError& e) {
        // Logged per entity; the rest of the snapshot is still restored.
        _logger->LogError("Could not restore entity {0} of spawn id {1}: {2}", info._entityID.Value,
                          info._spawnID, std::string(e.what()));
        return;
    }
    entity->SetNetworkID(info._entityID);
    INetworkedEntity& added = *entity;
    // The room owns restored entities through this list, while _networkedEntities holds a plain
    // pointer as it does for entities spawned by others. Despawn looks here to find out which ones
    // it has to release.
    _restoredEntities.push_back(std::move(entity));
    _networkedEntities.Add(&added);
    if (callOnSpawn) added.OnSpawn();
    for (const auto& client : _clients) client->PushEntityOntoQueue(&added, true);
}

void ServerRoomBase::RestoreState(const WorldSnapshot& snapshot) {
    AssertWorkThread();
    if (_snapshotFrameBuffer->FindRelative(0) != nullptr) {
        // Diffed against the entities spawned now rather than the newest world snapshot, so that restoring
        // the snapshot a rewind returned also brings back the entities the rewind despawned.
        _tempDestroyList.clear();
        for (INetworkedEntity* entity : _networkedEntities) {
            if (!WorldSnapshot::EntityInfoListContains(snapshot.EntityList(),
                                                       {entity->NetworkID(), entity->SpawnID()}))
                _tempDestroyList.push_back(entity->NetworkID());
        }
        // The ids were collected first because Despawn changes the list being walked. Each one is
        // looked up again, as an OnDespawn hook may already have despawned it.
        for (NetworkEntityID id : _tempDestroyList) {
            if (INetworkedEntity* entity = FindByNetworkID(id)) Despawn(*entity);
        }
        _tempCreateList.clear();
        for (const WorldSnapshot::EntityInfo& info : snapshot.EntityList()) {
            INetworkedEntity* existing = FindByNetworkID(info._entityID);
            if (existing == nullptr || existing->SpawnID() != info._spawnID) _tempCreateList.push_back(info);
        }
        for (const WorldSnapshot::EntityInfo& info : _tempCreateList) AddRestoredEntity(info, true);
    } else {
        while (_networkedEntities.Count() > 0) Despawn(*_networkedEntities[_networkedEntities.Count() - 1]);
        for (const WorldSnapshot::EntityInfo& info : snapshot.EntityList()) AddRestoredEntity(info, false);
    }
    // Applied after all entities exist, so a state finds its entity whatever the order in the
    // snapshot. Entities that survived the comparison get their old state here too.
    for (const WorldSnapshot::EntityState& state : snapshot.States()) {
        INetworkedEntity* entity = FindByNetworkID(state._entityID);
        if (entity == nullptr) {
            _logger->LogError("Found entity state in snapshot not contained in snapshot header");
            continue;
        }
        entity->SetState(*state._state, double(float(Timestamp())));
    }
}

bool ServerRoomBase::IsCommand(std::string_view input) const {
    return CommandLexer::IsCommandString(input);
}

void ServerRoomBase::AddCommandListener(const std::string& commandName,
                                        const ServerRoomCommandHandler& handler) {
    _cmdHandlers.Add(commandName, handler);
}

void ServerRoomBase::RemoveCommandListener(const std::string& commandName,
                                           const ServerRoomCommandHandler& handler) {
    _cmdHandlers.Remove(commandName, handler);
}

void ServerRoomBase::InvokeCommand(std::string_view input) {
    if (!CommandLexer::IsCommandString(input))
        ThrowError(ErrorKind::InvalidOperation, "Attempted to invoke command with non-command string");
    std::vector<std::string> tokens;
    try {
        _cmdLexer.Tokenize(input, tokens);
    } catch (const NetcodeError& e) {
        // Command lines come from players' chat: a bad one is reported, never fatal to the room.
        _logger->LogError("Failed to parse command: {0}", e.what());
        return;
    }
    // An unknown command is ignored without a log line; the listeners get just the arguments.
    // Tokens "kick" and "7" call the handlers of "kick" with a list holding "7".
    if (tokens.empty() || _cmdHandlers.Find(tokens.front()) == nullptr) return;
    const std::string name = std::move(tokens.front());
    tokens.erase(tokens.begin());
    _cmdHandlers.ForEach(name, [&](const ServerRoomCommandHandler& handler) { handler(tokens); });
}

// Moves at most one level per call: from 0, an RTT above the second threshold gives 1 now and 2 on
// the next pass. Level 2 is entered at RTT_CONGESTION_LEVEL2 but left below RTT_CONGESTION_LEVEL1,
// so an RTT hovering around one threshold does not switch the level back and forth.
std::int32_t ServerRoomBase::NextCongestionLevel(std::int32_t level, float rtt) {
    switch (level) {
        case 0:
            return rtt >= RTT_CONGESTION_LEVEL1 ? 1 : 0;
        case 1:
            if (rtt >= RTT_CONGESTION_LEVEL2) return 2;
            return rtt < RTT_CONGESTION_DISABLE ? 0 : 1;
        default:
            return rtt < RTT_CONGESTION_LEVEL1 ? 1 : 2;
    }
}

double ServerRoomBase::SnapshotInterval(std::int32_t snapshotRate, std::int32_t level) {
    const double interval = 1.0 / double(snapshotRate);
    return level > 0 ? interval / (2.0 * level) : interval;
}

}  // namespace vireo
