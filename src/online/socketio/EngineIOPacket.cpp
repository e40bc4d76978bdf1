/*
 * Translates between WebSocket text frames and typed packets, and checks the handshake record
 * carried by the open packet. The functions keep no state and report bad input as an empty
 * optional, so callers need no exception handling for malformed text.
 */
#include "online/socketio/EngineIOPacket.h"

#include <nlohmann/json.hpp>

namespace skyrend::online {

std::optional<EngineIOPacket> ParseEngineIOPacket(std::string_view frame) {
    if (frame.empty()) return std::nullopt;
    const char type = frame.front();
    // The enumerators are the consecutive characters '0' to '6', so this range test is what makes
    // the cast below yield a named type. The frame "2probe" becomes Ping with data "probe".
    if (type < '0' || type > '6') return std::nullopt;
    return EngineIOPacket{static_cast<EngineIOPacketType>(type), std::string(frame.substr(1))};
}

std::string EncodeEngineIOPacket(EngineIOPacketType type, std::string_view data) {
    std::string frame;
    frame.reserve(1 + data.size());
    frame.push_back(static_cast<char>(type));
    frame.append(data);
    return frame;
}

std::optional<EngineIOHandshake> ParseEngineIOHandshake(std::string_view json) {
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // test below.
    const nlohmann::json record = nlohmann::json::parse(json, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    const auto sid = record.find("sid");
    const auto interval = record.find("pingInterval");
    const auto timeout = record.find("pingTimeout");
    if (sid == record.end() || !sid->is_string()) return std::nullopt;
    if (interval == record.end() || !interval->is_number_integer()) return std::nullopt;
    if (timeout == record.end() || !timeout->is_number_integer()) return std::nullopt;
    EngineIOHandshake handshake;
    handshake.Sid = sid->get<std::string>();
    handshake.PingInterval = interval->get<std::int64_t>();
    handshake.PingTimeout = timeout->get<std::int64_t>();
    if (handshake.PingInterval <= 0 || handshake.PingTimeout <= 0) return std::nullopt;
    // A day is far beyond any real setting; larger values would overflow the deadline arithmetic.
    constexpr std::int64_t MaxMilliseconds = 86'400'000;
    // The bound is inclusive: 86400000 passes and 86400001 is refused.
    if (handshake.PingInterval > MaxMilliseconds || handshake.PingTimeout > MaxMilliseconds)
        return std::nullopt;
    const auto maxPayload = record.find("maxPayload");
    // This field is optional, so when it is absent or not an integer the struct's default of
    // 1000000 stays.
    if (maxPayload != record.end() && maxPayload->is_number_integer()) {
        handshake.MaxPayload = maxPayload->get<std::int64_t>();
    }
    return handshake;
}

}  // namespace skyrend::online
