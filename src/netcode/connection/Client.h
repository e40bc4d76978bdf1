#pragma once
// The client end of the connection layer: takes a connect token, tries its servers in order until one
// completes the handshake, keeps the connection alive, sends and receives payloads and reports every
// state change. It can suspend its socket and resume: a connected client re-attaches its connection from
// a new socket (state Reconnecting, reassign packets); a client still in its handshake restarts it.
//
// Threads: a tick thread "Netcode.IO Client Tick" (state machine, received datagrams), a pump thread
// "Netcode.IO Socket Pump" (queued payload sends) and the socket's receive thread. With Connect(token,
// false) there is no tick thread and the owner calls Tick with its own clock. Events are raised with no
// lock of the client held, on the thread that made the change (normally the tick thread).
// A Client serves one connection; after it ends, make a new one. Do not destroy it from its own events.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "netcode/connection/BufferPool.h"
#include "netcode/connection/ClientState.h"
#include "netcode/connection/Datagram.h"
#include "netcode/connection/ISocketContext.h"
#include "netcode/connection/LockFreeQueue.h"
#include "netcode/connection/NetcodeReplayProtection.h"
#include "netcode/connection/NetcodeThread.h"
#include "netcode/connection/PacketIO.h"
#include "netcode/connection/QueuedSendBuffer.h"

namespace zarvo {
class IZarvoLog;
}

namespace vireo::connection {

class Client {
public:
    // Makes a bound socket context for the given server endpoint.
    using SocketFactory = std::function<std::unique_ptr<ISocketContext>(const Endpoint& server)>;

    static constexpr double PreConnectTimeoutSeconds = 3.0;
    static constexpr float KeepAliveInterval = 0.1f;
    static constexpr int ConnectFrequency = 10;
    static constexpr int ReconnectFrequency = 10;
    // Back from Reconnecting, a client that hears nothing more within this time reassigns again (the
    // server may not have taken the move: its proposal crowded out, the answer lost), for at most
    // PreConnectTimeoutSeconds; after that the connection's time-out decides.
    static constexpr double ReassignRetrySeconds = 0.3;
    static constexpr int DefaultTickrate = 60;
    static constexpr std::size_t MaxPendingSends = 1024;

    // UDP sockets of the server's family bound to the any-address on a port the system chooses.
    // The log receives the socket contexts' lines; the client's own lines go to OnDebugLog.
    explicit Client(std::shared_ptr<zarvo::IZarvoLog> socketLog = nullptr);
    explicit Client(SocketFactory socketFactory, std::shared_ptr<zarvo::IZarvoLog> socketLog = nullptr);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Set before Connect.
    std::function<void(ClientState)> OnStateChanged;
    std::function<void(std::span<const std::uint8_t> payload)> OnMessageReceived;
    std::function<void(const std::string&)> OnDebugLog;

    // Raises InvalidConnectionOperationError outside Disconnected; a malformed token ends in
    // InvalidConnectToken, a server address of an unknown type raises FormatError.
    void Connect(std::span<const std::uint8_t> connectToken, bool autoTick = true);
    // Any thread, only while Connected (InvalidConnectionOperationError otherwise); 1 to 1200 bytes.
    void Send(std::span<const std::uint8_t> payload);
    void Disconnect();
    void SuspendClient();
    bool ResumeClient();
    void Tick(double time);

    ClientState State() const { return _state.load(); }
    std::uint32_t ClientIndex() const { return _clientIndex.load(); }
    std::uint32_t MaxSlots() const { return _maxSlots.load(); }
    int Port() const;
    std::optional<std::string> DisconnectCause() const;
    std::optional<Endpoint> CurrentServerEndpoint() const;
    int Tickrate() const { return _tickrate.load(); }
    void SetTickrate(int tickrate);
    bool Suspended() const { return _suspended.load(); }
    void SetSuspended(bool suspended) { _suspended = suspended; }
    std::uint64_t DroppedSends() const { return _droppedSends.load(); }

private:
    struct Message {
        PooledArray bytes;
        std::size_t size = 0;
    };
    using Event = std::variant<ClientState, Message, std::string>;

    void ProcessDatagram(const Datagram& datagram);
    void RequestStep();
    void ResponseStep();
    void ConnectedStep();
    void ReassignStep();
    void MoveToNextServer();
    void DisconnectInto(ClientState state);
    void StartReconnect();
    void SetState(ClientState state);
    void DebugLog(std::string line);
    void FlushEvents();
    void SendEncrypted(NetcodePacketType type, std::span<const std::uint8_t> body);
    void SendKeepAlive();
    void SendRequest();
    void SendReassign();
    std::unique_ptr<ISocketContext> MakeSocket(const Endpoint& server);
    void TickLoop();
    void PumpLoop();
    void JoinThreads();
    void Shutdown();

    SocketFactory _socketFactory;
    std::shared_ptr<zarvo::IZarvoLog> _socketLog;

    // Guards the state machine. Fields written under both locks may be read under either.
    mutable std::recursive_mutex _stateMutex;
    // Guards the socket and what sending needs (server endpoint, keys, packet sequence).
    mutable std::mutex _threadMutex;

    std::unique_ptr<ISocketContext> _socket;
    std::optional<Endpoint> _currentServerEndpoint;
    NetcodeKey _clientToServerKey{};
    NetcodeKey _serverToClientKey{};
    std::uint64_t _nextPacketSequence = 0;
    std::uint64_t _protocolID = 0;

    std::atomic<ClientState> _state{ClientState::Disconnected};
    ClientState _pendingDisconnectState = ClientState::Disconnected;
    std::optional<std::string> _disconnectCause;
    std::atomic<bool> _isRunning{false};
    std::atomic<bool> _suspended{false};
    std::atomic<bool> _payloadSent{false};
    std::atomic<int> _tickrate{DefaultTickrate};
    std::atomic<std::uint32_t> _clientIndex{0};
    std::atomic<std::uint32_t> _maxSlots{0};
    std::atomic<std::uint64_t> _droppedSends{0};

    double _lastResponseTime = 0;
    double _time = 0;
    bool _hasTime = false;
    double _dt = 0;
    int _timeoutSeconds = 0;
    double _timer = 0;
    double _keepAliveTimer = 0;
    double _connectionTimer = 0;
    // Set when a reconnect succeeded and nothing has been heard since.
    bool _confirmingMove = false;
    double _confirmTimer = 0;
    double _reassignRetryTimer = 0;
    // Set once a challenge of the current server was answered: a handshake restarted after that may find
    // the server already connected, answering with keep-alives.
    bool _challengeAnswered = false;
    std::deque<Endpoint> _connectServers;
    PacketIO::ConnectionRequestBytes _connectionRequest{};
    std::array<std::uint8_t, PacketIO::ChallengeBodyBytes> _challengeResponse{};
    NetcodeReplayProtection _replayProtection;
    std::vector<Event> _pendingEvents;

    LockFreeQueue<ByteBuffer> _pendingSends{MaxPendingSends};
    NetcodeThread _clientTickThread;
    NetcodeThread _socketPumpThread;
};

}  // namespace vireo::connection
