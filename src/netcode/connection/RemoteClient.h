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

    std::uint64_t ClientID() const { return clientID_; }
    int ClientIndex() const { return clientIndex_; }
    Endpoint RemoteEndpoint() const;
    const UserDataBytes& UserData() const { return userData_; }
    bool Connected() const { return connected_.load(); }
    bool Confirmed() const { return confirmed_.load(); }
    int TimeoutSeconds() const { return timeoutSeconds_; }
    double LastResponseTime() const { return lastResponseTime_.load(); }

    // Sends a payload of 1 to 1200 bytes (std::out_of_range otherwise); dropped once disconnected.
    void SendPayload(std::span<const std::uint8_t> payload);
    void Touch(double time) { lastResponseTime_.store(time); }

private:
    friend class Server;

    const std::uint64_t clientID_;
    const int clientIndex_;
    const UserDataBytes userData_;
    const int timeoutSeconds_;

    mutable std::mutex mutex_;
    Server* server_;           // guarded by mutex_; cleared when the client leaves its slot
    Endpoint remoteEndpoint_;  // guarded by mutex_
    NetcodeKey sendKey_;       // guarded by mutex_

    std::atomic<bool> connected_{true};
    std::atomic<bool> confirmed_{false};
    std::atomic<double> lastResponseTime_;
    std::atomic<double> lastSendTime_{0.0};
    NetcodeReplayProtection replayProtection_;  // server work thread only
};

}  // namespace vireo::connection
