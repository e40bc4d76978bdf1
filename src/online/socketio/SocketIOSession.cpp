/*
 * Turns incoming text frames, timer calls and close notices into frames to send and events to
 * report, appended to the caller's Output. OnFrame reads the Engine.IO layer and hands message
 * packets to OnMessage, which reads the Socket.IO layer. The phase moves from AwaitingOpen through
 * AwaitingConnect to Connected, and each of these can go to Closed, which is final. One deadline,
 * moved on by the open packet and by pings, decides the timeout. Nothing here empties the Output,
 * so the caller clears it between uses.
 */
#include "online/socketio/SocketIOSession.h"

#include <nlohmann/json.hpp>

namespace skyrend::online {

namespace {

SocketIOSessionEvent MakeEvent(SocketIOSessionEvent::Kind kind, std::string_view text = {}) {
    SocketIOSessionEvent event;
    event.EventKind = kind;
    event.Text = std::string(text);
    return event;
}

}  // namespace

// Until the open packet brings the server's times, the default ones limit the wait, so a server
// that stays silent still ends in a ping timeout.
SocketIOSession::SocketIOSession(std::string authJson, Clock::time_point start)
    : _authJson(std::move(authJson)) {
    const EngineIOHandshake defaults;
    _deadline = start + std::chrono::milliseconds(defaults.PingInterval + defaults.PingTimeout);
}

std::int64_t SocketIOSession::MaxPayload() const {
    return _handshake ? _handshake->MaxPayload : EngineIOHandshake{}.MaxPayload;
}

// With a ping interval of 25000 and a timeout of 20000, the deadline lands 45 seconds after now.
void SocketIOSession::RearmDeadline(Clock::time_point now) {
    const EngineIOHandshake& times = _handshake ? *_handshake : EngineIOHandshake{};
    _deadline = now + std::chrono::milliseconds(times.PingInterval + times.PingTimeout);
}

// Only the first ending counts: when the transport reports its own close after Close was set, the
// phase is already Closed and no second event goes out.
void SocketIOSession::End(std::string_view reason, Output& out) {
    if (_phase == Phase::Closed) return;
    // Read before the phase is overwritten, since it picks the kind of event.
    const bool wasConnected = _phase == Phase::Connected;
    _phase = Phase::Closed;
    out.Close = true;
    // A session that never connected reports its end as an error: there was no connect to undo.
    out.Events.push_back(MakeEvent(
        wasConnected ? SocketIOSessionEvent::Kind::Disconnected : SocketIOSessionEvent::Kind::Error, reason));
}

void SocketIOSession::OnFrame(std::string_view frame, Clock::time_point now, Output& out) {
    if (_phase == Phase::Closed) return;
    const std::optional<EngineIOPacket> packet = ParseEngineIOPacket(frame);
    if (!packet) {
        End(ReasonParseError, out);
        return;
    }
    switch (packet->Type) {
        case EngineIOPacketType::Open: {
            if (_phase != Phase::AwaitingOpen) {
                End(ReasonParseError, out);
                return;
            }
            // Stored before RearmDeadline runs, so that the new deadline uses the server's ping
            // times and not the defaults.
            _handshake = ParseEngineIOHandshake(packet->Data);
            if (!_handshake) {
                End(ReasonParseError, out);
                return;
            }
            _phase = Phase::AwaitingConnect;
            RearmDeadline(now);
            SocketIOPacket connect;
            connect.Type = SocketIOPacketType::Connect;
            connect.Data = _authJson;
            out.Frames.push_back(
                EncodeEngineIOPacket(EngineIOPacketType::Message, EncodeSocketIOPacket(connect)));
            return;
        }
        case EngineIOPacketType::Ping:
            // The server drives the heartbeat in protocol 4; each ping proves the link and is answered.
            if (_phase == Phase::AwaitingOpen) {
                End(ReasonParseError, out);
                return;
            }
            RearmDeadline(now);
            // The pong carries the ping's data back: "2probe" is answered with "3probe".
            out.Frames.push_back(EncodeEngineIOPacket(EngineIOPacketType::Pong, packet->Data));
            return;
        case EngineIOPacketType::Close:
            End(ReasonTransportClose, out);
            return;
        case EngineIOPacketType::Message:
            if (_phase == Phase::AwaitingOpen) {
                End(ReasonParseError, out);
                return;
            }
            OnMessage(packet->Data, out);
            return;
        // Ignored in every open phase, even before the open packet, and without moving the
        // deadline.
        case EngineIOPacketType::Pong:
        case EngineIOPacketType::Upgrade:
        case EngineIOPacketType::Noop:
            return;
    }
}

void SocketIOSession::OnMessage(std::string_view text, Output& out) {
    // A binary event or acknowledgement: its header arrives here and its attachments as binary frames,
    // which the transport drops. This client reads no binary data, so the packet is skipped and said so.
    if (const std::optional<std::string_view> binary = BinaryPacketHeader(text)) {
        out.Events.push_back(MakeEvent(SocketIOSessionEvent::Kind::Error,
                                       std::string(SkippedBinaryPacket) + ": " + std::string(*binary)));
        return;
    }
    // Binary packets must be filtered out by now: the parser refuses them, and a refusal ends the
    // session.
    std::optional<SocketIOPacket> packet = ParseSocketIOPacket(text);
    if (!packet) {
        End(ReasonParseError, out);
        return;
    }
    // Only the root namespace is used; packets of other namespaces are not ours to read.
    if (packet->Namespace != "/") return;
    switch (packet->Type) {
        case SocketIOPacketType::Connect:
            // A repeated connect is ignored, so Connected is reported at most once per session.
            if (_phase != Phase::AwaitingConnect) return;
            _phase = Phase::Connected;
            out.Events.push_back(MakeEvent(SocketIOSessionEvent::Kind::Connected));
            return;
        case SocketIOPacketType::Disconnect:
            End(ReasonServerDisconnect, out);
            return;
        case SocketIOPacketType::ConnectError: {
            // With exceptions off, bad JSON yields a discarded value that is neither object nor
            // string, so the raw text stays the message. {"message":"bad token"} gives: bad token.
            const nlohmann::json data = nlohmann::json::parse(packet->Data, nullptr, false);
            std::string message = packet->Data;
            if (data.is_object() && data.contains("message") && data["message"].is_string()) {
                message = data["message"].get<std::string>();
            } else if (data.is_string()) {
                message = data.get<std::string>();
            }
            out.Events.push_back(MakeEvent(SocketIOSessionEvent::Kind::Error, message));
            return;
        }
        case SocketIOPacketType::Event:
        case SocketIOPacketType::Ack: {
            // Packets that come before the server's connect are dropped without an event.
            if (_phase != Phase::Connected) return;
            SocketIOSessionEvent event = MakeEvent(SocketIOSessionEvent::Kind::Packet);
            event.Packet = std::move(*packet);
            out.Events.push_back(std::move(event));
            return;
        }
        default:
            return;
    }
}

// A deadline equal to now has passed. An early call changes nothing, so a timer set before a ping
// moved the deadline may still fire.
void SocketIOSession::OnTimer(Clock::time_point now, Output& out) {
    if (_phase == Phase::Closed || now < _deadline) return;
    End(ReasonPingTimeout, out);
}

void SocketIOSession::OnTransportClosed(std::string_view reason, Output& out) {
    End(reason, out);
}

void SocketIOSession::Disconnect(Output& out) {
    if (_phase == Phase::Closed) return;
    if (_phase != Phase::Connected) {
        // Nothing was connected, so there is nothing to report: the caller asked for the end.
        _phase = Phase::Closed;
        out.Close = true;
        return;
    }
    // The default namespace and empty data make this the frame "41".
    SocketIOPacket packet;
    packet.Type = SocketIOPacketType::Disconnect;
    out.Frames.push_back(EncodeEngineIOPacket(EngineIOPacketType::Message, EncodeSocketIOPacket(packet)));
    End(ReasonClientDisconnect, out);
}

// Takes the packet by value, so the root namespace is forced on a copy. An event with id 7 and
// data ["hi"] becomes 427["hi"]: 4 for message, 2 for event, then the id and the data.
std::optional<std::string> SocketIOSession::EncodeForSend(SocketIOPacket packet) const {
    if (_phase != Phase::Connected) return std::nullopt;
    packet.Namespace = "/";
    return EncodeEngineIOPacket(EngineIOPacketType::Message, EncodeSocketIOPacket(packet));
}

}  // namespace skyrend::online
