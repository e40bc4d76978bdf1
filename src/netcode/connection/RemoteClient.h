#pragma once
// One client in a server slot. Shared between the server and its owner: the owner may keep it and send
// through it from any thread; once the client leaves its slot (or the server goes away) sends are dropped.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>

#include "netcode/connection/Defines.h"
#include "netcode/connection/Endpoint.h"
#include "netcode/connection/NetcodeReplayProtection.h"

namespace vireo::connection {

class Server;

class RemoteClient {
public:
    struct Init {
        std::uint64_t clientID = 0;
        int clientIndex = 0;
        Endpoint remoteEndpoint;
        UserDataBytes userData{};
        int timeoutSeconds = 0;
        NetcodeKey sendKey{};
        double time = 0;
    };
    RemoteClient(Server* server, const Init& init);
    RemoteClient(const RemoteClient&) = delete;
    RemoteClient& operator=(const RemoteClient&) = delete;

    std::uint64_t ClientID() const { return _clientID; }
    int ClientIndex() const { return _clientIndex; }
    Endpoint RemoteEndpoint() const;
    const UserDataBytes& UserData() const { return _userData; }
    bool Connected() const { return _connected.load(); }
    bool Confirmed() const { return _confirmed.load(); }
    int TimeoutSeconds() const { return _timeoutSeconds; }
    double LastResponseTime() const { return _lastResponseTime.load(); }

    // Sends a payload of 1 to 1200 bytes (std::out_of_range otherwise); dropped once disconnected.
    void SendPayload(std::span<const std::uint8_t> payload);
    void Touch(double time) { _lastResponseTime.store(time); }

private:
    friend class Server;

    const std::uint64_t _clientID;
    const int _clientIndex;
    const UserDataBytes _userData;
    const int _timeoutSeconds;

    mutable std::mutex _mutex;
    Server* _server;           // guarded by _mutex; cleared when the client leaves its slot
    Endpoint _remoteEndpoint;  // guarded by _mutex; written only by the server's work thread
    NetcodeKey _sendKey;       // guarded by _mutex

    std::atomic<bool> _connected{true};
    std::atomic<bool> _confirmed{false};
    std::atomic<double> _lastResponseTime;  // stored by the work thread per received packet
    // Stored by whichever thread sends: a cache line of its own, apart from the receive side's stores.
    alignas(64) std::atomic<double> _lastSendTime{0.0};
    NetcodeReplayProtection _replayProtection;  // server work thread only
};

}  // namespace vireo::connection
