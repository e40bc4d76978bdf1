#include "netcode/connection/Client.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "netcode/connection/ConnectionErrors.h"
#include "netcode/io/DateTimeEx.h"
#include "netcode/connection/NetcodePublicConnectToken.h"
#include "netcode/connection/UdpSocketContext.h"

namespace vireo::connection {

namespace {

bool InHandshake(ClientState state) {
    return state == ClientState::SendingConnectionRequest || state == ClientState::SendingChallengeResponse;
}

}  // namespace

Client::Client(std::shared_ptr<zarvo::IZarvoLog> socketLog) : Client(SocketFactory{}, std::move(socketLog)) {}

Client::Client(SocketFactory socketFactory, std::shared_ptr<zarvo::IZarvoLog> socketLog)
    : socketFactory_(std::move(socketFactory)), socketLog_(std::move(socketLog)) {
    if (!socketFactory_) {
        socketFactory_ = [log = socketLog_](const Endpoint& server) -> std::unique_ptr<ISocketContext> {
            auto socket = std::make_unique<UdpSocketContext>(server.Family(), log);
            socket->Bind(Endpoint::Any(server.Family()), 0, 0);
            return socket;
        };
    }
}

Client::~Client() {
    Shutdown();
    JoinThreads();
}

void Client::Shutdown() {
    std::lock_guard state(stateMutex_);
    if (isRunning_ && state_ == ClientState::Connected) {
        for (int i = 0; i < NUM_DISCONNECT_PACKETS; ++i) {
            SendEncrypted(NetcodePacketType::ConnectionDisconnect, std::array<std::uint8_t, 1>{0});
        }
    }
    isRunning_ = false;
    std::lock_guard lock(threadMutex_);
    if (socket_) {
        socket_->Close();
        socket_.reset();
    }
    sodium_memzero(clientToServerKey_.data(), clientToServerKey_.size());
    sodium_memzero(serverToClientKey_.data(), serverToClientKey_.size());
}

void Client::JoinThreads() {
    clientTickThread_.Join();
    socketPumpThread_.Join();
}

void Client::SetTickrate(int tickrate) {
    if (tickrate < 1) {
        throw std::out_of_range("tickrate");
    }
    tickrate_ = tickrate;
}

int Client::Port() const {
    std::lock_guard lock(threadMutex_);
    return socket_ ? socket_->BoundPort() : 0;
}

std::optional<std::string> Client::DisconnectCause() const {
    std::lock_guard lock(stateMutex_);
    return disconnectCause_;
}

std::optional<Endpoint> Client::CurrentServerEndpoint() const {
    std::lock_guard lock(stateMutex_);
    return currentServerEndpoint_;
}

std::unique_ptr<ISocketContext> Client::MakeSocket(const Endpoint& server) {
    try {
        return socketFactory_(server);
    } catch (const std::exception& error) {
        DebugLog(std::string("Failed to open a socket: ") + error.what());
        return nullptr;
    }
}

void Client::Connect(std::span<const std::uint8_t> connectToken, bool autoTick) {
    {
        std::lock_guard state(stateMutex_);
        if (state_ != ClientState::Disconnected || isRunning_) {
            throw InvalidOperationError("Connect can only be called while disconnected");
        }
    }
    JoinThreads();  // threads of an earlier connection; they may wait for the state lock, so not under it
    {
        std::lock_guard state(stateMutex_);
        disconnectCause_.reset();
        if (state_ != ClientState::Disconnected || isRunning_) {
            throw InvalidOperationError("Connect can only be called while disconnected");
        }
        keepAliveTimer_ = 0;
        connectServers_.clear();
        replayProtection_.Reset();
        pendingSends_.Clear();

        std::optional<NetcodePublicConnectToken> token;
        if (connectToken.size() == NETCODE_CONNECT_TOKEN_PUBLIC_BYTES) {
            token = NetcodePublicConnectToken::Read(connectToken);  // may raise FormatError
        }
        if (!token || token->CreateTimestamp >= token->ExpireTimestamp) {
            SetState(ClientState::InvalidConnectToken);
        } else {
            protocolID_ = token->ProtocolID;
            timeoutSeconds_ = token->TimeoutSeconds;
            connectionRequest_ = PacketIO::WriteConnectionRequest(token->ProtocolID, token->ExpireTimestamp,
                                                                  token->ConnectTokenSequence,
                                                                  token->PrivateConnectTokenBytes);
            for (const auto& server : token->ConnectServers) {
                connectServers_.push_back(server.Endpoint);
            }
            state_ = ClientState::SendingConnectionRequest;
            pendingDisconnectState_ = ClientState::Disconnected;
            timer_ = 0;
            connectionTimer_ = 0;
            isRunning_ = true;

            const Endpoint first = connectServers_.front();
            connectServers_.pop_front();
            auto socket = MakeSocket(first);
            {
                std::lock_guard lock(threadMutex_);
                clientToServerKey_ = token->ClientToServerKey;
                serverToClientKey_ = token->ServerToClientKey;
                nextPacketSequence_ = 0;
                currentServerEndpoint_ = first;
                socket_ = std::move(socket);
            }
            sodium_memzero(token->ClientToServerKey.data(), token->ClientToServerKey.size());
            sodium_memzero(token->ServerToClientKey.data(), token->ServerToClientKey.size());
            DebugLog("Connecting to: " + first.ToString());

            hasTime_ = autoTick;
            time_ = autoTick ? DateTimeEx::UtcNowSeconds() : 0.0;
            if (autoTick) {
                clientTickThread_ = NetcodeThread(
                    "Netcode.IO Client Tick", [this] { TickLoop(); }, socketLog_);
            }
            socketPumpThread_ = NetcodeThread(
                "Netcode.IO Socket Pump", [this] { PumpLoop(); }, socketLog_);
        }
    }
    FlushEvents();
}

void Client::TickLoop() {
    while (isRunning_) {
        Tick(DateTimeEx::UtcNowSeconds());
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / std::max(1, tickrate_.load())));
    }
}

