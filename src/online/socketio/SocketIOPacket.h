#pragma once
// Socket.IO (protocol 5) packets, carried as the data of Engine.IO message packets:
//     <type>[<namespace>,][<ack id>][<JSON data>]
// The root namespace "/" is written by leaving the namespace out. Binary packets (types 5 and 6) are not
// supported: this client never sends one and refuses to parse one; BinaryPacketHeader tells one apart, so
// that it can be skipped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skyrend::online {

enum class SocketIOPacketType : int {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6,
};

inline constexpr int SocketIOProtocolVersion = 5;

// One received or sent packet. `Data` is the JSON text as it travelled (empty when the packet had
// none): for an event the array [name, arguments...], for an acknowledgement the array of its
// arguments, for connect and connect-error an object.
struct SocketIOPacket {
    SocketIOPacketType Type = SocketIOPacketType::Event;
    std::string Namespace = "/";
    std::optional<std::uint64_t> Id;
    std::string Data;

    // The event name of an event packet (the first array element); empty for any other packet.
    std::string EventName() const;
};

// None for anything malformed: unknown or binary type, an unterminated namespace, an ack id that is
// too long, data that is not JSON, or data of the wrong shape for the type.
std::optional<SocketIOPacket> ParseSocketIOPacket(std::string_view text);
// For a binary packet ("5" or "6", the attachment count, "-", ...): its text up to its data (at most 64
// characters), naming its kind, count, namespace and ack id; none for any other text.
std::optional<std::string_view> BinaryPacketHeader(std::string_view text);
std::string EncodeSocketIOPacket(const SocketIOPacket& packet);

}  // namespace skyrend::online
