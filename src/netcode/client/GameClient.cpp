/*
 * Runs a game connection from token to teardown. Callbacks of the connection client queue payloads
 * and state changes; a pump step drains them, passes payloads to the reliability endpoint,
 * dispatches complete messages to listeners and applies the newest snapshot to the entities.
 * Handlers may connect or disconnect from inside that step, so a generation counter is compared
 * after they run and stale work stops. Objects that running code may still use go to retired
 * lists, freed when the outermost call scope ends. One pump lock guards this state, and each of
 * the two queues has its own lock.
 */
#include "netcode/client/GameClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

#include "netcode/commands/ConsoleLogger.h"
#include "netcode/connection/ConnectionErrors.h"
#include "netcode/entities/GameEntity.h"
#include "netcode/io/DateTimeEx.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/messages/BuiltinMessageTypes.h"
#include "netcode/messages/MessageFraming.h"

namespace vireo {

using connection::ClientState;

// The results are string literals, so callers may keep the pointer. A number outside the enum
// gives "Unknown".
const char* ToString(ConnectionStatus status) {
    switch (status) {
        case ConnectionStatus::Connecting:
            return "Connecting";
        case ConnectionStatus::Connected:
            return "Connected";
        case ConnectionStatus::Disconnected:
            return "Disconnected";
        case ConnectionStatus::TimedOut:
            return "TimedOut";
        case ConnectionStatus::Denied:
            return "Denied";
        case ConnectionStatus::Error:
            return "Error";
    }
    return "Unknown";
}

namespace {

// Used for log lines. The switch has no default, so a compiler can warn when an enumerator is
// added without a name; the return below it covers numbers outside the enum.
const char* StateName(ClientState state) {
    switch (state) {
        case ClientState::ConnectTokenExpired:
            return "ConnectTokenExpired";
        case ClientState::InvalidConnectToken:
            return "InvalidConnectToken";
        case ClientState::ConnectionTimedOut:
            return "ConnectionTimedOut";
        case ClientState::ChallengeResponseTimedOut:
            return "ChallengeResponseTimedOut";
        case ClientState::ConnectionRequestTimedOut:
            return "ConnectionRequestTimedOut";
        case ClientState::ConnectionDenied:
            return "ConnectionDenied";
        case ClientState::Disconnected:
            return "Disconnected";
        case ClientState::SendingConnectionRequest:
            return "SendingConnectionRequest";
        case ClientState::SendingChallengeResponse:
            return "SendingChallengeResponse";
        case ClientState::Connected:
            return "Connected";
        case ClientState::Reconnecting:
            return "Reconnecting";
    }
    return "Unknown";
}

// The localisation key of a final state that came without the server's reason.
std::string ReasonKey(ClientState state) {
    switch (state) {
        case ClientState::ConnectTokenExpired:
            return "vireo.tokenexpired";
        case ClientState::InvalidConnectToken:
            return "vireo.tokeninvalid";
        case ClientState::ConnectionDenied:
            return "vireo.connectiondenied";
        // The three timeouts share one key; StateName still tells them apart in the log.
        case ClientState::ConnectionTimedOut:
        case ClientState::ChallengeResponseTimedOut:
        case ClientState::ConnectionRequestTimedOut:
            return "vireo.timedout";
        default:
            return "vireo.clientdisconnected";
    }
}

// A null registry gives a default-constructed table, so the option may be left unset.
vireo::EntityTable MakeTable(const EntityRegistry* classes) {
    return classes != nullptr ? vireo::EntityTable(*classes) : vireo::EntityTable();
}

}  // namespace

// Counts nested entries into the client; the outermost one that may release frees what handlers retired.
// Scopes entered from inside the reliability endpoint (its receive callback) never release, because the
// endpoint's own code is still running below them. A scope inside another scope of the same client on the
// same thread holds the pump lock already and does not take it again.
class GameClient::CallScope {
public:
    // _outer takes the old value of `held` before the body changes it, so the destructor can tell
    // whether this scope took the lock and what to restore. The depth is changed with the lock
    // held.
    CallScope(GameClient& client, bool mayRelease) : _client(client), _outer(held), _mayRelease(mayRelease) {
        if (_outer != &client) {
            client._pumpMutex.lock();
            held = &client;
        }
        ++_client._callDepth;
    }
    // Retired objects are freed while the lock is still held, and only at depth zero, when no
    // scope below can be using them. If the outermost scope may not release, the lists wait for a
    // later one that may.
    ~CallScope() {
        if (--_client._callDepth == 0 && _mayRelease) _client.ReleaseRetired();
        if (_outer != &_client) {
            held = _outer;
            _client._pumpMutex.unlock();
        }
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    // The client whose innermost scope this thread is in.
    static thread_local const GameClient* held;

    GameClient& _client;
    // Null, another client, or this client; the last means that an outer scope on this thread
    // already holds the lock.
    const GameClient* _outer;
    bool _mayRelease;
};

thread_local const GameClient* GameClient::CallScope::held = nullptr;

// Wires the tick callback and the built-in message handlers but opens no connection; Connect
// creates the client and the endpoint. A null logger is replaced by a ConsoleLogger, so the rest
// of the class uses _logger without a check. The entity table and the start time are initialised
// from _options and _clock, which therefore have to be declared before them.
GameClient::GameClient(bool autoPumpMessageQueue, std::shared_ptr<zarvo::IZarvoLog> logger,
                       GameClientOptions options)
    : _logger(logger ? std::move(logger) : std::make_shared<ConsoleLogger>()),
      _options(std::move(options)),
      _entityTable(MakeTable(_options.EntityClasses)),
      _autoPumpMessageQueue(autoPumpMessageQueue),
      _clock(ClockOrSteady(_options.Clock)),
      _stopwatchStart(_clock->Seconds()) {
    // The handle is kept so that the destructor can unregister the callback, which captures this
    // object.
    _tickListener = _endpointSimulator.AddTickListener([this] { EndpointStep(); });
    // Built-in messages use the same table that AddMessageListener fills, so outside listeners can
    // receive them as well.
    _messageListeners.Add(BuiltinMessageTypes::ClientApproved,
                          GameClientMessageHandler(this, &GameClient::OnApproved));
    _messageListeners.Add(BuiltinMessageTypes::ClientJoinedRoom,
                          GameClientMessageHandler(this, &GameClient::OnRoomJoined));
    _messageListeners.Add(BuiltinMessageTypes::ClientLeftRoom,
                          GameClientMessageHandler(this, &GameClient::OnRoomLeft));
    _messageListeners.Add(BuiltinMessageTypes::WorldSnapshot,
                          GameClientMessageHandler(this, &GameClient::OnWorldSnapshot));
    _messageListeners.Add(BuiltinMessageTypes::Ping, GameClientMessageHandler(this, &GameClient::OnPing));
    _messageListeners.Add(BuiltinMessageTypes::Pong, GameClientMessageHandler(this, &GameClient::OnPong));
    // These names go to the two traffic monitors; dispatch works by number alone.
    DefineMessageName(BuiltinMessageTypes::ClientApproved, "ClientApproved");
    DefineMessageName(BuiltinMessageTypes::ClientJoinedRoom, "ClientJoinedRoom");
    DefineMessageName(BuiltinMessageTypes::ClientLeftRoom, "ClientLeftRoom");
    DefineMessageName(BuiltinMessageTypes::WorldSnapshot, "Snapshot");
    DefineMessageName(BuiltinMessageTypes::AckSnapshot, "Snapshot Ack");
    DefineMessageName(BuiltinMessageTypes::Ping, "Ping");
}

GameClient::~GameClient() {
    // The pump is stopped before the lock is taken, because a running pass may be waiting for that
    // lock.
    _endpointSimulator.Stop();
    _endpointSimulator.RemoveTickListener(_tickListener);
    {
        std::lock_guard lock(_pumpMutex);
        // With a new generation the connection callbacks return at once, so the Disconnect below
        // queues nothing for an object that is going away. No events are raised here.
        ++_generation;
        _endpointSimulator.ClearMessageQueue();
        if (_client) _client->Disconnect();
        _client.reset();
        _reliableEndpoint.reset();
        ReleaseRetired();
    }
}

// Seconds since this object was built, used to time snapshots and the reconnect notice.
// EndpointTime is the raw clock, which the reliability endpoint gets both when it is made and on
// each Update; the two must not be mixed.
double GameClient::LocalNow() const {
    return _clock->Seconds() - _stopwatchStart;
}

double GameClient::EndpointTime() const {
    return _clock->Seconds();
}

// No running code may still use a retired object when this is called; the depth count in CallScope
// decides that for calls during normal operation.
void GameClient::ReleaseRetired() {
    _retiredEntities.clear();
    _retiredEndpoints.clear();
    _retiredClients.clear();
}

// Passes ownership of an entity to the caller while the map keeps a plain pointer, so lookups and
// snapshots still reach it. The caller must keep the entity alive for as long as the map lists it.
// An unknown id, or a second call for the same id, gives a null handle.
Pooled<INetworkedEntity> GameClient::ReleaseEntity(NetworkEntityID id) {
    auto found = _netEntityMap.find(id);
    if (found == _netEntityMap.end() || found->second.get_deleter().Recycle == nullptr)
        return Pooled<INetworkedEntity>(nullptr, PoolDeleter{});
    // The recycler is copied out first, because the map's handle is replaced below by one that has
    // none.
    const PoolDeleter owner = found->second.get_deleter();
    INetworkedEntity* entity = found->second.release();
    // A handle without a recycler: retiring it releases nothing.
    found->second = Pooled<INetworkedEntity>(entity, PoolDeleter{});
    return Pooled<INetworkedEntity>(entity, owner);
}

std::optional<connection::Endpoint> GameClient::CurrentEndpoint() const {
    std::lock_guard lock(_pumpMutex);
    return _client ? _client->CurrentServerEndpoint() : std::nullopt;
}

bool GameClient::Suspend() const {
    std::lock_guard lock(_pumpMutex);
    return _client && _client->Suspended();
}

// Without a client this does nothing, and Connect makes a new client, so a suspension has to be
// set after connecting.
void GameClient::SetSuspend(bool suspended) {
    std::lock_guard lock(_pumpMutex);
    if (_client) _client->SetSuspended(suspended);
}

void GameClient::SetMonitorTraffic(bool monitor) {
    // The exchange stores and compares in one step, so repeating the current value neither
    // restarts nor stops the monitors.
    if (_monitorTraffic.exchange(monitor) == monitor) return;
    if (monitor) {
        _monitorIn.Start();
        _monitorOut.Start();
    } else {
        _monitorIn.Stop();
        _monitorOut.Stop();
    }
}

// The buffer is borrowed and must stay alive while it is in use here; null switches back to the
// client's own.
void GameClient::SetSnapshotBuffer(ISnapshotBuffer* buffer) {
    std::lock_guard lock(_pumpMutex);
    // The last applied snapshot may live in the buffer being replaced. Copying it first keeps it
    // readable whatever happens to that buffer.
    KeepLastProcessedCopy();
    _snapshotBuffer = buffer != nullptr ? buffer : &_ownSnapshotBuffer;
}

std::unique_ptr<vireo::SnapshotBuffer> GameClient::CloneSnapshotBuffer() const {
    std::lock_guard lock(_pumpMutex);
    // The copy is made from the client's own buffer, even while SetSnapshotBuffer has another one
    // in use.
    return std::make_unique<vireo::SnapshotBuffer>(_ownSnapshotBuffer);
}

// The pointer is borrowed: a later snapshot without this entity retires it. No lock is taken here,
// so the lookup belongs in a handler or on the thread that pumps.
INetworkedEntity* GameClient::FindEntityByID(NetworkEntityID id) const {
    auto found = _netEntityMap.find(id);
    return found == _netEntityMap.end() ? nullptr : found->second.get();
}

void GameClient::AddMessageListener(std::uint16_t messageType, const GameClientMessageHandler& handler) {
    std::lock_guard lock(_pumpMutex);
    _messageListeners.Add(messageType, handler);
}

void GameClient::RemoveMessageListener(std::uint16_t messageType, const GameClientMessageHandler& handler) {
    std::lock_guard lock(_pumpMutex);
    _messageListeners.Remove(messageType, handler);
}

void GameClient::DefineMessageName(std::uint16_t messageType, const std::string& name) {
    _monitorIn.DefineName(messageType, name);
    _monitorOut.DefineName(messageType, name);
}

// From now on Dispatch stores a copy of each live message of this type in the snapshot buffer.
void GameClient::AddCaptureType(std::uint16_t messageType) {
    std::lock_guard lock(_pumpMutex);
    _captureMessageTypes.insert(messageType);
}

// Connect reads the flag too and starts the pump when it is set. With the pump stopped,
// PumpMessageQueue can be called by hand.
void GameClient::SetMessageQueueRunning(bool running) {
    _autoPumpMessageQueue = running;
    if (running) {
        if (!_endpointSimulator.Running()) _endpointSimulator.Start();
    } else {
        _endpointSimulator.Stop();
    }
}

void GameClient::PumpMessageQueue() {
    // Unless a scope is already open, this one is the outermost, so retired objects are freed
    // after the whole pass and not between its parts.
    CallScope scope(*this, true);
    _endpointSimulator.PumpMessageQueue();
}

// Jumps straight to the newest snapshot's time, without the gradual correction of AdjustClock. An
// empty buffer leaves the time as it is.
void GameClient::UpdateNetworkTime() {
    std::lock_guard lock(_pumpMutex);
    if (const WorldSnapshot* newest = _snapshotBuffer->FindRelative(0)) _networkTime = newest->Timestamp;
}

// Forgets what was learned from snapshots but leaves the entity map and list alone, so callers
// remove the entities first.
void GameClient::ResetSnapshotState() {
    _hasReceivedInitialState = false;
    _tempCreateList.clear();
    _tempDestroyList.clear();
    _tempOnCreateQueue.clear();
    _tempOnPostCreateQueue.clear();
    _tempSnapshotReceivedQueue.clear();
    _tempMergeStates.clear();
    _awaitingInitialSnapshot.clear();
    _snapshotBuffer->Clear();
    // This may point into the buffer just cleared or at the copy released below, so it has to be
    // nulled along with them.
    _lastProcessed = nullptr;
    _lastProcessedSnapshot.reset();
    _recycledSnapshot.reset();
    _lastReceivedSnapshotData.reset();
    // Zero means that none was received yet, which lets OnWorldSnapshot accept whatever sequence
    // comes first.
    _lastReceivedSnapshotSequence = 0;
    _hasSnapshotToParse = false;
    _reconnecting = false;
}

// Replaces a current connection without raising events, then builds a new client and endpoint. An
// empty token throws before anything is changed; a failure while connecting is caught and reported
// through _onConnectionFailed.
void GameClient::Connect(std::span<const std::uint8_t> connectToken) {
    if (connectToken.empty()) ThrowError(ErrorKind::Argument, "connectToken");
    CallScope scope(*this, true);
    // The callbacks set below capture this number. Those of an earlier connection hold another one
    // and return, so their late packets and states stay out of the new queues.
    const std::uint64_t generation = ++_generation;
    if (_client) {
        // A connection still open is dropped quietly; its callbacks are void from here on.
        _endpointSimulator.ClearMessageQueue();
        _client->Disconnect();
        // Connect may have been called by a handler running on top of these two objects, so they
        // are set aside and not destroyed here.
        _retiredClients.push_back(std::move(_client));
        _retiredEndpoints.push_back(std::move(_reliableEndpoint));
    }
    {
        // Queue and flag change together under the lock. The pump reads the flag alone first, so
        // it needs no lock when nothing is waiting.
        std::lock_guard lock(_messageQueueMutex);
        _messageQueue.clear();
        _messagesQueued.store(false, std::memory_order_relaxed);
    }
    {
        std::lock_guard lock(_stateQueueMutex);
        _pendingStateChanges.clear();
        _statesQueued.store(false, std::memory_order_relaxed);
    }
    // These entities leave without despawn events; Disconnect is the path that raises them.
    for (auto& [id, entity] : _netEntityMap) _retiredEntities.push_back(std::move(entity));
    _netEntityMap.clear();
    _netEntities.clear();
    ResetSnapshotState();
    // A negative value means no sequence yet, so AdjustClock counts one step for the first
    // snapshot it times.
    _lastSnapSequenceNumber = -1;
    _lastSnapLocalTime = 0.0;
    _lastSnapNetworkTime = 0.0;
    _lastSnapDt = 0.0;
    _timeScale = 1.0;
    _connectionStatus = ConnectionStatus::Connecting;

    _client = _options.SocketFactory ? std::make_unique<connection::Client>(_options.SocketFactory, _logger)
                                     : std::make_unique<connection::Client>(_logger);
    // This callback just queues the state, and EndpointStep handles it later under the pump lock.
    // Connected is not queued, because the status becomes Connected only with the server's
    // ClientApproved message.
    _client->OnStateChanged = [this, generation](ClientState state) {
        if (state == ClientState::Connected || generation != _generation.load()) return;
        std::lock_guard lock(_stateQueueMutex);
        // When the queue is full the newest state is dropped. The earliest ones matter most, since
        // the first final state already ends the connection.
        if (_pendingStateChanges.size() < MaxQueuedStates) _pendingStateChanges.push_back(state);
        _statesQueued.store(true, std::memory_order_release);
    };
    _client->OnMessageReceived = [this, generation](std::span<const std::uint8_t> payload) {
        if (generation != _generation.load()) return;
        // The span owns nothing and the queue outlives this call, so the bytes are copied. Copying
        // before taking the lock keeps the pump from waiting for it.
        Pooled<ByteBuffer> copy = ByteBuffer::Get(payload, std::int32_t(payload.size()));
        std::lock_guard lock(_messageQueueMutex);
        // A full queue drops the arriving payload and counts it, which bounds memory while nothing
        // is pumping.
        if (_messageQueue.size() >= MaxQueuedPayloads) {
            ++_droppedPayloads;
            return;
        }
        _messageQueue.push_back(std::move(copy));
        _messagesQueued.store(true, std::memory_order_release);
    };
    _client->OnDebugLog = [this](const std::string& line) { _logger->LogWarning("{0}", line); };

    ReliableConfig config;
    config.Name = "game client";
    config.ReassemblyRoom = SnapshotReassemblyRoom;
    // The first callback carries outgoing packets to the connection client; the second receives
    // complete messages and dispatches them during the pump pass.
    _reliableEndpoint = std::make_unique<ReliableEndpoint>(
        config, EndpointTime(),
        [this, generation](std::span<const std::uint8_t> packet) {
            // Packets made while the connection client is not connected are dropped.
            if (generation != _generation.load() || !_client || _client->State() != ClientState::Connected)
                return;
            try {
                _client->Send(packet);
            } catch (const connection::InvalidConnectionOperationError&) {
                // The connection ended between the check and the send.
            }
        },
        [this, generation](std::span<const std::uint8_t> message) {
            if (generation != _generation.load()) return;
            CallScope inner(*this, false);
            // False marks live traffic, so the message may be captured, unlike one replayed
            // through HandleMessage.
            Dispatch(message, false);
        });

    try {
        _client->Connect(connectToken, true);
        // Starting the pump comes second, so a token that makes Connect throw does not start it.
        if (_autoPumpMessageQueue && !_endpointSimulator.Running()) _endpointSimulator.Start();
    } catch (const std::exception& e) {
        const std::string message = e.what();
        _logger->LogWarning("Client connection failed when connecting. Error: {0}", message);
        _onConnectionFailed.Raise(ConnectionStatus::Error, message);
        // The handler may have called Connect itself; going on would tear down the connection it
        // just made.
        if (generation != _generation.load()) return;
        // With a status other than Connected, the Disconnect below raises no left-room or
        // disconnected event. It then sets the final status to Disconnected.
        _connectionStatus = ConnectionStatus::Error;
        Disconnect();
    }
}

// Closes the connection, despawns the entities, empties the queues, raises the events and then
// resets the state. It may be called without a connection or from a handler. The generation is
// compared after each step that runs handlers, because one that connects again owns the state that
// the rest of this method would wipe.
void GameClient::Disconnect() {
    // Wait for a running pump thread outside the pump lock, which its pass may be waiting for.
    if (_endpointSimulator.Running()) _endpointSimulator.Stop();
    CallScope scope(*this, true);
    const std::uint64_t generation = ++_generation;
    if (_client) _client->Disconnect();
    DespawnAllEntities();
    if (generation != _generation.load()) return;
    _endpointSimulator.ClearMessageQueue();
    {
        std::lock_guard lock(_messageQueueMutex);
        _messageQueue.clear();
        _messagesQueued.store(false, std::memory_order_relaxed);
    }
    {
        std::lock_guard lock(_stateQueueMutex);
        _pendingStateChanges.clear();
        _statesQueued.store(false, std::memory_order_relaxed);
    }
    // HandleConnectionState changes the status and raises its own event before calling here, so in
    // that case this block is skipped and listeners hear of the loss once.
    if (_connectionStatus == ConnectionStatus::Connected) {
        _onLeftRoom.Raise();
        if (generation != _generation.load()) return;
        _onDisconnected.Raise(ConnectionStatus::Disconnected, std::string());
        if (generation != _generation.load()) return;
    }
    ResetSnapshotState();
    // The objects are retired, since their own code may still be running below this call. Both
    // members are null afterwards, which is what EndpointStep and SendPayload test for.
    if (_client) _retiredClients.push_back(std::move(_client));
    if (_reliableEndpoint) _retiredEndpoints.push_back(std::move(_reliableEndpoint));
    _connectionStatus = ConnectionStatus::Disconnected;
    _monitorIn.Stop();
    _monitorOut.Stop();
    _monitorTraffic = false;
}

void GameClient::DespawnAllEntities() {
    const std::uint64_t generation = _generation.load();
    std::vector<INetworkedEntity*> entities;
    // Walking a local list keeps the loop valid when a handler changes _netEntities.
    entities.swap(_netEntities);
    for (INetworkedEntity* entity : entities) {
        auto owned = _netEntityMap.find(entity->NetworkID());
        _onEntityDespawned.Raise(std::ref(*entity));
        entity->Destroy();
        if (owned != _netEntityMap.end()) {
            _retiredEntities.push_back(std::move(owned->second));
            _netEntityMap.erase(owned);
        }
        if (generation != _generation.load()) return;  // a handler connected again: the rest is its
    }
    // Entries that the loop did not erase are retired without an event, so the map ends up as
    // empty as the list.
    for (auto& [id, entity] : _netEntityMap) _retiredEntities.push_back(std::move(entity));
    _netEntityMap.clear();
    _awaitingInitialSnapshot.clear();
}

void GameClient::SuspendClient() {
    std::lock_guard lock(_pumpMutex);
    if (_client) _client->SuspendClient();
}

bool GameClient::ResumeClient() {
    std::lock_guard lock(_pumpMutex);
    // Without a client there is nothing to resume, which counts as success.
    return _client ? _client->ResumeClient() : true;
}

// Starts a message with a header that holds its type and the sequence of the last applied
// snapshot, or 0 before the first. SendAck sends nothing beyond this header. The caller adds the
// body and hands the writer to EndMessage.
Pooled<DataWriter> GameClient::BeginMessage(std::uint16_t messageType) {
    Pooled<DataWriter> writer = DataWriter::Get();
    // The pump may move _lastProcessed to another snapshot, so it is read under the lock.
    std::lock_guard lock(_pumpMutex);
    const WorldSnapshot* processed = _lastProcessed;
    MessageFraming::WriteClientHeader(*writer, messageType,
                                      processed != nullptr ? processed->Sequence().Value : 0);
    return writer;
}

// Takes the writer by value, so it stays alive through the send and is given up when this method
// returns.
void GameClient::EndMessage(Pooled<DataWriter> writer, QoSChannel channel) {
    writer->Flush();
    const std::span<const std::uint8_t> bytes = writer->Buffer().Bytes();
    if (_monitorTraffic) {
        if (const auto type = MessageFraming::PeekType(bytes))
            _monitorOut.CaptureMessage(*type, std::int32_t(bytes.size()) + Overhead);
    }
    // Restarts the silence that ParseStoredSnapshot measures: while other messages go out often
    // enough, no separate ack is sent.
    _timeLastSentPayload = _networkTime.load();
    SendPayload(bytes, std::int32_t(bytes.size()), channel);
}

// Each refusal is logged and nothing is returned, so a caller does not learn of it. `size` may be
// smaller than the payload, in which case just its first `size` bytes are sent.
void GameClient::SendPayload(std::span<const std::uint8_t> payload, std::int32_t size, QoSChannel channel) {
    if (payload.data() == nullptr) {
        _logger->LogError("Can't SendPayload. payload is null!");
        return;
    }
    if (size > std::int32_t(payload.size())) {
        _logger->LogError("Can't {0}. {1} ({2}) is greater than {3}.Length ({4})!", "SendPayload", "size",
                          size, "payload", payload.size());
        return;
    }
    if (size < 1) {
        _logger->LogError("Can't {0}. {1} ({2}) is invalid!", "SendPayload", "size", size);
        return;
    }
    // The pump step may already hold this lock, for example when ParseStoredSnapshot sends an ack,
    // so the mutex has to let its owner lock it again.
    std::lock_guard lock(_pumpMutex);
    if (!_client || !_reliableEndpoint) {
        _logger->LogError("Can't SendPayload. _client is null!");
        return;
    }
    // The connection client can be connected before the server approves it; until that approval
    // messages are refused here.
    if (_connectionStatus != ConnectionStatus::Connected) {
        _logger->LogError("Can't {0}. {1} ({2}) is invalid!", "SendPayload", "_connectionStatus",
                          ToString(_connectionStatus.load()));
        return;
    }
    if (!_reliableEndpoint->SendMessage(payload.first(std::size_t(size)), channel))
        _logger->LogError("Can't SendPayload. The reliability layer refused a message of {0} bytes", size);
}

void GameClient::SendAck() {
    EndMessage(BeginMessage(BuiltinMessageTypes::AckSnapshot), QoSChannel::Unreliable);
}

// One pump pass in a fixed order: state changes, queued payloads, endpoint timers, and last at
// most one snapshot. Handlers can run in each of these parts, hence the repeated comparisons with
// the generation read here.
void GameClient::EndpointStep() {
    CallScope scope(*this, true);
    const std::uint64_t generation = _generation.load();
    // The flag is tested without the lock and the queue again under it. Each state is handled
    // after the queue lock is released, so the connection callback can add more while handlers
    // run.
    while (_statesQueued.load(std::memory_order_acquire)) {
        ClientState state;
        {
            std::lock_guard lock(_stateQueueMutex);
            if (_pendingStateChanges.empty()) {
                _statesQueued.store(false, std::memory_order_relaxed);
                break;
            }
            state = _pendingStateChanges.front();
            _pendingStateChanges.pop_front();
            if (_pendingStateChanges.empty()) _statesQueued.store(false, std::memory_order_relaxed);
        }
        HandleConnectionState(state);
        if (generation != _generation.load()) return;
    }
    if (_monitorTraffic) {
        _monitorIn.BeginFrame();
        _monitorOut.BeginFrame();
    }
    if (!_reliableEndpoint || !_client) return;
    if (_messagesQueued.load(std::memory_order_acquire)) {
        std::lock_guard lock(_messageQueueMutex);
        // The swap takes the waiting payloads in one short lock, so the receive callback does not
        // wait while they are handled.
        _takenPayloads.swap(_messageQueue);
        _messagesQueued.store(false, std::memory_order_relaxed);
    }
    while (!_takenPayloads.empty()) {
        Pooled<ByteBuffer> payload = std::move(_takenPayloads.front());
        _takenPayloads.pop_front();
        if (generation != _generation.load()) continue;  // drains what a handler's disconnect made stale
        // With simulation on, the payload is queued in the simulator. Otherwise the endpoint gets
        // it now, and message handlers may run before the call returns.
        if (_endpointSimulator.Enabled()) {
            _endpointSimulator.EnqueueMessage(*_reliableEndpoint, payload->Bytes(), payload->Length());
        } else {
            _reliableEndpoint->ReceivePacket(payload->Bytes());
        }
    }
    if (generation != _generation.load() || !_reliableEndpoint || !_client) return;
    // In other states the endpoint's send callback would drop the packets that an update produces.
    if (_client->State() == ClientState::Connected) _reliableEndpoint->Update(EndpointTime());
    if (generation != _generation.load()) return;

    const double now = LocalNow();
    // Several snapshots in one pass overwrite each other in the stored buffer, so just the newest
    // is parsed. The flag is cleared before handlers run.
    if (_hasSnapshotToParse) {
        _hasSnapshotToParse = false;
        if (_reconnecting) {
            _reconnecting = false;
            _onReconnected.Raise();
            if (generation != _generation.load()) return;
        }
        _lastSnapLocalTime = now;
        ParseStoredSnapshot();
    } else if (_hasReceivedInitialState && !_reconnecting &&
               _lastSnapLocalTime < now - ReconnectAfterSeconds) {
        // The flag keeps later passes from raising the event again during the same silence; the
        // next snapshot to parse clears it. The connection itself is not touched here.
        _reconnecting = true;
        _logger->Log("Reconnecting...");
        _onReconnecting.Raise();
    }
}

void GameClient::HandleConnectionState(ClientState state) {
    // Final states are zero or negative, and the negative ones are logged as errors below.
    // Positive states are progress and need no action.
    if (std::int32_t(state) > 0) return;
    std::string reason = _client ? _client->DisconnectCause().value_or(std::string()) : std::string();
    // A cause given by the connection client wins; the key derived from the state is the fallback.
    if (reason.empty()) reason = ReasonKey(state);
    const std::uint64_t generation = _generation.load();
    const ConnectionStatus status = _connectionStatus;
    if (status == ConnectionStatus::Connected) {
        const ConnectionStatus next = state == ClientState::ConnectionTimedOut
                                          ? ConnectionStatus::TimedOut
                                          : ConnectionStatus::Disconnected;
        // Changed before the event, so handlers already see the new status and the Disconnect
        // below does not report the same loss again.
        _connectionStatus = next;
        if (std::int32_t(state) < 0) {
            _logger->LogError("Client connection failed while connected. State: {0} Message: {1}",
                              StateName(state), reason);
        }
        _onDisconnected.Raise(next, reason);
    } else if (status == ConnectionStatus::Connecting) {
        _connectionStatus = ConnectionStatus::Disconnected;
        if (std::int32_t(state) < 0) {
            _logger->LogError("Client connection failed while connecting. State: {0} Message: {1}",
                              StateName(state), reason);
        }
        _onConnectionFailed.Raise(ConnectionStatus::Disconnected, reason);
    } else {
        // The connection has already ended, so a further final state is not reported a second
        // time.
        return;
    }
    // A handler that connected again owns the new connection; it must survive this disconnect.
    if (generation == _generation.load()) Disconnect();
}

// Runs a stored message through the listeners as if it had just arrived. As a replay it is not
// captured again, and listeners get it even while _ignoreCapturedMessages is set.
void GameClient::HandleMessage(const ByteBuffer& rawMessage) {
    CallScope scope(*this, true);
    Dispatch(rawMessage.Bytes(), true);
}

void GameClient::Dispatch(std::span<const std::uint8_t> payload, bool isReplay) {
    // A handler can dispatch another message from inside this one through HandleMessage. The outer
    // payload is put back afterwards, because OnWorldSnapshot reads its raw bytes from
    // _currentMessage.
    const std::span<const std::uint8_t> outer = _currentMessage;
    _currentMessage = payload;
    try {
        Pooled<DataReader> reader = DataReader::Get(payload, std::int32_t(payload.size()));
        const std::uint16_t messageType = reader->ReadUInt16();
        if (_monitorTraffic) _monitorIn.CaptureMessage(messageType, std::int32_t(payload.size()) + Overhead);
        const bool captured = !isReplay && _captureMessageTypes.contains(messageType);
        if (captured)
            _snapshotBuffer->CaptureMessage(ByteBuffer::Get(payload, std::int32_t(payload.size())),
                                            _networkTime);
        // With _ignoreCapturedMessages set, a captured message is stored and listeners see it only
        // when it is replayed.
        if (!(captured && _ignoreCapturedMessages)) {
            const DataReader::ReaderState state = reader->GetState();
            const std::uint64_t generation = _generation.load();
            _messageListeners.ForEach(messageType, [&](const GameClientMessageHandler& handler) {
                // Once a handler has ended or replaced the connection, the remaining handlers of
                // this message are skipped.
                if (generation != _generation.load()) return;
                // Each handler starts right behind the message type, wherever the one before it
                // stopped reading.
                reader->SetState(state);
                handler(std::ref(*reader));
            });
        }
    } catch (const NetcodeError& e) {
        // A message that cannot be read ends here: handlers still to come are skipped and the pump
        // goes on.
        _logger->LogWarning("Dropped a malformed message from the server: {0}", e.what());
    }
    _currentMessage = outer;
}

void GameClient::OnApproved(DataReader& reader) {
    _clientID = reader.ReadUInt32();
    // From here on SendPayload accepts messages, so handlers of the event below can already send.
    _connectionStatus = ConnectionStatus::Connected;
    _onConnected.Raise();
}

// Takes the room's time and first snapshot, lets handlers read the join data, and then applies the
// snapshot or keeps its states for later.
void GameClient::OnRoomJoined(DataReader& reader) {
    const float roomTime = reader.ReadSingle();
    Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get();
    if (!_discardSnapshots) snapshot->Deserialize(reader, _entityTable);
    _networkTime = roomTime;
    _timeLastSentPayload = roomTime;
    // Marks where the join data starts, so a handler given the reader can return to this position.
    const DataReader::ReaderState joinData = reader.GetState();
    const WorldSnapshot* joined = snapshot.get();
    // The join's snapshot is the first one timed: the next snapshot's interval is measured from it, not from
    // the time 0 of a room that may have run for minutes (a time scale in the thousands for one frame).
    if (!_discardSnapshots) {
        _lastSnapNetworkTime = joined->Timestamp;
        _lastSnapSequenceNumber = joined->Sequence().Value;
    }
    // Adding to the buffer may push out an entry that _lastProcessed points at, so a copy takes
    // its place first.
    KeepLastProcessedCopy();
    _snapshotBuffer->AddSnapshot(std::move(snapshot));
    const std::uint64_t generation = _generation.load();
    _onJoinedRoom.Raise(joinData, std::ref(reader));
    // A join handler may have reconnected or changed the buffer. `joined` is a bare pointer into
    // it, so it is used only if it is still the newest entry.
    if (generation != _generation.load() || _snapshotBuffer->FindRelative(0) != joined) return;
    if (_processSnapshots) {
        ProcessSnapshot(*joined, true);
        if (generation != _generation.load()) return;
    } else {
        // While processing is off the states are cloned and kept, up to a limit, for
        // SetProcessSnapshots to merge later.
        for (const WorldSnapshot::EntityState& state : joined->States()) {
            if (_tempMergeStates.size() < MaxMergeStates)
                _tempMergeStates.push_back({state._entityID, state._state->Clone()});
        }
    }
    // OnWorldSnapshot ignores snapshots until this is set.
    _hasReceivedInitialState = true;
    _lastSnapLocalTime = LocalNow();
}

// The connection stays open: just the entities and the snapshot state go, and another
// ClientJoinedRoom may follow.
void GameClient::OnRoomLeft(DataReader&) {
    const std::uint64_t generation = _generation.load();
    _onLeftRoom.Raise();
    if (generation != _generation.load()) return;
    DespawnAllEntities();
    if (generation != _generation.load()) return;
    ResetSnapshotState();
}

// Reads just far enough to learn the sequence, then stores the raw message for ParseStoredSnapshot
// to decode after the payload loop.
void GameClient::OnWorldSnapshot(DataReader& reader) {
    if (!_hasReceivedInitialState) return;
    // A delta snapshot names its base before its own sequence; the base is not needed yet.
    if (reader.ReadBool()) reader.ReadUInt16();
    const std::uint16_t sequence = reader.ReadUInt16();
    // A late or repeated snapshot is dropped before it can replace the newer one in the store.
    if (_lastReceivedSnapshotSequence != 0 &&
        !SequenceNumber::IsNewer(sequence, _lastReceivedSnapshotSequence))
        return;
    // One buffer is refilled for every snapshot: it grows with room to spare and keeps its array.
    if (!_lastReceivedSnapshotData) _lastReceivedSnapshotData = ByteBuffer::Get();
    ByteBuffer& data = *_lastReceivedSnapshotData;
    const auto size = std::int32_t(_currentMessage.size());
    const auto room = std::int32_t(data.InternalBuffer().size());
    // Growth at least doubles the room within MaxLength: with room for 1000 bytes, a message of
    // 1200 asks for 2000. Slowly growing snapshots therefore do not reallocate each time.
    if (room < size) data.EnsureCapacity(std::min(std::max(size, 2 * room), ByteBuffer::MaxLength));
    data.SetSize(size);
    // The whole message is kept, including the header already read, so the parser starts again at
    // the message type.
    if (size > 0) std::memcpy(data.InternalBuffer().data(), _currentMessage.data(), std::size_t(size));
    _lastReceivedSnapshotSequence = sequence;
    _hasSnapshotToParse = true;
}

// Decodes the stored message, either complete or as a delta against an older snapshot, then
// corrects the clock, acks after a silence, applies the states or keeps them, and puts the
// snapshot in the buffer. A return during decoding leaves the buffer and the entities as they
// were.
void GameClient::ParseStoredSnapshot() {
    WorldSnapshot* latest = _snapshotBuffer->FindRelative(0);
    if (latest == nullptr) {
        _logger->LogError(
            "Tried to find last snapshot, but no snapshots are in the buffer! Are we in teardown?");
        return;
    }
    if (!_lastReceivedSnapshotData) return;
    Pooled<WorldSnapshot> snapshot = _recycledSnapshot ? std::move(_recycledSnapshot) : WorldSnapshot::Get();
    std::uint16_t sequence = 0;
    std::uint16_t baseSequence = 0;
    try {
        Pooled<DataReader> reader = DataReader::Get(*_lastReceivedSnapshotData);
        reader->ReadUInt16();  // the message type
        const bool hasBase = reader->ReadBool();
        const std::uint16_t value = reader->ReadUInt16();
        if (!hasBase) {
            sequence = value;
            // The earlier check compared received messages with each other; this one compares with
            // the newest snapshot held, which may have come with the room join.
            if (!SequenceNumber::IsNewer(sequence, latest->Sequence())) return;
            if (_discardSnapshots) {
                SendAck();
                return;
            }
            snapshot->Deserialize(SequenceNumber(sequence), *reader, _entityTable);
        } else {
            baseSequence = value;
            const WorldSnapshot* base = _snapshotBuffer->FindBySequence(baseSequence);
            // A delta holds only differences, so without its base it cannot be decoded and is
            // dropped.
            if (base == nullptr) {
                if (_logSnapshots) {
                    const WorldSnapshot* oldest =
                        _snapshotBuffer->FindRelative(_snapshotBuffer->SnapshotCount() - 1);
                    _logger->LogWarning(
                        "No past snapshot to compare against: " + std::to_string(baseSequence) +
                        ", oldest is " + std::to_string(oldest != nullptr ? oldest->Sequence().Value : 0));
                }
                return;
            }
            sequence = reader->ReadUInt16();
            if (!SequenceNumber::IsNewer(sequence, latest->Sequence())) {
                if (_logSnapshots) {
                    _logger->LogWarning("Rejected snapshot " + std::to_string(sequence) +
                                        ", current latest is " + std::to_string(latest->Sequence().Value));
                }
                return;
            }
            if (_discardSnapshots) {
                SendAck();
                return;
            }
            snapshot->DeserializeDelta(SequenceNumber(sequence), *base, *reader, _entityTable);
        }
    } catch (const NetcodeError& e) {
        _logger->LogWarning(std::string("Deserializing snapshot failed: ") + e.what());
        return;
    }
    if (_logSnapshots) {
        _logger->Log("Received snapshot " + std::to_string(sequence) + " relative to " +
                     std::to_string(baseSequence));
    }
    if (_processSnapshots && _client) AdjustClock(*snapshot);
    // Other messages carry the applied sequence in their header, so a separate ack is needed only
    // when none went out for a while.
    if (_networkTime.load() - _timeLastSentPayload.load() > AckAfterSilenceSeconds) SendAck();

    const std::uint64_t generation = _generation.load();
    if (_processSnapshots) {
        if (_logSnapshots) _logger->Log("Processed snapshot");
        try {
            ProcessSnapshot(*snapshot, true);
        } catch (const NetcodeError& e) {
            // The snapshot decoded correctly, so it still goes into the buffer below and can serve
            // as the base of later deltas.
            _logger->LogWarning(std::string("Applying snapshot failed: ") + e.what());
        }
        if (generation != _generation.load()) {
            // This snapshot is given up on return, so if it became the last applied one, a copy
            // has to replace it.
            if (_lastProcessed == snapshot.get()) KeepLastProcessedCopy();
            return;
        }
    } else {
        std::vector<WorldSnapshot::EntityState> fresh;
        // Collects just the states that are new against the latest snapshot, for merging when
        // processing is turned on.
        snapshot->GetNewStates(fresh, *latest);
        for (auto& state : fresh) {
            if (_tempMergeStates.size() < MaxMergeStates) _tempMergeStates.push_back(std::move(state));
        }
    }
    // The snapshot just applied is the one the ring keeps; any other pushes the last applied one back.
    if (_lastProcessed != snapshot.get()) KeepLastProcessedCopy();
    // The entry pushed out comes back and is refilled by the next parse. The copy made above is
    // needed because that entry may be the last applied one.
    _recycledSnapshot = _snapshotBuffer->AddSnapshotTakingOldest(std::move(snapshot));
    if (_recycledSnapshot) _recycledSnapshot->ClearKeepingStates();
}

void GameClient::AdjustClock(const WorldSnapshot& snapshot) {
    // Across the 16-bit wrap the plain difference would be negative: count the steps forward instead.
    std::int32_t steps = 1;
    if (_lastSnapSequenceNumber >= 0) {
        // With last sequence 65534 and new sequence 1, the unsigned difference is 3 steps.
        const std::uint16_t forward =
            std::uint16_t(snapshot.Sequence().Value - std::uint16_t(_lastSnapSequenceNumber));
        steps = std::max<std::int32_t>(1, forward);
    }
    // Skipped snapshots share the elapsed time: 0.15 seconds over 3 steps is an interval of 0.05.
    const double interval = (snapshot.Timestamp - _lastSnapNetworkTime) / double(steps);
    const double ratio = interval / ExpectedSnapshotInterval;
    // A deviation of up to one percent counts as normal speed: a ratio of 1.005 gives 1.0, while
    // 1.2 is used as it is.
    _timeScale = ratio >= 0.99 && ratio <= 1.01 ? 1.0 : ratio;
    const double previousInterval = _lastSnapDt;
    _lastSnapNetworkTime = snapshot.Timestamp;
    _lastSnapDt = interval;
    _lastSnapSequenceNumber = snapshot.Sequence().Value;
    const double gap = snapshot.Timestamp - _networkTime.load();
    // The clock is left alone while the interval is steady and the gap is below 50 ms. Otherwise
    // half the gap is closed per snapshot, so a gap of 0.2 moves the time by 0.1. From one second
    // on, it jumps the whole way.
    if (std::fabs(previousInterval - interval) > 0.001 || std::fabs(gap) >= 0.05) {
        _networkTimeDrift = gap;
        _networkTime = _networkTime.load() + gap * (std::fabs(gap) >= 1.0 ? 1.0 : 0.5);
    }
}

// Moves the last applied snapshot out of buffer memory into a copy of its own. This has to run
// before a call that may evict or change that entry. The first test also keeps the copy from being
// assigned to itself.
void GameClient::KeepLastProcessedCopy() {
    if (_lastProcessed == nullptr || _lastProcessed == _lastProcessedSnapshot.get()) return;
    if (_lastProcessedSnapshot) {
        _lastProcessedSnapshot->AssignFrom(*_lastProcessed);
    } else {
        _lastProcessedSnapshot = _lastProcessed->Copy();
    }
    _lastProcessed = _lastProcessedSnapshot.get();
}

// Applies a snapshot in stages: remove entities, create new ones, raise spawn events, set states,
// then raise the post-spawn and received events. Creating the whole batch before the first spawn
// event lets a handler find the other new entities by id. `ringKeeps` says that the caller will
// leave the snapshot in the buffer, so a pointer to it can be enough.
void GameClient::ProcessSnapshot(const WorldSnapshot& snapshot, bool ringKeeps) {
    CallScope scope(*this, true);
    const std::uint64_t generation = _generation.load();
    const WorldSnapshot* last = _lastProcessed;
    // Gives this apply its own number; the index of previous states is valid only while
    // _lastStatesPass equals it.
    ++_applyPasses;
    if (last != nullptr && std::ranges::equal(snapshot.EntityList(), last->EntityList())) {
        // The usual snapshot lists the entities of the last one, in its order.
        _tempCreateList.clear();
        _tempDestroyList.clear();
    } else if (last != nullptr) {
        snapshot.GetCreatedEntities(*last, _tempCreateList);
        snapshot.GetDestroyedEntities(*last, _tempDestroyList);
    } else {
        _tempCreateList.assign(snapshot.EntityList().begin(), snapshot.EntityList().end());
        _tempDestroyList.clear();
    }

    for (NetworkEntityID id : _tempDestroyList) {
        auto owned = _netEntityMap.find(id);
        if (owned == _netEntityMap.end()) continue;
        // The entity leaves the map and the lists before its events, so a handler can no longer
        // look it up. This handle keeps it alive meanwhile.
        Pooled<INetworkedEntity> entity = std::move(owned->second);
        _netEntityNodes.Erase(_netEntityMap, owned);
        std::erase(_netEntities, entity.get());
        _awaitingNodes.EraseKey(_awaitingInitialSnapshot, entity.get());
        // A silenced entity gets neither the despawn event nor Destroy, but it is taken out and
        // retired like the others.
        if (entity->SilenceDestruction()) {
            entity->OnSilentDespawn();
        } else {
            _onEntityDespawned.Raise(std::ref(*entity));
            entity->OnDespawn();
            entity->Destroy();
        }
        // Retired before the generation check, so an early return does not free an entity that
        // code further down the stack may still use.
        _retiredEntities.push_back(std::move(entity));
        if (generation != _generation.load()) return;
    }

    _tempOnCreateQueue.clear();
    for (const WorldSnapshot::EntityInfo& info : _tempCreateList) {
        // An entity that already exists is kept and simply gets its new state below.
        if (_netEntityMap.contains(info._entityID)) continue;
        Pooled<INetworkedEntity> entity = _entityTable.Instantiate(info._spawnID);
        entity->SetNetworkID(info._entityID);
        INetworkedEntity* raw = entity.get();
        _netEntityNodes.Insert(_netEntityMap, info._entityID, std::move(entity));
        _netEntities.push_back(raw);
        _tempOnCreateQueue.push_back(raw);
        _awaitingNodes.Insert(_awaitingInitialSnapshot, raw);
    }
    // No state from this snapshot is set yet; handlers that need one should wait for the
    // post-spawn event.
    for (INetworkedEntity* entity : _tempOnCreateQueue) {
        _onEntitySpawned.Raise(std::ref(*entity));
        if (generation != _generation.load()) return;
        entity->OnSpawn();
    }
    _tempOnCreateQueue.clear();

    _tempOnPostCreateQueue.clear();
    _tempSnapshotReceivedQueue.clear();
    GameClientPreSnapshotEvent::Run preSnapshotReceived(_onPreSnapshotReceived);
    for (const WorldSnapshot::EntityState& state : snapshot.States()) {
        INetworkedEntity* entity = FindEntityByID(state._entityID);
        if (entity == nullptr) continue;
        const ISerializable* previous = nullptr;
        // The index is built when first needed, and again if a handler applied another snapshot,
        // since each apply moves the counter. `last` may then point at something replaced, so it
        // is read anew.
        if (last != nullptr && _lastStatesPass != _applyPasses) {
            // An apply inside a handler may have replaced the last applied snapshot.
            last = _lastProcessed;
            if (last != nullptr) {
                _lastStates.Index(last->States());
                _lastStatesPass = _applyPasses;
            }
        }
        if (last != nullptr) {
            // An entity that the last snapshot did not hold leaves `previous` null.
            const std::size_t at = _lastStates.Find(state._entityID);
            if (at != EntityPositions::NotFound) previous = last->States()[at]._state.get();
        }
        // Raised before SetState, so a handler can compare both states while the entity still has
        // the old one.
        preSnapshotReceived.Raise(std::ref(*entity), previous, std::cref(*state._state));
        if (generation != _generation.load()) return;
        entity->SetLastReceivedSnapshot(snapshot.Sequence());
        entity->SetState(*state._state, snapshot.Timestamp);
        // New entities wait in this set until their first state arrives, which may be in a later
        // snapshot. Only then are they due for the post-spawn event.
        if (!_awaitingInitialSnapshot.empty() && _awaitingNodes.EraseKey(_awaitingInitialSnapshot, entity))
            _tempOnPostCreateQueue.push_back(entity);
        _tempSnapshotReceivedQueue.push_back(entity);
    }
    // The states of the whole snapshot are set by now, so a handler can also read other entities.
    for (INetworkedEntity* entity : _tempOnPostCreateQueue) {
        _onPostEntitySpawned.Raise(std::ref(*entity));
        if (generation != _generation.load()) return;
    }
    _tempOnPostCreateQueue.clear();
    GameClientEntityEvent::Run snapshotReceived(_onEntitySnapshotReceived);
    for (INetworkedEntity* entity : _tempSnapshotReceivedQueue) {
        snapshotReceived.Raise(std::ref(*entity));
        if (generation != _generation.load()) return;
    }
    _tempSnapshotReceivedQueue.clear();
    // A pointer is enough when the client's own buffer keeps the snapshot, because
    // KeepLastProcessedCopy runs before that buffer evicts. Any other case needs a copy.
    if (ringKeeps && _snapshotBuffer == &_ownSnapshotBuffer) {
        _lastProcessed = &snapshot;
    } else {
        if (_lastProcessedSnapshot) {
            _lastProcessedSnapshot->AssignFrom(snapshot);
        } else {
            _lastProcessedSnapshot = snapshot.Copy();
        }
        _lastProcessed = _lastProcessedSnapshot.get();
    }
    ++_applyPasses;  // the last applied snapshot changed under any apply still running below this one
}

// Makes room ahead for this many entities, so that later pump passes allocate less. It does not
// limit how many may exist.
void GameClient::ReserveEntities(std::size_t entities) {
    CallScope scope(*this, false);
    _netEntities.reserve(entities);
    _netEntityNodes.Reserve(_netEntityMap, entities);
    _awaitingNodes.Reserve(_awaitingInitialSnapshot, entities);
    _tempCreateList.reserve(entities);
    _tempDestroyList.reserve(entities);
    _tempOnCreateQueue.reserve(entities);
    _tempOnPostCreateQueue.reserve(entities);
    _tempSnapshotReceivedQueue.reserve(entities);
    _tempMergeStates.reserve(entities);
    _retiredEntities.reserve(entities);
    WorldSnapshot::ReserveEntities(entities);
    _lastStates.Reserve(entities);
    ObjectPool<ByteBuffer>::Reserve(PayloadCopyRoom);
    GameEntity::ReserveLifeTokens(entities);
    // Every kind the manifest holds, with a state of each in every snapshot kept.
    for (std::uint32_t spawnID = 0; spawnID < _entityTable.Count(); ++spawnID)
        _entityTable.FindBySpawnID(spawnID).ReservePooled(EntitiesPerKind, EntitiesPerKind * SnapshotHistory);
    // The snapshots held now go back to the pool only as newer ones push them out.
    for (std::int32_t i = 0; i < _snapshotBuffer->SnapshotCount(); ++i) {
        if (WorldSnapshot* held = _snapshotBuffer->FindRelative(i)) held->Reserve(entities);
    }
    if (_lastProcessedSnapshot) _lastProcessedSnapshot->Reserve(entities);
    if (_recycledSnapshot) _recycledSnapshot->Reserve(entities);
}

// Turning processing on catches up at once: the states kept meanwhile are merged into the newest
// snapshot, the clock is set to its time and it is applied.
void GameClient::SetProcessSnapshots(bool process) {
    CallScope scope(*this, true);
    if (!_processSnapshots && process) {
        if (WorldSnapshot* newest = _snapshotBuffer->FindRelative(0)) {
            // Merging changes the newest snapshot in place. If that is also the last applied one,
            // the copy keeps the old states to compare with.
            KeepLastProcessedCopy();
            for (WorldSnapshot::EntityState& state : _tempMergeStates) newest->MergeState(std::move(state));
            _tempMergeStates.clear();
            _networkTime = newest->Timestamp;
            ProcessSnapshot(*newest);
        }
    }
    // Set after the catch-up, so its handlers still see the old setting.
    _processSnapshots = process;
}

// Applies an empty snapshot with the last sequence, so the removal stage despawns the entities of
// the last applied one with their usual events. If nothing was applied, there is nothing to
// remove.
void GameClient::ClearState() {
    CallScope scope(*this, true);
    if (_lastProcessed == nullptr) return;
    Pooled<WorldSnapshot> empty = WorldSnapshot::Get(_lastProcessed->Sequence());
    empty->Timestamp = _networkTime;
    // The empty snapshot is released on return, so `ringKeeps` stays off and a copy of it becomes
    // the last applied one.
    ProcessSnapshot(*empty);
}

void GameClient::OnPing(DataReader& reader) {
    // Without this check, SendPayload would log an error for each ping that arrives outside a
    // connection.
    if (_connectionStatus != ConnectionStatus::Connected) return;
    const double serverTime = reader.ReadDouble();
    Pooled<DataWriter> writer = BeginMessage(BuiltinMessageTypes::Ping);
    // The server's time goes back unchanged, followed by this machine's UTC time.
    writer->WriteDouble(serverTime);
    writer->WriteDouble(DateTimeEx::UtcNowSeconds());
    EndMessage(std::move(writer), QoSChannel::Unreliable);
}

void GameClient::OnPong(DataReader& reader) {
    // The difference is a round trip only if the time read here came from this machine's clock.
    _rtt = float(DateTimeEx::UtcNowSeconds() - reader.ReadDouble());
}

}  // namespace vireo
