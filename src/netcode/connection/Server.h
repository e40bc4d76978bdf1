#pragma once
// The server end of the connection layer: one UDP endpoint, a fixed number of client slots, the
// netcode.io handshake (request, challenge, response, then the first keep-alive or payload that
// authenticates from the client's address), encrypted keep-alive, payload and disconnect packets,
// time-outs, disconnect reasons, clients moving to a new address (reassign) and a socket that can be
// suspended and resumed.
//
// One work thread does all packet processing and client-table changes and raises every event. Other
// threads may send payloads and queue disconnects. With Start(false) there is no work thread: the thread
// that called Start must call Tick itself, which lets tests drive time exactly.
//
// Requests are validated completely (token history included) before they can affect anything; an older
// connection of the same client id is ended only once the new one answers its challenge. A reassign
// packet only proposes an address for a confirmed connection: the move is made when a packet that
// authenticates with the connection's keys arrives from that address.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "netcode/connection/ConnectTokenHistory.h"
#include "netcode/connection/Datagram.h"
#include "netcode/connection/DatagramQueue.h"
#include "netcode/connection/EncryptionManager.h"
#include "netcode/connection/ISocketContext.h"
#include "netcode/connection/NetcodePackets.h"
#include "netcode/connection/NetcodeThread.h"
#include "netcode/connection/RemoteClient.h"

namespace zarvo {
class IZarvoLog;
}

namespace vireo::connection {

struct NetcodePrivateConnectToken;

enum class NetcodeLogLevel : std::int32_t { None = 0, Error = 1, Info = 2, Debug = 3 };

class Server {
public:
    using ClientHandler = std::function<void(const std::shared_ptr<RemoteClient>&)>;
    using MessageHandler =
        std::function<void(const std::shared_ptr<RemoteClient>&, std::span<const std::uint8_t> payload)>;

    static constexpr int DefaultTickrate = 60;
    static constexpr double KeepAliveIntervalSeconds = 0.1;
    static constexpr double PendingMappingSeconds = 30.0;
    static constexpr std::size_t MaxPendingDisconnects = 1024;
    static constexpr std::size_t MaxDatagramsPerTick = 4096;
    static constexpr const char* ReplacedReason = "User has connected on another device";
    // Drops of the receive queue are logged at most this often while they happen.
    static constexpr double DropLogIntervalSeconds = 1.0;

    // Raises std::invalid_argument for no slots, an address that is not an IP literal, a key that is
    // not 32 bytes or a receive queue of no datagrams.
    Server(int maxSlots, std::string_view address, int portMin, int portMax, std::uint64_t protocolID,
           std::span<const std::uint8_t> privateKey, const std::shared_ptr<zarvo::IZarvoLog>& log = nullptr,
           std::size_t receiveQueueCapacity = DatagramQueue::DefaultCapacity);
    Server(int maxSlots, std::unique_ptr<ISocketContext> socket, std::string_view address, int portMin,
           int portMax, std::uint64_t protocolID, std::span<const std::uint8_t> privateKey,
           std::shared_ptr<zarvo::IZarvoLog> log = nullptr);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Set before Start; raised on the work thread.
    ClientHandler OnClientConnected;
    ClientHandler OnClientDisconnected;
    MessageHandler OnClientMessageReceived;
    std::function<void(bool userTriggered)> OnServerStopped;

    std::atomic<NetcodeLogLevel> LogLevel{NetcodeLogLevel::Error};
    std::atomic<bool> debugIgnoreConnectionRequest{false};
    std::atomic<bool> debugIgnoreChallengeResponse{false};

    void Start(bool autoTick = true);
    void Stop();
    // Stop without the OnServerStopped event.
    void Shutdown();
    void SuspendServer();
    bool ResumeServer();
    void SendPayload(RemoteClient& client, std::span<const std::uint8_t> payload);
    // Any thread: queued for the next tick.
    void Disconnect(const std::shared_ptr<RemoteClient>& client, std::string reason);
    void Tick(double time);

    int Port() const;
    int Tickrate() const { return _tickrate.load(); }
    void SetTickrate(int tickrate);
    int NumConnectedClients() const { return _numConnectedClients.load(); }
    int MaxSlots() const { return _maxSlots; }
    bool IsRunning() const { return _isRunning.load(); }
    const Endpoint& ListenEndpoint() const { return _listenEndpoint; }
    // Received datagrams the socket's queue dropped because it was full, as of the last tick.
    std::uint64_t ReceiveQueueDrops() const { return _receiveQueueDrops.load(); }

private:
    friend class RemoteClient;

