/*
 * Turns socket.io packets into text and back: a type digit, an optional namespace closed by a
 * comma, an optional numeric id, then JSON data. Parsing answers malformed input with nullopt and
 * checks that the JSON has the shape its type demands, but keeps the data as the original text.
 * Encoding writes that text back unchecked, and the event name is parsed out of it on demand. The
 * functions share no mutable state.
 */
#include "online/socketio/SocketIOPacket.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace skyrend::online {

namespace {

// Ack ids are counters; more digits than this would not fit 64 bits.
constexpr std::size_t MaxIdDigits = 18;
constexpr std::size_t MaxNamespaceLength = 256;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Called only when data is present, so Disconnect returns false: it takes none. An event needs its
// name first: ["chat",1] fits, [1] and [] do not.
bool DataFits(SocketIOPacketType type, const nlohmann::json& data) {
    switch (type) {
        case SocketIOPacketType::Connect:
            return data.is_object();
        case SocketIOPacketType::Disconnect:
            return false;
        case SocketIOPacketType::Event:
            return data.is_array() && !data.empty() && data.front().is_string();
        case SocketIOPacketType::Ack:
            return data.is_array();
        case SocketIOPacketType::ConnectError:
            return data.is_object() || data.is_string();
        default:
            return false;
    }
}

}  // namespace

std::string SocketIOPacket::EventName() const {
    if (Type != SocketIOPacketType::Event) return {};
    // Exceptions are off, so bad JSON comes back as a discarded value, which is not an array and
    // yields an empty name.
    const nlohmann::json data = nlohmann::json::parse(Data, nullptr, false);
    if (!data.is_array() || data.empty() || !data.front().is_string()) return {};
    return data.front().get<std::string>();
}

std::optional<std::string_view> BinaryPacketHeader(std::string_view text) {
    constexpr std::size_t MaxHeader = 64;
    if (text.size() < 3 || (text[0] != '5' && text[0] != '6')) return std::nullopt;
    std::size_t pos = 1;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    if (pos == 1 || pos - 1 > MaxIdDigits || pos >= text.size() || text[pos] != '-') return std::nullopt;
    const std::size_t data = text.find_first_of("[{\"", pos);
    // npos is the largest value, so min ignores it when no data follows. For 52-/admin,7["x"] this
    // returns 52-/admin,7, a view that lives only as long as the caller's text.
    return text.substr(0, std::min({data, text.size(), MaxHeader}));
}

// The position moves past each part in turn: 2/admin,12["hi"] gives type 2, namespace /admin, id
// 12 and data ["hi"].
std::optional<SocketIOPacket> ParseSocketIOPacket(std::string_view text) {
    if (text.empty() || !IsDigit(text.front())) return std::nullopt;
    const int type = text.front() - '0';
    if (type > static_cast<int>(SocketIOPacketType::ConnectError)) return std::nullopt;
    SocketIOPacket packet;
    packet.Type = static_cast<SocketIOPacketType>(type);
    std::size_t pos = 1;

    if (pos < text.size() && text[pos] == '/') {
        const std::size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) {
            // A namespace with nothing after it ends the packet ("1/admin").
            if (text.size() - pos > MaxNamespaceLength) return std::nullopt;
            packet.Namespace = std::string(text.substr(pos));
            pos = text.size();
        } else {
            if (comma - pos > MaxNamespaceLength) return std::nullopt;
            packet.Namespace = std::string(text.substr(pos, comma - pos));
            pos = comma + 1;
        }
    }

    const std::size_t idStart = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    if (pos > idStart) {
        if (pos - idStart > MaxIdDigits) return std::nullopt;
        if (packet.Type != SocketIOPacketType::Event && packet.Type != SocketIOPacketType::Ack)
            return std::nullopt;
        std::uint64_t id = 0;
        // The digits "12" take the value from 0 to 1 to 12; at most 18 digits keep it below 10^18,
        // so it cannot overflow.
        for (std::size_t i = idStart; i < pos; ++i) id = id * 10 + static_cast<std::uint64_t>(text[i] - '0');
        packet.Id = id;
    }
    // An acknowledgement without an id could not be matched to the event it answers.
    if (packet.Type == SocketIOPacketType::Ack && !packet.Id) return std::nullopt;

    const std::string_view data = text.substr(pos);
    if (data.empty()) {
        // Only connect (client form) and disconnect may come without data.
        if (packet.Type != SocketIOPacketType::Connect && packet.Type != SocketIOPacketType::Disconnect) {
            return std::nullopt;
        }
        return packet;
    }
    const nlohmann::json parsed = nlohmann::json::parse(data, nullptr, false);
    if (parsed.is_discarded() || !DataFits(packet.Type, parsed)) return std::nullopt;
    packet.Data = std::string(data);
    return packet;
}

std::string EncodeSocketIOPacket(const SocketIOPacket& packet) {
    std::string text;
    text.reserve(8 + packet.Namespace.size() + packet.Data.size());
    text.push_back(static_cast<char>('0' + static_cast<int>(packet.Type)));
    // The root namespace is implied by its absence, so it is not written.
    if (!packet.Namespace.empty() && packet.Namespace != "/") {
        text.append(packet.Namespace);
        text.push_back(',');
    }
    if (packet.Id) text.append(std::to_string(*packet.Id));
    text.append(packet.Data);
    return text;
}

}  // namespace skyrend::online