void Client::PumpLoop() {
    while (isRunning_) {
        {
            std::lock_guard lock(threadMutex_);
            if (socket_) {
                socket_->Pump();
            }
        }
        ByteBuffer payload;
        while (pendingSends_.TryDequeue(payload)) {
            SendEncrypted(NetcodePacketType::ConnectionPayload, payload.Data());
            payload = ByteBuffer{};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Client::Send(std::span<const std::uint8_t> payload) {
    if (state_ != ClientState::Connected) {
        throw InvalidOperationError("Send can only be called while connected");
    }
    if (payload.empty() || payload.size() > MAX_PAYLOAD_SIZE) {
        throw std::out_of_range("Payload must be 1 to 1200 bytes");
    }
    payloadSent_ = true;
    if (!pendingSends_.TryEnqueue(ByteBuffer::Get(payload))) {
        ++droppedSends_;  // the pump thread has fallen behind; UDP loss semantics apply
    }
}

void Client::Disconnect() {
    {
        std::lock_guard state(stateMutex_);
        DisconnectInto(ClientState::Disconnected);
    }
    FlushEvents();
}

void Client::SuspendClient() {
    {
        std::lock_guard state(stateMutex_);
        DebugLog("Suspending client");
        std::lock_guard lock(threadMutex_);
        if (socket_) {
            socket_->SetSleep(true);
        }
    }
    FlushEvents();
}

bool Client::ResumeClient() {
    {
        std::lock_guard state(stateMutex_);
        DebugLog("Resuming client");
        StartReconnect();
    }
    FlushEvents();
    return true;
}

void Client::StartReconnect() {
    suspended_ = false;
    if (!currentServerEndpoint_) {
        DisconnectInto(ClientState::Disconnected);
        return;
    }
    const Endpoint server = *currentServerEndpoint_;
    if (InHandshake(state_)) {
        // Servers refuse reassign packets for a connection that has not answered its challenge, so the
        // handshake starts over, from the same local port when it can be had again (the server's token
        // history accepts the token again only from the endpoint that first used it).
        DebugLog("Restarting handshake with " + server.ToString());
        {
            std::lock_guard lock(threadMutex_);
            if (!socket_ || !socket_->SetSleep(false)) {
                socket_.reset();
            }
        }
        if (!Port()) {
            auto socket = MakeSocket(server);
            std::lock_guard lock(threadMutex_);
            socket_ = std::move(socket);
        }
        timer_ = 0;
        connectionTimer_ = 0;
        SetState(ClientState::SendingConnectionRequest);
        return;
    }
    DebugLog("Attempting new socket reconnection to " + server.ToString());
    auto socket = MakeSocket(server);
    {
        std::lock_guard lock(threadMutex_);
        if (socket_) {
            socket_->Close();
        }
        socket_ = std::move(socket);
    }
    connectionTimer_ = 0;
    timer_ = 0;
    SetState(ClientState::Reconnecting);
}

void Client::Tick(double time) {
    {
        std::lock_guard state(stateMutex_);
        if (!isRunning_) {
            return;
        }
        if (!hasTime_) {
            time_ = time;
            hasTime_ = true;
        }
        dt_ = time - time_;
        time_ = time;
        if (suspended_) {
            return;
        }
        std::vector<Datagram> received;
        {
            std::lock_guard lock(threadMutex_);
            if (socket_) {
                socket_->Pump();
                Datagram datagram;
                while (received.size() < 4096 && socket_->Read(datagram)) {
                    received.push_back(std::move(datagram));
                    datagram = Datagram{};
                }
            }
        }
        for (const auto& datagram : received) {
            if (!isRunning_) {
                break;
            }
            ProcessDatagram(datagram);
        }
        switch (state_.load()) {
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

void Client::ProcessDatagram(const Datagram& datagram) {
    if (!currentServerEndpoint_ || datagram.sender != *currentServerEndpoint_) {
        return;
    }
    const auto bytes = datagram.Bytes();
    const NetcodePacketHeader header = PacketIO::ReadHeader(bytes);
    const ClientState state = state_.load();
    std::array<std::uint8_t, MAX_PACKET_BYTES> plain{};
    const auto decrypt = [&](std::span<std::uint8_t> into) {
        return PacketIO::DecryptPacketBody(bytes, header, protocolID_, serverToClientKey_, into);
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
                timer_ = 0;
                connectionTimer_ = 0;
                pendingDisconnectState_ = ClientState::ConnectionDenied;
                MoveToNextServer();
            }
            break;
        case NetcodePacketType::ConnectionChallenge: {
            if (state != ClientState::SendingConnectionRequest && state != ClientState::Reconnecting) {
                break;
            }
            const auto challenge = open(PacketIO::ReadChallengeBody);
            if (!challenge) {
                DebugLog("Could not read challenge packet!");
                break;
            }
            std::copy_n(plain.begin(), challengeResponse_.size(), challengeResponse_.begin());
            timer_ = 0;
            connectionTimer_ = 0;
            SetState(ClientState::SendingChallengeResponse);
            break;
        }
        case NetcodePacketType::ConnectionKeepAlive: {
            if (replayProtection_.WouldBeReplay(header.SequenceNumber)) {
                break;
            }
            const auto keepAlive = open(PacketIO::ReadKeepAliveBody);
            if (!keepAlive) {
                break;
            }
            replayProtection_.AlreadyReceived(header.SequenceNumber);
            if (state == ClientState::Connected || state == ClientState::Reconnecting) {
                lastResponseTime_ = time_;
                if (state == ClientState::Reconnecting) {
                    DebugLog("Reconnection succeeded");
                    keepAliveTimer_ = KeepAliveInterval;  // answer at once so the server completes the move
                    SetState(ClientState::Connected);
                }
            } else if (state == ClientState::SendingChallengeResponse) {
                lastResponseTime_ = time_;
                clientIndex_ = keepAlive->ClientIndex;
                maxSlots_ = keepAlive->MaxSlots;
                SetState(ClientState::Connected);
            }
            break;
        }
        case NetcodePacketType::ConnectionPayload: {
            if (state != ClientState::Connected || replayProtection_.WouldBeReplay(header.SequenceNumber)) {
                break;
            }
            Message message{BufferPool::Shared().GetBuffer(MAX_PACKET_BYTES), 0};
            const auto length = decrypt(message.bytes.Span());
            if (!length) {
                break;
            }
            replayProtection_.AlreadyReceived(header.SequenceNumber);
            lastResponseTime_ = time_;
            message.size = *length;
            pendingEvents_.emplace_back(std::move(message));
            break;
        }
        case NetcodePacketType::ConnectionDisconnect: {
            if (state != ClientState::Connected || replayProtection_.WouldBeReplay(header.SequenceNumber)) {
                break;
            }
            const auto packet = open(PacketIO::ReadDisconnectBody);
            if (!packet) {
                break;
            }
            replayProtection_.AlreadyReceived(header.SequenceNumber);
            disconnectCause_ = packet->Reason;
            DisconnectInto(ClientState::Disconnected);
            break;
        }
        default:
            break;
    }
}

void Client::RequestStep() {
    connectionTimer_ += dt_;
    if (timer_ <= 0) {
        timer_ = 1.0 / ConnectFrequency;
        SendRequest();
    }
    bool open = false;
    {
        std::lock_guard lock(threadMutex_);
        open = socket_ && socket_->IsOpen();
    }
    if (!open || connectionTimer_ >= PreConnectTimeoutSeconds) {
        const std::string server =
            currentServerEndpoint_ ? currentServerEndpoint_->ToString() : std::string();
        DebugLog("Connection to " + server +
                 (open ? " failed, connection timed out" : " failed, socket context closed"));
        pendingDisconnectState_ = ClientState::ConnectionRequestTimedOut;
        MoveToNextServer();
        if (state_ == ClientState::SendingConnectionRequest && currentServerEndpoint_) {
            DebugLog("Connecting to " + currentServerEndpoint_->ToString());
        }
    }
    timer_ -= dt_;
}

void Client::ResponseStep() {
    connectionTimer_ += dt_;
    if (timer_ <= 0) {
        timer_ = 1.0 / ConnectFrequency;
        SendEncrypted(NetcodePacketType::ChallengeResponse, challengeResponse_);
    }
    if (connectionTimer_ >= PreConnectTimeoutSeconds) {
        pendingDisconnectState_ = ClientState::ChallengeResponseTimedOut;
        MoveToNextServer();
    }
    timer_ -= dt_;
}

void Client::ConnectedStep() {
    if (payloadSent_.exchange(false)) {
        keepAliveTimer_ = 0;
    }
    keepAliveTimer_ += dt_;
    if (keepAliveTimer_ >= KeepAliveInterval) {
        SendKeepAlive();
    }
    if (timeoutSeconds_ >= 1 && time_ - lastResponseTime_ >= timeoutSeconds_) {
        DisconnectInto(ClientState::ConnectionTimedOut);
        return;
    }
    bool closed = false;
    {
        std::lock_guard lock(threadMutex_);
        closed = socket_ && !socket_->IsOpen();
    }
    if (closed) {
        DebugLog("Connection to server interrupted, socket closed itself");
        StartReconnect();
    }
}

void Client::ReassignStep() {
    connectionTimer_ += dt_;
    if (timer_ <= 0) {
        timer_ = 1.0 / ReconnectFrequency;
        SendReassign();
    }
    if (connectionTimer_ >= PreConnectTimeoutSeconds) {
        timer_ = 0;
        connectionTimer_ = 0;
        DisconnectInto(ClientState::ConnectionTimedOut);
    }
    timer_ -= dt_;
}

void Client::MoveToNextServer() {
    timer_ = 0;
    connectionTimer_ = 0;
    if (connectServers_.empty()) {
        DisconnectInto(pendingDisconnectState_);
        return;
    }
    const Endpoint next = connectServers_.front();
    connectServers_.pop_front();
    auto socket = MakeSocket(next);
    {
        std::lock_guard lock(threadMutex_);
        if (socket_) {
            socket_->Close();
        }
        socket_ = std::move(socket);
        currentServerEndpoint_ = next;
    }
    SetState(ClientState::SendingConnectionRequest);
}

void Client::DisconnectInto(ClientState state) {
    if (state_ == ClientState::Connected) {
        for (int i = 0; i < NUM_DISCONNECT_PACKETS; ++i) {
            SendEncrypted(NetcodePacketType::ConnectionDisconnect, std::array<std::uint8_t, 1>{0});
        }
    }
    isRunning_ = false;
    pendingDisconnectState_ = ClientState::Disconnected;
    SetState(state);
    {
        std::lock_guard lock(threadMutex_);
        if (socket_) {
            socket_->Close();
            socket_.reset();
        }
        currentServerEndpoint_.reset();
        sodium_memzero(clientToServerKey_.data(), clientToServerKey_.size());
        sodium_memzero(serverToClientKey_.data(), serverToClientKey_.size());
        nextPacketSequence_ = 0;
    }
    pendingSends_.Clear();
    connectServers_.clear();
}

void Client::SetState(ClientState state) {
    if (state_.exchange(state) != state) {
        pendingEvents_.emplace_back(state);
    }
}

void Client::DebugLog(std::string line) {
    pendingEvents_.emplace_back(std::move(line));
}

void Client::FlushEvents() {
    std::vector<Event> events;
    {
        std::lock_guard state(stateMutex_);
        events.swap(pendingEvents_);
    }
    for (auto& event : events) {
        if (const auto* state = std::get_if<ClientState>(&event)) {
            if (OnStateChanged) {
                OnStateChanged(*state);
            }
        } else if (auto* message = std::get_if<Message>(&event)) {
            if (OnMessageReceived) {
                OnMessageReceived(message->bytes.Span().first(message->size));
            }
        } else if (OnDebugLog) {
            OnDebugLog(std::get<std::string>(event));
        }
    }
}

void Client::SendEncrypted(NetcodePacketType type, std::span<const std::uint8_t> body) {
    PooledArray packet = BufferPool::Shared().GetBuffer(MAX_PACKET_BYTES);
    std::lock_guard lock(threadMutex_);
    if (!socket_ || !currentServerEndpoint_) {
        return;
    }
    const std::uint64_t sequence = nextPacketSequence_++;
    const std::size_t length =
        PacketIO::WriteEncryptedPacket(packet.Span(), type, sequence, body, protocolID_, clientToServerKey_);
    try {
        socket_->SendTo(packet.Span().first(length), *currentServerEndpoint_);
    } catch (const std::exception&) {
        // A socket that cannot send is noticed by the state machine (closed socket, time-out).
    }
}

void Client::SendKeepAlive() {
    std::array<std::uint8_t, PacketIO::KeepAliveBodyBytes> body{};
    ByteArrayWriter writer(body);
    writer.WriteU32(clientIndex_.load());
    writer.WriteU32(maxSlots_.load());
    SendEncrypted(NetcodePacketType::ConnectionKeepAlive, body);
    keepAliveTimer_ = 0;
}

void Client::SendRequest() {
    std::lock_guard lock(threadMutex_);
    if (socket_ && currentServerEndpoint_) {
        try {
            socket_->SendTo(connectionRequest_, *currentServerEndpoint_);
        } catch (const std::exception&) {
            // The request step notices a socket that is not open.
        }
    }
}

void Client::SendReassign() {
    std::lock_guard lock(threadMutex_);
    if (!socket_ || !currentServerEndpoint_) {
        return;
    }
    std::array<std::uint8_t, MAX_PACKET_BYTES> packet{};
    const std::size_t length =
        PacketIO::WriteReassignEndpoint(packet, nextPacketSequence_++, connectionRequest_);
    try {
        socket_->SendTo(std::span<const std::uint8_t>(packet).first(length), *currentServerEndpoint_);
    } catch (const std::exception&) {
        // Reassign sends ignore errors; the reconnect times out if none gets through.
    }
}

}  // namespace vireo::connection
