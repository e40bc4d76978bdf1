/*
 * Splits a socket.io URL into TLS flag, host, port and path, and joins that path with the protocol
 * parameters and the caller's query into the request target. ParseSocketIOUrl fills the
 * SocketIOUrl that BuildRequestTarget reads, and PercentEncode keeps query keys and values from
 * breaking the target's syntax. A query or fragment in the URL itself is dropped.
 */
#include "online/socketio/SocketIOUrl.h"

#include "online/socketio/EngineIOPacket.h"

namespace skyrend::online {

std::optional<SocketIOUrl> ParseSocketIOUrl(std::string_view url) {
    SocketIOUrl result;
    std::string_view rest;
    // Schemes match in lower case only. The rest stays empty both when none matches and when
    // nothing follows the scheme, so one check after the loop rejects both.
    for (const auto& [scheme, secure] : {std::pair<std::string_view, bool>{"https://", true},
                                         {"wss://", true},
                                         {"http://", false},
                                         {"ws://", false}}) {
        if (url.substr(0, scheme.size()) == scheme) {
            result.Secure = secure;
            rest = url.substr(scheme.size());
            break;
        }
    }
    if (rest.empty()) return std::nullopt;
    const std::size_t pathStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, pathStart);
    std::string_view path = pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view portText;
    // Brackets keep the colons of an IPv6 host apart from the port's: "[::1]:8080" gives host
    // "::1" and port "8080".
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        result.Host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        const std::size_t colon = authority.find(':');
        result.Host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    if (result.Host.empty()) return std::nullopt;
    // A bare trailing colon, as in "host:", also takes the scheme's default port.
    if (portText.empty()) {
        result.Port = result.Secure ? "443" : "80";
    } else {
        // Five digits reach at most 99999, so the sum cannot overflow; 70000 passes here and fails
        // the range check below.
        if (portText.size() > 5) return std::nullopt;
        unsigned port = 0;
        for (const char c : portText) {
            if (c < '0' || c > '9') return std::nullopt;
            port = port * 10 + static_cast<unsigned>(c - '0');
        }
        if (port == 0 || port > 65535) return std::nullopt;
        result.Port = std::string(portText);
    }
    result.Path = path.empty() || path == "/" ? "/socket.io/" : std::string(path);
    return result;
}

std::string PercentEncode(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed, and a negative value would index outside Hex. The bytes C3 A9
        // become "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                                byte == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(Hex[byte >> 4]);
            out.push_back(Hex[byte & 0xF]);
        }
    }
    return out;
}

std::string BuildRequestTarget(const SocketIOUrl& url, const QueryParameters& query) {
    std::string target = url.Path;
    target += "?EIO=" + std::to_string(EngineIOProtocolVersion) + "&transport=websocket";
    for (const auto& [key, value] : query) {
        target += '&';
        target += PercentEncode(key);
        target += '=';
        target += PercentEncode(value);
    }
    return target;
}

}  // namespace skyrend::online