    void StopInternal(bool userTriggered, bool raiseEvent);
    void WorkLoop();
    void CheckWorkThread(const char* message) const;
    // Takes the socket's drop count and logs what it dropped since the last report.
    void NoteReceiveDrops(double time);
    void ProcessDatagram(const Datagram& datagram);
    void ProcessConnectionRequest(std::span<const std::uint8_t> bytes, const Endpoint& sender);
    void ProcessConnectionResponse(std::span<const std::uint8_t> bytes, const NetcodePacketHeader& header,
                                   const Endpoint& sender);
    void ProcessKeepAlive(std::span<const std::uint8_t> bytes, const NetcodePacketHeader& header,
                          const Endpoint& sender);
    void ProcessPayload(std::span<const std::uint8_t> bytes, const NetcodePacketHeader& header,
                        const Endpoint& sender);
    void ProcessDisconnect(std::span<const std::uint8_t> bytes, const NetcodePacketHeader& header,
                           const Endpoint& sender);
    void ProcessEndpointUpdate(std::span<const std::uint8_t> bytes, const NetcodePacketHeader& header,
                               const Endpoint& sender);

    // The mapping and client of an encrypted packet, unless it is a replay or has no live client.
    struct Sender {
        int mapping = -1;
        std::shared_ptr<RemoteClient> client;
    };
    std::optional<Sender> ReplayCheck(const Endpoint& sender, std::uint64_t sequence,
                                      const char* replayMessage);
    // Decrypts with the mapping's receive key and records the sequence in the client's window.
    std::optional<std::size_t> Authenticate(std::span<const std::uint8_t> bytes,
                                            const NetcodePacketHeader& header, const Sender& from,
                                            std::span<std::uint8_t> plain);
    // True when the sender is the client's address, or a live proposed one (the move is then made).
    bool AcceptSender(const Sender& from, const Endpoint& sender);
    // The sender of a packet from an address no entry holds, when a connection under a reassign flood
    // proves it with its keys and an unseen sequence: the connection then moves there. Decrypts into
    // `plain` (its length in `length`) and records the sequence.
    std::optional<Sender> ProveMoveUnderFlood(std::span<const std::uint8_t> bytes,
                                              const NetcodePacketHeader& header, const Endpoint& sender,
                                              std::span<std::uint8_t> plain, std::size_t& length);
    // ReplayCheck and Authenticate, or, from an address no entry holds, ProveMoveUnderFlood.
    std::optional<Sender> Open(std::span<const std::uint8_t> bytes, const NetcodePacketHeader& header,
                               const Endpoint& sender, const char* replayMessage,
                               std::span<std::uint8_t> plain, std::size_t& length);
    // Marks the client confirmed on its first authenticated keep-alive or payload (OnClientConnected).
    void Confirm(const std::shared_ptr<RemoteClient>& client, const Endpoint& sender);

    void SendChallenge(const Endpoint& sender, const NetcodePrivateConnectToken& token);
    void SendKeepAlive(RemoteClient& client, const Endpoint* to = nullptr);
    void SendPayloadLocked(RemoteClient& client, std::span<const std::uint8_t> payload);
    void SendDeny(const Endpoint& to, const NetcodeKey* key);
    void SendRaw(std::span<const std::uint8_t> packet, const Endpoint& to);
    void DisconnectClient(const std::shared_ptr<RemoteClient>& client, std::string_view reason);
    void DisconnectClientUnchecked(const std::shared_ptr<RemoteClient>& client, std::string_view reason);
    void DisconnectAll();
    void FreeSlot(RemoteClient& client);
    int FindClientByEndpoint(const Endpoint& endpoint) const;
    int FindClientByID(std::uint64_t clientID) const;
    int FindFreeSlot() const;

    void RaiseConnected(const std::shared_ptr<RemoteClient>& client);
    void RaiseDisconnected(const std::shared_ptr<RemoteClient>& client);
    template <class... A>
    void LogAt(NetcodeLogLevel level, std::string_view format, const A&... args);
    void Console(const std::string& line);

    std::shared_ptr<zarvo::IZarvoLog> _log;
    std::unique_ptr<ISocketContext> _listenSocket;
    Endpoint _listenEndpoint;
    const int _portMin;
    const int _portMax;
    const std::uint64_t _protocolID;
    const int _maxSlots;
    std::vector<std::shared_ptr<RemoteClient>> _clientSlots;
    ConnectTokenHistory _connectTokenHistory;
    EncryptionManager _encryptionManager;
    std::atomic<std::uint64_t> _nextSequenceNumber{0};
    std::uint64_t _nextChallengeSequenceNumber = 0;
    NetcodeKey _privateKey{};
    NetcodeKey _challengeKey{};
    std::vector<Datagram> _receivedDatagrams;  // work thread only
    std::atomic<int> _tickrate{DefaultTickrate};
    std::atomic<double> _time{0.0};
    std::atomic<bool> _isRunning{false};
    std::atomic<bool> _disposed{false};
    std::atomic<bool> _eventsDropped{false};
    std::atomic<int> _numConnectedClients{0};
    std::atomic<std::uint64_t> _receiveQueueDrops{0};
    std::uint64_t _dropsReported = 0;  // work thread only, like the time of that report
    double _dropsReportedAt = 0;
    std::atomic<std::thread::id> _workThreadId{};
    std::mutex _pendingDisconnectsMutex;
    std::deque<std::pair<std::shared_ptr<RemoteClient>, std::string>> _pendingDisconnects;
    NetcodeThread _workThread;
};

}  // namespace vireo::connection
