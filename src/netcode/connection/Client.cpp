/*
 * Runs the client side of a connection as a state machine: request, challenge response, connected,
 * and reconnecting after a socket loss. Tick reads datagrams, lets ProcessDatagram change the
 * state, then runs the step of the resulting state; a separate pump thread sends the payloads that
 * Send has queued. _stateMutex guards the state machine and the pending events, _threadMutex the
 * socket, keys, endpoint and packet counter; where both are needed, the state lock is taken first.
 * Callbacks are queued as events and raised by FlushEvents after the state lock is released.
 */
#include "netcode/connection/Client.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "netcode/connection/ConnectionErrors.h"
#include "netcode/connection/NetcodePublicConnectToken.h"
#include "netcode/connection/UdpSocketContext.h"
#include "netcode/io/DateTimeEx.h"

namespace vireo::connection {

namespace {

// The states in which a denial is accepted and in which a reconnect starts the handshake over.
bool InHandshake(ClientState state) {
    return state == ClientState::SendingConnectionRequest || state == ClientState::SendingChallengeResponse;
}

}  // namespace

Client::Client(std::shared_ptr<zarvo::IZarvoLog> socketLog) : Client(SocketFactory{}, std::move(socketLog)) {}

Client::Client(SocketFactory socketFactory, std::shared_ptr<zarvo::IZarvoLog> socketLog)
    : _socketFactory(std::move(socketFactory)), _socketLog(std::move(socketLog)) {
    if (!_socketFactory) {
        // Captures the log by value, so the factory does not depend on this object. The socket
        // gets the address family of the server it will talk to.
        _socketFactory = [log = _socketLog](const Endpoint& server) -> std::unique_ptr<ISocketContext> {
            auto socket = std::make_unique<UdpSocketContext>(server.Family(), log);
            socket->Bind(Endpoint::Any(server.Family()), 0, 0);
            return socket;
        };
    }
}

// Shutdown clears _isRunning first, so both loops end and the joins can finish.
Client::~Client() {
    Shutdown();
    JoinThreads();
}

// Raises no callbacks, unlike Disconnect. The disconnect packets must go first: they need the
// socket and the keys that are dropped below, and SendEncrypted takes the thread lock itself.
void Client::Shutdown() {
    std::lock_guard state(_stateMutex);
    if (_isRunning && _state == ClientState::Connected) {
        for (int i = 0; i < NUM_DISCONNECT_PACKETS; ++i) {
            SendEncrypted(NetcodePacketType::ConnectionDisconnect, std::array<std::uint8_t, 1>{0});
        }
    }
    _isRunning = false;
    std::lock_guard lock(_threadMutex);
    if (_socket) {
        _socket->Close();
        _socket.reset();
    }
    sodium_memzero(_clientToServerKey.data(), _clientToServerKey.size());
    sodium_memzero(_serverToClientKey.data(), _serverToClientKey.size());
}

void Client::JoinThreads() {
    _clientTickThread.Join();
    _socketPumpThread.Join();
}

void Client::SetTickrate(int tickrate) {
    if (tickrate < 1) {
        throw std::out_of_range("tickrate");
    }
    _tickrate = tickrate;
}

// Zero means there is no socket; StartReconnect uses that to decide whether to open one.
int Client::Port() const {
    std::lock_guard lock(_threadMutex);
    return _socket ? _socket->BoundPort() : 0;
}

std::optional<std::string> Client::DisconnectCause() const {
    std::lock_guard lock(_stateMutex);
    return _disconnectCause;
}

std::optional<Endpoint> Client::CurrentServerEndpoint() const {
    std::lock_guard lock(_stateMutex);
    return _currentServerEndpoint;
}

// Turns a failed open into a null socket, which RequestStep treats like a closed one and moves on
// to the next server. The caller holds the state lock, because DebugLog appends to the pending
// events, but not the thread lock, so the pump is not held up while a socket opens.
std::unique_ptr<ISocketContext> Client::MakeSocket(const Endpoint& server) {
    try {
        return _socketFactory(server);
    } catch (const std::exception& error) {
        DebugLog(std::string("Failed to open a socket: ") + error.what());
        return nullptr;
    }
}

// Starts from Disconnected alone. A denial, a time-out or an invalid token each leave their own
// state, so Disconnect must be called before the next attempt. With autoTick a thread calls Tick;
// otherwise the caller does, with its own time.
void Client::Connect(std::span<const std::uint8_t> connectToken, bool autoTick) {
    {
        std::lock_guard state(_stateMutex);
        if (_state != ClientState::Disconnected || _isRunning) {
            throw InvalidConnectionOperationError("Connect can only be called while disconnected");
        }
    }
    JoinThreads();  // threads of an earlier connection; they may wait for the state lock, so not under it
    {
        std::lock_guard state(_stateMutex);
        _disconnectCause.reset();
        // Checked again because the state lock was released for the join and another thread may
        // have connected meanwhile.
        if (_state != ClientState::Disconnected || _isRunning) {
            throw InvalidConnectionOperationError("Connect can only be called while disconnected");
        }
        _keepAliveTimer = 0;
        _confirmingMove = false;
        _challengeAnswered = false;
        _connectServers.clear();
        _replayProtection.Reset();
        _pendingSends.Clear();

        std::optional<NetcodePublicConnectToken> token;
        if (connectToken.size() == NETCODE_CONNECT_TOKEN_PUBLIC_BYTES) {
            token = NetcodePublicConnectToken::Read(connectToken);  // may raise FormatError
        }
        // A token of the wrong size, or one whose creation time is not before its expiry, ends
        // here without starting a thread.
        if (!token || token->CreateTimestamp >= token->ExpireTimestamp) {
            SetState(ClientState::InvalidConnectToken);
        } else {
            _protocolID = token->ProtocolID;
            _timeoutSeconds = token->TimeoutSeconds;
            // Built once: the same bytes are resent by every request and are carried again in the
            // reassign packets.
            _connectionRequest = PacketIO::WriteConnectionRequest(token->ProtocolID, token->ExpireTimestamp,
                                                                  token->ConnectTokenSequence,
                                                                  token->PrivateConnectTokenBytes);
            for (const auto& server : token->ConnectServers) {
                _connectServers.push_back(server.Endpoint);
            }
            // Assigned directly, so OnStateChanged is not raised for the start of the first
            // request.
            _state = ClientState::SendingConnectionRequest;
            _pendingDisconnectState = ClientState::Disconnected;
            _timer = 0;
            _connectionTimer = 0;
            _isRunning = true;

            const Endpoint first = _connectServers.front();
            _connectServers.pop_front();
            auto socket = MakeSocket(first);
            {
                std::lock_guard lock(_threadMutex);
                _clientToServerKey = token->ClientToServerKey;
                _serverToClientKey = token->ServerToClientKey;
                _nextPacketSequence = 0;
                _currentServerEndpoint = first;
                _socket = std::move(socket);
            }
            // The client has its own copies now, so the token's keys are wiped.
            sodium_memzero(token->ClientToServerKey.data(), token->ClientToServerKey.size());
            sodium_memzero(token->ServerToClientKey.data(), token->ServerToClientKey.size());
            DebugLog("Connecting to: " + first.ToString());

            // Without autoTick the first Tick supplies the starting time, so its time step is 0
            // whatever clock the caller uses.
            _hasTime = autoTick;
            _time = autoTick ? DateTimeEx::UtcNowSeconds() : 0.0;
            if (autoTick) {
                _clientTickThread = NetcodeThread(
                    "Netcode.IO Client Tick", [this] { TickLoop(); }, _socketLog);
            }
            // Runs in both modes, so queued payloads leave even when the caller ticks slowly. The
            // new threads' first use of the state lock waits until this block ends.
            _socketPumpThread = NetcodeThread(
                "Netcode.IO Socket Pump", [this] { PumpLoop(); }, _socketLog);
        }
    }
    FlushEvents();
}

void Client::TickLoop() {
    while (_isRunning) {
        Tick(DateTimeEx::UtcNowSeconds());
        // Whole milliseconds: 60 ticks a second sleep 16 ms, and rates above 1000 do not sleep at
        // all. The time Tick itself takes comes on top.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / std::max(1, _tickrate.load())));
    }
}

// Takes the thread lock but not the state lock, so payloads keep moving while a tick processes
// datagrams.
void Client::PumpLoop() {
    while (_isRunning) {
        {
            std::lock_guard lock(_threadMutex);
            if (_socket) {
                _socket->Pump();
            }
        }
        ByteBuffer payload;
        while (_pendingSends.TryDequeue(payload)) {
            SendEncrypted(NetcodePacketType::ConnectionPayload, payload.Data());
            // Hands the pooled array back now instead of holding it until the next payload.
            payload = ByteBuffer{};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Copies the payload into a queue and returns; the pump thread encrypts and sends it. A full queue
// drops the payload and counts it, without an exception.
void Client::Send(std::span<const std::uint8_t> payload) {
    if (_state != ClientState::Connected) {
        throw InvalidConnectionOperationError("Send can only be called while connected");
    }
    if (payload.empty() || payload.size() > MAX_PAYLOAD_SIZE) {
        throw std::out_of_range("Payload must be 1 to 1200 bytes");
    }
    // Tells ConnectedStep that traffic is going out, which postpones the next keep-alive.
    _payloadSent = true;
    if (!_pendingSends.TryEnqueue(ByteBuffer::Get(payload))) {
        ++_droppedSends;  // the pump thread has fallen behind; UDP loss semantics apply
    }
}

// Works in any state, but only a connected client tells the server.
void Client::Disconnect() {
    {
        std::lock_guard state(_stateMutex);
        DisconnectInto(ClientState::Disconnected);
    }
    FlushEvents();
}

void Client::SuspendClient() {
    {
        std::lock_guard state(_stateMutex);
        DebugLog("Suspending client");
        std::lock_guard lock(_threadMutex);
        if (_socket) {
            _socket->SetSleep(true);
        }
    }
    FlushEvents();
}

bool Client::ResumeClient() {
    {
        std::lock_guard state(_stateMutex);
        DebugLog("Resuming client");
        StartReconnect();
    }
    FlushEvents();
    return true;
}

// The caller holds the state lock. Without a known server it ends in Disconnected; during a
// handshake it starts that over; otherwise it opens a new socket and goes to Reconnecting, keeping
// the keys, the packet counter and the replay window of the connection.
void Client::StartReconnect() {
    _suspended = false;
    if (!_currentServerEndpoint) {
        DisconnectInto(ClientState::Disconnected);
        return;
    }
    const Endpoint server = *_currentServerEndpoint;
    if (InHandshake(_state)) {
        // Servers refuse reassign packets for a connection that has not answered its challenge, so the
        // handshake starts over, from the same local port when it can be had again (the server's token
        // history accepts the token again only from the endpoint that first used it). The server may have
        // taken a response sent before: it then ignores the requests and its keep-alive ends the handshake.
        DebugLog("Restarting handshake with " + server.ToString());
        {
            std::lock_guard lock(_threadMutex);
            // A socket that does not wake is dropped here, which makes Port return 0 below and a
            // new one open.
            if (!_socket || !_socket->SetSleep(false)) {
                _socket.reset();
            }
        }
        if (!Port()) {
            auto socket = MakeSocket(server);
            std::lock_guard lock(_threadMutex);
            _socket = std::move(socket);
        }
        _timer = 0;
        _connectionTimer = 0;
        SetState(ClientState::SendingConnectionRequest);
        return;
    }
    DebugLog("Attempting new socket reconnection to " + server.ToString());
    auto socket = MakeSocket(server);
    {
        std::lock_guard lock(_threadMutex);
        if (_socket) {
            _socket->Close();
        }
        _socket = std::move(socket);
    }
    _connectionTimer = 0;
    _timer = 0;
    SetState(ClientState::Reconnecting);
}

// Does nothing once the client has stopped. Time is in seconds, and the difference from the
// previous call drives all the timers.
void Client::Tick(double time) {
    {
        std::lock_guard state(_stateMutex);
        if (!_isRunning) {
            return;
        }
        if (!_hasTime) {
            _time = time;
            _hasTime = true;
        }
        _dt = time - _time;
        _time = time;
        if (_suspended) {
            return;
        }
        // Datagrams are collected under the thread lock and processed after it is released, since
        // processing may call functions that take that lock. At most 4096 are taken per tick,
        // which bounds how long the pump waits.
        std::vector<Datagram> received;
        {
            std::lock_guard lock(_threadMutex);
            if (_socket) {
                _socket->Pump();
                Datagram datagram;
                while (received.size() < 4096 && _socket->Read(datagram)) {
                    received.push_back(std::move(datagram));
                    datagram = Datagram{};
                }
            }
        }
        for (const auto& datagram : received) {
            // An earlier datagram may have ended the connection and wiped the keys, so the rest
            // are dropped.
            if (!_isRunning) {
                break;
            }
            ProcessDatagram(datagram);
        }
        // Reads the state again, so a change made by a datagram takes effect in the same tick: a
        // challenge that has just arrived is answered at once, because its timer was set to 0.
        switch (_state.load()) {
            case ClientState::SendingConnectionRequest:
                RequestStep();
                break;
            case ClientState::SendingChallengeResponse:
                ResponseStep();
                break;
            case ClientState::Connected:
                ConnectedStep();
                break;
            case ClientState::Reconnecting:
                ReassignStep();
                break;
            default:
                break;
        }
    }
    FlushEvents();
}

// The caller holds the state lock. Each packet type is accepted in certain states and ignored in
// the others. For types with replay protection the number is checked first but recorded only after
// decryption succeeds, so a packet that does not authenticate cannot use up the number of a
// genuine one.
void Client::ProcessDatagram(const Datagram& datagram) {
    // Also drops late packets from a server the client has already moved on from.
    if (!_currentServerEndpoint || datagram.sender != *_currentServerEndpoint) {
        return;
    }
    const auto bytes = datagram.Bytes();
    const NetcodePacketHeader header = PacketIO::ReadHeader(bytes);
    const ClientState state = _state.load();
    std::array<std::uint8_t, MAX_PACKET_BYTES> plain{};
    const auto decrypt = [&](std::span<std::uint8_t> into) {
        return PacketIO::DecryptPacketBody(bytes, header, _protocolID, _serverToClientKey, into);
    };
    // Decrypts into plain and reads the body with the given reader; none when either fails.
    const auto open = [&](auto readBody) -> decltype(readBody(header, std::span<const std::uint8_t>{})) {
        const auto length = decrypt(plain);
        if (!length) {
            return std::nullopt;
        }
        return readBody(header, std::span<const std::uint8_t>(plain).first(*length));
    };

    switch (header.PacketType) {
        case NetcodePacketType::ConnectionDenied:
            // Denials carry no replay protection, so only a handshake can be ended by one.
            if (InHandshake(state) && decrypt(plain)) {
                _timer = 0;
                _connectionTimer = 0;
                // Becomes the final state only if MoveToNextServer finds no server left.
                _pendingDisconnectState = ClientState::ConnectionDenied;
                MoveToNextServer();
            }
            break;
        case NetcodePacketType::ConnectionChallenge: {
            // A repeated challenge is ignored while the response is being sent, so it cannot keep
            // resetting the handshake time-out.
            if (state != ClientState::SendingConnectionRequest && state != ClientState::Reconnecting) {
                break;
            }
            const auto challenge = open(PacketIO::ReadChallengeBody);
            if (!challenge) {
                DebugLog("Could not read challenge packet!");
                break;
            }
            // The decrypted bytes are kept as they came and sent back under the client's own key
            // by ResponseStep.
            std::copy_n(plain.begin(), _challengeResponse.size(), _challengeResponse.begin());
            _challengeAnswered = true;
            _timer = 0;
            _connectionTimer = 0;
            SetState(ClientState::SendingChallengeResponse);
            break;
        }
        case NetcodePacketType::ConnectionKeepAlive: {
            if (_replayProtection.WouldBeReplay(header.SequenceNumber)) {
                break;
            }
            const auto keepAlive = open(PacketIO::ReadKeepAliveBody);
            if (!keepAlive) {
                break;
            }
            _replayProtection.AlreadyReceived(header.SequenceNumber);
            // On an open connection a keep-alive refreshes the time-out. The one that ends
            // Reconnecting sets _confirmingMove, and the next keep-alive or payload clears it.
            if (state == ClientState::Connected || state == ClientState::Reconnecting) {
                _lastResponseTime = _time;
                _confirmingMove = state == ClientState::Reconnecting;
                if (state == ClientState::Reconnecting) {
                    DebugLog("Reconnection succeeded");
                    _keepAliveTimer = KeepAliveInterval;  // answer at once so the server completes the move
                    _confirmTimer = 0;
                    _reassignRetryTimer = 0;
                    SetState(ClientState::Connected);
                }
            } else if (state == ClientState::SendingChallengeResponse ||
                       (state == ClientState::SendingConnectionRequest && _challengeAnswered)) {
                _lastResponseTime = _time;
                _clientIndex = keepAlive->ClientIndex;
                _maxSlots = keepAlive->MaxSlots;
                SetState(ClientState::Connected);
            }
            break;
        }
        case NetcodePacketType::ConnectionPayload: {
            if (state != ClientState::Connected || _replayProtection.WouldBeReplay(header.SequenceNumber)) {
                break;
            }
            // Decrypts straight into a pooled array that travels with the event, so the payload is
            // not copied again. If decryption fails, the array goes back to its pool on leaving
            // the block.
            Message message{BufferPool::Shared().GetBuffer(MAX_PACKET_BYTES), 0};
            const auto length = decrypt(message.bytes.Span());
            if (!length) {
                break;
            }
            _replayProtection.AlreadyReceived(header.SequenceNumber);
            _lastResponseTime = _time;
            _confirmingMove = false;
            message.size = *length;
            _pendingEvents.emplace_back(std::move(message));
            break;
        }
        case NetcodePacketType::ConnectionDisconnect: {
            if (state != ClientState::Connected || _replayProtection.WouldBeReplay(header.SequenceNumber)) {
                break;
            }
            const auto packet = open(PacketIO::ReadDisconnectBody);
            if (!packet) {
                break;
            }
            _replayProtection.AlreadyReceived(header.SequenceNumber);
            // Set before the state changes, so an OnStateChanged handler can already read it. A
            // local disconnect or a time-out leaves it empty.
            _disconnectCause = packet->Reason;
            DisconnectInto(ClientState::Disconnected);
            break;
        }
        default:
            break;
    }
}

// _timer counts down to the next send and _connectionTimer up to the time-out. If the interval
// were 0.1 s and ticks came every 0.04 s, the timer would go 0.06, 0.02, -0.02 and the fourth tick
// would send again, 0.12 s after the first.
void Client::RequestStep() {
    _connectionTimer += _dt;
    if (_timer <= 0) {
        _timer = 1.0 / ConnectFrequency;
        SendRequest();
    }
    bool open = false;
    {
        std::lock_guard lock(_threadMutex);
        open = _socket && _socket->IsOpen();
    }
    // A missing or closed socket fails at once, without waiting for the time-out.
    if (!open || _connectionTimer >= PreConnectTimeoutSeconds) {
        const std::string server =
            _currentServerEndpoint ? _currentServerEndpoint->ToString() : std::string();
        DebugLog("Connection to " + server +
                 (open ? " failed, connection timed out" : " failed, socket context closed"));
        _pendingDisconnectState = ClientState::ConnectionRequestTimedOut;
        MoveToNextServer();
        // The move may have ended the connection instead, in which case there is no endpoint to
        // log.
        if (_state == ClientState::SendingConnectionRequest && _currentServerEndpoint) {
            DebugLog("Connecting to " + _currentServerEndpoint->ToString());
        }
    }
    _timer -= _dt;
}

// Its time-out counts from the arrival of the challenge, which zeroed _connectionTimer.
void Client::ResponseStep() {
    _connectionTimer += _dt;
    if (_timer <= 0) {
        _timer = 1.0 / ConnectFrequency;
        SendEncrypted(NetcodePacketType::ChallengeResponse, _challengeResponse);
    }
    if (_connectionTimer >= PreConnectTimeoutSeconds) {
        _pendingDisconnectState = ClientState::ChallengeResponseTimedOut;
        MoveToNextServer();
    }
    _timer -= _dt;
}

void Client::ConnectedStep() {
    // A payload proves the client is alive as well as a keep-alive would, so the wait starts over.
    if (_payloadSent.exchange(false)) {
        _keepAliveTimer = 0;
    }
    _keepAliveTimer += _dt;
    if (_keepAliveTimer >= KeepAliveInterval) {
        SendKeepAlive();
    }
    // Until the server is heard again after a move, the reassign is repeated at intervals. Once
    // PreConnectTimeoutSeconds have passed only the repeating stops; the connection itself is left
    // to the time-out below.
    if (_confirmingMove) {
        _confirmTimer += _dt;
        _reassignRetryTimer += _dt;
        if (_confirmTimer >= PreConnectTimeoutSeconds) {
            _confirmingMove = false;
        } else if (_reassignRetryTimer >= ReassignRetrySeconds) {
            _reassignRetryTimer = 0;
            DebugLog("Nothing heard since the reconnection, reassigning again");
            SendReassign();
        }
    }
    // A token time-out below 1 switches this check off. With a time-out of 10 and the last packet
    // at 100.0, the first tick at or after 110.0 ends the connection.
    if (_timeoutSeconds >= 1 && _time - _lastResponseTime >= _timeoutSeconds) {
        DisconnectInto(ClientState::ConnectionTimedOut);
        return;
    }
    bool closed = false;
    {
        std::lock_guard lock(_threadMutex);
        closed = _socket && !_socket->IsOpen();
    }
    if (closed) {
        DebugLog("Connection to server interrupted, socket closed itself");
        StartReconnect();
    }
}

void Client::ReassignStep() {
    _connectionTimer += _dt;
    if (_timer <= 0) {
        _timer = 1.0 / ReconnectFrequency;
        SendReassign();
        // A keep-alive with the connection's keys follows: a server whose proposal places a reassign flood
        // holds takes it as the proof of the move that the reassign could not propose.
        SendKeepAlive();
    }
    // The token's remaining servers are not tried. As the state is Reconnecting, no disconnect
    // packets are sent either.
    if (_connectionTimer >= PreConnectTimeoutSeconds) {
        _timer = 0;
        _connectionTimer = 0;
        DisconnectInto(ClientState::ConnectionTimedOut);
    }
    _timer -= _dt;
}

// The caller sets _pendingDisconnectState first, as it decides how the connection ends when the
// list is empty. The keys stay the same for the next server, so the packet counter runs on instead
// of restarting.
void Client::MoveToNextServer() {
    _timer = 0;
    _connectionTimer = 0;
    if (_connectServers.empty()) {
        DisconnectInto(_pendingDisconnectState);
        return;
    }
    const Endpoint next = _connectServers.front();
    _connectServers.pop_front();
    // The new server has sent no challenge yet, so a keep-alive from it must not complete the
    // handshake.
    _challengeAnswered = false;
    auto socket = MakeSocket(next);
    {
        std::lock_guard lock(_threadMutex);
        if (_socket) {
            _socket->Close();
        }
        _socket = std::move(socket);
        _currentServerEndpoint = next;
    }
    SetState(ClientState::SendingConnectionRequest);
}

// The caller holds the state lock. Clearing _isRunning lets both loops run out, but they are not
// joined here, since this may be running on the tick thread itself; the next Connect or the
// destructor joins them.
void Client::DisconnectInto(ClientState state) {
    if (_state == ClientState::Connected) {
        // Sent several times because UDP may lose any one of them, and before the keys are wiped.
        for (int i = 0; i < NUM_DISCONNECT_PACKETS; ++i) {
            SendEncrypted(NetcodePacketType::ConnectionDisconnect, std::array<std::uint8_t, 1>{0});
        }
    }
    _isRunning = false;
    _pendingDisconnectState = ClientState::Disconnected;
    SetState(state);
    {
        std::lock_guard lock(_threadMutex);
        if (_socket) {
            _socket->Close();
            _socket.reset();
        }
        _currentServerEndpoint.reset();
        sodium_memzero(_clientToServerKey.data(), _clientToServerKey.size());
        sodium_memzero(_serverToClientKey.data(), _serverToClientKey.size());
        _nextPacketSequence = 0;
    }
    // Payloads still waiting are discarded, not sent.
    _pendingSends.Clear();
    _connectServers.clear();
}

// Queues an event only for a real change, so handlers see no repeats. Needs the state lock, like
// DebugLog.
void Client::SetState(ClientState state) {
    if (_state.exchange(state) != state) {
        _pendingEvents.emplace_back(state);
    }
}

void Client::DebugLog(std::string line) {
    _pendingEvents.emplace_back(std::move(line));
}

// Must be called without the state lock. Swapping the list out lets handlers run unlocked, so they
// may call back into the client, for example Disconnect.
void Client::FlushEvents() {
    std::vector<Event> events;
    {
        std::lock_guard state(_stateMutex);
        events.swap(_pendingEvents);
    }
    for (auto& event : events) {
        if (const auto* state = std::get_if<ClientState>(&event)) {
            if (OnStateChanged) {
                OnStateChanged(*state);
            }
        } else if (auto* message = std::get_if<Message>(&event)) {
            if (OnMessageReceived) {
                // The span is valid only during the call: the array returns to the pool when the
                // local list is destroyed, so a handler must copy what it keeps.
                OnMessageReceived(message->bytes.Span().first(message->size));
            }
        } else if (OnDebugLog) {
            OnDebugLog(std::get<std::string>(event));
        }
    }
}

// Called by the tick and pump threads. Without a socket or server the packet is silently dropped.
// The buffer is declared before the lock, so it goes back to the pool after the lock is released.
void Client::SendEncrypted(NetcodePacketType type, std::span<const std::uint8_t> body) {
    PooledArray packet = BufferPool::Shared().GetBuffer(MAX_PACKET_BYTES);
    std::lock_guard lock(_threadMutex);
    if (!_socket || !_currentServerEndpoint) {
        return;
    }
    // Taken under the lock, so two threads cannot send different packets with the same number
    // under one key.
    const std::uint64_t sequence = _nextPacketSequence++;
    const std::size_t length =
        PacketIO::WriteEncryptedPacket(packet.Span(), type, sequence, body, _protocolID, _clientToServerKey);
    try {
        _socket->SendTo(packet.Span().first(length), *_currentServerEndpoint);
    } catch (const std::exception&) {
        // A socket that cannot send is noticed by the state machine (closed socket, time-out).
    }
}

// Sends back the index and slot count the server assigned. Resetting the timer here also covers
// the keep-alives sent from ReassignStep.
void Client::SendKeepAlive() {
    std::array<std::uint8_t, PacketIO::KeepAliveBodyBytes> body{};
    ByteArrayWriter writer(body);
    writer.WriteU32(_clientIndex.load());
    writer.WriteU32(_maxSlots.load());
    SendEncrypted(NetcodePacketType::ConnectionKeepAlive, body);
    _keepAliveTimer = 0;
}

void Client::SendRequest() {
    std::lock_guard lock(_threadMutex);
    if (_socket && _currentServerEndpoint) {
        try {
            _socket->SendTo(_connectionRequest, *_currentServerEndpoint);
        } catch (const std::exception&) {
            // The request step notices a socket that is not open.
        }
    }
}

// Draws its number from the counter the encrypted packets use, so the two kinds never share one.
void Client::SendReassign() {
    std::lock_guard lock(_threadMutex);
    if (!_socket || !_currentServerEndpoint) {
        return;
    }
    std::array<std::uint8_t, MAX_PACKET_BYTES> packet{};
    const std::size_t length =
        PacketIO::WriteReassignEndpoint(packet, _nextPacketSequence++, _connectionRequest);
    try {
        _socket->SendTo(std::span<const std::uint8_t>(packet).first(length), *_currentServerEndpoint);
    } catch (const std::exception&) {
        // Reassign sends ignore errors; the reconnect times out if none gets through.
    }
}

}  // namespace vireo::connection
