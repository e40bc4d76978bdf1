#pragma once
// Engine.IO (protocol 4) packets as they travel over a WebSocket: one text frame is one packet, its
// first character the type and the rest the data. The open packet's data is the handshake record.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skyrend::online {

enum class EngineIOPacketType : char {
    Open = '0',
    Close = '1',
    Ping = '2',
    Pong = '3',
    Message = '4',
    Upgrade = '5',
    Noop = '6',
};

struct EngineIOPacket {
    EngineIOPacketType Type = EngineIOPacketType::Noop;
    std::string Data;
};

// The server's open packet. Times in milliseconds.
struct EngineIOHandshake {
    std::string Sid;
    std::int64_t PingInterval = 25000;
    std::int64_t PingTimeout = 20000;
    std::int64_t MaxPayload = 1000000;
};

inline constexpr int EngineIOProtocolVersion = 4;

// None for an empty frame or an unknown type.
std::optional<EngineIOPacket> ParseEngineIOPacket(std::string_view frame);
std::string EncodeEngineIOPacket(EngineIOPacketType type, std::string_view data = {});

// None unless the text is a JSON object with a string "sid" and positive integer ping times.
std::optional<EngineIOHandshake> ParseEngineIOHandshake(std::string_view json);

}  // namespace skyrend::online
