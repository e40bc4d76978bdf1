#pragma once
// The client side of one socket.io connection on the root namespace, as a transport-free state
// machine: fed the text frames that arrive (and the time), it answers with the frames to send and
// the events to report. The transport owns one per WebSocket connection, on its I/O thread.
//
//     open packet  -> send connect ("40" + auth), await the server's connect
//     ping         -> pong at once
//     no ping for pingInterval + pingTimeout -> "ping timeout"
//     "41"         -> "io server disconnect" (the server ended the session: no reconnection)
//     "44{...}"    -> a connect error, reported as an error; the session stays unconnected
//     "5"/"6"...   -> a binary event or acknowledgement: skipped, reported as an error; the session goes on

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/socketio/EngineIOPacket.h"
#include "online/socketio/SocketIOPacket.h"

namespace skyrend::online {

// Disconnect reasons, with the texts the socket.io clients use.
inline constexpr std::string_view ReasonServerDisconnect = "io server disconnect";
inline constexpr std::string_view ReasonClientDisconnect = "io client disconnect";
inline constexpr std::string_view ReasonPingTimeout = "ping timeout";
inline constexpr std::string_view ReasonTransportClose = "transport close";
inline constexpr std::string_view ReasonTransportError = "transport error";
inline constexpr std::string_view ReasonParseError = "parse error";
// The error reported for a skipped binary packet, followed by ": " and the packet's header.
inline constexpr std::string_view SkippedBinaryPacket = "skipped a binary packet (binary data is not read)";

struct SocketIOSessionEvent {
    enum class Kind { Connected, Disconnected, Error, Packet };
    Kind EventKind = Kind::Packet;
    // Disconnect reason or error text.
    std::string Text;
    // Event and acknowledgement packets of the root namespace.
    SocketIOPacket Packet;
};

class SocketIOSession {
public:
    using Clock = std::chrono::steady_clock;

    enum class Phase { AwaitingOpen, AwaitingConnect, Connected, Closed };

    struct Output {
        std::vector<std::string> Frames;
        std::vector<SocketIOSessionEvent> Events;
        // The transport must close: the session has ended (see the Disconnected event's reason).
        bool Close = false;
        void Clear() {
            Frames.clear();
            Events.clear();
            Close = false;
        }
    };

    // `authJson`: the connect packet's payload object, or empty for none. `start`: when the
    // WebSocket opened; the open packet is awaited for the default ping times.
    SocketIOSession(std::string authJson, Clock::time_point start);

    void OnFrame(std::string_view frame, Clock::time_point now, Output& out);
    // Call when the deadline passes; ends the session with "ping timeout" once it has.
    void OnTimer(Clock::time_point now, Output& out);
    // The transport closed underneath the session (reason: transport close or error).
    void OnTransportClosed(std::string_view reason, Output& out);
    // Client-side disconnect: the disconnect packet to send, and the Disconnected event.
    void Disconnect(Output& out);

    // The frame that carries `packet` on the root namespace, or none while not connected.
    std::optional<std::string> EncodeForSend(SocketIOPacket packet) const;

    Phase CurrentPhase() const { return _phase; }
    Clock::time_point Deadline() const { return _deadline; }
    const std::optional<EngineIOHandshake>& Handshake() const { return _handshake; }
    // Frames larger than this are refused by the server; the transport caps reads at it too.
    std::int64_t MaxPayload() const;

private:
    void End(std::string_view reason, Output& out);
    void OnMessage(std::string_view text, Output& out);
    void RearmDeadline(Clock::time_point now);

    std::string _authJson;
    Phase _phase = Phase::AwaitingOpen;
    std::optional<EngineIOHandshake> _handshake;
    Clock::time_point _deadline;
};

}  // namespace skyrend::online
