/*
 * Runs the server end of an encrypted datagram protocol: a tick pumps the socket, applies queued
 * disconnects, sends keep-alives, ends silent clients and then handles the datagrams received. A
 * connection request with a valid token yields an encryption mapping and a challenge; the answer
 * to that challenge takes a slot, and the client's first keep-alive or payload confirms it.
 * Packets of a slotted client are checked for replay, decrypted and matched to its address before
 * their content is used. The slot table and the replay state carry no lock and belong to the work
 * thread, which is the loop's own thread or the one that called Start. Other threads get in
 * through the disconnect queue and through sends made under a client's mutex. A server starts
 * once: stopping it marks it disposed.
 */
#include "netcode/connection/Server.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "foundation/logging/IZarvoLog.h"
#include "netcode/connection/BufferPool.h"
#include "netcode/connection/ConnectionErrors.h"
#include "netcode/connection/KeyUtils.h"
#include "netcode/connection/MiscUtils.h"
#include "netcode/connection/NetcodeChallengeToken.h"
#include "netcode/connection/NetcodePrivateConnectToken.h"
#include "netcode/connection/PacketIO.h"
#include "netcode/connection/UdpSocketContext.h"
#include "netcode/io/DateTimeEx.h"

namespace vireo::connection {

namespace {

// Accepts what Endpoint::Parse can read and throws otherwise. The public constructor runs it
// twice, first to choose the socket's address family and again, in the constructor it delegates
// to, for the listen endpoint.
Endpoint ParseListenAddress(std::string_view address) {
    auto endpoint = Endpoint::Parse(address);
    if (!endpoint) {
        throw std::invalid_argument("Server address must be an IPv4 or IPv6 literal: " +
                                    std::string(address));
    }
    return *endpoint;
}

// The length is checked before the copy, because the destination array has a fixed size and a
// longer key would be written past its end.
NetcodeKey CopyKey(std::span<const std::uint8_t> key) {
    if (key.size() != NETCODE_KEY_BYTES) {
        throw std::invalid_argument("privateKey must be 32 bytes");
    }
    NetcodeKey copy{};
    std::copy(key.begin(), key.end(), copy.begin());
    return copy;
}

// Issues one prefetch per 64 bytes: a datagram of 1100 bytes gives offsets 0 to 1088, so 18 hints.
// A prefetch changes no data, so leaving it out costs time but alters no result; an empty span
// does nothing.
void PrefetchBytes(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t CacheLine = 64;
    for (std::size_t offset = 0; offset < bytes.size(); offset += CacheLine) {
        __builtin_prefetch(bytes.data() + offset);
    }
}

// Returns its argument so that the check can sit inside the delegating constructor's argument
// list, where a capacity of 0 throws before the socket context is built.
std::size_t CheckQueueCapacity(std::size_t capacity) {
    if (capacity < 1) {
        throw std::invalid_argument("receiveQueueCapacity must be at least 1");
    }
    return capacity;
}

int CheckSlots(int maxSlots) {
    if (maxSlots < 1) {
        throw std::invalid_argument("maxSlots must be at least 1");
    }
    return maxSlots;
}

}  // namespace

// A message is written when its level is not above LogLevel; Error goes to LogError and the other
// levels share Log. The arguments are evaluated by the caller even when nothing is logged. A call
// that passes client->RemoteEndpoint() therefore takes that client's mutex at any log level and
// must not be made while the mutex is held.
template <class... A>
void Server::LogAt(NetcodeLogLevel level, std::string_view format, const A&... args) {
    if (!_log || LogLevel.load() < level) {
        return;
    }
    if (level == NetcodeLogLevel::Error) {
        _log->LogError(format, args...);
    } else {
        _log->Log(format, args...);
    }
}

Server::Server(int maxSlots, std::string_view address, int portMin, int portMax, std::uint64_t protocolID,
               std::span<const std::uint8_t> privateKey, const std::shared_ptr<zarvo::IZarvoLog>& log,
               std::size_t receiveQueueCapacity)
    : Server(maxSlots,
             std::make_unique<UdpSocketContext>(ParseListenAddress(address).Family(), log,
                                                CheckQueueCapacity(receiveQueueCapacity)),
             address, portMin, portMax, protocolID, privateKey, log) {}

// The token history is given eight times maxSlots, so 64 slots pass 512. The challenge key is
// generated here for this server object, so a challenge token can be opened only by the object
// that issued it, while the private key comes from the caller and must match the one the connect
// tokens were sealed with.
Server::Server(int maxSlots, std::unique_ptr<ISocketContext> socket, std::string_view address, int portMin,
               int portMax, std::uint64_t protocolID, std::span<const std::uint8_t> privateKey,
               std::shared_ptr<zarvo::IZarvoLog> log)
    : _log(std::move(log)),
      _listenSocket(std::move(socket)),
      _listenEndpoint(ParseListenAddress(address)),
      _portMin(portMin),
      _portMax(portMax),
      _protocolID(protocolID),
      _maxSlots(CheckSlots(maxSlots)),
      _clientSlots(static_cast<std::size_t>(maxSlots)),
      _connectTokenHistory(static_cast<std::size_t>(maxSlots) * 8),
      _encryptionManager(maxSlots, [this](const std::string& line) { Console(line); }),
      _privateKey(CopyKey(privateKey)),
      _challengeKey(KeyUtils::GenerateKey()) {
    if (!_listenSocket) {
        throw std::invalid_argument("socket must not be null");
    }
    _encryptionManager.Reset();
}

// Stops without raising OnServerStopped, then frees slots that are still taken. That happens after
// the socket closed itself under a manually ticked server: Tick has already cleared _isRunning, so
// StopInternal skips DisconnectAll. Freeing clears each remaining client's pointer to this server,
// which matters because an owner may keep its RemoteClient longer than the server lives. The keys
// are wiped last, once nothing here needs them.
Server::~Server() {
    StopInternal(false, false);
    _workThread.Join();
    for (auto& client : _clientSlots) {
        if (client) {
            FreeSlot(*client);
        }
    }
    _encryptionManager.Reset();
    sodium_memzero(_privateKey.data(), _privateKey.size());
    sodium_memzero(_challengeKey.data(), _challengeKey.size());
}

void Server::SetTickrate(int tickrate) {
    if (tickrate < 1) {
        throw std::out_of_range("tickrate");
    }
    _tickrate = tickrate;
}

int Server::Port() const {
    return _listenSocket->BoundPort();
}

// Binding comes before _isRunning is set, so if Bind throws the server still counts as not running
// and Start may be tried again. With autoTick a thread of its own calls Tick; without it the
// calling thread becomes the work thread, and Tick throws when called from another one.
void Server::Start(bool autoTick) {
    if (_disposed) {
        throw InvalidConnectionOperationError("Can't restart disposed server, please create a new server");
    }
    if (_isRunning) {
        throw InvalidConnectionOperationError("Server is already running");
    }
    _connectTokenHistory.Clear();
    _listenSocket->Bind(_listenEndpoint, _portMin, _portMax);
    // The socket may have bound any port of the given range. The endpoint must hold the real one,
    // since ProcessConnectionRequest compares the servers listed in a connect token with this
    // address and port.
    _listenEndpoint = _listenEndpoint.WithPort(static_cast<std::uint16_t>(_listenSocket->BoundPort()));
    LogAt(NetcodeLogLevel::Debug, "Server listening on endpoint: {0}", _listenEndpoint);
    _isRunning = true;
    if (autoTick) {
        // Set before the thread exists, so that code reading _time ahead of the first tick finds
        // the current time.
        _time = DateTimeEx::UtcNowSeconds();
        _workThread = NetcodeThread(
            "Netcode.IO Server Work", [this] { WorkLoop(); }, _log);
    } else {
        _workThreadId = std::this_thread::get_id();
    }
}

void Server::WorkLoop() {
    _workThreadId = std::this_thread::get_id();
    while (_isRunning) {
        Tick(DateTimeEx::UtcNowSeconds());
        // Whole milliseconds by integer division: a tickrate of 60 sleeps 16 ms and one above 1000
        // sleeps 0. The tick's own run time comes on top of the sleep, so the real rate lies below
        // the set one.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / std::max(1, _tickrate.load())));
    }
    // Runs on the work thread after the last tick, so nothing else is using the slot table. The
    // socket must still be open here, because the disconnect packets go out through it.
    DisconnectAll();
    _listenSocket->Close();
}

void Server::Stop() {
    StopInternal(true, true);
}

void Server::Shutdown() {
    StopInternal(true, false);
}

// The exchange lets just one caller see that the server was running. Events are cut off before the
// stop handler runs, so later connect, disconnect and message checks find them dropped. With a
// work thread the caller waits for the current tick to end and the loop to clean up; with manual
// ticking the cleanup happens right here, on the calling thread.
void Server::StopInternal(bool userTriggered, bool raiseEvent) {
    _disposed = true;
    const bool wasRunning = _isRunning.exchange(false);
    _eventsDropped = true;
    if (raiseEvent && OnServerStopped) {
        OnServerStopped(userTriggered);
    }
    if (_workThread.Joinable()) {
        _workThread.Join();  // the loop's end disconnects every client and closes the socket
    } else if (wasRunning) {
        DisconnectAll();
        _listenSocket->Close();
    }
}

void Server::SuspendServer() {
    _listenSocket->SetSleep(true);
}

bool Server::ResumeServer() {
    const bool open = _listenSocket->SetSleep(false);
    if (open) {
        Console("Server re-bound socket to " + std::to_string(Port()));
    }
    return open;
}

// Guards state that has no lock. The id is set by Start for manual ticking or by WorkLoop at its
// beginning.
void Server::CheckWorkThread(const char* message) const {
    if (_workThreadId.load() != std::this_thread::get_id()) {
        throw InvalidConnectionOperationError(message);
    }
}

// The socket reports a running total, and this warns about its growth at most once per
// DropLogIntervalSeconds. While nothing has been reported the interval does not apply, so a first
// total of 40 is logged at once. If the total reaches 100 within the interval nothing is written;
// the first tick after it reports 60 dropped and 100 since the start.
void Server::NoteReceiveDrops(double time) {
    const std::uint64_t dropped = _listenSocket->DroppedDatagrams();
    _receiveQueueDrops = dropped;
    if (dropped == _dropsReported ||
        (_dropsReported > 0 && time - _dropsReportedAt < DropLogIntervalSeconds)) {
        return;
    }
    if (_log) {
        _log->LogWarning("Receive queue full: dropped {0} datagrams ({1} since the start)",
                         dropped - _dropsReported, dropped);
    }
    _dropsReported = dropped;
    _dropsReportedAt = time;
}

// Only queues the request, so it may be called from any thread and the client is still connected
// when it returns; the next Tick carries it out. A null client is ignored, and so is a request
// that arrives while MaxPendingDisconnects others are waiting.
void Server::Disconnect(const std::shared_ptr<RemoteClient>& client, std::string reason) {
    if (!client) {
        return;
    }
    std::lock_guard lock(_pendingDisconnectsMutex);
    if (_pendingDisconnects.size() < MaxPendingDisconnects) {
        _pendingDisconnects.emplace_back(client, std::move(reason));
    }
}

// The order matters: the socket is pumped and tested first, then the clock is set for the
// handlers, and disconnects and timeouts free their slots before new datagrams are read, so a
// connection request in this batch can use a slot that was just freed.
void Server::Tick(double time) {
    CheckWorkThread("Bad thread access!!");
    if (!_isRunning) {
        return;
    }
    _listenSocket->Pump();
    // A socket that closed itself ends the server for good. OnServerStopped gets false here, as
    // the stop did not come from the user, and _isRunning is cleared so that WorkLoop leaves its
    // loop.
    if (!_listenSocket->IsOpen()) {
        LogAt(NetcodeLogLevel::Error, "Server shutting down: socket closed itself!");
        _disposed = true;
        _isRunning = false;
        _eventsDropped = true;
        if (OnServerStopped) {
            OnServerStopped(false);
        }
        return;
    }
    _time = time;
    NoteReceiveDrops(time);

    std::deque<std::pair<std::shared_ptr<RemoteClient>, std::string>> disconnects;
    {
        std::lock_guard lock(_pendingDisconnectsMutex);
        // Swapping the queue out keeps the lock short. The handlers below run without it, so a
        // disconnect handler may itself call Disconnect, which locks the same mutex; its request
        // then waits for the next tick.
        disconnects.swap(_pendingDisconnects);
    }
    for (auto& [client, reason] : disconnects) {
        // Compares the client object and not just its index. A client queued twice, or one that
        // left before this tick, no longer matches its slot, so whoever has taken over that slot
        // is not disconnected in its place.
        const bool inSlot = client->_clientIndex >= 0 && client->_clientIndex < _maxSlots &&
                            _clientSlots[static_cast<std::size_t>(client->_clientIndex)] == client;
        if (inSlot) {
            // Raised while the client still holds its slot, so the handler can still send to it;
            // DisconnectClient then detaches it.
            RaiseDisconnected(client);
            DisconnectClient(client, reason);
        }
    }

    for (std::size_t i = 0; i < _clientSlots.size(); ++i) {
        // A copy of the pointer, because DisconnectClient resets the slot and the client must
        // outlive that for the rest of the loop body.
        const std::shared_ptr<RemoteClient> client = _clientSlots[i];
        if (!client) {
            continue;
        }
        // Payload sends update _lastSendTime too, so a client that is sent payloads often enough
        // gets no extra keep-alives. It starts at 0.
        if (time - client->_lastSendTime.load() >= KeepAliveIntervalSeconds) {
            SendKeepAlive(*client);
        }
        // A negative timeout switches the check off. With a timeout of 10 and a last response at
        // 100.0, the client is dropped by the first tick whose time is 110.0 or later.
        if (client->_timeoutSeconds >= 0 &&
            time - client->_lastResponseTime.load() >= client->_timeoutSeconds) {
            RaiseDisconnected(client);
            LogAt(NetcodeLogLevel::Debug, "Client {0} timed out", client->RemoteEndpoint());
            DisconnectClient(client, "");
        }
    }

    // Taken out of the member while processed, so that a handler that ticks again finds its own list.
    std::vector<Datagram> received = std::move(_receivedDatagrams);
    received.clear();
    _listenSocket->ReadBatch(received, MaxDatagramsPerTick);
    for (std::size_t i = 0; i < received.size(); ++i) {
        // The receive thread's core wrote the next datagram: fetching it now overlaps that miss with this
        // datagram's decryption.
        if (i + 1 < received.size()) {
            PrefetchBytes(received[i + 1].Bytes());
        }
        ProcessDatagram(received[i]);
    }
    // The payload buffers go back to the pool only after the whole batch is processed, since the
    // handlers read the encrypted bytes straight from them.
    BufferPool::ReturnAll(received, [](Datagram& datagram) -> PooledArray& { return datagram.payload; });
    received.clear();  // the list keeps its room for the next tick
    _receivedDatagrams = std::move(received);
}

// The packet type comes from a header that nothing has verified yet, so it does no more than
// choose a handler; the token, key and replay checks are made there. Types not listed are dropped
// without a log line. The two debug switches discard handshake packets and leave the other types
// alone.
void Server::ProcessDatagram(const Datagram& datagram) {
    const auto bytes = datagram.Bytes();
    const NetcodePacketHeader header = PacketIO::ReadHeader(bytes);
    switch (header.PacketType) {
        case NetcodePacketType::ConnectionRequest:
            if (!debugIgnoreConnectionRequest) {
                ProcessConnectionRequest(bytes, datagram.sender);
            }
            break;
        case NetcodePacketType::ChallengeResponse:
            if (!debugIgnoreChallengeResponse) {
                ProcessConnectionResponse(bytes, header, datagram.sender);
            }
            break;
        case NetcodePacketType::ConnectionKeepAlive:
            ProcessKeepAlive(bytes, header, datagram.sender);
            break;
        case NetcodePacketType::ConnectionPayload:
            ProcessPayload(bytes, header, datagram.sender);
            break;
        case NetcodePacketType::ConnectionDisconnect:
            ProcessDisconnect(bytes, header, datagram.sender);
            break;
        case NetcodePacketType::ReassignEndpoint:
            ProcessEndpointUpdate(bytes, header, datagram.sender);
            break;
        default:
            break;
    }
}

// First half of the handshake. It takes no slot: a request that passes leaves an encryption
// mapping for the sender and a challenge on its way. The cheap expiry test comes before the token
// is decrypted, and the token must open with the private key before its client id, keys or server
// list are used.
void Server::ProcessConnectionRequest(std::span<const std::uint8_t> bytes, const Endpoint& sender) {
    LogAt(NetcodeLogLevel::Debug, "Got connection request from: {0}", sender);
    const auto request = PacketIO::ReadConnectionRequest(bytes, _protocolID);
    if (!request) {
        LogAt(NetcodeLogLevel::Debug,
              "Failed to read request. Possible ProtocolID mismatch between client and server");
        return;
    }
    const double now = _time.load();
    // The time is rounded down to whole seconds and a token expiring in that second is refused: at
    // 100.9 an Expiration of 100 fails and 101 passes. The max with 0 keeps a negative time from
    // being converted to unsigned.
    if (request->Expiration <= static_cast<std::uint64_t>(std::max(0.0, std::floor(now)))) {
        LogAt(NetcodeLogLevel::Debug, "Connect token expired");
        return;
    }
    const auto token = NetcodePrivateConnectToken::Decrypt(
        request->ConnectTokenBytes, _protocolID, request->Expiration, request->TokenSequenceNum, _privateKey);
    if (!token) {
        LogAt(NetcodeLogLevel::Debug, "Failed to read private token");
        return;
    }
    const bool listed =
        std::any_of(token->ConnectServers.begin(), token->ConnectServers.end(), [&](const auto& e) {
            return MiscUtils::CompareEndpoint(e.Endpoint, _listenEndpoint, _listenEndpoint.Port());
        });
    if (!listed) {
        LogAt(NetcodeLogLevel::Debug, "Server address not listen in token");
        return;
    }
    // The last MAC_SIZE bytes of the encrypted token serve as its identity in the history, so the
    // token need not be stored whole to recognise it again.
    const auto mac = std::span<const std::uint8_t>(request->ConnectTokenBytes).last(MAC_SIZE);
    // A client whose address changed during its handshake (its socket lost its port, its network
    // changed) may use the token from the new address once the old handshake or connection has timed
    // out or ended; until then the old address keeps it, as it does while the token's client is
    // connected from anywhere.
    const auto inUse = [&](const Endpoint& used) {
        return FindClientByID(token->ClientID) >= 0 || _encryptionManager.HasEncryptionMapping(used, now);
    };
    if (!_connectTokenHistory.FindOrAddConnectToken(mac, sender, now, inUse)) {
        LogAt(NetcodeLogLevel::Debug, "Token already used");
        return;
    }
    // A request never affects a live connection: a client of this address is already served, and an
    // older connection of the same client id is only ended when the new one answers its challenge.
    if (FindClientByEndpoint(sender) >= 0) {
        LogAt(NetcodeLogLevel::Debug, "Client {0} already connected", sender);
        return;
    }
    // A full server still goes on when the token's client id already holds a slot, because the
    // answer to the challenge ends that older connection and frees its place. The deny is given
    // the key from the token, as this request has not added a mapping yet.
    if (FindFreeSlot() < 0 && FindClientByID(token->ClientID) < 0) {
        LogAt(NetcodeLogLevel::Info, "Server is full, denying connection");
        SendDeny(sender, &token->ServerToClientKey);
        return;
    }
    // A pending mapping lasts PendingMappingSeconds from now, independent of the token's own
    // timeout, unless that timeout is negative; -1 is also what the payload handler sets for such
    // clients.
    const double expire = token->TimeoutSeconds < 0 ? -1.0 : now + PendingMappingSeconds;
    // Must precede SendChallenge, which looks up the send key by the sender's address. The current
    // challenge counter is passed along as the lower bound for answers: if it stands at 41 for a
    // new mapping, the challenge sent next carries 41, and an answer to challenge 40 is rejected
    // as stale.
    if (!_encryptionManager.AddEncryptionMapping(
            sender, token->ServerToClientKey, token->ClientToServerKey, request->ConnectTokenBytes, now,
            expire, token->TimeoutSeconds, PendingApprovalClientID, _nextChallengeSequenceNumber)) {
        LogAt(NetcodeLogLevel::Error, "Failed to add encryption mapping");
        return;
    }
    SendChallenge(sender, *token);
}

// The challenge token carries the client id and user data, sealed with _challengeKey. The server
// need not keep them for a pending handshake; ProcessConnectionResponse reads them back from the
// token the client returns. Two counters are in play: challengeSequence seals the token and is
// checked on return, while _nextSequenceNumber numbers the packet itself.
void Server::SendChallenge(const Endpoint& sender, const NetcodePrivateConnectToken& token) {
    LogAt(NetcodeLogLevel::Debug, "Sending connection challenge to {0}", sender);
    const int mapping = _encryptionManager.FindEncryptionMapping(sender, _time.load());
    if (mapping < 0) {
        LogAt(NetcodeLogLevel::Debug, "Failed to find encryption mapping");
        return;
    }
    NetcodeChallengeToken challenge;
    challenge.ClientID = token.ClientID;
    challenge.UserData = token.UserData;
    const std::uint64_t challengeSequence = _nextChallengeSequenceNumber++;
    const ChallengeTokenBytes encrypted = challenge.Encrypt(challengeSequence, _challengeKey);
    std::array<std::uint8_t, MAX_PACKET_BYTES> packet{};
    const std::size_t length = PacketIO::WriteChallengePacket(
        packet, NetcodePacketType::ConnectionChallenge, _nextSequenceNumber++, challengeSequence, encrypted,
        _protocolID, _encryptionManager.GetEntry(mapping).SendKey);
    SendRaw(std::span<const std::uint8_t>(packet).first(length), sender);
}

// Second half of the handshake, and the step that fills a slot. Two layers must open: the packet
// with the receive key of the sender's mapping, which shows that the sender has the token's keys,
// and the challenge token inside it with _challengeKey, which shows that this server issued it.
void Server::ProcessConnectionResponse(std::span<const std::uint8_t> bytes, const NetcodePacketHeader& header,
                                       const Endpoint& sender) {
    LogAt(NetcodeLogLevel::Debug, "Got connection response from :{0}", sender);
    const double now = _time.load();
    const int mapping = _encryptionManager.FindEncryptionMapping(sender, now);
    if (mapping < 0) {
        LogAt(NetcodeLogLevel::Debug, "No crytpo key for sender");
        return;
    }
    const EncryptionManager::Entry& entry = _encryptionManager.GetEntry(mapping);
    std::array<std::uint8_t, MAX_PACKET_BYTES> plain{};
    const auto length = PacketIO::DecryptPacketBody(bytes, header, _protocolID, entry.ReceiveKey, plain);
    const auto response =
        length ? PacketIO::ReadChallengeBody(header, std::span(plain).first(*length)) : std::nullopt;
    if (!response) {
        LogAt(NetcodeLogLevel::Debug, "Failed to decrypt packet");
        return;
    }
    const auto challenge = NetcodeChallengeToken::Decrypt(response->ChallengeTokenBytes,
                                                          response->ChallengeTokenSequence, _challengeKey);
    if (!challenge) {
        LogAt(NetcodeLogLevel::Debug, "Failed to read challenge token");
        return;
    }
    if (FindClientByEndpoint(sender) >= 0) {
        LogAt(NetcodeLogLevel::Debug, "Client {0} already connected", sender);
        return;
    }
    // Only an answer to a challenge issued in this mapping's current handshake counts: a recorded
    // response replayed later must not reconnect anyone or end a newer connection.
    if (entry.ClientID != PendingApprovalClientID ||
        response->ChallengeTokenSequence < entry.ChallengeSequenceMin) {
        LogAt(NetcodeLogLevel::Debug, "Stale challenge response from {0}", sender);
        return;
    }
    // The older connection is ended before a free slot is looked for, so the same client can
    // reconnect to a full server by taking over the place it held.
    const int older = FindClientByID(challenge->ClientID);
    if (older >= 0) {
        const std::shared_ptr<RemoteClient> replaced = _clientSlots[static_cast<std::size_t>(older)];
        LogAt(NetcodeLogLevel::Info, "Client ID {0} connected from {1}, ending its older connection",
              challenge->ClientID, sender);
        RaiseDisconnected(replaced);
        DisconnectClient(replaced, ReplacedReason);
    }
    const int slot = FindFreeSlot();
    if (slot < 0) {
        LogAt(NetcodeLogLevel::Info, "Server full, denying connection");
        SendDeny(sender, &entry.SendKey);
        return;
    }
    // The client id and user data come from the challenge token, the key and timeout from the
    // mapping. The time of the answer becomes the client's first response time, so its timeout
    // counts from here.
    RemoteClient::Init init;
    init.clientID = challenge->ClientID;
    init.clientIndex = slot;
    init.remoteEndpoint = sender;
    init.userData = challenge->UserData;
    init.timeoutSeconds = entry.TimeoutSeconds;
    init.sendKey = entry.SendKey;
    init.time = now;
    auto client = std::make_shared<RemoteClient>(this, init);
    _clientSlots[static_cast<std::size_t>(slot)] = client;
    // Switches the mapping from pending to the slot number. From here ReplayCheck finds the client
    // for packets of this address, and a repeated challenge response no longer counts as an answer
    // to a pending handshake.
    _encryptionManager.SetClientID(mapping, static_cast<std::uint32_t>(slot));
    // Tells the client its index and the number of slots. The client stays unconfirmed until
    // Confirm sees a keep-alive or payload from it.
    SendKeepAlive(*client);
}

// Goes from the sender's address to its mapping, from there to the slot and its client, and
// returns nothing if a link is missing or the handshake is pending. The sequence is still
// unverified, so it is only asked about here; Authenticate records it after decryption. Doing this
// first spares the decryption of repeated packets.
std::optional<Server::Sender> Server::ReplayCheck(const Endpoint& sender, std::uint64_t sequence,
                                                  const char* replayMessage) {
    const int mapping = _encryptionManager.FindEncryptionMapping(sender, _time.load());
    if (mapping < 0) {
        LogAt(NetcodeLogLevel::Debug, "Replay protection failed to find encryption mapping");
        return std::nullopt;
    }
    const std::uint32_t id = _encryptionManager.GetEntry(mapping).ClientID;
    if (id == PendingApprovalClientID) {
        LogAt(NetcodeLogLevel::Debug, "Replay protection failed to find client with PendingApprovalClientID");
        return std::nullopt;
    }
    if (id >= static_cast<std::uint32_t>(_maxSlots) || !_clientSlots[id]) {
        LogAt(NetcodeLogLevel::Debug, "Replay protection failed to find client");
        return std::nullopt;
    }
    Sender from{mapping, _clientSlots[id]};
    if (from.client->_replayProtection.WouldBeReplay(sequence)) {
        LogAt(NetcodeLogLevel::Debug, replayMessage);
        return std::nullopt;
    }
    return from;
}

// Call it with the result of ReplayCheck. The returned length tells how much of the buffer is
// valid; on failure there is none and the buffer must not be read.
std::optional<std::size_t> Server::Authenticate(std::span<const std::uint8_t> bytes,
                                                const NetcodePacketHeader& header, const Sender& from,
                                                std::span<std::uint8_t> plain) {
    const auto length = PacketIO::DecryptPacketBody(
        bytes, header, _protocolID, _encryptionManager.GetEntry(from.mapping).ReceiveKey, plain);
    if (!length) {
        LogAt(NetcodeLogLevel::Debug, "Failed to decrypt");
        return std::nullopt;
    }
    // Recorded only now: a forged or damaged packet must not make the genuine one look like a replay.
    from.client->_replayProtection.AlreadyReceived(header.SequenceNumber);
    return length;
}

// Handles a packet from an address without a mapping while some mapping is flooded with reassign
// requests. It tries the key of each flooded, live mapping with a client in its slot, and the
// first key that opens the packet identifies the client. Opening it is proof enough to move the
// client, so no earlier proposal is needed. The cost is up to one decryption per such mapping,
// which is why mappings not under flood are passed over.
std::optional<Server::Sender> Server::ProveMoveUnderFlood(std::span<const std::uint8_t> bytes,
                                                          const NetcodePacketHeader& header,
                                                          const Endpoint& sender,
                                                          std::span<std::uint8_t> plain,
                                                          std::size_t& length) {
    const double now = _time.load();
    for (int mapping = 0; mapping < _encryptionManager.UsedCount(); ++mapping) {
        if (!_encryptionManager.UnderFlood(mapping, now) || !_encryptionManager.IsLive(mapping, now))
            continue;
        const EncryptionManager::Entry& entry = _encryptionManager.GetEntry(mapping);
        if (entry.ClientID >= static_cast<std::uint32_t>(_maxSlots) || !_clientSlots[entry.ClientID])
            continue;
        const std::shared_ptr<RemoteClient>& client = _clientSlots[entry.ClientID];
        if (client->_replayProtection.WouldBeReplay(header.SequenceNumber)) continue;
        const auto opened = PacketIO::DecryptPacketBody(bytes, header, _protocolID, entry.ReceiveKey, plain);
        if (!opened) continue;
        client->_replayProtection.AlreadyReceived(header.SequenceNumber);
        LogAt(NetcodeLogLevel::Debug, "Client {0} proved its move to {1} past a reassign flood",
              client->RemoteEndpoint(), sender);
        // The mapping and the client must change address together: DisconnectClientUnchecked finds
        // the send key by looking up the client's own address and would send nothing if the two
        // differed.
        _encryptionManager.UpdateEndpoint(mapping, sender);
        {
            std::lock_guard lock(client->_mutex);
            client->_remoteEndpoint = sender;
        }
        length = *opened;
        return Sender{mapping, client};
    }
    return std::nullopt;
}

// Common entry for keep-alives and payloads: finds the client and decrypts the body into plain,
// setting length only on success. A sender with a mapping takes the ordinary path even during a
// flood. On that path the address may be merely a proposed one, so callers must still pass the
// result to AcceptSender.
std::optional<Server::Sender> Server::Open(std::span<const std::uint8_t> bytes,
                                           const NetcodePacketHeader& header, const Endpoint& sender,
                                           const char* replayMessage, std::span<std::uint8_t> plain,
                                           std::size_t& length) {
    const double now = _time.load();
    if (_encryptionManager.AnyUnderFlood(now) && !_encryptionManager.HasEncryptionMapping(sender, now))
        return ProveMoveUnderFlood(bytes, header, sender, plain, length);
    auto from = ReplayCheck(sender, header.SequenceNumber, replayMessage);  // moved out, not copied
    if (!from) return std::nullopt;
    const auto opened = Authenticate(bytes, header, *from, plain);
    if (!opened) return std::nullopt;
    length = *opened;
    return from;
}

// Completes a move begun by ProcessEndpointUpdate. It must run after decryption, since a packet
// opened with the client's key is what turns a proposed address into the current one. An address
// that is neither current nor proposed is refused, and the client keeps the one it has.
bool Server::AcceptSender(const Sender& from, const Endpoint& sender) {
    if (from.client->_remoteEndpoint == sender) {  // written on this thread alone: read without the lock
        return true;
    }
    if (!_encryptionManager.IsProposed(from.mapping, sender, _time.load())) {
        LogAt(NetcodeLogLevel::Debug, "Client does not match sender");
        return false;
    }
    LogAt(NetcodeLogLevel::Debug, "Client {0} moved to {1}", from.client->RemoteEndpoint(), sender);
    _encryptionManager.UpdateEndpoint(from.mapping, sender);
    // Owner threads read the address under this mutex when they send. It is taken only after the
    // log call above, whose RemoteEndpoint() locks the same non-recursive mutex.
    std::lock_guard lock(from.client->_mutex);
    from.client->_remoteEndpoint = sender;
    return true;
}

void Server::ProcessKeepAlive(std::span<const std::uint8_t> bytes, const NetcodePacketHeader& header,
                              const Endpoint& sender) {
    std::array<std::uint8_t, MAX_PACKET_BYTES> plain{};
    std::size_t length = 0;
    const auto from = Open(bytes, header, sender, "Detected replay in keep-alive", plain, length);
    if (!from) {
        return;
    }
    const auto keepAlive = PacketIO::ReadKeepAliveBody(header, std::span(plain).first(length));
    if (!keepAlive) {
        return;
    }
    if (keepAlive->ClientIndex >= static_cast<std::uint32_t>(_maxSlots)) {
        LogAt(NetcodeLogLevel::Debug, "Invalid client index");
        return;
    }
    const auto& named = _clientSlots[keepAlive->ClientIndex];
    if (!named) {
        LogAt(NetcodeLogLevel::Debug, "Failed to find client for endpoint");
        return;
    }
    // The index in the packet must name the very client that the sender's mapping led to. This
    // comes before AcceptSender, so a keep-alive naming another slot does not complete a proposed
    // move.
    if (named != from->client) {
        LogAt(NetcodeLogLevel::Debug, "Client does not match sender");
        return;
    }
    if (!AcceptSender(*from, sender)) {
        return;
    }
    const auto& client = from->client;
    Confirm(client, sender);
    const double now = _time.load();
    client->_lastResponseTime.store(now, std::memory_order_relaxed);
    if (client->_timeoutSeconds >= 1) {
        _encryptionManager.Touch(from->mapping, sender, now);
    } else {
        _encryptionManager.SetExpireTime(from->mapping, -1);
    }
}

// Counts and announces a client once, however many packets follow. In ProcessPayload it runs
// before the message callback, so the connected event precedes the client's first message.
// FreeSlot lowers the counter only for clients that have the flag set, which keeps the two in
// step.
void Server::Confirm(const std::shared_ptr<RemoteClient>& client, const Endpoint& sender) {
    // Only this thread sets the flag: once seen set, it stays so, and the exchange is spared.
    if (!client->_confirmed.load(std::memory_order_relaxed) && !client->_confirmed.exchange(true)) {
        ++_numConnectedClients;
        LogAt(NetcodeLogLevel::Info, "Client {0} connected", sender);
        RaiseConnected(client);
    }
}

void Server::ProcessPayload(std::span<const std::uint8_t> bytes, const NetcodePacketHeader& header,
                            const Endpoint& sender) {
    // Left uninitialised: the hot path of every payload, and only the decrypted bytes are ever read.
    std::array<std::uint8_t, MAX_PACKET_BYTES> plain;
    std::size_t length = 0;
    const auto from = Open(bytes, header, sender, "Detected replay in payload", plain, length);
    if (!from || !AcceptSender(*from, sender)) {
        return;
    }
    const auto& client = from->client;
    // A client that streams payloads never falls silent long enough to send a keep-alive, so its
    // payloads confirm it: without that it would get a keep-alive before every payload and could not
    // take its connection to a new address after a suspension.
    Confirm(client, sender);
    const double now = _time.load();
    client->_lastResponseTime.store(now, std::memory_order_relaxed);
    if (client->_timeoutSeconds >= 0) {
        _encryptionManager.Touch(from->mapping, sender, now);
    } else {
        _encryptionManager.SetExpireTime(from->mapping, -1);
    }
    // The span points into this function's stack buffer, so a handler that needs the bytes after
    // it returns has to copy them.
    if (!_eventsDropped && OnClientMessageReceived) {
        OnClientMessageReceived(client, std::span<const std::uint8_t>(plain).first(length));
    }
}

// Handles a client that leaves by itself, so no disconnect packets are sent back. It calls
// ReplayCheck and Authenticate directly instead of Open: a disconnect from an address without a
// mapping ends here, even during a reassign flood.
void Server::ProcessDisconnect(std::span<const std::uint8_t> bytes, const NetcodePacketHeader& header,
                               const Endpoint& sender) {
    const auto from = ReplayCheck(sender, header.SequenceNumber, "Detected replay in disconnect");
    if (!from) {
        return;
    }
    std::array<std::uint8_t, MAX_PACKET_BYTES> plain{};
    const auto length = Authenticate(bytes, header, *from, plain);
    if (!length || !PacketIO::ReadDisconnectBody(header, std::span(plain).first(*length)) ||
        !AcceptSender(*from, sender)) {
        return;
    }
    const std::shared_ptr<RemoteClient> client = from->client;
    // The slot is freed before the event below, so unlike in a timeout or a queued disconnect the
    // handler can no longer send to this client.
    FreeSlot(*client);
    const double now = _time.load();
    _encryptionManager.RemoveAt(from->mapping, now);
    // A consistency check that only logs: after the removal, each client still in a slot must be
    // found by its own address.
    for (const auto& other : _clientSlots) {
        if (other && !_encryptionManager.HasEncryptionMapping(other->RemoteEndpoint(), now)) {
            LogAt(NetcodeLogLevel::Error, "Encryption mapping removed wrong mapping!");
        }
    }
    RaiseDisconnected(client);
    LogAt(NetcodeLogLevel::Info, "Client {0} disconnected", sender);
}

// Handles a client that reports from a new address. The packet is matched by its connect token,
// not by sender, and must lead to a filled slot whose client id equals the one in the token.
// Success only proposes the address; payloads keep going to the old one until AcceptSender makes
// the switch.
void Server::ProcessEndpointUpdate(std::span<const std::uint8_t> bytes, const NetcodePacketHeader& header,
                                   const Endpoint& sender) {
    LogAt(NetcodeLogLevel::Debug, "Got reconnection request from {0}", sender);
    // An exception while a packet is read or its token decrypted is logged and ends the handling
    // of that packet only, so the tick goes on with the remaining datagrams.
    try {
        const auto request = PacketIO::ReadReassignEndpoint(bytes, header, _protocolID);
        if (!request) {
            LogAt(NetcodeLogLevel::Debug, "Failed to process update endpoint message: {0}",
                  "not a connection request");
            return;
        }
        const double now = _time.load();
        const int mapping =
            _encryptionManager.FindEncryptionMappingByToken(request->ConnectTokenBytes, now, true);
        if (mapping < 0) {
            // The second lookup merely selects the log message; the packet is refused in either
            // case.
            if (_encryptionManager.FindEncryptionMappingByToken(request->ConnectTokenBytes, now, false) >=
                0) {
                // Refused: the client restarts its handshake instead.
                LogAt(NetcodeLogLevel::Debug,
                      "Received ReassignEndpoint packet from user who never answered Connection Challenge!");
            } else {
                LogAt(NetcodeLogLevel::Debug, "Failed to find encryption mapping");
            }
            return;
        }
        const auto token =
            NetcodePrivateConnectToken::Decrypt(request->ConnectTokenBytes, _protocolID, request->Expiration,
                                                request->TokenSequenceNum, _privateKey);
        const std::uint32_t slot = _encryptionManager.GetEntry(mapping).ClientID;
        // A client that answered its challenge may move before the server has heard from it as connected
        // (its network changed as the handshake ended): the move still needs a packet with its keys.
        const std::shared_ptr<RemoteClient> client =
            slot < static_cast<std::uint32_t>(_maxSlots) ? _clientSlots[slot] : nullptr;
        if (!token || !client || token->ClientID != client->ClientID()) {
            LogAt(NetcodeLogLevel::Debug, "Failed to find client");
            return;
        }
        // The sequence is tested but not recorded. Without a MAC it could be any number, and
        // recording it would make the client's genuine packet with that number look like a replay.
        if (client->_replayProtection.WouldBeReplay(header.SequenceNumber)) {
            LogAt(NetcodeLogLevel::Debug, "Detected replay in reassign");
            return;
        }
        // The client is already known at this address, so there is nothing to propose and a
        // keep-alive answers it.
        if (client->RemoteEndpoint() == sender) {
            SendKeepAlive(*client);
            return;
        }
        // The packet has no MAC, so it only proposes the address; the keep-alive sent there completes the
        // move once the client answers from it with its keys.
        switch (_encryptionManager.ProposeEndpoint(mapping, sender, header.SequenceNumber, now)) {
            case EncryptionManager::ProposeResult::Copy:
                return;  // a copy of the reassign already answered
            case EncryptionManager::ProposeResult::Refused:
                LogAt(NetcodeLogLevel::Debug, "Too many recent reassigns for client {0}; {1} refused",
                      client->RemoteEndpoint(), sender);
                return;
            default:
                break;
        }
        LogAt(NetcodeLogLevel::Debug, "Updating client's endpoint");
        SendKeepAlive(*client, &sender);
    } catch (const std::exception& error) {
        LogAt(NetcodeLogLevel::Debug, "Failed to process update endpoint message: {0}", error.what());
    }
}

// Without a destination it goes to the client's current address; ProcessEndpointUpdate passes a
// proposed one, which leaves the stored address unchanged. It locks the client's mutex itself, so
// the caller must not hold it. A client that has left its slot has no server pointer and is
// skipped.
void Server::SendKeepAlive(RemoteClient& client, const Endpoint* to) {
    std::lock_guard lock(client._mutex);
    if (client._server != this) {
        return;
    }
    std::array<std::uint8_t, MAX_PACKET_BYTES> packet{};
    const std::size_t length = PacketIO::WriteKeepAlivePacket(
        packet, _nextSequenceNumber++, static_cast<std::uint32_t>(client._clientIndex),
        static_cast<std::uint32_t>(_maxSlots), _protocolID, client._sendKey);
    client._lastSendTime = _time.load();
    SendRaw(std::span<const std::uint8_t>(packet).first(length), to ? *to : client._remoteEndpoint);
}

void Server::SendPayload(RemoteClient& client, std::span<const std::uint8_t> payload) {
    client.SendPayload(payload);
}

// Runs on whichever thread sends, with the client's mutex already held by
// RemoteClient::SendPayload. FreeSlot needs that mutex to detach the client, so the server's
// destructor waits for a send in progress. For the same reason nothing in here may lock the client
// again or use the slot table.
void Server::SendPayloadLocked(RemoteClient& client, std::span<const std::uint8_t> payload) {
    if (payload.empty() || payload.size() > MAX_PAYLOAD_SIZE) {
        throw std::out_of_range("Payload must be 1 to 1200 bytes");
    }
    std::array<std::uint8_t, MAX_PACKET_BYTES> packet{};
    // Until the client is confirmed, each payload is preceded by a keep-alive, so the client gets
    // its index even if the keep-alive sent when it took the slot was lost.
    if (!client._confirmed) {
        const std::size_t length = PacketIO::WriteKeepAlivePacket(
            packet, _nextSequenceNumber++, static_cast<std::uint32_t>(client._clientIndex),
            static_cast<std::uint32_t>(_maxSlots), _protocolID, client._sendKey);
        SendRaw(std::span<const std::uint8_t>(packet).first(length), client._remoteEndpoint);
    }
    client._lastSendTime = _time.load();
    const std::size_t length =
        PacketIO::WritePayloadPacket(packet, _nextSequenceNumber++, payload, _protocolID, client._sendKey);
    SendRaw(std::span<const std::uint8_t>(packet).first(length), client._remoteEndpoint);
}

// A null key means the key is looked up by address, and without a mapping nothing is sent. A
// caller that already has the key passes it, as a request denied for lack of room has no mapping
// yet. The local copy is wiped after use.
void Server::SendDeny(const Endpoint& to, const NetcodeKey* key) {
    NetcodeKey sendKey{};
    if (key != nullptr) {
        sendKey = *key;
    } else {
        const int mapping = _encryptionManager.FindEncryptionMapping(to, _time.load());
        if (mapping < 0) {
            return;
        }
        sendKey = _encryptionManager.GetEntry(mapping).SendKey;
    }
    std::array<std::uint8_t, MAX_PACKET_BYTES> packet{};
    const std::size_t length =
        PacketIO::WriteDeniedPacket(packet, _nextSequenceNumber++, _protocolID, sendKey);
    SendRaw(std::span<const std::uint8_t>(packet).first(length), to);
    sodium_memzero(sendKey.data(), sendKey.size());
}

// A failed send is treated like a datagram lost on the way: it is logged and not passed on, so one
// unreachable address cannot break off a tick or throw into an owner's SendPayload.
void Server::SendRaw(std::span<const std::uint8_t> packet, const Endpoint& to) {
    try {
        _listenSocket->SendTo(packet, to);
    } catch (const std::exception& error) {
        LogAt(NetcodeLogLevel::Debug, "Send to {0} failed: {1}", to, error.what());
    }
}

void Server::DisconnectClient(const std::shared_ptr<RemoteClient>& client, std::string_view reason) {
    CheckWorkThread("Bad thread access!! Tried to access client table from the wrong thread");
    DisconnectClientUnchecked(client, reason);
}

// Leaves out the thread check because a manually ticked server may be stopped from another thread.
// The client is detached first, so no payload of its own follows the disconnect packets. The
// mapping has to last until those are written, since it supplies their key; if it has expired, the
// client is dropped without notice.
void Server::DisconnectClientUnchecked(const std::shared_ptr<RemoteClient>& client, std::string_view reason) {
    const Endpoint endpoint = client->RemoteEndpoint();
    FreeSlot(*client);
    const double now = _time.load();
    const int mapping = _encryptionManager.FindEncryptionMapping(endpoint, now);
    if (mapping < 0) {
        return;
    }
    std::array<std::uint8_t, MAX_PACKET_BYTES> packet{};
    // Sent several times because a datagram may be lost. Each copy takes a new sequence number, so
    // the copies do not look like replays of one another.
    for (int i = 0; i < NUM_DISCONNECT_PACKETS; ++i) {
        const std::size_t length = PacketIO::WriteDisconnectPacket(
            packet, _nextSequenceNumber++, reason, _protocolID, _encryptionManager.GetEntry(mapping).SendKey);
        SendRaw(std::span<const std::uint8_t>(packet).first(length), endpoint);
    }
    // Dropped at once: late packets of the old connection must not reach whoever takes the slot next.
    _encryptionManager.RemoveAt(mapping, now);
}

void Server::DisconnectAll() {
    for (const auto& slot : _clientSlots) {
        // Copies the pointer because slot refers to the very entry that FreeSlot resets. No
        // disconnect event is raised on this path.
        if (const std::shared_ptr<RemoteClient> client = slot) {
            DisconnectClientUnchecked(client, "");
        }
    }
}

// Detaches a client so that later sends through a kept RemoteClient are dropped. Taking the mutex
// also waits for a send that is under way. Calling it again does no harm: the slot no longer holds
// this client, so the counter is lowered once and a newer occupant stays.
void Server::FreeSlot(RemoteClient& client) {
    {
        std::lock_guard lock(client._mutex);
        client._server = nullptr;
    }
    client._connected = false;
    const auto index = static_cast<std::size_t>(client._clientIndex);
    if (index < _clientSlots.size() && _clientSlots[index].get() == &client) {
        if (client._confirmed) {
            --_numConnectedClients;
        }
        _clientSlots[index].reset();
    }
}

// Returns the slot index or -1, and counts clients that are not confirmed yet. RemoteEndpoint()
// locks each client in turn, so it must not be called with a client's mutex held.
int Server::FindClientByEndpoint(const Endpoint& endpoint) const {
    for (std::size_t i = 0; i < _clientSlots.size(); ++i) {
        if (_clientSlots[i] && _clientSlots[i]->RemoteEndpoint() == endpoint) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Server::FindClientByID(std::uint64_t clientID) const {
    for (std::size_t i = 0; i < _clientSlots.size(); ++i) {
        if (_clientSlots[i] && _clientSlots[i]->ClientID() == clientID) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns the lowest free index. A slot is taken from the moment a challenge is answered, not from
// confirmation.
int Server::FindFreeSlot() const {
    for (std::size_t i = 0; i < _clientSlots.size(); ++i) {
        if (!_clientSlots[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Server::RaiseConnected(const std::shared_ptr<RemoteClient>& client) {
    if (!_eventsDropped && OnClientConnected) {
        OnClientConnected(client);
    }
}

// Does not look at the confirmed flag: a client that took a slot but was never heard from again
// raises this event without an earlier connected one.
void Server::RaiseDisconnected(const std::shared_ptr<RemoteClient>& client) {
    if (!_eventsDropped && OnClientDisconnected) {
        OnClientDisconnected(client);
    }
}

// The line is passed as an argument and not as the format, so braces inside it are printed as they
// are. LogLevel does not apply here.
void Server::Console(const std::string& line) {
    if (_log) {
        _log->Log("{0}", line);
    }
}

RemoteClient::RemoteClient(Server* server, const Init& init)
    : _clientID(init.clientID),
      _clientIndex(init.clientIndex),
      _userData(init.userData),
      _timeoutSeconds(init.timeoutSeconds),
      _server(server),
      _remoteEndpoint(init.remoteEndpoint),
      _sendKey(init.sendKey),
      _lastResponseTime(init.time) {}

Endpoint RemoteClient::RemoteEndpoint() const {
    std::lock_guard lock(_mutex);
    return _remoteEndpoint;
}

// The mutex is held for the whole send, so the server cannot detach the client halfway. After a
// disconnect the payload is dropped silently, and its size is not checked either.
void RemoteClient::SendPayload(std::span<const std::uint8_t> payload) {
    std::lock_guard lock(_mutex);
    if (_server != nullptr && _connected) {
        _server->SendPayloadLocked(*this, payload);
    }
}

}  // namespace vireo::connection
