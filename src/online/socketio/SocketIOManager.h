#pragma once
// One socket.io connection to a server's root namespace over a WebSocket (plain or TLS), with the
// socket.io clients' default reconnection: after a lost link it tries again after 1 s, doubling up to
// 5 s, each delay randomised by ±50 %, without limit; a disconnect by the server or by the client ends
// it for good. What is sent while the connection opens or reconnects waits, as the socket.io clients' send
// buffer does, and goes out once it is connected; the buffer is bounded.
//
// Threads: the network I/O, the heartbeat and the reconnection timers run on the manager's own thread,
// which answers pings even while the main thread is busy. Everything it reports is queued and delivered
// by Update on the main thread: subscriptions, handlers and the state read by the main thread belong
// to the main thread only.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/socketio/SocketIOPacket.h"
#include "online/socketio/SocketIOUrl.h"

namespace skyrend::online {

struct SocketIOOptions {
    bool AutoConnect = true;
    QueryParameters Query;
    // The connect packet's payload (a JSON object text), or empty for none.
    std::string Auth;
    bool Reconnection = true;
    std::chrono::milliseconds ReconnectionDelay{1000};
    std::chrono::milliseconds ReconnectionDelayMax{5000};
    double RandomizationFactor = 0.5;
    // Time allowed for resolving, connecting and both handshakes of one attempt.
    std::chrono::milliseconds ConnectTimeout{20000};
    // Added to the system's trusted roots for wss (tests serve their own certificate).
    std::string ExtraCertificateAuthorityPem;
    // Packets held while opening or reconnecting; a packet beyond them is dropped with an error.
    std::size_t MaxBufferedPackets = 256;
};

class SocketIOManager {
public:
    enum class ReadyState { Closed, Opening, Open, Reconnecting };

    using PacketHandler = std::function<void(const SocketIOPacket&)>;
    using TextHandler = std::function<void(const std::string&)>;

    // `url` is checked here; an unusable URL makes every Open report the error "invalid url".
    SocketIOManager(std::string url, SocketIOOptions options);
    ~SocketIOManager();
    SocketIOManager(const SocketIOManager&) = delete;
    SocketIOManager& operator=(const SocketIOManager&) = delete;

    void Open();
    // Sends the disconnect packet when connected and closes the link; no reconnection follows.
    void Close();

    // The main thread's view, changed only by Update: Open once the connect has been delivered.
    ReadyState State() const { return _state; }

    void OnConnect(std::function<void()> handler) { _onConnect.push_back(std::move(handler)); }
    // The argument is the disconnect reason ("ping timeout", "parse error", ...), followed by ": " and
    // what failed when the link itself broke ("transport close: read: ...").
    void OnDisconnect(TextHandler handler) { _onDisconnect.push_back(std::move(handler)); }
    void OnError(TextHandler handler) { _onError.push_back(std::move(handler)); }
    void On(const std::string& eventName, PacketHandler handler) {
        _handlers[eventName].push_back(std::move(handler));
    }
    void Off(const std::string& eventName) { _handlers.erase(eventName); }
    void Off() { _handlers.clear(); }

    // Sends an event or acknowledgement packet on the root namespace: at once when connected, once connected
    // while opening or reconnecting (up to MaxBufferedPackets; beyond them the packet is dropped and the
    // error reported), and not at all once closed.
    void Send(SocketIOPacket packet);

    // Main thread: delivers what the I/O thread queued, in order.
    void Update();

private:
    class Impl;

    std::unique_ptr<Impl> _impl;
    std::uint64_t _epoch = 0;
    ReadyState _state = ReadyState::Closed;
    std::vector<std::function<void()>> _onConnect;
    std::vector<TextHandler> _onDisconnect;
    std::vector<TextHandler> _onError;
    std::map<std::string, std::vector<PacketHandler>, std::less<>> _handlers;
};

}  // namespace skyrend::online
