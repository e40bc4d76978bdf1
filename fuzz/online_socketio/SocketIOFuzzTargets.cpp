/*
 * Splits the input into frames and gives each one both to the packet parsers and to a single
 * session that lives for the whole input. Packets from either path must survive being encoded and
 * parsed again. The times passed to the session are counted from a fixed start, so the machine's
 * clock plays no part in them.
 */
#include "SocketIOFuzzTargets.h"

#include <stdexcept>
#include <string_view>

#include "online/socketio/EngineIOPacket.h"
#include "online/socketio/SocketIOPacket.h"
#include "online/socketio/SocketIOSession.h"

namespace skyrend::online {

namespace {

void CheckPacket(std::string_view text) {
    const auto packet = ParseSocketIOPacket(text);
    if (!packet) return;
    // What parses must write back to text that parses to the same packet.
    const auto again = ParseSocketIOPacket(EncodeSocketIOPacket(*packet));
    if (!again || again->Type != packet->Type || again->Namespace != packet->Namespace ||
        again->Id != packet->Id || again->Data != packet->Data) {
        throw std::logic_error("socket.io packet does not round-trip");
    }
    (void)packet->EventName();
}

}  // namespace

void FuzzSocketIOFrames(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto start = SocketIOSession::Clock::time_point{};
    SocketIOSession session("", start);
    SocketIOSession::Output out;
    std::size_t from = 0;
    int frameIndex = 0;
    // With <= an empty input still yields one empty frame, and so does a trailing separator. After
    // the last frame, from is size + 1 and the loop ends.
    while (from <= input.size()) {
        std::size_t end = input.find(FuzzFrameSeparator, from);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view frame = input.substr(from, end - from);
        if (const auto packet = ParseEngineIOPacket(frame)) {
            if (packet->Type == EngineIOPacketType::Open) (void)ParseEngineIOHandshake(packet->Data);
            if (packet->Type == EngineIOPacketType::Message) CheckPacket(packet->Data);
        }
        // Cleared per frame so that events of earlier frames are not checked again.
        out.Clear();
        session.OnFrame(frame, start + std::chrono::milliseconds(++frameIndex), out);
        for (const auto& event : out.Events) {
            if (event.EventKind == SocketIOSessionEvent::Kind::Packet)
                CheckPacket(EncodeSocketIOPacket(event.Packet));
        }
        from = end + 1;
    }
    out.Clear();
    session.OnTimer(start + std::chrono::hours(48), out);
}

}  // namespace skyrend::online
